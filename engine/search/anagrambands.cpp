// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagrambands.h"

#include <algorithm>
#include <limits>

TAnagramBands::TAnagramBands(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                             TAnagramEnumerator& AEnumerator, TSearchControl& AControl)
    : FEntries(AEntries), FScores(AScores), FEnumerator(AEnumerator), FControl(AControl)
{}

void TAnagramBands::Run(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                        uint32_t AMinLength, uint32_t AMaxWords, const TWanted& AWanted,
                        const TSink& ASink)
{
    int64_t Top = 0;
    int64_t Lowest = 0;
    if (!ScoreRange(ARemainder, AFrom, Top, Lowest))
        return;
    std::size_t SkipAtTop = 0;
    int64_t Width = FirstWidth;
    const TAnagramEnumerator::TSink Found = [this](std::span<const uint32_t> AEntries,
                                                   TAnagramScore AScore) { Keep(AEntries, AScore); };
    while (!FControl.Stopped()) {
        const std::size_t Wanted = AWanted();
        FCap = Wanted == 0 ? FCap : std::min(FCap, Wanted);
        const int64_t Floor = std::max(Top - Width, Lowest);
        FFound.clear();
        FFoundEntries.clear();
        bCapped = false;
        FEnumerator.Run(ARemainder, AFrom, AMinLength, AMaxWords,
                        {static_cast<TAnagramScore>(Floor), static_cast<TAnagramScore>(Top), SkipAtTop},
                        Found);
        if (FControl.Reason() == TSearchControl::TReason::Cancelled)
            return;
        Prune();
        if (!HandOn(ASink) || FControl.Stopped())
            return;
        if (bCapped) {
            // The last score kept may have more anagrams than were kept.
            const TAnagramScore Last = FFound.back().Score;
            const auto AtLast = static_cast<std::size_t>(
                std::count_if(FFound.begin(), FFound.end(),
                              [&](const TFound& AFound) { return AFound.Score == Last; }));
            SkipAtTop = Last == Top ? SkipAtTop + AtLast : AtLast;
            Top = Last;
            FCap *= 2;
            continue;
        }
        if (Floor == Lowest)
            return;
        if (FFound.size() < FewInBand)
            Width *= 2;
        Top = Floor - 1;
        SkipAtTop = 0;
    }
}

bool TAnagramBands::ScoreRange(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                               int64_t& ATop, int64_t& ALowest)
{
    const uint32_t Letters = CountsTotal(ARemainder);
    if (Letters == 0) {
        ATop = ALowest = 0;
        return true;
    }
    const TSentenceEntries::TPivot Pivot = FEntries.Fitting(AFrom, ARemainder, FFitting);
    const std::span<const uint32_t> Fitting(FFitting.data(), Pivot.Fitting);
    if (Pivot.Holders == 0)
        return false;
    TEntryScores::TBounds Rates;
    const int64_t Most = FScores.MostAdded(ARemainder, Letters, Fitting, Rates);
    if (Most == TEntryScores::Unreachable)
        return false;
    // The scores are those of a search result, which no real list reaches
    // the end of.
    constexpr int64_t Bottom = std::numeric_limits<TAnagramScore>::min() / 2;
    ATop = std::max(Most + FScores.Penalty(), Bottom);
    ALowest = std::max(FScores.LeastAdded(Letters, Fitting) + FScores.Penalty(), Bottom);
    return true;
}

void TAnagramBands::Keep(std::span<const uint32_t> AEntries, TAnagramScore AScore)
{
    FFound.push_back(TFound{AScore, static_cast<uint32_t>(FFoundEntries.size()),
                            static_cast<uint32_t>(AEntries.size())});
    FFoundEntries.insert(FFoundEntries.end(), AEntries.begin(), AEntries.end());
    // Sorting now and then keeps the band to what can still make it.
    if (FFound.size() >= 2 * FCap)
        Prune();
}

void TAnagramBands::Prune()
{
    // Found later, an equal comes after: a stable sort keeps that order.
    std::stable_sort(FFound.begin(), FFound.end(),
                     [](const TFound& A, const TFound& B) { return A.Score > B.Score; });
    if (FFound.size() <= FCap)
        return;
    FFound.resize(FCap);
    bCapped = true;
    // An equal of the last one kept would come after it: beyond the cap.
    FEnumerator.RaiseFloor(FFound.back().Score + 1);
    std::vector<uint32_t> Entries;
    Entries.reserve(FFoundEntries.size());
    for (TFound& Found : FFound) {
        const auto Start = static_cast<uint32_t>(Entries.size());
        Entries.insert(Entries.end(), FFoundEntries.begin() + Found.Start,
                       FFoundEntries.begin() + Found.Start + Found.Size);
        Found.Start = Start;
    }
    FFoundEntries.swap(Entries);
}

bool TAnagramBands::HandOn(const TSink& ASink)
{
    for (const TFound& Found : FFound)
        if (!ASink(std::span<const uint32_t>(FFoundEntries).subspan(Found.Start, Found.Size),
                   Found.Score))
            return false;
    return true;
}
