// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagrammemo.h"
#include "search/searchcontrol.h"
#include "search/sentenceentries.h"

#include <cstdint>
#include <span>
#include <vector>

// Whether a remainder has an anagram at all, in words of at least a given
// length and any number of them: a search for one anagram that keeps what
// it finds in the memo, for itself and for the search of all anagrams.
class TAnagramProver
{
public:
    enum class TProof
    {
        Some,
        None,
        Stopped,
    };

    TAnagramProver(const TSentenceEntries& AEntries, TAnagramMemo& AMemo, TSearchControl& AControl);

    // AFrom: entries of at least AMinLength letters, among them every one
    // from AFirst on that fits ARemainder. None: no anagram in those;
    // Some: one, perhaps only with entries before AFirst.
    TProof Prove(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                 uint32_t AMinLength, uint32_t AFirst);
    // With Some from Prove: one anagram, as entries.
    std::vector<uint32_t> Example(TLetterCounts ARemainder, uint32_t AMinLength);

private:
    TProof Search(const TLetterCounts& ARemainder, const TRemainderKey& AKey,
                  std::span<const uint32_t> AFrom, std::size_t ADepth);

    const TSentenceEntries& FEntries;
    TAnagramMemo& FMemo;
    TSearchControl& FControl;
    uint32_t FMinLength = 1;
    uint32_t FFirst = 0;
    // The entries that fit the remainder at each depth, kept to spare
    // allocations.
    std::vector<std::vector<uint32_t>> FFitting;
    // The entries of the anagram the last proof found, last first, down to
    // where the memo knew the rest.
    std::vector<uint32_t> FFound;
};
