// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/entryscores.h"

#include <algorithm>
#include <bit>

TEntryScores::TEntryScores(const TSentenceEntries& AEntries, bool ANames, TAnagramScore APenalty)
    : FEntries(AEntries), bNames(ANames), FPenalty(APenalty)
{
    FAdds.assign(AEntries.Size(), NotUsable);
    FRates.assign(AEntries.Size(), NotUsable);
    for (uint32_t E = 0; E < AEntries.Size(); ++E) {
        for (uint32_t W = 0; W < AEntries.WordCount(E); ++W)
            if (WordUsable(E, W))
                FAdds[E] = std::max<int64_t>(FAdds[E], int64_t{AEntries.WordScore(E, W)} - FPenalty);
        // Division truncates towards zero: up, for what is below zero.
        if (FAdds[E] != NotUsable)
            FRates[E] = FAdds[E] * RateOne / AEntries[E].Length;
    }
}

int64_t TEntryScores::MostAdded(const TLetterCounts& ARemainder, uint32_t ALetters,
                                std::span<const uint32_t> AFitting, TLetterRates& ARates) const
{
    ARates.fill(NotUsable);
    int64_t BestAdds = NotUsable;
    for (const uint32_t I : AFitting) {
        const int64_t Rate = FRates[I];
        for (uint32_t Bits = FEntries[I].Mask; Bits != 0; Bits &= Bits - 1) {
            int64_t& Best = ARates[std::countr_zero(Bits)];
            Best = std::max(Best, Rate);
        }
        BestAdds = std::max(BestAdds, FAdds[I]);
    }
    if (AFitting.empty() || BestAdds == NotUsable)
        return NotUsable;
    const uint32_t Longest = FEntries[AFitting.front()].Length;
    const int64_t Words = (ALetters + Longest - 1) / Longest;
    // BestAdds holds one penalty already.
    return std::min(BestAdds - (Words - 1) * FPenalty, MostAdded(ARemainder, ARates));
}

int64_t TEntryScores::MostAdded(const TLetterCounts& ARemainder, const TLetterRates& ARates)
{
    int64_t Sum = 0;
    for (int L = 0; L < LetterCount; ++L)
        if (ARemainder[L] != 0) {
            if (ARates[L] == NotUsable)
                return NotUsable;
            Sum += ARemainder[L] * ARates[L];
        }
    return Sum / RateOne;
}

int64_t TEntryScores::LeastAdded(uint32_t ALetters, std::span<const uint32_t> AFitting) const
{
    int64_t Least = 0;
    for (const uint32_t I : AFitting)
        if (FAdds[I] != NotUsable)
            Least = std::min(Least, FAdds[I]);
    return Least * ALetters;
}
