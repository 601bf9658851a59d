// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramenumerator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The anagrams of a remainder best first. The enumerator runs band by band
// of scores, the highest first; each band's anagrams are sorted, best first
// and in the enumerator's order among equals, and handed on before the next
// band is searched: an anagram comes once nothing better can remain, and
// the first ones come early.
//
// A band keeps at most so many anagrams (those still wanted, and a cap that
// doubles each time it is reached) and raises the enumerator's floor to the
// last it keeps, so that what cannot make it is pruned; the scores it did
// not finish are searched again as the next band. A band that finds few
// makes the next twice as wide.
class TAnagramBands
{
public:
    // Takes the next anagram; false when no more are wanted.
    using TSink = std::function<bool(std::span<const uint32_t> AEntries, TAnagramScore AScore)>;
    // How many anagrams are still wanted; 0 for any number.
    using TWanted = std::function<std::size_t()>;

    TAnagramBands(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                  TAnagramEnumerator& AEnumerator, TSearchControl& AControl);

    // AFrom, AMinLength, AMaxWords as for the enumerator. A search cut by
    // its budget hands on, in order, the best of what it found.
    void Run(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
             uint32_t AMinLength, uint32_t AMaxWords, const TWanted& AWanted, const TSink& ASink);

private:
    // The first band is this wide; a band that finds fewer than FewInBand
    // makes the next twice as wide.
    static constexpr int64_t FirstWidth = 100;
    static constexpr std::size_t FewInBand = 16;
    static constexpr std::size_t FirstCap = 256;

    struct TFound
    {
        TAnagramScore Score;
        uint32_t Start;
        uint32_t Size;
    };

    // The scores any anagram of ARemainder can have; false when none.
    bool ScoreRange(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                    int64_t& ATop, int64_t& ALowest);
    void Keep(std::span<const uint32_t> AEntries, TAnagramScore AScore);
    // Sorts what the band found and keeps the FCap best.
    void Prune();
    // False when the sink wants no more.
    bool HandOn(const TSink& ASink);

    const TSentenceEntries& FEntries;
    const TEntryScores& FScores;
    TAnagramEnumerator& FEnumerator;
    TSearchControl& FControl;
    std::size_t FCap = FirstCap;
    std::vector<TFound> FFound;
    std::vector<uint32_t> FFoundEntries;
    bool bCapped = false;
    std::vector<uint32_t> FFitting;
};
