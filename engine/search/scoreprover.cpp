// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/scoreprover.h"

#include <algorithm>

TScoreProver::TScoreProver(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                           TSearchControl& AControl)
    : FEntries(AEntries), FScores(AScores), FControl(AControl), bKeys(AEntries.HasKeys())
{}

TScoreProver::TProof TScoreProver::Reaches(const TLetterCounts& ARemainder,
                                           std::span<const uint32_t> AFrom, int64_t ANeeded,
                                           uint32_t AFirst)
{
    if (AFirst != FFirst) {
        FKnown.clear();
        FFirst = AFirst;
    }
    const uint32_t Letters = CountsTotal(ARemainder);
    // Each depth takes a letter at least: the lists never move while in use.
    if (FFitting.size() <= Letters) {
        FFitting.resize(Letters + 1);
        FRates.resize(Letters + 1);
        FBranches.resize(Letters + 1);
    }
    int64_t Most = 0;
    return Search(ARemainder, FEntries.KeyOf(ARemainder), Letters, AFrom, ANeeded, 0, Most);
}

TScoreProver::TProof TScoreProver::Search(const TLetterCounts& ARemainder,
                                          const TRemainderKey& AKey, uint32_t ALetters,
                                          std::span<const uint32_t> AFrom, int64_t ANeeded,
                                          std::size_t ADepth, int64_t& AMost)
{
    AMost = 0;
    if (ALetters == 0)
        return ANeeded <= 0 ? TProof::Yes : TProof::No;
    const auto Found = bKeys ? FKnown.find(AKey) : FKnown.end();
    const bool bKnown = Found != FKnown.end();
    TKnown Known{0, TEntryScores::Unreachable};
    if (bKnown) {
        Known = Found->second;
        if (Known.Least >= ANeeded)
            return TProof::Yes;
        AMost = Known.Most;
        if (Known.Most < ANeeded)
            return TProof::No;
    }
    if (FControl.Step())
        return TProof::Stopped;
    const TSentenceEntries::TPivot Pivot = FEntries.Fitting(AFrom, ARemainder, FFitting[ADepth]);
    const std::span<const uint32_t> Fitting(FFitting[ADepth].data(), Pivot.Fitting);
    TEntryScores::TBounds& Rates = FRates[ADepth];
    const int64_t Bound = Pivot.Holders == 0
                              ? TEntryScores::Unreachable
                              : FScores.MostAdded(ARemainder, ALetters, Fitting, Rates);
    int64_t Most = std::min(Known.Most, Bound);
    if (Most >= ANeeded) {
        // Every anagram holds an entry with the pivot letter: the best of
        // those branches is the best. The likeliest are tried first.
        Most = TEntryScores::Unreachable;
        std::vector<TBranch>& Branches = FBranches[ADepth];
        Branches.clear();
        const uint32_t PivotBit = 1u << Pivot.Letter;
        for (const uint32_t I : Fitting) {
            if (!(FEntries.MaskAt(I) & PivotBit))
                continue;
            const TSentenceEntries::TEntry& Entry = FEntries[I];
            const int64_t Adds = FScores.Adds(I);
            const int64_t RestBound =
                Entry.Length == ALetters
                    ? 0
                    : TEntryScores::MostAdded(CountsMinus(ARemainder, FEntries.CountsAt(I)),
                                              ALetters - Entry.Length, Rates);
            if (Adds + RestBound < ANeeded)
                Most = std::max(Most, Adds + RestBound);
            else
                Branches.push_back(TBranch{I, Adds + RestBound});
        }
        std::stable_sort(Branches.begin(), Branches.end(),
                         [](const TBranch& A, const TBranch& B) { return A.Bound > B.Bound; });
        for (const TBranch& Branch : Branches) {
            const TSentenceEntries::TEntry& Entry = FEntries[Branch.Entry];
            const int64_t Adds = FScores.Adds(Branch.Entry);
            int64_t RestMost = 0;
            switch (Search(CountsMinus(ARemainder, FEntries.CountsAt(Branch.Entry)),
                           AKey - Entry.Key, ALetters - Entry.Length, Fitting, ANeeded - Adds,
                           ADepth + 1, RestMost)) {
            case TProof::Yes:
                Keep(AKey, TKnown{std::min(Known.Most, Bound), std::max(Known.Least, ANeeded)});
                return TProof::Yes;
            case TProof::Stopped:
                return TProof::Stopped;
            case TProof::No:
                Most = std::max(Most, Adds + RestMost);
                break;
            }
        }
    }
    Keep(AKey, TKnown{Most, Known.Least});
    AMost = Most;
    return TProof::No;
}

void TScoreProver::Keep(const TRemainderKey& AKey, const TKnown& AKnown)
{
    if (bKeys)
        FKnown[AKey] = AKnown;
}
