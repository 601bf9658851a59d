// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"
#include "search/searchcontrol.h"
#include "search/sentenceentries.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Turns the multisets of entries found into results of words and hands them
// over in batches: the first at once, then a full batch or whatever a time
// slice has gathered, so that a slow search still shows what it found.
class TAnagramBatches
{
public:
    using TOnBatch = std::function<bool(std::vector<TAnagramResult>&& ABatch)>;

    // APrefix stands first in every result; ALimit 0: no limit.
    TAnagramBatches(const TSentenceEntries& AEntries, TAnagramWords APrefix, std::size_t ALimit,
                    const TOnBatch& AOnBatch, TSearchControl& AControl);

    // Every result of a multiset of entries: an entry used k times with n
    // words gives each multiset of k of its n words.
    void Add(std::span<const uint32_t> AEntries);
    void FlushIfDue(TSearchControl::TClock::time_point ANow);
    void Flush();
    std::size_t Given() const { return FGiven; }

private:
    static constexpr std::size_t BatchSize = 256;
    static constexpr std::chrono::milliseconds Slice{20};

    void Expand(std::size_t APosition, uint32_t AFirstWord);
    void Keep();

    const TSentenceEntries& FEntries;
    TAnagramWords FWords;
    std::size_t FPrefixSize;
    std::size_t FLimit;
    const TOnBatch& FOnBatch;
    TSearchControl& FControl;
    std::vector<uint32_t> FSorted;
    std::vector<TAnagramResult> FBatch;
    std::size_t FFound = 0;
    std::size_t FGiven = 0;
    TSearchControl::TClock::time_point FLastFlush;
};
