// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"
#include "search/entryscores.h"
#include "search/sentenceentries.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The words a multiset of entries is spelt with: an entry used k times with
// n words that may be used gives each multiset of k of them. The best
// spelling becomes the result's words, the next MaxAlso its others, best
// first; among spellings that score the same, those whose words stand
// earlier in the list come first.
class TAnagramSpellings
{
public:
    static constexpr std::size_t MaxAlso = 20;

    TAnagramSpellings(const TSentenceEntries& AEntries, const TEntryScores& AScores);

    // AEntries in order, so that the words stand longest first and an
    // entry's uses together; APrefix stands first in each spelling.
    TAnagramResult Spell(std::span<const uint32_t> AEntries, const TAnagramWords& APrefix);

private:
    static constexpr std::size_t Kept = MaxAlso + 1;

    // Some words of the entries so far, as positions in their lists of
    // words that may be used, and the sum of their scores.
    struct TSpelling
    {
        int64_t Score;
        std::vector<uint32_t> Picks;
    };

    // The Kept best multisets of ACount words of the entry's list.
    std::vector<TSpelling> OfOneEntry(uint32_t AEntry, uint32_t ACount);
    void Choose(uint32_t AFrom, uint32_t ALeft, TSpelling& ASpelling,
                std::vector<TSpelling>& AOut, int64_t& AThreshold);
    static void KeepBest(std::vector<TSpelling>& ASpellings);

    const TSentenceEntries& FEntries;
    const TEntryScores& FScores;
    // The words of the entry being spelt that may be used, best first.
    std::vector<uint32_t> FWords;
    std::vector<int64_t> FWordScores;
};
