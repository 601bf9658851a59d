// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/entryscores.h"
#include "search/searchcontrol.h"
#include "search/sentenceentries.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// Whether some anagram of a remainder adds at least so much: a search for
// one anagram that does, pruned by the bound of what a remainder can add,
// which keeps what it learns of each remainder (the most its anagrams can
// add, and how much one of them adds at least). The search of all anagrams
// asks it before entering a remainder, so that it never enters one that
// cannot reach the floor; a remainder reached again, by another order of
// the same words, costs a look-up.
class TScoreProver
{
public:
    enum class TProof
    {
        Yes,
        No,
        Stopped,
    };

    TScoreProver(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                 TSearchControl& AControl);

    // AFrom: the entries that may be used, among them every one from
    // AFirst on that fits ARemainder. What was learnt of the entries from
    // one first on may not hold for more: a question from another AFirst
    // starts afresh.
    TProof Reaches(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                   int64_t ANeeded, uint32_t AFirst);

private:
    struct TKnown
    {
        // No anagram adds more.
        int64_t Most;
        // One adds this much at least.
        int64_t Least;
    };
    struct TBranch
    {
        uint32_t Entry;
        int64_t Bound;
    };
    struct TKeyHash
    {
        std::size_t operator()(const TRemainderKey& AKey) const
        {
            uint64_t Hash = (AKey.Low ^ (AKey.High * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
            return static_cast<std::size_t>(Hash ^ Hash >> 31);
        }
    };

    TProof Search(const TLetterCounts& ARemainder, const TRemainderKey& AKey, uint32_t ALetters,
                  std::span<const uint32_t> AFrom, int64_t ANeeded, std::size_t ADepth,
                  int64_t& AMost);
    void Keep(const TRemainderKey& AKey, const TKnown& AKnown);

    const TSentenceEntries& FEntries;
    const TEntryScores& FScores;
    TSearchControl& FControl;
    // Without keys for the remainders, nothing is kept.
    bool bKeys;
    std::unordered_map<TRemainderKey, TKnown, TKeyHash> FKnown;
    // The first entry of those FKnown holds for.
    uint32_t FFirst = 0;
    std::vector<std::vector<uint32_t>> FFitting;
    std::vector<TEntryScores::TBounds> FRates;
    std::vector<std::vector<TBranch>> FBranches;
};
