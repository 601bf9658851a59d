// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sentenceentries.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

uint64_t HashOf(const TLetterCounts& ACounts)
{
    return HashBytes(ACounts.data(), ACounts.size());
}

} // namespace

TSentenceEntries::TSentenceEntries(const TLexicon& ALexicon, const TLetterCounts& ASentence)
    : FLexicon(ALexicon), FSentence(ASentence)
{
    ChooseDigits();
    const uint32_t SentenceMask = MaskOf(ASentence);
    for (uint32_t E = 0; E < ALexicon.FEntries.size(); ++E) {
        const TLexicon::TEntry& Entry = ALexicon.FEntries[E];
        if ((Entry.Mask & ~SentenceMask) == 0 && CountsWithin(Entry.Counts, ASentence))
            FEntries.push_back(
                TEntry{Entry.Counts, KeyOf(Entry.Counts), Entry.Mask, Entry.Length, E});
    }
    // Longest first, so that the results put long words first and the
    // longest entry that fits a remainder is the first one that does.
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [](const TEntry& A, const TEntry& B) { return A.Length > B.Length; });
    FByCounts.Reserve(FEntries.size());
    FInOrder.reserve(FEntries.size());
    FMasks.reserve(FEntries.size());
    for (uint32_t I = 0; I < FEntries.size(); ++I) {
        FByCounts.Insert(HashOf(FEntries[I].Counts), I, [](uint32_t) { return false; });
        FInOrder.push_back(I);
        FMasks.push_back(FEntries[I].Mask);
        for (int L = 0; L < LetterCount; ++L)
            if (FEntries[I].Mask >> L & 1)
                FHolding[L].push_back(I);
    }
}

void TSentenceEntries::ChooseDigits()
{
    uint64_t Weight = 1;
    bool bHigh = false;
    for (int L = 0; L < LetterCount; ++L) {
        if (FSentence[L] == 0)
            continue;
        const uint64_t Radix = FSentence[L] + 1u;
        if (Weight > std::numeric_limits<uint64_t>::max() / Radix) {
            bHasKeys = bHasKeys && !bHigh;
            bHigh = true;
            Weight = 1;
        }
        FDigitWeights[L] = Weight;
        FDigitHigh[L] = bHigh;
        Weight *= Radix;
    }
}

TRemainderKey TSentenceEntries::KeyOf(const TLetterCounts& ARemainder) const
{
    TRemainderKey Key;
    for (int L = 0; L < LetterCount; ++L)
        (FDigitHigh[L] ? Key.High : Key.Low) += ARemainder[L] * FDigitWeights[L];
    return Key;
}

std::span<const uint32_t> TSentenceEntries::AtLeast(uint32_t ALength) const
{
    const auto End =
        std::partition_point(FEntries.begin(), FEntries.end(),
                             [&](const TEntry& AEntry) { return AEntry.Length >= ALength; });
    return std::span<const uint32_t>(FInOrder).first(
        static_cast<std::size_t>(End - FEntries.begin()));
}

std::optional<uint32_t> TSentenceEntries::Exactly(const TLetterCounts& ACounts) const
{
    return FByCounts.Find(HashOf(ACounts),
                          [&](uint32_t AIndex) { return FEntries[AIndex].Counts == ACounts; });
}

uint32_t TSentenceEntries::WordCount(uint32_t AIndex) const
{
    return FLexicon.FEntries[FEntries[AIndex].LexiconEntry].WordCount;
}

const TLexicon::TEntryWord& TSentenceEntries::EntryWord(uint32_t AIndex, uint32_t AWord) const
{
    const TLexicon::TEntry& Entry = FLexicon.FEntries[FEntries[AIndex].LexiconEntry];
    return FLexicon.FWords[Entry.FirstWord + AWord];
}

std::u16string_view TSentenceEntries::Word(uint32_t AIndex, uint32_t AWord) const
{
    return FLexicon.TextOf(EntryWord(AIndex, AWord));
}

TWordScore TSentenceEntries::WordScore(uint32_t AIndex, uint32_t AWord) const
{
    return EntryWord(AIndex, AWord).Score;
}

bool TSentenceEntries::WordIsName(uint32_t AIndex, uint32_t AWord) const
{
    return EntryWord(AIndex, AWord).bName != 0;
}

TSentenceEntries::TPivot TSentenceEntries::Fitting(std::span<const uint32_t> AFrom,
                                                   const TLetterCounts& ARemainder,
                                                   std::vector<uint32_t>& AOut) const
{
    const uint32_t Mask = MaskOf(ARemainder);
    std::array<uint32_t, LetterCount> Holders{};
    // Written in place, without a check of the capacity per entry.
    if (AOut.size() < AFrom.size())
        AOut.resize(AFrom.size());
    uint32_t* Out = AOut.data();
    for (const uint32_t I : AFrom) {
        // Most entries fail on a letter the remainder lacks: the masks lie
        // apart, so that this test reads few cache lines.
        if ((FMasks[I] & ~Mask) != 0 || !CountsWithin(FEntries[I].Counts, ARemainder))
            continue;
        *Out++ = I;
        for (uint32_t Bits = FMasks[I]; Bits != 0; Bits &= Bits - 1)
            ++Holders[std::countr_zero(Bits)];
    }
    TPivot Pivot;
    Pivot.Fitting = static_cast<uint32_t>(Out - AOut.data());
    for (int L = 0; L < LetterCount; ++L)
        if ((Mask >> L & 1) && (Pivot.Letter < 0 || Holders[L] < Pivot.Holders)) {
            Pivot.Letter = L;
            Pivot.Holders = Holders[L];
        }
    return Pivot;
}
