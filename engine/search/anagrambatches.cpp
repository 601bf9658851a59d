// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagrambatches.h"

#include <algorithm>

TAnagramBatches::TAnagramBatches(const TSentenceEntries& AEntries, TAnagramWords APrefix,
                                 std::size_t ALimit, const TOnBatch& AOnBatch,
                                 TSearchControl& AControl)
    : FEntries(AEntries), FWords(std::move(APrefix)), FPrefixSize(FWords.size()), FLimit(ALimit),
      FOnBatch(AOnBatch), FControl(AControl), FLastFlush(TSearchControl::TClock::now())
{}

void TAnagramBatches::Add(std::span<const uint32_t> AEntries)
{
    // Entries stand longest first: so do the words, and the uses of one
    // entry come together.
    FSorted.assign(AEntries.begin(), AEntries.end());
    std::sort(FSorted.begin(), FSorted.end());
    FWords.resize(FPrefixSize + FSorted.size());
    Expand(0, 0);
}

void TAnagramBatches::Expand(std::size_t APosition, uint32_t AFirstWord)
{
    if (APosition == FSorted.size()) {
        Keep();
        return;
    }
    const uint32_t Entry = FSorted[APosition];
    const bool bLastOfEntry = APosition + 1 == FSorted.size() || FSorted[APosition + 1] != Entry;
    for (uint32_t W = AFirstWord; W < FEntries.WordCount(Entry) && !FControl.Stopped(); ++W) {
        FWords[FPrefixSize + APosition] = FEntries.Word(Entry, W);
        // The next use of the same entry takes this word or a later one, so
        // that each multiset of its words comes once.
        Expand(APosition + 1, bLastOfEntry ? 0 : W);
    }
}

void TAnagramBatches::Keep()
{
    FBatch.push_back(TAnagramResult{FWords, {}, 0});
    ++FFound;
    if (FLimit != 0 && FFound == FLimit) {
        FControl.Stop(TSearchControl::TReason::Limit);
        Flush();
    } else if (FBatch.size() == BatchSize || FGiven == 0) {
        Flush();
    }
}

void TAnagramBatches::FlushIfDue(TSearchControl::TClock::time_point ANow)
{
    if (!FBatch.empty() && ANow - FLastFlush >= Slice)
        Flush();
}

void TAnagramBatches::Flush()
{
    if (FBatch.empty())
        return;
    FGiven += FBatch.size();
    std::vector<TAnagramResult> Batch;
    Batch.swap(FBatch);
    FBatch.reserve(BatchSize);
    FLastFlush = TSearchControl::TClock::now();
    if (!FOnBatch(std::move(Batch)))
        FControl.Stop(TSearchControl::TReason::Cancelled);
}
