// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sentenceentries.h"
#include "letters/tally.h"
#include "words/wordlist.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts a word's letters through the same tally-then-counts path that every comparison below
// uses, so the expected sets and the entries' own counts agree.
TLetterCounts CountsOfWord(std::u16string_view AWord)
{
    return CountsOf(TallyOf(AWord));
}

// Words of 1 to 14 letters drawn from a few letters, many of them sharing
// their letters with another: every length has entries, and the sentence
// below fits some of each but not all.
std::vector<TWord> DrawnWords()
{
    // A fixed seed draws the same 3000 words on every run, so the expectations built from them are
    // the same on every run.
    std::mt19937 Random(7);
    const std::u16string Alphabet = u"aeiorstnlcmp";
    std::vector<TWord> Words;
    std::set<std::u16string> Seen;
    while (Words.size() < 3000) {
        // 1 + Random() % 14 gives a length from 1 to 14; the 'a' fill is overwritten by the loop
        // that follows.
        std::u16string Word(1 + Random() % 14, u'a');
        for (char16_t& C : Word)
            C = Alphabet[Random() % Alphabet.size()];
        // Seen keeps the texts distinct, so the loop ends with 3000 different words, each with a
        // score from 0 down to -1999.
        if (Seen.insert(Word).second)
            Words.push_back(TWord{Word, false, -static_cast<TWordScore>(Random() % 2000)});
    }
    return Words;
}

// Only words whose letter counts lie within this sentence's counts may become entries.
const TLetterCounts Sentence = CountsOfWord(u"laristoratricepensamoltocalmo");

TEST(SentenceEntriesTest, HoldsEveryFittingLetterSetLongestFirstInLexiconOrder)
{
    const std::vector<TWord> Words = DrawnWords();
    const TLexicon Lexicon(Words);
    const TSentenceEntries Entries(Lexicon, Sentence);

    // A set, so anagrams in the list count once; with Held.size() == Entries.Size() below, this
    // also checks that the entries hold each letter set only once.
    std::set<TLetterCounts> Expected;
    for (const TWord& Word : Words)
        if (CountsWithin(CountsOfWord(Word.Text), Sentence))
            Expected.insert(CountsOfWord(Word.Text));
    std::set<TLetterCounts> Held;
    for (uint32_t I = 0; I < Entries.Size(); ++I) {
        Held.insert(Entries.CountsAt(I));
        // An entry's Length must be its total letter count, and its Key must be the key derived
        // from its counts.
        EXPECT_EQ(Entries[I].Length, CountsTotal(Entries.CountsAt(I)));
        EXPECT_EQ(Entries[I].Key, Entries.KeyOf(Entries.CountsAt(I)));
        if (I == 0)
            continue;
        // Entries run from longest to shortest; within one length they run by ascending lexicon
        // entry.
        EXPECT_LE(Entries[I].Length, Entries[I - 1].Length) << I;
        if (Entries[I].Length == Entries[I - 1].Length) {
            EXPECT_LT(Entries[I - 1].LexiconEntry, Entries[I].LexiconEntry) << I;
        }
    }
    EXPECT_EQ(Held, Expected);
    EXPECT_EQ(Held.size(), Entries.Size());
}

TEST(SentenceEntriesTest, FindsEachEntryByItsLettersAndListsItsHolders)
{
    const TLexicon Lexicon(DrawnWords());
    const TSentenceEntries Entries(Lexicon, Sentence);
    // Guards against a draw that leaves too few entries for the Exactly and Holding checks to mean
    // much.
    ASSERT_GT(Entries.Size(), 100u);
    // Built in index order, so Holding(L) must list the entries that hold letter L in ascending
    // index order.
    std::array<std::vector<uint32_t>, LetterCount> Holding;
    for (uint32_t I = 0; I < Entries.Size(); ++I) {
        EXPECT_EQ(Entries.Exactly(Entries.CountsAt(I)), std::optional<uint32_t>(I));
        for (int L = 0; L < LetterCount; ++L)
            if (Entries.CountsAt(I)[L] > 0)
                Holding[L].push_back(I);
    }
    for (int L = 0; L < LetterCount; ++L)
        EXPECT_EQ(Entries.Holding(L), Holding[L]) << L;
    // The sentence has no z, so no entry can match these counts.
    EXPECT_EQ(Entries.Exactly(CountsOfWord(u"zzz")), std::nullopt);
}

struct TBestCase
{
    const char* Name;
    std::u16string_view Letters;
    bool bNames;
    std::optional<TWordScore> Expected;
};

class SentenceEntriesBestTest : public testing::TestWithParam<TBestCase>
{};

// Words of the letters AMOR: a name scoring best, two common words, and
// the name alone for the letters AMO.
TEST_P(SentenceEntriesBestTest, BestWordScoreSkipsNamesUnlessAsked)
{
    // With names, the best score for AMOR is Roma's -100. Without names it is ramo's -300, which
    // beats mora's -500. AMO has only Amo, so without names it has no score at all.
    const TLexicon Lexicon({TWord{u"mora", false, -500}, TWord{u"Roma", false, -100},
                            TWord{u"ramo", false, -300}, TWord{u"Amo", false, -50}});
    const TSentenceEntries Entries(Lexicon, CountsOfWord(u"amor"));
    const std::optional<uint32_t> Entry = Entries.Exactly(CountsOfWord(GetParam().Letters));
    ASSERT_TRUE(Entry);
    EXPECT_EQ(Entries.BestWordScore(*Entry, GetParam().bNames), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SentenceEntriesBestTest,
    testing::Values(TBestCase{"Amor", u"amor", true, -100}, TBestCase{"Amor", u"amor", false, -300},
                    TBestCase{"Amo", u"amo", true, -50},
                    TBestCase{"Amo", u"amo", false, std::nullopt}),
    [](const testing::TestParamInfo<TBestCase>& AInfo) {
        // Gives test names such as AmorWithNames and AmoWithoutNames.
        return std::string(AInfo.param.Name) + (AInfo.param.bNames ? "WithNames" : "WithoutNames");
    });

} // namespace
