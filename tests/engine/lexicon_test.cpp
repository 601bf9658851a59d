// SPDX-License-Identifier: GPL-3.0-or-later
#include "letters/normalize.h"
#include "words/lexicon.h"
#include "letters/tally.h"
#include "words/wordlist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using TWords = std::vector<std::u16string>;

// Builds a letter tally by incrementing the count at each character, so u"CASA" gives A:2, C:1,
// S:1. The queries use upper-case letters, while the words are stored in lower case with accents.
TLetters Letters(std::u16string_view AUpper)
{
    TLetters Result;
    for (char16_t L : AUpper)
        ++Result[L];
    return Result;
}

// Each call reads and parses the fixture list again. Tests that build both a lexicon and a
// reference from it take one copy, so the two see the same words.
std::vector<TWord> FixtureWords()
{
    TWordList List;
    List.AddListFile(std::string(VERBANTO_WORDS_DIR) + "/italiano-crlf.txt");
    return List.Words();
}

// The default limit of 0 returns every match. The fit tests rely on this, because they compare
// against the full reference set.
TWordQuery QueryFor(std::u16string_view ARemainder, std::size_t ALimit = 0)
{
    TWordQuery Query;
    Query.Remainder = Letters(ARemainder);
    Query.Limit = ALimit;
    return Query;
}

// The words that fit, found the plain way: a word fits when its sorted
// letters are a sub-multiset of the remainder's sorted letters.
TWords ReferenceFit(const std::vector<TWord>& AWords, std::u16string ARemainder)
{
    // std::includes needs both ranges sorted, and it counts duplicates. Sorted "CASA" is "AACS",
    // which includes "AAC" for "casa". Sorted "ACS" holds only one A, so it does not include
    // "AAC".
    std::sort(ARemainder.begin(), ARemainder.end());
    TWords Result;
    for (const TWord& Word : AWords) {
        // Normalize must give the same letters the queries use. The CITTA, PATE and DELLARTE cases
        // only pass if "città", "pâté" and "dell'arte" become plain upper-case letters with no
        // apostrophe.
        std::u16string Needed = Normalize(Word.Text);
        std::sort(Needed.begin(), Needed.end());
        if (std::includes(ARemainder.begin(), ARemainder.end(), Needed.begin(), Needed.end()))
            Result.push_back(Word.Text);
    }
    // The reference is returned sorted, so comparing it with Sorted(Matches.Words) does not depend
    // on the lexicon's ranking.
    std::sort(Result.begin(), Result.end());
    return Result;
}

TWords Sorted(TWords AWords)
{
    std::sort(AWords.begin(), AWords.end());
    return AWords;
}

struct TFitCase
{
    std::u16string Remainder;
    TWords Words; // in any order

    // Narrowing each char16_t to char is enough here, because every remainder in the cases is
    // plain ASCII.
    friend void PrintTo(const TFitCase& C, std::ostream* Os)
    {
        *Os << std::string(C.Remainder.begin(), C.Remainder.end());
    }
};

class LexiconFitTest : public testing::TestWithParam<TFitCase>
{
};

TEST_P(LexiconFitTest, FindsExactlyTheWordsThatFit)
{
    // The same word vector feeds the lexicon and the reference, so any difference comes from Find
    // alone.
    const std::vector<TWord> Words = FixtureWords();
    const TLexicon Lexicon(Words);
    const TWordMatches Matches = Lexicon.Find(QueryFor(GetParam().Remainder));
    // The hand-written list is checked against the lexicon and also, through the third check,
    // against the reference. A wrong expectation in a case therefore fails too.
    EXPECT_EQ(Sorted(Matches.Words), Sorted(GetParam().Words));
    EXPECT_EQ(Matches.Count, GetParam().Words.size());
    EXPECT_EQ(Sorted(Matches.Words), ReferenceFit(Words, GetParam().Remainder));
}

// "" and "Z" match nothing. "ACS" keeps only "ca", because "casa" needs a second A. "CITA" loses
// "città", which needs two T.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexiconFitTest,
    testing::Values(TFitCase{u"", {}}, TFitCase{u"Z", {}}, TFitCase{u"CASA", {u"casa", u"ca"}},
                    TFitCase{u"ACS", {u"ca"}},
                    TFitCase{u"ARCO", {u"caro", u"arco", u"orca", u"roca", u"oca", u"ca"}},
                    TFitCase{u"TE", {u"te", u"tè", u"e", u"è"}},
                    TFitCase{u"CITTA", {u"città", u"ca"}}, TFitCase{u"CITA", {u"ca"}},
                    TFitCase{u"PATE", {u"pâté", u"te", u"tè", u"e", u"è"}},
                    TFitCase{u"DELLARTE",
                             {u"dell'arte", u"arte", u"rate", u"tra", u"tre", u"re", u"te", u"tè",
                              u"e", u"è", u"la", u"al", u"là"}}));

TEST(LexiconTest, AgreesWithTheReferenceOnRandomRemainders)
{
    const std::vector<TWord> Words = FixtureWords();
    const TLexicon Lexicon(Words);
    // The fixed seed makes the 500 remainders the same on every run, so a failure can be
    // reproduced from the remainder printed with it.
    std::mt19937 Random(12);
    const std::u16string Pool = u"AACCEEILLMOPRRSSTTU";
    for (int I = 0; I < 500; ++I) {
        std::u16string Remainder;
        // Each letter of the pool is kept with even odds. Repeated letters such as the two A or
        // two T may therefore be kept once, twice or not at all.
        for (char16_t L : Pool)
            if (Random() % 2)
                Remainder.push_back(L);
        const TWordMatches Matches = Lexicon.Find(QueryFor(Remainder));
        const TWords Expected = ReferenceFit(Words, Remainder);
        // ASSERT stops at the first disagreement, so only one failing remainder is reported.
        ASSERT_EQ(Sorted(Matches.Words), Expected) << std::string(Remainder.begin(), Remainder.end());
        ASSERT_EQ(Matches.Count, Expected.size());
    }
}

// A word holds at most 255 of a letter, as a count does: free letters and
// letters asked for, at and above that, find the words the plain way finds.
struct TCountLimitCase
{
    // The case name is printed instead of the parameters, since the remainder can be 100000
    // letters long.
    const char* Name;
    // This is how many A the remainder holds.
    int32_t FreeA;
    // This is how many A a matching word must contain, given as the query's Contains tally.
    int32_t ContainsA;

    friend void PrintTo(const TCountLimitCase& C, std::ostream* Os) { *Os << C.Name; }
};

class LexiconCountLimitTest : public testing::TestWithParam<TCountLimitCase>
{
};

TEST_P(LexiconCountLimitTest, FindsWhatThePlainWayFinds)
{
    // The words straddle the 255 limit. For free_254, the remainder fits "aaa…a" (254 letters),
    // "ab" and "b" but not the 255-letter words, so three words are expected.
    const std::vector<TWord> Words = {{std::u16string(254, u'a'), false},
                                      {std::u16string(255, u'a'), false},
                                      {std::u16string(255, u'a') + u"b", false},
                                      {u"ab", false},
                                      {u"b", false}};
    const TLexicon Lexicon(Words);
    // A single B is always added, so "b" and "ab" fit every remainder and the results are never
    // empty just because B is missing.
    const std::u16string Free =
        std::u16string(static_cast<std::size_t>(GetParam().FreeA), u'A') + u"B";
    const std::u16string Wanted(static_cast<std::size_t>(GetParam().ContainsA), u'A');
    TWordQuery Query = QueryFor(Free);
    Query.Contains = Letters(Wanted);
    const TWordMatches Matches = Lexicon.Find(Query);
    TWords Expected;
    // The expected words are the plain fit, filtered to those with at least ContainsA of 'a'. For
    // asked_256 and asked_1000, no word qualifies, so nothing may be found even though the
    // remainder holds 1000 A.
    for (const std::u16string& Word : ReferenceFit(Words, Free))
        if (std::count(Word.begin(), Word.end(), u'a') >= GetParam().ContainsA)
            Expected.push_back(Word);
    EXPECT_EQ(Sorted(Matches.Words), Expected);
    EXPECT_EQ(Matches.Count, Expected.size());
}

// free_100000 checks that a count far above any byte still fits every word, including the 255-a
// word followed by "b".
INSTANTIATE_TEST_SUITE_P(Cases, LexiconCountLimitTest,
                         testing::Values(TCountLimitCase{"free_254", 254, 0},
                                         TCountLimitCase{"free_255", 255, 0},
                                         TCountLimitCase{"free_256", 256, 0},
                                         TCountLimitCase{"free_100000", 100000, 0},
                                         TCountLimitCase{"asked_255", 1000, 255},
                                         TCountLimitCase{"asked_256", 1000, 256},
                                         TCountLimitCase{"asked_1000", 1000, 1000}));

TEST(LexiconTest, LettersUsedInExcessDoNotCountAgainstTheRest)
{
    const TLexicon Lexicon(FixtureWords());
    TWordQuery Query = QueryFor(u"CASA");
    // Negative counts stand for letters already used beyond the remainder. Z at -3 and T at -1
    // must not stop "ca" or "casa", which use neither letter.
    Query.Remainder[u'Z'] = -3;
    Query.Remainder[u'T'] = -1;
    EXPECT_EQ(Sorted(Lexicon.Find(Query).Words), (TWords{u"ca", u"casa"}));
}

TEST(LexiconTest, LimitCutsTheWordsButNotTheCount)
{
    const TLexicon Lexicon(FixtureWords());
    // Of the 13 words DELLARTE fits, only the first three in the query's default order are
    // returned, while Count still reports all 13.
    const TWordMatches Matches = Lexicon.Find(QueryFor(u"DELLARTE", 3));
    EXPECT_EQ(Matches.Count, 13u);
    EXPECT_EQ(Matches.Words, (TWords{u"dell'arte", u"arte", u"rate"}));
}

TEST(LexiconTest, WordsWithoutLettersOrTooManyOfOneAreLeftOut)
{
    // "..." has no letters and the 256-a word exceeds what a word may hold, so only the 255-a word
    // and "a" are kept.
    const TLexicon Lexicon({{u"...", false}, {std::u16string(256, u'a'), false},
                            {std::u16string(255, u'a'), false}, {u"a", false}});
    EXPECT_EQ(Lexicon.WordCount(), 2u);
    TWordQuery Query;
    // With 100000 A free, both kept words fit. This shows that Count covers exactly the two words
    // kept.
    Query.Remainder[u'A'] = 100000;
    EXPECT_EQ(Lexicon.Find(Query).Count, 2u);
}

// Past what a short word can hold of one letter, the counts are taken
// another way.
TEST(LexiconTest, LongWordsFitByTheirCounts)
{
    // The word alternates a and b 200 times: 400 letters, 200 of each.
    std::u16string Long;
    for (int I = 0; I < 200; ++I)
        Long += u"ab";
    const TLexicon Lexicon({{Long, false}});
    ASSERT_EQ(Lexicon.WordCount(), 1u);
    const std::u16string As(200, u'A');
    const std::u16string Bs(200, u'B');
    EXPECT_EQ(Lexicon.Find(QueryFor(As + Bs)).Words, TWords{Long});
    // A remainder of 199 A and 400 B has more letters in total than the word, but it is one A
    // short, so nothing fits.
    EXPECT_EQ(Lexicon.Find(QueryFor(As.substr(1) + Bs + Bs)).Count, 0u);
}

struct TRankCase
{
    const char* Name;
    // An empty vector means the case uses the fixture list instead.
    std::vector<TWord> Words;
    std::u16string Remainder;
    TWordOrder Order;
    // Letters every ranked word must contain, counted, so u"TT" asks for two T.
    std::u16string Contains;
    // The exact expected order, compared without sorting.
    TWords Ranked;

    friend void PrintTo(const TRankCase& C, std::ostream* Os) { *Os << C.Name; }
};

class LexiconRankTest : public testing::TestWithParam<TRankCase>
{
};

TEST_P(LexiconRankTest, OrdersTheWords)
{
    // The lexicon is built per case, because some cases bring their own words and scores.
    const TLexicon Lexicon(GetParam().Words.empty() ? FixtureWords() : GetParam().Words);
    TWordQuery Query = QueryFor(GetParam().Remainder);
    Query.Order = GetParam().Order;
    Query.Contains = Letters(GetParam().Contains);
    EXPECT_EQ(Lexicon.Find(Query).Words, GetParam().Ranked);
}

// In the personal cases, the words flagged true ("et", "tè") come before list words of the same
// rank, but "te" stays behind "ter" and "re", which rank better. The scores given as the third
// TWord field only change the result in the Useful order.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexiconRankTest,
    testing::Values(
        // Of T T E E R A: "tra" uses the single A, so ranks before "tre";
        // "re" uses the single R, so before "te".
        TRankCase{"longer_then_scarcer",
                  {},
                  u"TTEERA",
                  TWordOrder::ByLength,
                  u"",
                  {u"arte", u"rate", u"tra", u"tre", u"re", u"te", u"tè", u"e", u"è"}},
        TRankCase{"alphabetical_by_letters",
                  {},
                  u"TTEERA",
                  TWordOrder::Alphabetical,
                  u"",
                  {u"arte", u"e", u"è", u"rate", u"re", u"te", u"tè", u"tra", u"tre"}},
        TRankCase{"contains_filter", {}, u"TTEERA", TWordOrder::ByLength, u"R", {u"arte", u"rate", u"tra", u"tre", u"re"}},
        TRankCase{"contains_filter_counts_letters", {}, u"TTEERA", TWordOrder::ByLength, u"TT", {}},
        TRankCase{"contains_filter_alphabetical", {}, u"TTEERA", TWordOrder::Alphabetical, u"TE",
                  {u"arte", u"rate", u"te", u"tè", u"tre"}},
        // Told apart only after their first twelve letters, or by length.
        TRankCase{"alphabetical_beyond_twelve_letters",
                  {{u"abcdefghijklmz", false},
                   {u"abcdefghijklm", false},
                   {u"abcdefghijklma", false},
                   {u"abcdefghijkl", false},
                   {u"abcdefghijk'lm", false}},
                  u"AABCDEFGHIJKLMZ",
                  TWordOrder::Alphabetical,
                  u"",
                  {u"abcdefghijkl", u"abcdefghijk'lm", u"abcdefghijklm", u"abcdefghijklma",
                   u"abcdefghijklmz"}},
        // Given backwards, told apart at letters spread over the first
        // twelve, which a sort of their prefixes takes in several steps.
        TRankCase{"alphabetical_at_every_place",
                  {{u"zz", false},
                   {u"za", false},
                   {u"mz", false},
                   {u"ma", false},
                   {u"azzzzzz", false},
                   {u"azzzzza", false},
                   {u"aazzzzzzzzzz", false},
                   {u"aazzzzzzzzza", false},
                   {u"aaz", false},
                   {u"a", false}},
                  u"AAAMZZZZZZZZZZ",
                  TWordOrder::Alphabetical,
                  u"",
                  {u"a", u"aaz", u"aazzzzzzzzza", u"aazzzzzzzzzz", u"azzzzza", u"azzzzzz", u"ma",
                   u"mz", u"za", u"zz"}},
        // 1/300 of an A is less than 1/290 of a B, however many a byte holds.
        TRankCase{"scarcer_beyond_a_byte",
                  {{u"aa", false}, {u"bb", false}},
                  std::u16string(300, u'A') + std::u16string(290, u'B'),
                  TWordOrder::ByLength,
                  u"",
                  {u"bb", u"aa"}},
        TRankCase{"equal_letters_in_alphabetical_order", {}, u"ARCO", TWordOrder::ByLength, u"",
                  {u"arco", u"caro", u"orca", u"roca", u"oca", u"ca"}},
        TRankCase{"personal_before_list_of_same_rank",
                  {{u"te", false}, {u"re", false}, {u"tè", true}, {u"et", true}},
                  u"TER",
                  TWordOrder::ByLength,
                  u"",
                  {u"et", u"tè", u"re", u"te"}},
        TRankCase{"personal_not_before_a_better_rank",
                  {{u"ter", false}, {u"re", false}, {u"te", true}},
                  u"TTER",
                  TWordOrder::ByLength,
                  u"",
                  {u"ter", u"re", u"te"}},
        // Without scores, or with all alike, useful means longer first.
        TRankCase{"useful_without_scores_as_by_length",
                  {},
                  u"TTEERA",
                  TWordOrder::Useful,
                  u"",
                  {u"arte", u"rate", u"tra", u"tre", u"re", u"te", u"tè", u"e", u"è"}},
        // A common word (rank 50) before a longer inflection no list has.
        TRankCase{"useful_common_before_rare_and_longer",
                  {{u"cantavamo", false, -1182}, {u"canto", false, -391}, {u"tana", false, -1000}},
                  u"CANTAVAMO",
                  TWordOrder::Useful,
                  u"",
                  {u"canto", u"cantavamo", u"tana"}},
        // Past everyday commonness only length counts: "ca" is commoner.
        TRankCase{"useful_longer_among_the_common",
                  {{u"ca", false, -230}, {u"casa", false, -650}, {u"sa", false, -700}},
                  u"CASA",
                  TWordOrder::Useful,
                  u"",
                  {u"casa", u"ca", u"sa"}},
        // Equally useful: the longer first, then the scarcer letters.
        TRankCase{"useful_ties_as_by_length",
                  {{u"tre", false, -600}, {u"tra", false, -600}, {u"arte", false, -650}},
                  u"TTEERA",
                  TWordOrder::Useful,
                  u"",
                  {u"arte", u"tra", u"tre"}},
        TRankCase{"by_length_ignores_scores",
                  {{u"cantavamo", false, -1182}, {u"canto", false, -391}, {u"tana", false, -1000}},
                  u"CANTAVAMO",
                  TWordOrder::ByLength,
                  u"",
                  {u"cantavamo", u"canto", u"tana"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SentenceViewTest, KeepsOnlyWhatFitsTheSentenceAndFindsAsTheLexicon)
{
    // Scores of every kind, so that the useful order is not the order by
    // length.
    std::vector<TWord> Words = FixtureWords();
    // Scores are I·379 mod 1300, negated. For example, I=1 gives -379 and I=4 gives -(1516 mod
    // 1300) = -216, so the scores are scattered rather than following length.
    for (std::size_t I = 0; I < Words.size(); ++I)
        Words[I].Score = -static_cast<TWordScore>(I * 379 % 1300);
    const TLexicon Lexicon(Words);
    const std::u16string Sentence = u"DELLARTECASO";
    // The view is built for the letters of one sentence. Every later remainder is drawn from that
    // sentence, so the view must answer exactly as the whole lexicon does.
    const TSentenceView View(Lexicon, Letters(Sentence));
    // Fewer entries than the lexicon's words shows that the view dropped words that cannot fit the
    // sentence.
    EXPECT_LT(View.EntryCount(), Lexicon.WordCount());
    std::mt19937 Random(7);
    for (int I = 0; I < 300; ++I) {
        std::u16string Remainder;
        // Each sentence letter is kept with two chances in three.
        for (char16_t L : Sentence)
            if (Random() % 3)
                Remainder.push_back(L);
        // The limit runs from 0 to 3. This mixes unlimited queries with cut ones, and a cut must
        // keep the same first words in both.
        TWordQuery Query = QueryFor(Remainder, Random() % 4);
        // The values 0 to 2 are cast to TWordOrder, so the three orders are drawn from the enum's
        // first three underlying values.
        Query.Order = static_cast<TWordOrder>(Random() % 3);
        const TWordMatches FromView = View.Find(Query);
        const TWordMatches FromAll = Lexicon.Find(Query);
        ASSERT_EQ(FromView.Count, FromAll.Count);
        ASSERT_EQ(FromView.Words, FromAll.Words);
    }
}

} // namespace
