// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagramprover.h"

TAnagramProver::TAnagramProver(const TSentenceEntries& AEntries, TAnagramMemo& AMemo,
                               TSearchControl& AControl)
    : FEntries(AEntries), FMemo(AMemo), FControl(AControl)
{}

TAnagramProver::TProof TAnagramProver::Prove(const TLetterCounts& ARemainder,
                                             std::span<const uint32_t> AFrom, uint32_t AMinLength,
                                             uint32_t AFirst)
{
    FMinLength = AMinLength;
    FFirst = AFirst;
    FFound.clear();
    // Each depth takes a letter at least: the lists never move while in use.
    if (FFitting.size() <= CountsTotal(ARemainder))
        FFitting.resize(CountsTotal(ARemainder) + 1);
    return Search(ARemainder, FEntries.KeyOf(ARemainder), AFrom, 0);
}

TAnagramProver::TProof TAnagramProver::Search(const TLetterCounts& ARemainder,
                                              const TRemainderKey& AKey,
                                              std::span<const uint32_t> AFrom, std::size_t ADepth)
{
    if (CountsEmpty(ARemainder))
        return TProof::Some;
    switch (FMemo.Lookup(AKey, FMinLength, FFirst)) {
    case TAnagramMemo::TKnown::None:
        return TProof::None;
    case TAnagramMemo::TKnown::Some:
        return TProof::Some;
    case TAnagramMemo::TKnown::Nothing:
        break;
    }
    if (FControl.Step())
        return TProof::Stopped;
    const TSentenceEntries::TPivot Pivot = FEntries.Fitting(AFrom, ARemainder, FFitting[ADepth]);
    const std::span<const uint32_t> Fitting(FFitting[ADepth].data(), Pivot.Fitting);
    if (Pivot.Holders == 0) {
        FMemo.KeepNone(AKey, FMinLength, FFirst);
        return TProof::None;
    }
    const uint32_t PivotBit = 1u << Pivot.Letter;
    // Most branches end in the memo: their slots load side by side. The
    // entries without the pivot are passed over on their masks alone.
    for (const uint32_t I : Fitting)
        if (FEntries.MaskAt(I) & PivotBit)
            FMemo.Prefetch(AKey - FEntries[I].Key);
    for (const uint32_t I : Fitting) {
        if (!(FEntries.MaskAt(I) & PivotBit))
            continue;
        const TSentenceEntries::TEntry& Entry = FEntries[I];
        switch (Search(CountsMinus(ARemainder, FEntries.CountsAt(I)), AKey - Entry.Key, Fitting,
                       ADepth + 1)) {
        case TProof::Some:
            FMemo.KeepSome(AKey, FMinLength, I);
            FFound.push_back(I);
            return TProof::Some;
        case TProof::Stopped:
            return TProof::Stopped;
        case TProof::None:
            break;
        }
    }
    FMemo.KeepNone(AKey, FMinLength, FFirst);
    return TProof::None;
}

std::vector<uint32_t> TAnagramProver::Example(TLetterCounts ARemainder, uint32_t AMinLength)
{
    std::vector<uint32_t> Chosen;
    while (!CountsEmpty(ARemainder)) {
        // Proving again costs nothing where the memo knows the way; where it
        // does not (it may have forgotten, or keep nothing), the search
        // leaves the way it found.
        if (Prove(ARemainder, FEntries.AtLeast(AMinLength), AMinLength, 0) != TProof::Some)
            return {};
        if (FFound.empty()) {
            const std::optional<uint32_t> First =
                FMemo.FirstEntry(FEntries.KeyOf(ARemainder), AMinLength);
            if (!First)
                return {};
            FFound.push_back(*First);
        }
        for (auto Entry = FFound.rbegin(); Entry != FFound.rend(); ++Entry) {
            Chosen.push_back(*Entry);
            ARemainder = CountsMinus(ARemainder, FEntries.CountsAt(*Entry));
        }
    }
    return Chosen;
}
