// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sentenceentries.h"

#include <algorithm>
#include <utility>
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
    PlaceLongestFirst(FitInLexicon());
    FInOrder.resize(FEntries.size());
    FMasks.resize(FEntries.size());
    std::array<std::size_t, LetterCount> Holders{};
    for (uint32_t I = 0; I < FEntries.size(); ++I) {
        FInOrder[I] = I;
        FMasks[I] = FEntries[I].Mask;
        for (uint32_t Bits = FMasks[I]; Bits != 0; Bits &= Bits - 1)
            ++Holders[std::countr_zero(Bits)];
    }
    for (int L = 0; L < LetterCount; ++L)
        FHolding[L].reserve(Holders[L]);
    for (uint32_t I = 0; I < FEntries.size(); ++I)
        for (uint32_t Bits = FMasks[I]; Bits != 0; Bits &= Bits - 1)
            FHolding[std::countr_zero(Bits)].push_back(I);
    IndexCounts();
}

std::vector<uint32_t> TSentenceEntries::FitInLexicon() const
{
    const uint32_t SentenceMask = MaskOf(FSentence);
    std::vector<uint32_t> Fit;
    for (uint32_t E = 0; E < FLexicon.FEntries.size(); ++E) {
        const TLexicon::TEntry& Entry = FLexicon.FEntries[E];
        if ((Entry.Mask & ~SentenceMask) == 0 && CountsWithin(Entry.Counts, FSentence))
            Fit.push_back(E);
    }
    return Fit;
}

// Longest first, so that the results put long words first and the longest
// entry that fits a remainder is the first one that does; the lexicon's
// order among equals. Lengths are few: a counting sort, without moving the
// entries more than once.
void TSentenceEntries::PlaceLongestFirst(const std::vector<uint32_t>& AFit)
{
    uint32_t Longest = 0;
    for (const uint32_t E : AFit)
        Longest = std::max(Longest, FLexicon.FEntries[E].Length);
    std::vector<uint32_t> Start(Longest + 2, 0);
    for (const uint32_t E : AFit)
        ++Start[Longest - FLexicon.FEntries[E].Length + 1];
    for (std::size_t K = 1; K < Start.size(); ++K)
        Start[K] += Start[K - 1];
    FEntries.resize(AFit.size());
    FCounts.resize(AFit.size());
    for (const uint32_t E : AFit) {
        const TLexicon::TEntry& Entry = FLexicon.FEntries[E];
        const uint32_t I = Start[Longest - Entry.Length]++;
        FEntries[I] = TEntry{KeyOf(Entry.Counts), Entry.Mask, Entry.Length, E};
        FCounts[I].Counts = Entry.Counts;
    }
}

// Nearly every insertion misses the cache: the slots of a batch are loaded
// together before any is written.
void TSentenceEntries::IndexCounts()
{
    FByCounts.Reserve(FEntries.size());
    std::array<uint64_t, TFlatIndex::PrefetchBatch> Hashes;
    for (std::size_t First = 0; First < FEntries.size(); First += Hashes.size()) {
        const std::size_t Count = std::min(Hashes.size(), FEntries.size() - First);
        for (std::size_t K = 0; K < Count; ++K) {
            Hashes[K] = HashOf(FCounts[First + K].Counts);
            FByCounts.Prefetch(Hashes[K]);
        }
        for (std::size_t K = 0; K < Count; ++K)
            FByCounts.Insert(Hashes[K], static_cast<uint32_t>(First + K),
                             [](uint32_t) { return false; });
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
                          [&](uint32_t AIndex) { return FCounts[AIndex].Counts == ACounts; });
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

std::optional<TWordScore> TSentenceEntries::BestWordScore(uint32_t AIndex, bool bNames) const
{
    const TLexicon::TEntry& Entry = FLexicon.FEntries[FEntries[AIndex].LexiconEntry];
    std::optional<TWordScore> Best;
    for (uint32_t W = Entry.FirstWord; W < Entry.FirstWord + Entry.WordCount; ++W) {
        const TLexicon::TEntryWord& Word = FLexicon.FWords[W];
        if ((bNames || Word.bName == 0) && (!Best || Word.Score > *Best))
            Best = Word.Score;
    }
    return Best;
}

TSentenceEntries::TPivot TSentenceEntries::Fitting(std::span<const uint32_t> AFrom,
                                                   const TLetterCounts& ARemainder,
                                                   std::vector<uint32_t>& AOut) const
{
    const uint32_t Mask = MaskOf(ARemainder);
    // Written in place, without a check of the capacity per entry.
    if (AOut.size() < AFrom.size())
        AOut.resize(AFrom.size());
    uint32_t* Out = AOut.data();
    // Held in registers: a byte array may alias what the loop writes, and
    // would be read again at every entry.
    const TLetterCounts Remainder = ARemainder;
    const uint32_t* const Masks = FMasks.data();
    const TScannedCounts* const Counts = FCounts.data();
    THolderTally Holders;
    for (const uint32_t I : AFrom) {
        // Most entries fail on a letter the remainder lacks: the masks lie
        // apart, so that this test reads few cache lines.
        if ((Masks[I] & ~Mask) != 0 || !CountsWithin(Counts[I].Counts, Remainder))
            continue;
        *Out++ = I;
        Holders.Add(Counts[I].Counts);
    }
    const std::array<uint32_t, LetterCount> Held = Holders.Totals();
    TPivot Pivot;
    Pivot.Fitting = static_cast<uint32_t>(Out - AOut.data());
    for (int L = 0; L < LetterCount; ++L)
        if ((Mask >> L & 1) && (Pivot.Letter < 0 || Held[L] < Pivot.Holders)) {
            Pivot.Letter = L;
            Pivot.Holders = Held[L];
        }
    return Pivot;
}

std::array<uint32_t, LetterCount> TSentenceEntries::THolderTally::Totals()
{
    Spill();
    return FTotals;
}

void TSentenceEntries::THolderTally::Spill()
{
#if defined(__SSE2__)
    TLetterCounts Recent;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Recent.data()), FLow);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Recent.data()) + 1, FHigh);
    FLow = FHigh = _mm_setzero_si128();
#else
    const TLetterCounts Recent = std::exchange(FRecent, TLetterCounts{});
#endif
    for (int L = 0; L < LetterCount; ++L)
        FTotals[L] += Recent[L];
    FInRecent = 0;
}
