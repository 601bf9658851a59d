// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramprover.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Every anagram of a remainder as a multiset of entries, each once.
//
// At each step one letter of the remainder, held by the fewest entries that
// fit, must be spelt by one of those entries: the search branches over
// them. The branch of the k-th such entry may not use the ones before it
// anywhere below, so a multiset is reached only through its first entry
// holding that letter, and so only once. Remainders the prover shows to have
// no anagram are not entered; the last two words are looked up by their
// letters instead of searched.
class TAnagramEnumerator
{
public:
    // Takes one anagram's entries; it stops the search through the control.
    using TSink = std::function<void(std::span<const uint32_t> AEntries)>;

    TAnagramEnumerator(const TSentenceEntries& AEntries, TAnagramProver& AProver,
                       TAnagramMemo& AMemo, TSearchControl& AControl);

    // AMaxWords 0: any number.
    void Run(const TLetterCounts& ARemainder, uint32_t AMinLength, uint32_t AMaxWords,
             const TSink& ASink);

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
                uint32_t AWordsLeft, std::size_t ADepth);
    // Over the entries that hold ALetter.
    void Branch(const TLetterCounts& ARemainder, uint32_t ALetters, int ALetter,
                std::span<const uint32_t> AFitting, uint32_t AWordsLeft, std::size_t ADepth);
    bool WorthEntering(const TLetterCounts& ARemainder, std::span<const uint32_t> AFitting,
                       uint32_t AWordsLeft);
    void LastWord(const TLetterCounts& ARemainder);
    // AFrom holds every entry that fits, longest first.
    void LastTwoWords(const TLetterCounts& ARemainder, uint32_t ALetters,
                      std::span<const uint32_t> AFrom);
    // The shortest an entry may be when AWordsAfter words no longer than
    // ALongest must spell the rest of ALetters.
    static uint32_t ShortestFirst(uint32_t ALetters, uint32_t AWordsAfter, uint32_t ALongest);
    int RarestLetter(const TLetterCounts& ARemainder) const;
    bool Allowed(uint32_t AEntry) const;
    void Give();

    const TSentenceEntries& FEntries;
    TAnagramProver& FProver;
    TAnagramMemo& FMemo;
    TSearchControl& FControl;
    const TSink* FSink = nullptr;
    uint32_t FMinLength = 1;
    std::vector<uint32_t> FChosen;
    std::vector<TRule> FRules;
    std::vector<std::vector<uint32_t>> FFitting;
};
