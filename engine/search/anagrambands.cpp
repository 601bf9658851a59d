// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagrambands.h"

#include "words/lexicon.h"

#include <algorithm>
#include <limits>

TAnagramBands::TAnagramBands(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                             TAnagramEnumerator& AEnumerator, TSearchControl& AControl)
    : FEntries(AEntries), FScores(AScores), FEnumerator(AEnumerator), FControl(AControl)
{}

// Hands on anagrams from the highest score down, in bands. Each band [Floor, Top] is enumerated
// once, cut to the best FCap, sorted and passed to ASink before the next lower band starts.
// Nothing is passed when ScoreRange rules every anagram out.
void TAnagramBands::Run(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                        uint32_t AMinLength, uint32_t AMaxWords, const TWanted& AWanted,
                        const TSink& ASink)
{
    int64_t Top = 0;
    int64_t Lowest = 0;
    if (!ScoreRange(ARemainder, AFrom, Top, Lowest))
        return;
    // Too many letters to rank: a time-limited sample is handed on instead.
    if (CountsTotal(ARemainder) > RankedLetters) {
        Sample(ARemainder, AFrom, AMinLength, AMaxWords, Lowest, ASink);
        return;
    }
    // How many anagrams at score Top have already been handed on; it travels with the band's
    // bounds.
    std::size_t SkipAtTop = 0;
    int64_t Width = FirstWidth;
    const TAnagramEnumerator::TSink Found = [this](std::span<const uint32_t> AEntries,
                                                   TAnagramScore AScore) { Keep(AEntries, AScore); };
    while (!FControl.Stopped()) {
        const std::size_t Wanted = AWanted();
        // A wanted count of 0 leaves the cap alone; otherwise the cap shrinks to it here and grows
        // only by doubling after a capped band.
        FCap = Wanted == 0 ? FCap : std::min(FCap, Wanted);
        // The band spans Width scores below Top, never below Lowest.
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
            // Example: with Top 50 and 3 already skipped there, a band capped with 4 kept at score
            // 50 continues at 50, skipping 7. A band capped with 2 kept at score 42 continues at
            // 42, skipping 2.
            SkipAtTop = Last == Top ? SkipAtTop + AtLast : AtLast;
            Top = Last;
            FCap *= 2;
            continue;
        }
        // Not capped, the band was complete; once it reaches Lowest, every score has been
        // searched.
        if (Floor == Lowest)
            return;
        // A sparse band doubles Width, so thin score ranges are crossed in fewer enumerator runs.
        if (FFound.size() < FewInBand)
            Width *= 2;
        Top = Floor - 1;
        SkipAtTop = 0;
    }
}

// False means no anagram can exist: there is no holder among the fitting entries, or MostAdded
// finds the letters unreachable. An empty remainder gives the single score 0.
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
    // Clamping to Bottom keeps Lowest, and so every Floor and Top that Run derives, from falling
    // below the TAnagramScore range when cast.
    ATop = std::max(Most + FScores.Penalty(), Bottom);
    ALowest = std::max(FScores.LeastAdded(Letters, Fitting) + FScores.Penalty(), Bottom);
    return true;
}

// Each fitting first entry, most useful first, is fixed in turn, and the rest is enumerated under
// a branch time limit and at most BranchSize results. This goes on until SampleTime passes or
// SampleSize results are found; a cut sample ends the search with reason Limit.
void TAnagramBands::Sample(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                           uint32_t AMinLength, uint32_t AMaxWords, int64_t ALowest,
                           const TSink& ASink)
{
    // All of the sample is kept, however few are wanted, for the variety of
    // the first rows to choose from.
    FCap = SampleSize;
    FFound.clear();
    FFoundEntries.clear();
    bSampleCut = false;
    const auto End = TSearchControl::TClock::now() + SampleTime;
    const TAnagramEnumerator::TSink Found = [this](std::span<const uint32_t> AEntries,
                                                   TAnagramScore AScore) {
        if (FInBranch == BranchSize)
            return;
        std::vector<uint32_t> Entries(AEntries.begin(), AEntries.end());
        // The enumerator saw only the rest, so the first entry is appended and its Adds added to
        // the score.
        Entries.push_back(*FFirst);
        Keep(Entries, static_cast<TAnagramScore>(AScore + FScores.Adds(*FFirst)));
        if (++FInBranch == BranchSize)
            FControl.Pause();
    };
    for (const std::size_t K : FirstEntries(ARemainder, AFrom)) {
        const auto Now = TSearchControl::TClock::now();
        if (Now >= End || FFound.size() >= SampleSize || FControl.Stopped()) {
            bSampleCut = true;
            break;
        }
        const uint32_t First = AFrom[K];
        const TLetterCounts Rest = CountsMinus(ARemainder, FEntries.CountsAt(First));
        // A one-word anagram, scored as Adds plus Penalty like the bounds in ScoreRange.
        if (CountsEmpty(Rest)) {
            const uint32_t Alone[] = {First};
            Keep(Alone, static_cast<TAnagramScore>(FScores.Adds(First) + FScores.Penalty()));
            continue;
        }
        // With only one word allowed, an entry that leaves letters over is no anagram.
        if (AMaxWords == 1)
            continue;
        FFirst = First;
        FInBranch = 0;
        // The pause ends a branch's proofs too, which can take seconds.
        FControl.PauseAt(std::min(End, Now + BranchTime));
        // Later entries only: each multiset comes from its first entry once.
        FEnumerator.Run(Rest, AFrom.subspan(K), AMinLength, AMaxWords == 0 ? 0 : AMaxWords - 1,
                        {static_cast<TAnagramScore>(ALowest), 0, 0}, Found);
        // A paused run was cut short by time or by BranchSize, so the sample is incomplete.
        bSampleCut = bSampleCut || FControl.Reason() == TSearchControl::TReason::Paused;
        FControl.Resume();
    }
    FFirst.reset();
    if (FControl.Reason() == TSearchControl::TReason::Cancelled)
        return;
    std::stable_sort(FFound.begin(), FFound.end(),
                     [](const TFound& A, const TFound& B) { return A.Score > B.Score; });
    HandOn(ASink);
    if (bSampleCut && !FControl.Stopped())
        FControl.Stop(TSearchControl::TReason::Limit);
}

// Returns positions in AFrom, not entry numbers, of the usable entries that fit ARemainder. They
// are ordered most useful as one-word results first, with ties in AFrom order. Sample enumerates
// from each position onward.
std::vector<std::size_t> TAnagramBands::FirstEntries(const TLetterCounts& ARemainder,
                                                     std::span<const uint32_t> AFrom) const
{
    std::vector<std::pair<int64_t, std::size_t>> Ranked;
    for (std::size_t K = 0; K < AFrom.size(); ++K) {
        const TSentenceEntries::TEntry& Entry = FEntries[AFrom[K]];
        if (FScores.Usable(AFrom[K]) && CountsWithin(FEntries.CountsAt(AFrom[K]), ARemainder))
            Ranked.emplace_back(
                TLexicon::UsefulnessOf(
                    static_cast<TWordScore>(FScores.Adds(AFrom[K]) + FScores.Penalty()),
                    Entry.Length),
                K);
    }
    std::stable_sort(Ranked.begin(), Ranked.end(),
                     [](const auto& A, const auto& B) { return A.first > B.first; });
    std::vector<std::size_t> Positions;
    Positions.reserve(Ranked.size());
    for (const auto& [Usefulness, K] : Ranked)
        Positions.push_back(K);
    return Positions;
}

void TAnagramBands::Keep(std::span<const uint32_t> AEntries, TAnagramScore AScore)
{
    // Results are stored flat: each TFound holds a score and the start and size of its entries in
    // FFoundEntries. Pruning only at twice the cap sorts once per FCap results rather than once
    // per result.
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
    // Compacts FFoundEntries to the kept results in their new order, rewriting each Start to
    // match.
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

// Returns false as soon as ASink does, leaving the later results unsent.
bool TAnagramBands::HandOn(const TSink& ASink)
{
    for (const TFound& Found : FFound)
        if (!ASink(std::span<const uint32_t>(FFoundEntries).subspan(Found.Start, Found.Size),
                   Found.Score))
            return false;
    return true;
}
