// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/entryscores.h"

#include <algorithm>
#include <bit>
#include <optional>

TEntryScores::TEntryScores(const TSentenceEntries& AEntries, bool ANames, TAnagramScore APenalty)
    : FEntries(AEntries), bNames(ANames), FPenalty(APenalty)
{
    FAdds.assign(AEntries.Size(), NotUsable);
    FRates.assign(AEntries.Size(), NotUsable);
    for (uint32_t E = 0; E < AEntries.Size(); ++E) {
        const std::optional<TWordScore> Best = AEntries.BestWordScore(E, bNames);
        if (!Best)
            continue;
        FAdds[E] = int64_t{*Best} - FPenalty;
        // Division truncates towards zero: up, for what is below zero.
        FRates[E] = FAdds[E] * RateOne / AEntries[E].Length;
    }
}

int64_t TEntryScores::MostAdded(const TLetterCounts& ARemainder, uint32_t ALetters,
                                std::span<const uint32_t> AFitting, TBounds& ABounds) const
{
    ABounds.Rates.fill(NotUsable);
    std::array<int64_t, MostLettersByLength + 1> Best;
    Best.fill(NotUsable);
    for (const uint32_t I : AFitting) {
        const int64_t Rate = FRates[I];
        for (uint32_t Bits = FEntries[I].Mask; Bits != 0; Bits &= Bits - 1) {
            int64_t& Share = ABounds.Rates[std::countr_zero(Bits)];
            Share = std::max(Share, Rate);
        }
        const uint32_t Length = FEntries[I].Length;
        if (Length <= MostLettersByLength)
            Best[Length] = std::max(Best[Length], FAdds[I]);
    }
    SumLengths(Best, std::min(ALetters, MostLettersByLength), ABounds);
    return MostAdded(ARemainder, ALetters, ABounds);
}

int64_t TEntryScores::MostAdded(const TLetterCounts& ARemainder, uint32_t ALetters,
                                const TBounds& ABounds)
{
    const int64_t Letters = ByLetters(ARemainder, ABounds);
    if (ALetters > MostLettersByLength || Letters == NotUsable)
        return Letters;
    return std::min(Letters, ABounds.ByLength[ALetters]);
}

int64_t TEntryScores::ByLetters(const TLetterCounts& ARemainder, const TBounds& ABounds)
{
    int64_t Sum = 0;
    for (int L = 0; L < LetterCount; ++L)
        if (ARemainder[L] != 0) {
            if (ABounds.Rates[L] == NotUsable)
                return NotUsable;
            Sum += ARemainder[L] * ABounds.Rates[L];
        }
    return Sum / RateOne;
}

// The entries' letters add up to the remainder's length: the best sum of
// entries of lengths that do, letters aside. Past ALetters, nothing is
// reachable.
void TEntryScores::SumLengths(const std::array<int64_t, MostLettersByLength + 1>& ABest,
                              uint32_t ALetters, TBounds& ABounds)
{
    std::array<uint32_t, MostLettersByLength> Lengths;
    std::size_t Count = 0;
    for (uint32_t L = 1; L <= ALetters; ++L)
        if (ABest[L] != NotUsable)
            Lengths[Count++] = L;
    ABounds.ByLength.fill(NotUsable);
    ABounds.ByLength[0] = 0;
    for (uint32_t N = 1; N <= ALetters; ++N)
        for (std::size_t K = 0; K < Count && Lengths[K] <= N; ++K)
            if (ABounds.ByLength[N - Lengths[K]] != NotUsable)
                ABounds.ByLength[N] =
                    std::max(ABounds.ByLength[N], ABest[Lengths[K]] + ABounds.ByLength[N - Lengths[K]]);
}

int64_t TEntryScores::LeastAdded(uint32_t ALetters, std::span<const uint32_t> AFitting) const
{
    int64_t Least = 0;
    for (const uint32_t I : AFitting)
        if (FAdds[I] != NotUsable)
            Least = std::min(Least, FAdds[I]);
    return Least * ALetters;
}
