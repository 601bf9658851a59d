// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagrambatches.h"

#include <algorithm>
#include <cstdint>

TAnagramBatches::TAnagramBatches(TAnagramSpellings& ASpellings, TAnagramWords APrefix,
                                 std::size_t ALimit, const TOnBatch& AOnBatch,
                                 TSearchControl& AControl)
    : FSpellings(ASpellings), FPrefix(std::move(APrefix)), FVariety(FPrefix.size()),
      FLimit(ALimit), FOnBatch(AOnBatch), FControl(AControl),
      FLastFlush(TSearchControl::TClock::now())
{}

bool TAnagramBatches::Add(std::span<const uint32_t> AEntries)
{
    // Entries stand longest first: so do the words, and the uses of one
    // entry come together.
    FSorted.assign(AEntries.begin(), AEntries.end());
    std::sort(FSorted.begin(), FSorted.end());
    TAnagramResult Row = FSpellings.Spell(FSorted, FPrefix);
    if (!FVariety.Admit(Row))
        return !FVariety.Settled() || KeepHeld();
    if (!Keep(std::move(Row)))
        return false;
    return !(FVariety.Settled() && FVariety.Holding()) || KeepHeld();
}

std::size_t TAnagramBatches::Wanted() const
{
    return FLimit == 0 ? SIZE_MAX : FLimit - FKept;
}

bool TAnagramBatches::Keep(TAnagramResult&& ARow)
{
    FBatch.push_back(std::move(ARow));
    ++FKept;
    if (FLimit != 0 && FKept == FLimit) {
        FControl.Stop(TSearchControl::TReason::Limit);
        Flush();
        return false;
    }
    if (FBatch.size() == BatchSize || FGiven == 0)
        Flush();
    return !bDeclined;
}

bool TAnagramBatches::KeepHeld()
{
    for (TAnagramResult& Row : FVariety.Release())
        if (!Keep(std::move(Row)))
            return false;
    return true;
}

void TAnagramBatches::FlushIfDue(TSearchControl::TClock::time_point ANow)
{
    if (!FBatch.empty() && ANow - FLastFlush >= Slice)
        Flush();
}

void TAnagramBatches::Finish()
{
    if (!bDeclined && (FLimit == 0 || FKept < FLimit))
        KeepHeld();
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
    if (!FOnBatch(std::move(Batch))) {
        bDeclined = true;
        FControl.Stop(TSearchControl::TReason::Cancelled);
    }
}
