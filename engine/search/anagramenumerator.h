// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramprover.h"
#include "search/entryscores.h"
#include "search/scoreprover.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Every anagram of a remainder whose score lies within a band, as a
// multiset of entries, each once, in the same order whatever the band.
//
// At each step one letter of the remainder, held by the fewest entries that
// fit, must be spelt by one of those entries: the search branches over
// them. The branch of the k-th such entry may not use the ones before it
// anywhere below, so a multiset is reached only through its first entry
// holding that letter, and so only once. Remainders that cannot reach the
// band's floor, and those the prover shows to have no anagram, are not
// entered; the last two words are looked up by their letters instead of
// searched.
class TAnagramEnumerator
{
public:
    // Takes one anagram's entries and score; it stops the search through
    // the control.
    using TSink = std::function<void(std::span<const uint32_t> AEntries, TAnagramScore AScore)>;

    struct TBand
    {
        // The anagrams scoring from Floor up to Top, both included...
        TAnagramScore Floor;
        TAnagramScore Top;
        // ...but for the first SkipAtTop of those scoring Top.
        std::size_t SkipAtTop = 0;
    };

    TAnagramEnumerator(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                       TAnagramProver& AProver, TScoreProver& AScoreProver, TAnagramMemo& AMemo,
                       TSearchControl& AControl);

    // AFrom: the entries that may be used, of at least AMinLength letters,
    // in order: every one from its first on. AMaxWords 0: any number.
    void Run(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
             uint32_t AMinLength, uint32_t AMaxWords, const TBand& ABand, const TSink& ASink);
    // Anagrams scoring below AFloor are no longer wanted in this run.
    void RaiseFloor(TAnagramScore AFloor);

private:
    static constexpr uint32_t AnyNumber = UINT32_MAX;

    // Below the choice of entry Before for letter Letter, no entry holding
    // that letter and standing before Before may be chosen.
    struct TRule
    {
        int Letter;
        uint32_t Before;
    };

    void Search(const TLetterCounts& ARemainder, uint32_t ALetters, std::span<const uint32_t> AFrom,
                uint32_t AWordsLeft, std::size_t ADepth, int64_t AAdded);
    // Over the entries that hold ALetter.
    void Branch(const TLetterCounts& ARemainder, uint32_t ALetters, int ALetter,
                std::span<const uint32_t> AFitting, uint32_t AWordsLeft, std::size_t ADepth,
                int64_t AAdded);
    bool WorthEntering(const TLetterCounts& ARemainder, std::span<const uint32_t> AFitting,
                       uint32_t AWordsLeft, int64_t AAdded);
    void LastWord(const TLetterCounts& ARemainder, int64_t AAdded);
    // AFrom holds every entry that fits, longest first.
    void LastTwoWords(const TLetterCounts& ARemainder, uint32_t ALetters,
                      std::span<const uint32_t> AFrom, int64_t AAdded);
    // The shortest an entry may be when AWordsAfter words no longer than
    // ALongest must spell the rest of ALetters.
    static uint32_t ShortestFirst(uint32_t ALetters, uint32_t AWordsAfter, uint32_t ALongest);
    int RarestLetter(const TLetterCounts& ARemainder) const;
    // From the run's first entry on, and barred by no rule.
    bool Allowed(uint32_t AEntry) const;
    // Whether what is added so far, and at most AMore still, can reach the
    // floor.
    bool CanReach(int64_t AAdded, int64_t AMore) const { return AAdded + AMore >= FFloorAdded; }
    void Give(int64_t AAdded);

    const TSentenceEntries& FEntries;
    const TEntryScores& FScores;
    TAnagramProver& FProver;
    TScoreProver& FScoreProver;
    TAnagramMemo& FMemo;
    TSearchControl& FControl;
    const TSink* FSink = nullptr;
    uint32_t FMinLength = 1;
    // The run's first entry: none before it may be chosen, and what is
    // proven holds for the entries from it on.
    uint32_t FFirst = 0;
    TBand FBand{};
    // The floor as what the entries of an anagram of some word must add;
    // the anagram of none is given without a test.
    int64_t FFloorAdded = 0;
    std::size_t FSeenAtTop = 0;
    std::vector<uint32_t> FChosen;
    std::vector<TRule> FRules;
    std::vector<std::vector<uint32_t>> FFitting;
    std::vector<TEntryScores::TBounds> FRates;
};
