// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"
#include "search/anagramspellings.h"
#include "search/anagramvariety.h"
#include "search/searchcontrol.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Turns the multisets of entries found, in order, into rows of words and
// hands them over in batches: the first at once, then a full batch or
// whatever a time slice has gathered, so that a slow search still shows
// what it found. The first rows pass the variety rule on the way.
class TAnagramBatches
{
public:
    using TOnBatch = std::function<bool(std::vector<TAnagramResult>&& ABatch)>;

    // APrefix stands first in every row; ALimit 0: no limit.
    TAnagramBatches(TAnagramSpellings& ASpellings, TAnagramWords APrefix, std::size_t ALimit,
                    const TOnBatch& AOnBatch, TSearchControl& AControl);

    // The next multiset of entries, in order; false when no more rows are
    // wanted.
    bool Add(std::span<const uint32_t> AEntries);
    // How many more rows can be given; SIZE_MAX for any number.
    std::size_t Wanted() const;
    void FlushIfDue(TSearchControl::TClock::time_point ANow);
    // Gives what is held and what is gathered: the search is over.
    void Finish();
    std::size_t Given() const { return FGiven; }

private:
    static constexpr std::size_t BatchSize = 256;
    static constexpr std::chrono::milliseconds Slice{20};

    bool Keep(TAnagramResult&& ARow);
    bool KeepHeld();
    void Flush();

    TAnagramSpellings& FSpellings;
    TAnagramWords FPrefix;
    TAnagramVariety FVariety;
    std::size_t FLimit;
    const TOnBatch& FOnBatch;
    TSearchControl& FControl;
    std::vector<uint32_t> FSorted;
    std::vector<TAnagramResult> FBatch;
    // Rows kept, given or in the batch.
    std::size_t FKept = 0;
    std::size_t FGiven = 0;
    // The consumer wants no more.
    bool bDeclined = false;
    TSearchControl::TClock::time_point FLastFlush;
};
