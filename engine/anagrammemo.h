// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sentenceentries.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

// What is known of remainders: which have an anagram and which have none.
// Each fact holds for the shortest word it was found with and carries over
// to the questions it answers as well: a remainder with no anagram in words
// of at least L letters has none in words of at least L' >= L; one with an
// anagram in words of at least L has one in words of at least L' <= L.
// Facts found under a limit on the number of words are not kept, so each
// one holds for any number of words.
class TAnagramMemo
{
public:
    enum class TKnown
    {
        Nothing,
        None,
        Some,
    };

    TKnown Lookup(const TLetterCounts& ARemainder, uint32_t AMinLength) const;
    // With Some: the first entry of one anagram; the rest is an anagram of
    // the remainder less that entry, known to the memo as well.
    std::optional<uint32_t> FirstEntry(const TLetterCounts& ARemainder, uint32_t AMinLength) const;

    void KeepNone(const TLetterCounts& ARemainder, uint32_t AMinLength);
    void KeepSome(const TLetterCounts& ARemainder, uint32_t AMinLength, uint32_t AFirstEntry);
    void Clear() { FFacts.clear(); }
    std::size_t Size() const { return FFacts.size(); }

private:
    struct TFact
    {
        // The shortest word for which none is known; beyond any when none.
        uint32_t NoneFrom = UINT32_MAX;
        // The longest shortest word for which one is known; 0 when none.
        uint32_t SomeUpTo = 0;
        uint32_t FirstEntry = 0;
    };

    // A sentence's remainders are many but bounded; this bounds the memory
    // should a long sentence's searches reach more of them.
    static constexpr std::size_t MaxFacts = std::size_t{1} << 22;

    TFact& FactFor(const TLetterCounts& ARemainder);

    std::unordered_map<TLetterCounts, TFact, TLetterCountsHash> FFacts;
};
