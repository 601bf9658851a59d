// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

// A 64-bit hash of a run of bytes, mixed eight bytes at a time: far cheaper
// than a byte-wise hash for the short keys of a word list.
inline uint64_t HashBytes(const void* AData, std::size_t ASize)
{
    const auto* Bytes = static_cast<const unsigned char*>(AData);
    uint64_t Hash = ASize * 0x9E3779B97F4A7C15u;
    const auto Mix = [&Hash](uint64_t APart) {
        Hash = (Hash ^ APart) * 0xBF58476D1CE4E5B9u;
        Hash ^= Hash >> 31;
    };
    std::size_t I = 0;
    for (; I + sizeof(uint64_t) <= ASize; I += sizeof(uint64_t)) {
        uint64_t Part;
        std::memcpy(&Part, Bytes + I, sizeof Part);
        Mix(Part);
    }
    // The bytes left over, as if copied into a zeroed word: from a key of
    // eight bytes or more the last eight are read and the ones already
    // mixed shifted out, which saves a call and a stall on every key.
    if (I < ASize && ASize >= sizeof(uint64_t)) {
        static_assert(std::endian::native == std::endian::little);
        uint64_t Last;
        std::memcpy(&Last, Bytes + ASize - sizeof Last, sizeof Last);
        Mix(Last >> (8 * (sizeof Last - (ASize - I))));
    } else if (I < ASize) {
        uint64_t Part = 0;
        for (std::size_t B = I; B < ASize; ++B)
            Part |= uint64_t{Bytes[B]} << (8 * (B - I));
        Mix(Part);
    }
    // The low bits pick the slot, so the high ones must reach them.
    Hash ^= Hash >> 29;
    return Hash * 0x94D049BB133111EBu ^ (Hash >> 32);
}

// Numbers standing for keys kept elsewhere (positions in the caller's own
// arrays), found by the keys' hashes. The slots lie in one array probed
// linearly: no allocation per key, and a lookup mostly reads one cache line
// instead of following a chain of nodes.
//
// Only the low 32 bits of a hash are kept; a slot whose bits match is
// confirmed by the caller's AEqual(number), which compares the keys.
class TFlatIndex
{
public:
    // How many keys to prefetch for before looking them up: enough for their
    // waits to overlap, few enough for their slots to stay in the cache.
    static constexpr std::size_t PrefetchBatch = 32;

    std::size_t Size() const { return FSize; }

    // Room for ACount numbers without growing.
    void Reserve(std::size_t ACount)
    {
        // At most half full, so that a run of taken slots stays short.
        if (2 * ACount > FSlots.size())
            Rehash(std::bit_ceil(2 * ACount));
    }

    // Starts loading the slot where a search for AHash begins: on a large
    // table nearly every search misses the cache, and a batch of keys whose
    // slots were asked for in advance waits for all of them at once.
    void Prefetch(uint64_t AHash) const
    {
        __builtin_prefetch(&FSlots[static_cast<uint32_t>(AHash) & Mask()]);
    }

    // The number already kept for the key, or else ANumber, now kept; the
    // flag tells whether it was added.
    template <typename TEqual>
    std::pair<uint32_t, bool> Insert(uint64_t AHash, uint32_t ANumber, TEqual AEqual)
    {
        Reserve(FSize + 1);
        const auto Tag = static_cast<uint32_t>(AHash);
        std::size_t I = Tag & Mask();
        for (; FSlots[I].Number != Free; I = (I + 1) & Mask())
            if (FSlots[I].Tag == Tag && AEqual(FSlots[I].Number))
                return {FSlots[I].Number, false};
        FSlots[I] = TSlot{Tag, ANumber};
        ++FSize;
        return {ANumber, true};
    }

    // The number kept for the key, if there is one.
    template <typename TEqual> std::optional<uint32_t> Find(uint64_t AHash, TEqual AEqual) const
    {
        const auto Tag = static_cast<uint32_t>(AHash);
        for (std::size_t I = Tag & Mask(); FSlots[I].Number != Free; I = (I + 1) & Mask())
            if (FSlots[I].Tag == Tag && AEqual(FSlots[I].Number))
                return FSlots[I].Number;
        return std::nullopt;
    }

    // Takes out the number kept for the key and gives it, if there is one.
    template <typename TEqual> std::optional<uint32_t> Erase(uint64_t AHash, TEqual AEqual)
    {
        const auto Tag = static_cast<uint32_t>(AHash);
        for (std::size_t I = Tag & Mask(); FSlots[I].Number != Free; I = (I + 1) & Mask())
            if (FSlots[I].Tag == Tag && AEqual(FSlots[I].Number)) {
                const uint32_t Number = FSlots[I].Number;
                Vacate(I);
                return Number;
            }
        return std::nullopt;
    }

private:
    static constexpr uint32_t Free = UINT32_MAX;

    struct TSlot
    {
        uint32_t Tag = 0;
        uint32_t Number = Free;
    };

    std::size_t Mask() const { return FSlots.size() - 1; }

    void Rehash(std::size_t ACapacity)
    {
        std::vector<TSlot> Old = std::exchange(FSlots, std::vector<TSlot>(ACapacity));
        for (const TSlot& Slot : Old) {
            if (Slot.Number == Free)
                continue;
            std::size_t I = Slot.Tag & Mask();
            while (FSlots[I].Number != Free)
                I = (I + 1) & Mask();
            FSlots[I] = Slot;
        }
    }

    // Without tombstones: each later slot of the run moves back into the
    // hole when its home lies at or before it, so every search still meets
    // its key before the first free slot.
    void Vacate(std::size_t AHole)
    {
        for (std::size_t J = (AHole + 1) & Mask(); FSlots[J].Number != Free; J = (J + 1) & Mask()) {
            const std::size_t Home = FSlots[J].Tag & Mask();
            if (((J - Home) & Mask()) >= ((J - AHole) & Mask())) {
                FSlots[AHole] = FSlots[J];
                AHole = J;
            }
        }
        FSlots[AHole] = TSlot{};
        --FSize;
    }

    // Never empty, so that every search has a slot to start from.
    std::vector<TSlot> FSlots = std::vector<TSlot>(16);
    std::size_t FSize = 0;
};
