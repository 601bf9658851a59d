// SPDX-License-Identifier: GPL-3.0-or-later
// The published anagrams that the quality benchmark measures the helpers
// on: each has its subject's letters, and each of its words is in the word
// list of its language, or no helper could ever find it.
#include "files/utf8.h"
#include "letters/casefold.h"
#include "letters/normalize.h"
#include "publishedanagrams.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

const std::string DataPath = VERBANTO_BENCH_DATA_DIR "/published-anagrams.tsv";

// Fewer pairs than this and one pair moves a share by more than 2%.
constexpr std::size_t LeastPairs = 45;

std::vector<TPublishedAnagram> AnagramsOf(const std::string& ALanguage)
{
    std::vector<TPublishedAnagram> Anagrams;
    for (TPublishedAnagram& Anagram : ReadPublishedAnagrams(DataPath))
        if (Anagram.Language == ALanguage)
            Anagrams.push_back(std::move(Anagram));
    return Anagrams;
}

// The letters of AText in alphabetical order, so that a failure shows them.
std::string SortedLetters(std::u16string_view AText)
{
    std::u16string Letters = Normalize(AText);
    std::sort(Letters.begin(), Letters.end());
    return Utf16ToUtf8(Letters);
}

std::string Pair(const TPublishedAnagram& AAnagram)
{
    return Utf16ToUtf8(AAnagram.Subject) + " = " + Utf16ToUtf8(AAnagram.Anagram);
}

class TPublishedAnagramsTest : public testing::TestWithParam<std::string>
{
};

TEST_P(TPublishedAnagramsTest, EnoughPairsEachWithItsSource)
{
    const std::vector<TPublishedAnagram> Anagrams = AnagramsOf(GetParam());
    EXPECT_GE(Anagrams.size(), LeastPairs);
    for (const TPublishedAnagram& Anagram : Anagrams) {
        EXPECT_FALSE(WordsOf(Anagram.Subject).empty()) << Pair(Anagram);
        EXPECT_FALSE(Anagram.Source.empty()) << Pair(Anagram);
    }
}

TEST_P(TPublishedAnagramsTest, AnagramHasTheLettersOfItsSubject)
{
    for (const TPublishedAnagram& Anagram : AnagramsOf(GetParam()))
        EXPECT_EQ(SortedLetters(Anagram.Subject), SortedLetters(Anagram.Anagram)) << Pair(Anagram);
}

TEST_P(TPublishedAnagramsTest, EveryWordOfTheAnagramIsInTheWordList)
{
    const std::string Path = WordListPathOf(GetParam());
    if (!std::filesystem::exists(Path))
        GTEST_SKIP() << "no " << Path;
    // Matched as the word list merges its words: without regard to case,
    // accents and apostrophes kept.
    std::unordered_set<std::u16string> Known;
    for (const TWord& Word : WordListOf(GetParam()).Words())
        Known.insert(FoldCase(Word.Text));
    for (const TPublishedAnagram& Anagram : AnagramsOf(GetParam()))
        for (const std::u16string& Word : WordsOf(Anagram.Anagram))
            EXPECT_TRUE(Known.contains(FoldCase(Word)))
                << Utf16ToUtf8(Word) << " of " << Pair(Anagram);
}

INSTANTIATE_TEST_SUITE_P(Languages, TPublishedAnagramsTest, testing::Values("it", "en"));

struct TWordsCase
{
    std::u16string Text;
    std::vector<std::u16string> Words;
    friend void PrintTo(const TWordsCase& C, std::ostream* Os) { *Os << Utf16ToUtf8(C.Text); }
};

class TWordsOfTest : public testing::TestWithParam<TWordsCase>
{
};

// Punctuation around a word is no part of it; an apostrophe inside is.
TEST_P(TWordsOfTest, SplitsAsTheListSpellsWords)
{
    EXPECT_EQ(WordsOf(GetParam().Text), GetParam().Words);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TWordsOfTest,
    testing::Values(TWordsCase{u"Alas! No more Z's", {u"Alas", u"No", u"more", u"Z's"}},
                    TWordsCase{u"c'è pace, sol pace, all'intorno",
                               {u"c'è", u"pace", u"sol", u"pace", u"all'intorno"}},
                    TWordsCase{u"Mother-in-law", {u"Mother", u"in", u"law"}},
                    TWordsCase{u"Cash lost in 'em", {u"Cash", u"lost", u"in", u"em"}},
                    TWordsCase{u"Repeating \"Hello\"", {u"Repeating", u"Hello"}},
                    TWordsCase{u"ài le frasi d'amore…", {u"ài", u"le", u"frasi", u"d'amore"}},
                    TWordsCase{u"- !", {}}));

} // namespace
