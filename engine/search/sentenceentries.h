// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/flatindex.h"
#include "letters/lettercounts.h"
#include "letters/letters.h"
#include "words/lexicon.h"
#include "words/wordscore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A remainder of one sentence as a number, unique to it: its counts are the
// digits, each letter's running up to the sentence's count. The key of a
// remainder less an entry is the remainder's key less the entry's.
struct TRemainderKey
{
    uint64_t Low = 0;
    uint64_t High = 0;

    bool operator==(const TRemainderKey&) const = default;
    TRemainderKey operator-(const TRemainderKey& APart) const
    {
        return TRemainderKey{Low - APart.Low, High - APart.High};
    }
    bool Empty() const { return (Low | High) == 0; }
};

// The letter sets of a lexicon that fit one sentence, longest first, as the
// anagram search walks them. The lexicon must outlive it.
class TSentenceEntries
{
public:
    // One letter set and how to reach its words; its counts lie apart
    // (CountsAt), so that an entry takes half a cache line.
    struct TEntry
    {
        TRemainderKey Key;
        uint32_t Mask;
        uint32_t Length;
        uint32_t LexiconEntry;
    };

    // A letter of a remainder held by the fewest entries that fit it: every
    // anagram of the remainder has one of those entries.
    struct TPivot
    {
        // 0 for A; -1 when the remainder has no letter.
        int Letter = -1;
        uint32_t Holders = 0;
        // How many entries fit the remainder.
        uint32_t Fitting = 0;
    };

    TSentenceEntries(const TLexicon& ALexicon, const TLetterCounts& ASentence);

    const TLetterCounts& Sentence() const { return FSentence; }
    // Whether the sentence's remainders have keys: those of a sentence of
    // a few hundred letters may not fit in one.
    bool HasKeys() const { return bHasKeys; }
    TRemainderKey KeyOf(const TLetterCounts& ARemainder) const;
    std::size_t Size() const { return FEntries.size(); }
    const TEntry& operator[](uint32_t AIndex) const { return FEntries[AIndex]; }
    const TLetterCounts& CountsAt(uint32_t AIndex) const { return FCounts[AIndex].Counts; }
    // An entry's mask, from an array of masks alone, sixteen to a cache line.
    uint32_t MaskAt(uint32_t AIndex) const { return FMasks[AIndex]; }
    // The entries at least ALength letters long, in order.
    std::span<const uint32_t> AtLeast(uint32_t ALength) const;
    // The entries that hold letter L (0 for A), in order.
    const std::vector<uint32_t>& Holding(int ALetter) const { return FHolding[ALetter]; }
    // The entry spelt with exactly these letters, or none.
    std::optional<uint32_t> Exactly(const TLetterCounts& ACounts) const;

    // The entries of AFrom that fit ARemainder, in their order, into the
    // start of AOut (which it may lengthen), and the pivot among them.
    TPivot Fitting(std::span<const uint32_t> AFrom, const TLetterCounts& ARemainder,
                   std::vector<uint32_t>& AOut) const;

    // The words spelt with an entry's letters.
    uint32_t WordCount(uint32_t AIndex) const;
    std::u16string_view Word(uint32_t AIndex, uint32_t AWord) const;
    TWordScore WordScore(uint32_t AIndex, uint32_t AWord) const;
    bool WordIsName(uint32_t AIndex, uint32_t AWord) const;
    // The best score among an entry's words, names among them with bNames;
    // none when none may be used.
    std::optional<TWordScore> BestWordScore(uint32_t AIndex, bool bNames) const;

private:
    // An entry's counts alone, two to a cache line, for the scan of Fitting.
    struct alignas(32) TScannedCounts
    {
        TLetterCounts Counts;
    };

    // How many of the entries added hold each letter. A byte per letter
    // counts them, the 32 bytes being two SSE2 vectors, so that an entry
    // costs two additions; before a byte can overflow, it is moved to the
    // totals.
    class THolderTally
    {
    public:
        void Add(const TLetterCounts& ACounts)
        {
#if defined(__SSE2__)
            const __m128i One = _mm_set1_epi8(1);
            const auto* Counts = reinterpret_cast<const __m128i*>(ACounts.data());
            FLow = _mm_add_epi8(FLow, _mm_min_epu8(_mm_loadu_si128(Counts), One));
            FHigh = _mm_add_epi8(FHigh, _mm_min_epu8(_mm_loadu_si128(Counts + 1), One));
#else
            for (std::size_t L = 0; L < FRecent.size(); ++L)
                FRecent[L] = static_cast<uint8_t>(FRecent[L] + (ACounts[L] != 0));
#endif
            if (++FInRecent == MaxRecent)
                Spill();
        }
        std::array<uint32_t, LetterCount> Totals();

    private:
        static constexpr uint32_t MaxRecent = 255;

        void Spill();

#if defined(__SSE2__)
        __m128i FLow = _mm_setzero_si128();
        __m128i FHigh = _mm_setzero_si128();
#else
        TLetterCounts FRecent{};
#endif
        uint32_t FInRecent = 0;
        std::array<uint32_t, LetterCount> FTotals{};
    };

    void ChooseDigits();
    // The lexicon's entries that fit the sentence, in its order.
    std::vector<uint32_t> FitInLexicon() const;
    void PlaceLongestFirst(const std::vector<uint32_t>& AFit);
    void IndexCounts();
    const TLexicon::TEntryWord& EntryWord(uint32_t AIndex, uint32_t AWord) const;

    const TLexicon& FLexicon;
    TLetterCounts FSentence;
    // What a letter counts for in a key, and in which of its halves.
    std::array<uint64_t, LetterCount> FDigitWeights{};
    std::array<bool, LetterCount> FDigitHigh{};
    bool bHasKeys = true;
    std::vector<TEntry> FEntries;
    std::vector<uint32_t> FMasks;
    std::vector<TScannedCounts> FCounts;
    std::array<std::vector<uint32_t>, LetterCount> FHolding;
    TFlatIndex FByCounts;
    // 0, 1, 2... for as many entries: the start of it lists those of at
    // least a length.
    std::vector<uint32_t> FInOrder;
};
