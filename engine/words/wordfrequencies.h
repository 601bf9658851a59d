// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/flatindex.h"
#include "words/wordlist.h"
#include "words/wordscore.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How common the words of one language are, from a frequency list: one word
// a line, the commonest first. A word's rank is its line among the lines
// that hold a word; a word listed twice keeps its first rank.
//
// Scores follow Zipf's law, frequency falling as 1 / rank: the word at rank
// r scores -round(100 ln r). A word the list lacks scores one step below the
// last rank, as if e times rarer than the rarest word listed. An elided form
// ("nell'automobile") scores as its two words: the better of its article as
// the list spells it with and without the apostrophe ("nell'", "nell"),
// plus its word. The lists leave out one-letter words ("a", "e", "è", "I"),
// which are among the commonest of both languages: one the list lacks
// scores as rank OneLetterRank, lower than their true ranks so that they do
// not fill every completion (tuned on published anagrams).
class TWordFrequencies
{
public:
    // Throws EFOpenError naming APath when it cannot be read.
    static TWordFrequencies FromFile(const std::string& APath);
    // The same for the bytes of such a file, already read.
    static TWordFrequencies FromBytes(std::string_view ABytes);
    static TWordFrequencies FromText(std::u16string_view AText);

    std::size_t Size() const { return FIndex.Size(); }
    static TWordScore ScoreOfRank(std::size_t ARank);
    // Without regard to case, by the word as spelt, accents kept.
    TWordScore ScoreOf(std::u16string_view AWord) const;
    TWordScore UnknownScore() const { return FUnknown; }

private:
    friend void ScoreWords(std::vector<TWord>& AWords, const TWordFrequencies& AFrequencies);

    static constexpr std::size_t OneLetterRank = 60;
    // How far below the last rank an unknown word scores: one unit of ln.
    static constexpr TWordScore UnknownStep = 100;
    // A record's length and score, before its spelling.
    static constexpr std::size_t RecordHead = 2;

    // Adds the word spelt AKey, whose hash is AHash, at ARank unless it is
    // there already.
    void Add(std::u16string_view AKey, uint64_t AHash, std::size_t ARank);
    // AKey is a spelling as SpellingKey gives it; bApostrophe tells
    // whether it holds one, which only an elision needs looked for. AHash,
    // where given, is AKey's hash, already worked out to fetch its slot.
    TWordScore ScoreOfKey(std::u16string_view AKey, bool bApostrophe) const;
    TWordScore ScoreOfKey(std::u16string_view AKey, uint64_t AHash, bool bApostrophe) const;
    std::optional<TWordScore> ListedScore(std::u16string_view AKey) const;
    std::optional<TWordScore> ListedScore(std::u16string_view AKey, uint64_t AHash) const;
    std::u16string_view KeyOf(uint32_t ARecord) const;
    TWordScore ScoreAt(uint32_t ARecord) const;

    // One record per word, one after another: the length of its folded
    // spelling, its score negated, then the spelling. A lookup finds all it
    // needs in one place, where separate arrays cost a cache miss each.
    std::u16string FRecords;
    // Where each word's record starts, by its folded spelling.
    TFlatIndex FIndex;
    TWordScore FUnknown = ScoreOfRank(1) - UnknownStep;
};

// How common a personal word counts as: the user chose it, so it ranks with
// the everyday words (rank 100), or better when the list says so.
inline constexpr std::size_t PersonalWordRank = 100;

// Fills in the Score of each word.
void ScoreWords(std::vector<TWord>& AWords, const TWordFrequencies& AFrequencies);
