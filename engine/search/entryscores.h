// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"
#include "search/sentenceentries.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What each entry of a sentence adds to the score of an anagram in one
// search: the score of its best word that may be used, less the penalty of
// a word. An anagram scores the penalty plus what its entries add (nothing
// when it has no word), so that the search adds as it goes.
//
// From these it bounds what a remainder can still add. Every entry adds
// less than nothing, so an anagram of a remainder adds at most:
// - per letter, the best any entry that fits and holds that letter adds per
//   letter, summed over the remainder's letters;
// - the best any entry that fits scores, less the penalty of as many words
//   as the longest such entry leaves needed.
class TEntryScores
{
public:
    // Each letter's best share, in 1/RateOne of a score.
    using TLetterRates = std::array<int64_t, LetterCount>;

    static constexpr int64_t RateOne = 65536;
    // What no remainder can add: far below any floor, and safe to add to.
    static constexpr int64_t Unreachable = -(int64_t{1} << 60);

    TEntryScores(const TSentenceEntries& AEntries, bool bNames, TAnagramScore APenalty);

    bool Names() const { return bNames; }
    TAnagramScore Penalty() const { return FPenalty; }
    // Whether some word of the entry may be used.
    bool Usable(uint32_t AEntry) const { return FAdds[AEntry] != NotUsable; }
    bool WordUsable(uint32_t AEntry, uint32_t AWord) const
    {
        return bNames || !FEntries.WordIsName(AEntry, AWord);
    }
    int64_t Adds(uint32_t AEntry) const { return FAdds[AEntry]; }

    // The most an anagram of ARemainder (ALetters letters, at least one)
    // can add in the entries AFitting, which fit it, longest first;
    // ARates gets each letter's best share, for the remainders below.
    // Unreachable when a letter has no entry.
    int64_t MostAdded(const TLetterCounts& ARemainder, uint32_t ALetters,
                      std::span<const uint32_t> AFitting, TLetterRates& ARates) const;
    // The same bound from rates found for a wider remainder.
    static int64_t MostAdded(const TLetterCounts& ARemainder, const TLetterRates& ARates);
    // The least: at most one word per letter, each adding at least the
    // least an entry of AFitting adds.
    int64_t LeastAdded(uint32_t ALetters, std::span<const uint32_t> AFitting) const;

private:
    static constexpr int64_t NotUsable = Unreachable;

    const TSentenceEntries& FEntries;
    bool bNames;
    TAnagramScore FPenalty;
    std::vector<int64_t> FAdds;
    // Adds per letter, rounded up.
    std::vector<int64_t> FRates;
};
