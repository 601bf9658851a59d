// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/sentenceentries.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What is known of the remainders of one sentence: which have an anagram
// and which have none. Each fact holds for the shortest word it was found
// with and carries over to the questions it answers as well: a remainder
// with no anagram in words of at least L letters has none in words of at
// least L' >= L; one with an anagram in words of at least L has one in words
// of at least L' <= L. Facts found under a limit on the number of words are
// not kept, so each one holds for any number of words.
//
// A search of a long remainder goes first entry by first entry, each
// branch kept to the entries from its own on. What such a branch finds
// none for may have an anagram with an entry before: "none" holds for the
// entries from the first one it was found with, and answers only the
// questions kept to those or fewer. "Some" holds whatever the entries.
//
// A search asks at every remainder it reaches, so the facts lie in one flat
// table probed linearly, keyed by the remainders' keys.
class TAnagramMemo
{
public:
    enum class TKnown
    {
        Nothing,
        None,
        Some,
    };

    // AFirst: the question is kept to the entries from AFirst on; 0 for
    // all of them.
    TKnown Lookup(const TRemainderKey& AKey, uint32_t AMinLength, uint32_t AFirst) const;
    // Starts loading where Lookup will look for AKey.
    void Prefetch(const TRemainderKey& AKey) const
    {
        if (!FSlots.empty())
            __builtin_prefetch(&FSlots[HashOf(AKey) & Mask()]);
    }
    // With Some: the first entry of one anagram; the rest is an anagram of
    // the remainder less that entry, unless the memo has forgotten it since.
    std::optional<uint32_t> FirstEntry(const TRemainderKey& AKey, uint32_t AMinLength) const;

    void KeepNone(const TRemainderKey& AKey, uint32_t AMinLength, uint32_t AFirst);
    void KeepSome(const TRemainderKey& AKey, uint32_t AMinLength, uint32_t AFirstEntry);
    // Forgets all; without keys for the remainders, keeps nothing more.
    void Reset(bool AEnabled);

private:
    struct TSlot
    {
        // Empty in a free slot: the empty remainder needs no fact.
        TRemainderKey Key;
        // The shortest word for which none is known; beyond any when none.
        uint16_t NoneFrom;
        // The longest shortest word for which one is known; 0 when none.
        uint16_t SomeUpTo;
        uint32_t FirstEntry;
        // The first entry of those none is known for; beyond any when none.
        uint32_t NoneFirst;
    };

    // A sentence's remainders are many but bounded; this bounds the memory
    // should a long sentence's searches reach more of them.
    static constexpr std::size_t MaxFacts = std::size_t{1} << 20;

    std::size_t Mask() const { return FSlots.size() - 1; }
    static std::size_t HashOf(const TRemainderKey& AKey);
    const TSlot* Find(const TRemainderKey& AKey) const;
    TSlot& Place(const TRemainderKey& AKey);
    void Clear();
    void Grow();

    std::vector<TSlot> FSlots;
    std::size_t FSize = 0;
    bool bEnabled = true;
};
