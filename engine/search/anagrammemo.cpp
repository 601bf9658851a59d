// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagrammemo.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr uint32_t NoLength = std::numeric_limits<uint16_t>::max();
constexpr uint32_t NoEntry = std::numeric_limits<uint32_t>::max();

// No word is nearly as long as this, so the lengths fit in a slot.
uint16_t Clamped(uint32_t ALength)
{
    return static_cast<uint16_t>(std::min(ALength, NoLength - 1));
}

} // namespace

std::size_t TAnagramMemo::HashOf(const TRemainderKey& AKey)
{
    uint64_t Hash = (AKey.Low ^ (AKey.High * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
    Hash ^= Hash >> 31;
    return static_cast<std::size_t>(Hash * 0x94D049BB133111EBu ^ Hash >> 29);
}

const TAnagramMemo::TSlot* TAnagramMemo::Find(const TRemainderKey& AKey) const
{
    if (FSlots.empty() || AKey.Empty() || !bEnabled)
        return nullptr;
    for (std::size_t I = HashOf(AKey) & Mask(); !FSlots[I].Key.Empty(); I = (I + 1) & Mask())
        if (FSlots[I].Key == AKey)
            return &FSlots[I];
    return nullptr;
}

TAnagramMemo::TKnown TAnagramMemo::Lookup(const TRemainderKey& AKey, uint32_t AMinLength,
                                          uint32_t AFirst) const
{
    const TSlot* Slot = Find(AKey);
    if (Slot == nullptr)
        return TKnown::Nothing;
    if (Clamped(AMinLength) >= Slot->NoneFrom && AFirst >= Slot->NoneFirst)
        return TKnown::None;
    if (AMinLength <= Slot->SomeUpTo)
        return TKnown::Some;
    return TKnown::Nothing;
}

std::optional<uint32_t> TAnagramMemo::FirstEntry(const TRemainderKey& AKey,
                                                 uint32_t AMinLength) const
{
    const TSlot* Slot = Find(AKey);
    if (Slot == nullptr || AMinLength > Slot->SomeUpTo)
        return std::nullopt;
    return Slot->FirstEntry;
}

void TAnagramMemo::Reset(bool AEnabled)
{
    bEnabled = AEnabled;
    Clear();
}

void TAnagramMemo::Clear()
{
    FSlots.clear();
    FSize = 0;
}

void TAnagramMemo::Grow()
{
    // Forgetting is always sound: what is forgotten is found again.
    if (FSize >= MaxFacts)
        Clear();
    if (2 * (FSize + 1) <= FSlots.size())
        return;
    std::vector<TSlot> Old =
        std::exchange(FSlots, std::vector<TSlot>(std::max<std::size_t>(1024, 2 * FSlots.size())));
    FSize = 0;
    for (const TSlot& Slot : Old)
        if (!Slot.Key.Empty())
            Place(Slot.Key) = Slot;
}

TAnagramMemo::TSlot& TAnagramMemo::Place(const TRemainderKey& AKey)
{
    std::size_t I = HashOf(AKey) & Mask();
    for (; !FSlots[I].Key.Empty(); I = (I + 1) & Mask())
        if (FSlots[I].Key == AKey)
            return FSlots[I];
    ++FSize;
    FSlots[I] = TSlot{AKey, static_cast<uint16_t>(NoLength), 0, 0, NoEntry};
    return FSlots[I];
}

void TAnagramMemo::KeepNone(const TRemainderKey& AKey, uint32_t AMinLength, uint32_t AFirst)
{
    if (AKey.Empty() || !bEnabled)
        return;
    Grow();
    TSlot& Slot = Place(AKey);
    // One fact a slot: of two where neither holds the other, the one for
    // more entries, which every search can use.
    const uint16_t MinLength = Clamped(AMinLength);
    if (AFirst < Slot.NoneFirst || (AFirst == Slot.NoneFirst && MinLength < Slot.NoneFrom)) {
        Slot.NoneFrom = MinLength;
        Slot.NoneFirst = AFirst;
    }
}

void TAnagramMemo::KeepSome(const TRemainderKey& AKey, uint32_t AMinLength, uint32_t AFirstEntry)
{
    if (AKey.Empty() || !bEnabled)
        return;
    Grow();
    TSlot& Slot = Place(AKey);
    if (AMinLength > Slot.SomeUpTo) {
        Slot.SomeUpTo = Clamped(AMinLength);
        Slot.FirstEntry = AFirstEntry;
    }
}
