// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramenumerator.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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
//
// A remainder longer than RankedLetters has too many anagrams for the best
// to be proven while someone waits. It is sampled instead: branch by branch
// of its first (longest) entry, the most useful entries first as the word
// panel ranks them, each branch giving at most BranchSize anagrams in at
// most BranchTime, until SampleSize are found or SampleTime has passed; the
// best of them come in order and the search ends as cut.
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

    static constexpr uint32_t RankedLetters = 25;
    static constexpr std::size_t SampleSize = 20000;
    static constexpr std::chrono::milliseconds SampleTime{70};
    static constexpr std::size_t BranchSize = 64;
    static constexpr std::chrono::milliseconds BranchTime{8};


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
    void Sample(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                uint32_t AMinLength, uint32_t AMaxWords, int64_t ALowest, const TSink& ASink);
    // The positions in AFrom of the entries that fit ARemainder, the most
    // useful first.
    std::vector<std::size_t> FirstEntries(const TLetterCounts& ARemainder,
                                          std::span<const uint32_t> AFrom) const;

    const TSentenceEntries& FEntries;
    const TEntryScores& FScores;
    TAnagramEnumerator& FEnumerator;
    TSearchControl& FControl;
    std::size_t FCap = FirstCap;
    std::vector<TFound> FFound;
    std::vector<uint32_t> FFoundEntries;
    bool bCapped = false;
    // While sampling: the branch's first entry, what it found, and whether
    // any branch was cut short.
    std::optional<uint32_t> FFirst;
    std::size_t FInBranch = 0;
    bool bSampleCut = false;
    std::vector<uint32_t> FFitting;
};
