// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/lettercounts.h"
#include "letters/letters.h"
#include "words/storedarray.h"
#include "words/wordlist.h"
#include "words/wordpattern.h"
#include "words/wordscore.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the words found are ordered; TLexicon says how each ranks.
enum class TWordOrder
{
    Useful,
    ByLength,
    Alphabetical,
};

// What to look for among the words of a lexicon. Plain values, so that a
// question can be handed to a worker thread.
struct TWordQuery
{
    // The letters free; counts below zero are taken as zero.
    TLetters Remainder;
    // Only the words that hold at least these letters.
    TLetters Contains;
    // Only the words it matches; its letters are best asked in Contains too.
    TWordPattern Pattern;
    TWordOrder Order = TWordOrder::Useful;
    // How many words to return at most; 0 for all.
    std::size_t Limit = 0;
};

// Sets AQuery's Contains and Pattern from a filter as typed: the letters it
// holds, or a pattern (TWordPattern) with the letters every word it matches
// holds.
void ApplyWordFilter(std::u16string_view AFilter, TWordQuery& AQuery);

struct TWordMatches
{
    // All the words that fit, however many are returned.
    std::size_t Count = 0;
    std::vector<std::u16string> Words;
};

// The words of a word list indexed by their letters, built once and never
// changed after, so that any number of threads may search it at once.
//
// Ranking by length: longer words (in letters) first; among words of one
// length, the ones using the scarcest letters of the remainder first,
// scarcity being the sum over the word's letters of 1 / (that letter's count
// in the remainder, in steps of 1/65536); then personal words before the
// others; then alphabetically.
// Useful order ranks by usefulness (UsefulnessOf), higher first, then as by
// length: with every score alike it is the order by length.
// Alphabetical order compares the words' letters A to Z, then their spelling.
class TLexicon
{
public:
    explicit TLexicon(std::vector<TWord> AWords);

    std::size_t WordCount() const { return FWords.size(); }
    // How often each letter occurs in all the words together.
    TLetters LetterTotals() const;
    TWordMatches Find(const TWordQuery& AQuery) const;
    // The letters used by the words that fit ARemainder, bit I for letter
    // 'A' + I; 0 when no word fits.
    uint32_t LettersUsable(const TLetters& ARemainder) const;
    // The words longer than APrefix that begin with its letters (accents
    // and case aside) and whose other letters fit ARemainder, most useful
    // first, at most ALimit: the ways a word being typed can end.
    std::vector<std::u16string> Extensions(std::u16string_view APrefix, const TLetters& ARemainder,
                                           std::size_t ALimit) const;

    // How useful a word is to someone composing: common words before rare
    // inflections, longer before shorter among words of like commonness.
    // Each letter is worth half a unit of ln frequency (one letter more
    // makes up for being 1.65 times rarer), and commonness counts
    // only up to rank e^6, about 400: the articles and prepositions above it
    // are no more use than any everyday word.
    static constexpr int32_t UsefulnessOf(TWordScore AScore, uint32_t ALength)
    {
        constexpr TWordScore CommonEnough = -600;
        constexpr int32_t PerLetter = 50;
        return std::min(AScore, CommonEnough) + PerLetter * static_cast<int32_t>(ALength);
    }

private:
    friend class TSentenceView;
    friend class TSentenceEntries;
    friend class TLexiconImage;

    // One distinct set of letters and the words spelt with it.
    struct TEntry
    {
        TLetterCounts Counts;
        uint32_t Mask;
        uint32_t Length;
        uint32_t FirstWord;
        uint32_t WordCount;
    };

    // Plain numbers only, so that a cache file holds the words as they are.
    struct TEntryWord
    {
        // Where its spelling lies in the lexicon's text.
        uint32_t TextStart;
        uint32_t TextLength;
        TWordScore Score;
        // Position in alphabetical order, so that ranking compares numbers.
        uint32_t AlphabeticalRank;
        uint8_t bPersonal;
        // Spelt with a capital: a name.
        uint8_t bName;
    };

    // The words with letters, while the lexicon is built.
    struct TKeptWords;

    static const std::array<TLetterCounts, LetterCount> OneHot;

    // None when a letter occurs more often than a count holds.
    static std::optional<TLetterCounts> CountsOfLetters(std::string_view ALetters);
    static bool EntryFits(const TEntry& AEntry, const TLetterCounts& AFree, uint32_t AFreeMask);
    void GroupByLetters(const std::vector<TWord>& AWords, TKeptWords& AKept);
    void PlaceWords(std::vector<TWord>& AWords, const TKeptWords& AKept);
    template <typename TIndices>
    TWordMatches FindAmong(const TIndices& AEntries, const TWordQuery& AQuery) const;

    // A lexicon of arrays that AKeeper holds, such as a cache file read whole.
    TLexicon(std::span<const TEntry> AEntries, std::span<const TEntryWord> AWords,
             std::u16string_view AText, std::shared_ptr<const void> AKeeper);

    std::u16string_view TextOf(const TEntryWord& AWord) const
    {
        return std::u16string_view(FText.begin() + AWord.TextStart, AWord.TextLength);
    }

    TStoredArray<TEntry> FEntries;
    // Grouped by entry, in the order each entry lists them.
    TStoredArray<TEntryWord> FWords;
    // The spellings of all the words, one after another.
    TStoredArray<char16_t> FText;
    // What holds the arrays when the lexicon does not own them.
    std::shared_ptr<const void> FKeeper;
};

// The entries of a lexicon that fit one sentence: what is scanned at each
// keystroke while the sentence stays. A remainder asked of it must lie
// within the sentence's letters. The lexicon must outlive the view.
class TSentenceView
{
public:
    TSentenceView(const TLexicon& ALexicon, const TLetters& ASentence);

    std::size_t EntryCount() const { return FEntries.size(); }
    TWordMatches Find(const TWordQuery& AQuery) const;

private:
    const TLexicon& FLexicon;
    std::vector<uint32_t> FEntries;
};
