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
// From these it bounds what a remainder can still add. An anagram of a
// remainder adds at most:
// - per letter, the best any entry that fits and holds that letter adds per
//   letter, summed over the remainder's letters;
// - the best sum of entries that fit whose lengths add up to the
//   remainder's, whatever their letters (for remainders of up to
//   MostLettersByLength letters).
class TEntryScores
{
public:
    static constexpr uint32_t MostLettersByLength = 63;

    // What a remainder's entries allow the smaller remainders within it.
    struct TBounds
    {
        // Each letter's best share, in 1/RateOne of a score.
        std::array<int64_t, LetterCount> Rates;
        // The most entries whose lengths add up to so many letters add.
        std::array<int64_t, MostLettersByLength + 1> ByLength;
    };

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
    // can add in the entries AFitting, which fit it; ABounds gets what
    // holds for the remainders below. Unreachable when a letter has no
    // entry.
    int64_t MostAdded(const TLetterCounts& ARemainder, uint32_t ALetters,
                      std::span<const uint32_t> AFitting, TBounds& ABounds) const;
    // The same bound from what was found for a wider remainder.
    static int64_t MostAdded(const TLetterCounts& ARemainder, uint32_t ALetters,
                             const TBounds& ABounds);
    // The least: at most one word per letter, each adding at least the
    // least an entry of AFitting adds.
    int64_t LeastAdded(uint32_t ALetters, std::span<const uint32_t> AFitting) const;

private:
    static constexpr int64_t NotUsable = Unreachable;

    static int64_t ByLetters(const TLetterCounts& ARemainder, const TBounds& ABounds);
    // ABounds.ByLength from the best entry of each length, up to ALetters.
    static void SumLengths(const std::array<int64_t, MostLettersByLength + 1>& ABest,
                           uint32_t ALetters, TBounds& ABounds);

    const TSentenceEntries& FEntries;
    bool bNames;
    TAnagramScore FPenalty;
    std::vector<int64_t> FAdds;
    // Adds per letter, rounded up.
    std::vector<int64_t> FRates;
};
