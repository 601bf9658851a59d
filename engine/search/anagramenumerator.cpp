// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagramenumerator.h"

#include <algorithm>

TAnagramEnumerator::TAnagramEnumerator(const TSentenceEntries& AEntries,
                                       const TEntryScores& AScores, TAnagramProver& AProver,
                                       TScoreProver& AScoreProver, TAnagramMemo& AMemo,
                                       TSearchControl& AControl)
    : FEntries(AEntries), FScores(AScores), FProver(AProver), FScoreProver(AScoreProver),
      FMemo(AMemo), FControl(AControl)
{}

void TAnagramEnumerator::Run(const TLetterCounts& ARemainder, std::span<const uint32_t> AFrom,
                             uint32_t AMinLength, uint32_t AMaxWords, const TBand& ABand,
                             const TSink& ASink)
{
    FSink = &ASink;
    FMinLength = AMinLength;
    FFirst = AFrom.empty() ? 0 : AFrom.front();
    FBand = ABand;
    FSeenAtTop = 0;
    FFloorAdded = int64_t{ABand.Floor} - FScores.Penalty();
    FChosen.clear();
    FRules.clear();
    const uint32_t Letters = CountsTotal(ARemainder);
    // Each depth takes a letter at least: the lists never move while in use.
    FFitting.resize(Letters + 1);
    FRates.resize(Letters + 1);
    const uint32_t WordsLeft = AMaxWords == 0 ? AnyNumber : AMaxWords;
    if (Letters > 0 && WordsLeft > 2 &&
        FProver.Prove(ARemainder, AFrom, AMinLength, FFirst) != TAnagramProver::TProof::Some)
        return;
    Search(ARemainder, Letters, AFrom, WordsLeft, 0, 0);
}

void TAnagramEnumerator::RaiseFloor(TAnagramScore AFloor)
{
    FBand.Floor = std::max(FBand.Floor, AFloor);
    FFloorAdded = int64_t{FBand.Floor} - FScores.Penalty();
}

void TAnagramEnumerator::Search(const TLetterCounts& ARemainder, uint32_t ALetters,
                                std::span<const uint32_t> AFrom, uint32_t AWordsLeft,
                                std::size_t ADepth, int64_t AAdded)
{
    if (ALetters == 0) {
        Give(AAdded);
        return;
    }
    if (FControl.Step())
        return;
    if (AWordsLeft == 1) {
        LastWord(ARemainder, AAdded);
        return;
    }
    if (AWordsLeft == 2) {
        LastTwoWords(ARemainder, ALetters, AFrom, AAdded);
        return;
    }
    const TSentenceEntries::TPivot Pivot = FEntries.Fitting(AFrom, ARemainder, FFitting[ADepth]);
    const std::span<const uint32_t> Fitting(FFitting[ADepth].data(), Pivot.Fitting);
    // Too few words left for the letters, even with the longest entry.
    if (Pivot.Holders == 0 ||
        (AWordsLeft != AnyNumber && AWordsLeft * FEntries[Fitting.front()].Length < ALetters))
        return;
    if (!CanReach(AAdded, FScores.MostAdded(ARemainder, ALetters, Fitting, FRates[ADepth])))
        return;
    Branch(ARemainder, ALetters, Pivot.Letter, Fitting, AWordsLeft, ADepth, AAdded);
}

void TAnagramEnumerator::Branch(const TLetterCounts& ARemainder, uint32_t ALetters, int ALetter,
                                std::span<const uint32_t> AFitting, uint32_t AWordsLeft,
                                std::size_t ADepth, int64_t AAdded)
{
    const uint32_t WordsLeft = AWordsLeft == AnyNumber ? AnyNumber : AWordsLeft - 1;
    const uint32_t Shortest = ShortestFirst(ALetters, WordsLeft, FEntries[AFitting.front()].Length);
    for (const uint32_t I : AFitting) {
        const TSentenceEntries::TEntry& Entry = FEntries[I];
        if (Entry.Length < Shortest)
            break;
        if (!(Entry.Mask >> ALetter & 1) || !Allowed(I))
            continue;
        const TLetterCounts Rest = CountsMinus(ARemainder, FEntries.CountsAt(I));
        const int64_t Added = AAdded + FScores.Adds(I);
        // The rates of this remainder bound those of the smaller one.
        if (!CanReach(Added, TEntryScores::MostAdded(Rest, ALetters - Entry.Length, FRates[ADepth])) ||
            !WorthEntering(Rest, AFitting, WordsLeft, Added))
            continue;
        FChosen.push_back(I);
        FRules.push_back(TRule{ALetter, I});
        Search(Rest, ALetters - Entry.Length, AFitting, WordsLeft, ADepth + 1, Added);
        FRules.pop_back();
        FChosen.pop_back();
        if (FControl.Stopped())
            return;
    }
}

bool TAnagramEnumerator::WorthEntering(const TLetterCounts& ARemainder,
                                       std::span<const uint32_t> AFitting, uint32_t AWordsLeft,
                                       int64_t AAdded)
{
    if (CountsEmpty(ARemainder))
        return true;
    // The last words are looked up at once: proving first would cost more.
    if (AWordsLeft <= 2)
        return FMemo.Lookup(FEntries.KeyOf(ARemainder), FMinLength, FFirst) !=
               TAnagramMemo::TKnown::None;
    // Whether it has an anagram at all is known to the memo from earlier
    // questions, and costs less to prove.
    return FProver.Prove(ARemainder, AFitting, FMinLength, FFirst) ==
               TAnagramProver::TProof::Some &&
           FScoreProver.Reaches(ARemainder, AFitting, FFloorAdded - AAdded, FFirst) ==
               TScoreProver::TProof::Yes;
}

void TAnagramEnumerator::LastWord(const TLetterCounts& ARemainder, int64_t AAdded)
{
    const std::optional<uint32_t> Last = FEntries.Exactly(ARemainder);
    if (!Last || FEntries[*Last].Length < FMinLength || !FScores.Usable(*Last) || !Allowed(*Last))
        return;
    FChosen.push_back(*Last);
    Give(AAdded + FScores.Adds(*Last));
    FChosen.pop_back();
}

void TAnagramEnumerator::LastTwoWords(const TLetterCounts& ARemainder, uint32_t ALetters,
                                      std::span<const uint32_t> AFrom, int64_t AAdded)
{
    if (AFrom.empty())
        return;
    const uint32_t Shortest = ShortestFirst(ALetters, 1, FEntries[AFrom.front()].Length);
    const int Letter = RarestLetter(ARemainder);
    const std::vector<uint32_t>& Holding = FEntries.Holding(Letter);
    const std::span<const uint32_t> Candidates =
        Holding.size() < AFrom.size() ? std::span<const uint32_t>(Holding) : AFrom;
    const uint32_t Mask = MaskOf(ARemainder);
    for (const uint32_t I : Candidates) {
        const TSentenceEntries::TEntry& Entry = FEntries[I];
        if (Entry.Length < Shortest)
            break;
        if (!(Entry.Mask >> Letter & 1) || Entry.Length < FMinLength || (Entry.Mask & ~Mask) != 0 ||
            !CountsWithin(FEntries.CountsAt(I), ARemainder) || !FScores.Usable(I) || !Allowed(I))
            continue;
        const int64_t Added = AAdded + FScores.Adds(I);
        const bool bLast = Entry.Length == ALetters;
        // A second word adds a penalty at least.
        if (!CanReach(Added, bLast ? 0 : -int64_t{FScores.Penalty()}))
            continue;
        FChosen.push_back(I);
        FRules.push_back(TRule{Letter, I});
        if (bLast)
            Give(Added);
        else
            LastWord(CountsMinus(ARemainder, FEntries.CountsAt(I)), Added);
        FRules.pop_back();
        FChosen.pop_back();
        if (FControl.Stopped())
            return;
    }
}

uint32_t TAnagramEnumerator::ShortestFirst(uint32_t ALetters, uint32_t AWordsAfter,
                                           uint32_t ALongest)
{
    if (AWordsAfter == AnyNumber || AWordsAfter * ALongest >= ALetters)
        return 0;
    return ALetters - AWordsAfter * ALongest;
}

int TAnagramEnumerator::RarestLetter(const TLetterCounts& ARemainder) const
{
    int Rarest = -1;
    for (int L = 0; L < LetterCount; ++L)
        if (ARemainder[L] > 0 &&
            (Rarest < 0 || FEntries.Holding(L).size() < FEntries.Holding(Rarest).size()))
            Rarest = L;
    return Rarest;
}

bool TAnagramEnumerator::Allowed(uint32_t AEntry) const
{
    // The last words are looked up among all entries: one before the run's
    // first belongs to another first word's branch.
    if (AEntry < FFirst)
        return false;
    const uint32_t Mask = FEntries.MaskAt(AEntry);
    for (const TRule& Rule : FRules)
        if ((Mask >> Rule.Letter & 1) && AEntry < Rule.Before)
            return false;
    return true;
}

void TAnagramEnumerator::Give(int64_t AAdded)
{
    const int64_t Score = FChosen.empty() ? 0 : AAdded + FScores.Penalty();
    if (Score < FBand.Floor || Score > FBand.Top)
        return;
    if (Score == FBand.Top && FSeenAtTop++ < FBand.SkipAtTop)
        return;
    (*FSink)(FChosen, static_cast<TAnagramScore>(Score));
}
