// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagramsearch.h"
#include "files/utf8.h"
#include "letters/tally.h"
#include "words/wordlist.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using TWords = std::vector<std::u16string>;
using TResults = std::vector<TWords>;

// Counts each code unit exactly as given, with no case folding, so callers pass the uppercase
// letters the tally is keyed by; tests that compare the result with TallyOf of lowercase words
// rely on TallyOf counting under the same uppercase keys.
TLetters Letters(std::u16string_view AUpper)
{
    TLetters Result;
    for (char16_t L : AUpper)
        ++Result[L];
    return Result;
}

std::vector<TWord> FixtureWords()
{
    // Each call reads the list file again and hands back its own copy of the words, so a test that
    // edits the words (as ScoredWords does) cannot affect another test.
    TWordList List;
    List.AddListFile(std::string(VERBANTO_WORDS_DIR) + "/italiano-crlf.txt");
    return List.Words();
}

// Every two-letter word of A to M, doubles too: any even remainder of those
// letters has a great many anagrams, any odd one none, and showing that
// takes a long search.
std::vector<TWord> PairWords()
{
    // A runs over the 13 letters and B starts at A, so each unordered pair, doubles included,
    // appears once: 13 * 14 / 2 = 91 words.
    std::vector<TWord> Words;
    for (char16_t A = u'a'; A <= u'm'; ++A)
        for (char16_t B = A; B <= u'm'; ++B)
            Words.push_back(TWord{std::u16string{A, B}, false});
    return Words;
}

// Three of each letter A to M: odd, so without an anagram in pairs.
TLetters OddPairRemainder()
{
    // Thirteen letters times three gives 39 letters; an odd total can never be split into
    // two-letter words, so only a full search can show there is no anagram.
    TLetters Remainder;
    for (char16_t L = u'A'; L <= u'M'; ++L)
        Remainder[L] = 3;
    return Remainder;
}

// Two of A to L: short enough to be ranked in full, with more anagrams, all
// scoring alike, than any search can give.
TLetters RankedPairRemainder()
{
    // Twelve letters times two gives 24 letters, under the 25 beyond which long remainders are
    // only sampled, while the 78 pair words still give far more anagrams than any limit used here.
    TLetters Remainder;
    for (char16_t L = u'A'; L <= u'L'; ++L)
        Remainder[L] = 2;
    return Remainder;
}

std::shared_ptr<const TLexicon> LexiconOf(std::vector<TWord> AWords)
{
    // Each TAnagramSearch in these tests is given its own lexicon object built from a copy of the
    // words.
    return std::make_shared<const TLexicon>(std::move(AWords));
}

std::size_t LetterLength(std::u16string_view AWord)
{
    // Only the counts under A to Z are summed, so characters TallyOf places under no letter add
    // nothing; for example "roma" gives 4.
    const TLetters Tally = TallyOf(AWord);
    std::size_t Length = 0;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Length += static_cast<std::size_t>(Tally[L]);
    return Length;
}

TWords Sorted(TWords AWords)
{
    // Takes its argument by value and returns the sorted copy, so callers can pass temporaries or
    // keep their own order.
    std::sort(AWords.begin(), AWords.end());
    return AWords;
}

// The anagrams found the plain way: every multiset of words, taken in list
// order with repetition, whose letters add up to the remainder's.
class TReference
{
public:
    // A cap of zero means no cap and becomes UINT32_MAX, so the size check in Take can never
    // match; words with fewer letters than AMinLength are dropped here once, and a minimum of zero
    // keeps every word.
    TReference(const std::vector<TWord>& AWords, uint32_t AMaxWords, uint32_t AMinLength)
        : FMaxWords(AMaxWords == 0 ? UINT32_MAX : AMaxWords)
    {
        for (const TWord& Word : AWords) {
            if (LetterLength(Word.Text) >= AMinLength)
                FWords.push_back({Word.Text, TallyOf(Word.Text)});
        }
    }

    // Each result's words sorted, the results sorted.
    TResults Anagrams(const TLetters& ARemainder)
    {
        // Cleared first so one reference object can answer several remainders; sorting both the
        // words inside each result and the results themselves lets tests compare with EXPECT_EQ
        // and use binary_search and includes.
        FResults.clear();
        TWords Chosen;
        Take(ARemainder, 0, Chosen);
        std::sort(FResults.begin(), FResults.end());
        return FResults;
    }

private:
    // A word's text together with its tally, computed once in the constructor rather than on every
    // recursive step.
    struct TRefWord
    {
        std::u16string Text;
        TLetters Tally;
    };

    // Depth-first search over word indexes that never go down, so each multiset is built in
    // exactly one order; passing W rather than W + 1 lets a word be used again.
    void Take(const TLetters& ALeft, std::size_t AFrom, TWords& AChosen)
    {
        // The empty test comes before the cap test, so a set that uses every letter with exactly
        // FMaxWords words is still recorded; an empty remainder records a single empty result.
        if (ALeft == TLetters{}) {
            FResults.push_back(Sorted(AChosen));
            return;
        }
        if (AChosen.size() == FMaxWords)
            return;
        for (std::size_t W = AFrom; W < FWords.size(); ++W) {
            // Words that Fits rejects against what is left are skipped.
            if (!Fits(FWords[W].Tally, ALeft))
                continue;
            TLetters Left = ALeft;
            // Only A to Z are subtracted, matching the letters the tallies are compared on.
            for (char16_t L = u'A'; L <= u'Z'; ++L)
                Left[L] -= FWords[W].Tally[L];
            AChosen.push_back(FWords[W].Text);
            Take(Left, W, AChosen);
            AChosen.pop_back();
        }
    }

    // The most words one result may hold, UINT32_MAX when there is no limit.
    uint32_t FMaxWords;
    // The usable words in list order; the index order is what keeps each multiset unique.
    std::vector<TRefWord> FWords;
    // Working buffer that Take fills and Anagrams sorts and returns.
    TResults FResults;
};

// Everything one Run gives, kept both flat and as rows, plus how many times the consumer was
// called.
struct TCollected
{
    TSearchOutcome Outcome;
    // Each row's words, then the other spellings of the row.
    TResults Results;
    // The rows exactly as the search delivered them, used for counts, scores and order.
    std::vector<TAnagramResult> Rows;
    // Counts calls to the consumer, so a run that gives no results can be told apart from one that
    // sends empty batches.
    std::size_t Batches = 0;
};

TCollected Collect(TAnagramSearch& ASearch, const TAnagramQuery& AQuery, std::stop_token AStop = {})
{
    // An empty default stop token can never be stopped, so without AStop only the query's own
    // limits end the run.
    TCollected Collected;
    Collected.Outcome = ASearch.Run(
        AQuery,
        [&](std::vector<TAnagramResult>&& ABatch) {
            ++Collected.Batches;
            for (TAnagramResult& Result : ABatch) {
                // Words and Also are copied into Results before the row is moved into Rows;
                // reversing that order would copy from a moved-from row.
                Collected.Results.push_back(Result.Words);
                Collected.Results.insert(Collected.Results.end(), Result.Also.begin(),
                                         Result.Also.end());
                Collected.Rows.push_back(std::move(Result));
            }
            // Always accepts, so the run ends only through its own limits or the stop token.
            return true;
        },
        AStop);
    return Collected;
}

// The found words of each result sorted, after checking that AContain's
// words stand first.
TResults Normalized(const TResults& AResults, const TWords& AContain)
{
    // Strips the required words from the front of each result, because the reference searches only
    // the letters left once those words are taken away.
    TResults Found;
    for (const TWords& Result : AResults) {
        EXPECT_TRUE(std::equal(AContain.begin(), AContain.end(), Result.begin()));
        Found.push_back(Sorted(
            TWords(Result.begin() + static_cast<std::ptrdiff_t>(AContain.size()), Result.end())));
    }
    std::sort(Found.begin(), Found.end());
    return Found;
}

// The letters of a word, in order.
std::u16string LettersKey(std::u16string_view AWord)
{
    // For example, "roma" gives "AMOR": two words with the same letters share a key.
    const TLetters Tally = TallyOf(AWord);
    std::u16string Key;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Key.append(static_cast<std::size_t>(Tally[L]), L);
    return Key;
}

// Each anagram as the multiset of its words' letters, each multiset once:
// what a row stands for.
TResults Grouped(const TResults& AAnagrams)
{
    // Both {"roma", "e"} and {"amor", "e"} become {"AMOR", "E"}; sorting followed by unique keeps
    // that row only once, so two lists that spell rows differently still compare equal.
    TResults Keys;
    for (const TWords& Anagram : AAnagrams) {
        TWords Key;
        for (const std::u16string& Word : Anagram)
            Key.push_back(LettersKey(Word));
        Keys.push_back(Sorted(std::move(Key)));
    }
    std::sort(Keys.begin(), Keys.end());
    Keys.erase(std::unique(Keys.begin(), Keys.end()), Keys.end());
    return Keys;
}

// One case compared against the reference over the fixture list.
struct TSearchCase
{
    const char* Name;
    // Uppercase letters, read by Letters.
    std::u16string Remainder;
    // The raw text of the required words, spaces included, as a user would type it.
    std::u16string Contain;
    // The words each result must begin with, as the search is expected to pass them on.
    TWords ContainWords;
    // Zero means no cap, as in TReference.
    uint32_t MaxWords;
    uint32_t MinLength;
    // Zero when none is possible.
    std::size_t Expected;

    // Lets gtest print the case by name.
    friend void PrintTo(const TSearchCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramSearchReferenceTest : public testing::TestWithParam<TSearchCase>
{
};

TEST_P(AnagramSearchReferenceTest, GivesEachAnagramOfTheReferenceOnce)
{
    // Each case builds its own search, so nothing kept from one case can reach another.
    const TSearchCase& Case = GetParam();
    const std::vector<TWord> Words = FixtureWords();
    TAnagramSearch Search(LexiconOf(Words), Letters(Case.Remainder));
    TAnagramQuery Query;
    Query.Remainder = Letters(Case.Remainder);
    Query.Contain = Case.Contain;
    Query.MaxWords = Case.MaxWords;
    Query.MinLength = Case.MinLength;
    const TCollected Collected = Collect(Search, Query);

    // Left is what the reference has to spell once the required words are taken out of the
    // remainder.
    TLetters Left = Query.Remainder;
    const TLetters Contained = TallyOf(Case.Contain);
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Left[L] -= Contained[L];
    // When the required words do not fit, the expected answer is no results at all instead of a
    // search over counts that went negative.
    const bool bContainFits = Fits(Contained, Query.Remainder);
    const TResults Expected =
        bContainFits ? TReference(Words, Case.MaxWords, Case.MinLength).Anagrams(Left) : TResults{};
    const TResults Found = Normalized(Collected.Results, Case.ContainWords);
    EXPECT_EQ(Found, Expected);
    // Found is sorted, so two equal neighbours would mean the same anagram came twice.
    EXPECT_EQ(std::adjacent_find(Found.begin(), Found.end()), Found.end()) << "a result came twice";
    EXPECT_EQ(Found.size(), Case.Expected);
    EXPECT_EQ(Collected.Outcome.End, TSearchEnd::Complete);
    // Count counts rows, not spellings: a row together with its Also entries may stand for several
    // results.
    EXPECT_EQ(Collected.Outcome.Count, Collected.Rows.size());
}

// entry_twice: ACOR has 4 one-word spellings, and the multisets of two taken from four number 4 *
// 5 / 2 = 10. contain_words_as_typed: the surrounding and repeated spaces go, while "Roma" keeps
// its capital. contain_not_fitting: zucca uses letters ACOR lacks, so bContainFits is false.
// nothing_left: the empty set of words counts as the one anagram of an empty remainder.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnagramSearchReferenceTest,
    testing::Values(
        TSearchCase{"one_word", u"ACOR", u"", {}, 0, 0, 4},
        TSearchCase{"two_entries", u"ACORAMOR", u"", {}, 0, 0, 8},
        // One entry twice: each multiset of two of its four words once.
        TSearchCase{"entry_twice", u"ACORACOR", u"", {}, 0, 0, 10},
        TSearchCase{"many_short_words", u"TEEREATTRA", u"", {}, 0, 0, 20},
        TSearchCase{"most_words", u"TEEREATTRA", u"", {}, 3, 0, 6},
        TSearchCase{"one_word_at_most", u"AERT", u"", {}, 1, 0, 2},
        TSearchCase{"shortest_word", u"ARTEARTEACOR", u"", {}, 0, 4, 12},
        TSearchCase{"shortest_word_and_most_words", u"ARTEARTEACOR", u"", {}, 3, 4, 12},
        TSearchCase{"none_in_few_long_words", u"ARTEARTEACOR", u"", {}, 2, 3, 0},
        TSearchCase{"contain", u"ACORAMOR", u"arco", {u"arco"}, 0, 0, 2},
        TSearchCase{
            "contain_words_as_typed", u"ACORAMORTEA", u"  Roma  e ", {u"Roma", u"e"}, 0, 0, 1},
        TSearchCase{"contain_all_letters", u"ACOR", u"orca", {u"orca"}, 0, 0, 1},
        TSearchCase{"contain_not_fitting", u"ACOR", u"zucca", {}, 0, 0, 0},
        TSearchCase{"none_possible", u"ACORQ", u"", {}, 0, 0, 0},
        TSearchCase{"none_with_long_words", u"ACORAMOR", u"", {}, 0, 5, 0},
        TSearchCase{"none_in_few_words", u"TEEREATTRA", u"", {}, 2, 0, 0},
        TSearchCase{"nothing_left", u"", u"", {}, 0, 0, 1}));

TEST(AnagramSearchTest, AgreesWithTheReferenceOnRandomRemainders)
{
    // The search is built for the whole pool, and each remainder below is a subset of it.
    const std::vector<TWord> Words = FixtureWords();
    const std::u16string Pool = u"AAACCEEEILMMOORRRSTTT";
    TAnagramSearch Search(LexiconOf(Words), Letters(Pool));
    // A fixed seed makes every failure reproducible.
    std::mt19937 Random(13);
    for (int I = 0; I < 300; ++I) {
        std::u16string Remainder;
        // Each letter of the 21 in the pool is kept or dropped at random, which can also leave the
        // remainder empty.
        for (char16_t L : Pool)
            if (Random() % 2)
                Remainder.push_back(L);
        TAnagramQuery Query;
        Query.Remainder = Letters(Remainder);
        // Both settings fall between 0 and 3, so cases with no cap and with no minimum come up as
        // well.
        Query.MaxWords = Random() % 4;
        Query.MinLength = Random() % 4;
        const TResults Expected =
            TReference(Words, Query.MaxWords, Query.MinLength).Anagrams(Query.Remainder);
        const TResults Got = Normalized(Collect(Search, Query).Results, {});
        // A row shows only so many of its spellings: each row once, and
        // no spelling that is none.
        ASSERT_EQ(Grouped(Got), Grouped(Expected))
            << std::string(Remainder.begin(), Remainder.end()) << " max " << Query.MaxWords
            << " min " << Query.MinLength;
        // Both lists are sorted, which std::includes requires; the check shows that every spelling
        // given is a real anagram.
        ASSERT_TRUE(std::includes(Expected.begin(), Expected.end(), Got.begin(), Got.end()))
            << std::string(Remainder.begin(), Remainder.end()) << " max " << Query.MaxWords
            << " min " << Query.MinLength;
    }
}

TEST(AnagramSearchTest, LongerWordsComeFirst)
{
    // AMAREORCA has nine letters.
    TAnagramSearch Search(LexiconOf(FixtureWords()), Letters(u"AMAREORCA"));
    TAnagramQuery Query;
    Query.Remainder = Letters(u"AMAREORCA");
    const TResults Results = Collect(Search, Query).Results;
    ASSERT_FALSE(Results.empty());
    // A five-letter word leads the first result, and each result lists its words longest first.
    EXPECT_EQ(Results.front().front(), u"amare");
    for (const TWords& Result : Results)
        EXPECT_TRUE(std::is_sorted(Result.begin(), Result.end(), [](const auto& A, const auto& B) {
            return LetterLength(A) > LetterLength(B);
        }));
}

TEST(AnagramSearchTest, StopsAfterTheLimit)
{
    // A fresh search is used for every run, but the limited runs below still have to give the
    // unlimited run's first rows in the same order, so the order must not depend on the limit.
    TAnagramSearch Search(LexiconOf(FixtureWords()), Letters(u"TEEREATTRAACOR"));
    TAnagramQuery Query;
    Query.Remainder = Letters(u"TEEREATTRAACOR");
    const std::vector<TAnagramResult> All = Collect(Search, Query).Rows;
    // At least eight rows keeps the limits 1, 4 and All.size() - 1 distinct and below the total,
    // so each run really ends on the limit.
    ASSERT_GE(All.size(), 8u);
    for (const std::size_t Limit : {std::size_t{1}, std::size_t{4}, All.size() - 1}) {
        Query.Limit = Limit;
        const TCollected Collected = Collect(Search, Query);
        EXPECT_EQ(Collected.Outcome.End, TSearchEnd::Limit);
        EXPECT_EQ(Collected.Outcome.Count, Limit);
        // The first rows of the whole search, in its order.
        EXPECT_EQ(Collected.Rows,
                  std::vector<TAnagramResult>(All.begin(),
                                              All.begin() + static_cast<std::ptrdiff_t>(Limit)));
    }
}

// The first result comes alone, at once; the rest in batches.
TEST(AnagramSearchTest, GivesResultsInBatches)
{
    // With 1000 as the limit and a remainder that has many more anagrams, the run has to end on
    // the limit.
    const TLetters Remainder = RankedPairRemainder();
    TAnagramSearch Search(LexiconOf(PairWords()), Remainder);
    TAnagramQuery Query;
    Query.Remainder = Remainder;
    Query.Limit = 1000;
    std::vector<std::size_t> Sizes;
    const TSearchOutcome Outcome = Search.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
        Sizes.push_back(ABatch.size());
        return true;
    });
    EXPECT_EQ(Outcome.End, TSearchEnd::Limit);
    EXPECT_EQ(Outcome.Count, 1000u);
    ASSERT_GE(Sizes.size(), 2u);
    // The first batch holds exactly one row; the later batch sizes are not fixed, only their
    // total.
    EXPECT_EQ(Sizes.front(), 1u);
    EXPECT_EQ(std::accumulate(Sizes.begin(), Sizes.end(), std::size_t{0}), 1000u);
}

// Pairs of A to M, an even number of each: more anagrams than any search
// can give, all scoring alike.
TLetters EvenPairRemainder()
{
    // Adding one to three of each gives four of each of the 13 letters, 52 letters in all, an even
    // count of each.
    TLetters Remainder = OddPairRemainder();
    for (char16_t L = u'A'; L <= u'M'; ++L)
        ++Remainder[L];
    return Remainder;
}

// What was found when the budget ran out comes, in order.
TEST(AnagramSearchTest, KeepsTheBudget)
{
    // A 1ms budget over so many anagrams has to run out before the search ends.
    TAnagramSearch Search(LexiconOf(PairWords()), EvenPairRemainder());
    TAnagramQuery Query;
    Query.Remainder = EvenPairRemainder();
    Query.Budget = 1ms;
    const TCollected Collected = Collect(Search, Query);
    EXPECT_EQ(Collected.Outcome.End, TSearchEnd::Budget);
    EXPECT_EQ(Collected.Outcome.Count, Collected.Rows.size());
    // Even a run cut short by the budget gives its rows best score first.
    EXPECT_TRUE(std::is_sorted(Collected.Rows.begin(), Collected.Rows.end(),
                               [](const TAnagramResult& A, const TAnagramResult& B) {
                                   return A.Score > B.Score;
                               }));
}

TEST(AnagramSearchTest, StopsWhenAskedFromAnotherThread)
{
    // The remainder has more anagrams than a search finishes in 20ms, so the stop arrives while
    // Run is still working.
    TAnagramSearch Search(LexiconOf(PairWords()), RankedPairRemainder());
    TAnagramQuery Query;
    Query.Remainder = RankedPairRemainder();
    // Stop is declared before Stopper, so the jthread is destroyed and joined first and never
    // calls request_stop on a destroyed source.
    std::stop_source Stop;
    std::jthread Stopper([&] {
        std::this_thread::sleep_for(20ms);
        Stop.request_stop();
    });
    EXPECT_EQ(Collect(Search, Query, Stop.get_token()).Outcome.End, TSearchEnd::Cancelled);
}

TEST(AnagramSearchTest, StopsWhenTheConsumerDeclines)
{
    // No Limit is set, so only the consumer can end this run early.
    const TLetters Remainder = RankedPairRemainder();
    TAnagramSearch Search(LexiconOf(PairWords()), Remainder);
    TAnagramQuery Query;
    Query.Remainder = Remainder;
    std::size_t Batches = 0;
    const TSearchOutcome Outcome = Search.Run(Query, [&](std::vector<TAnagramResult>&&) {
        ++Batches;
        // Accepts the first two batches and declines the third; the expected count of exactly 3
        // shows that no batch is sent after a refusal.
        return Batches < 3;
    });
    EXPECT_EQ(Outcome.End, TSearchEnd::Cancelled);
    EXPECT_EQ(Batches, 3u);
}

// What one question teaches must not mislead a later, looser one.
TEST(AnagramSearchTest, LaterQuestionsGetAFreshObjectsAnswers)
{
    // Taught answers every question in turn while a new search, built fresh for each comparison,
    // gives the answer to expect.
    const std::vector<TWord> Words = FixtureWords();
    const std::u16string Sentence = u"TEEREATTRAACOR";
    const auto Ask = [&](TAnagramSearch& ASearch, std::u16string_view ARemainder,
                         uint32_t AMaxWords, uint32_t AMinLength) {
        TAnagramQuery Query;
        Query.Remainder = Letters(ARemainder);
        Query.MaxWords = AMaxWords;
        Query.MinLength = AMinLength;
        return Normalized(Collect(ASearch, Query).Results, {});
    };
    TAnagramSearch Taught(LexiconOf(Words), Letters(Sentence));
    // Each of these questions is stricter than the ones compared next, through a minimum length or
    // a cap on words.
    for (const auto& [Remainder, MaxWords, MinLength] :
         {std::tuple{u"TEEREATTRA", 0u, 5u}, std::tuple{u"TEEREATTRA", 2u, 0u},
          std::tuple{u"TEEREATTRAACOR", 0u, 4u}, std::tuple{u"TEEREATTRAACOR", 3u, 0u}}) {
        Ask(Taught, Remainder, MaxWords, MinLength);
        // Finishable is asked as well, so whatever it keeps between calls is also in place for the
        // comparisons that follow.
        ASSERT_EQ(Taught.Finishable(Letters(Remainder), 0ms).State, TFinishable::Yes);
        for (const std::u16string_view Again : {u"TEEREATTRA", u"TEEREATTRAACOR", u"TRATEE"}) {
            TAnagramSearch Fresh(LexiconOf(Words), Letters(Sentence));
            EXPECT_EQ(Ask(Taught, Again, 0, 0), Ask(Fresh, Again, 0, 0));
            // Each looser question is asked with no limits and with a minimum of two letters.
            EXPECT_EQ(Ask(Taught, Again, 0, 2), Ask(Fresh, Again, 0, 2));
        }
    }
}

TEST(AnagramSearchTest, RemaindersBeyondTheSentenceAreSearchedInFull)
{
    const std::vector<TWord> Words = FixtureWords();
    // Narrow is built for fewer letters than the query asks for; its answers must still match
    // Wide's.
    TAnagramSearch Narrow(LexiconOf(Words), Letters(u"ACOR"));
    TAnagramSearch Wide(LexiconOf(Words), Letters(u"ACORAMOR"));
    TAnagramQuery Query;
    Query.Remainder = Letters(u"ACORAMOR");
    EXPECT_EQ(Normalized(Collect(Narrow, Query).Results, {}),
              Normalized(Collect(Wide, Query).Results, {}));
    // AMOR holds an M that ACOR lacks, and Finishable still has to answer it.
    EXPECT_EQ(Narrow.Finishable(Letters(u"AMOR"), 0ms).State, TFinishable::Yes);
}

// A sentence this long has remainders too many to number: the search goes
// on without the memo.
TEST(AnagramSearchTest, SentencesOfManyLettersAreSearchedAsWell)
{
    const std::vector<TWord> Words = FixtureWords();
    TLetters Long;
    // 200 of each of the 26 letters is 5200 letters.
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Long[L] = 200;
    TAnagramSearch Huge(LexiconOf(Words), Long);
    TAnagramSearch Small(LexiconOf(Words), Letters(u"TEEREATTRAACOR"));
    for (const std::u16string_view Remainder : {u"TEEREATTRAACOR", u"ACORT"}) {
        TAnagramQuery Query;
        Query.Remainder = Letters(Remainder);
        EXPECT_EQ(Normalized(Collect(Huge, Query).Results, {}),
                  Normalized(Collect(Small, Query).Results, {}));
        // Finishable gives the same state for the huge search as for the small one.
        EXPECT_EQ(Huge.Finishable(Query.Remainder, 0ms).State,
                  Small.Finishable(Query.Remainder, 0ms).State);
    }
}

// Ranked results, against every anagram of a small lexicon with chosen
// scores, scored and sorted the plain way.

// The fixture's words and four names, scored apart enough that no two
// results tie.
std::vector<TWord> ScoredWords(unsigned ASeed)
{
    // The names start with a capital letter, which is all IsName looks at.
    std::vector<TWord> Words = FixtureWords();
    for (const char16_t* Name : {u"Marco", u"Carla", u"Tea", u"Remo"})
        Words.push_back(TWord{Name, false});
    // Scores fall between -99999 and 0; each seed gives a different ranking of the same words.
    std::mt19937 Random(ASeed);
    for (TWord& Word : Words)
        Word.Score = -static_cast<TWordScore>(Random() % 100000);
    return Words;
}

bool IsName(const std::u16string& AWord)
{
    // Only the first code unit is checked, and only ASCII capitals count.
    return !AWord.empty() && AWord.front() >= u'A' && AWord.front() <= u'Z';
}

struct TRankedRow
{
    TAnagramScore Score;
    // The multiset of its words' letters.
    TWords Key;
};

TWords KeyOf(const TWords& AWords)
{
    TWords Key;
    for (const std::u16string& Word : AWords)
        Key.push_back(LettersKey(Word));
    return Sorted(std::move(Key));
}

TAnagramScore ScoreOf(const TWords& AWords, const std::vector<TWord>& ALexicon,
                      TAnagramScore APenalty)
{
    // Summed in 64 bits; each word must be in ALexicon, and the first entry with equal text
    // supplies the score.
    int64_t Score = 0;
    for (const std::u16string& Word : AWords)
        Score += std::find_if(ALexicon.begin(), ALexicon.end(), [&](const TWord& AWord) {
                     return AWord.Text == Word;
                 })->Score;
    // The penalty is paid once for each word after the first: {"roma", "e"} scored 0 and 0 with a
    // penalty of 100 gives 0 - 100 * 1 = -100.
    return static_cast<TAnagramScore>(Score - APenalty * (static_cast<int64_t>(AWords.size()) - 1));
}

// Every row, best first: each multiset of letter sets with the score of its
// best spelling.
std::vector<TRankedRow> RankedReference(const std::vector<TWord>& AWords, const TLetters& ARemainder,
                                        const TAnagramQuery& AQuery)
{
    // Names are left out unless the query allows them, mirroring bNames.
    std::vector<TWord> Usable;
    std::copy_if(AWords.begin(), AWords.end(), std::back_inserter(Usable),
                 [&](const TWord& AWord) { return AQuery.bNames || !IsName(AWord.Text); });
    std::map<TWords, TAnagramScore> Best;
    for (const TWords& Anagram :
         TReference(Usable, AQuery.MaxWords, AQuery.MinLength).Anagrams(ARemainder)) {
        const TAnagramScore Score = ScoreOf(Anagram, Usable, AQuery.Penalty);
        // Spellings of one row share a key; a row takes the best score of its spellings.
        const auto [Row, bNew] = Best.emplace(KeyOf(Anagram), Score);
        if (!bNew)
            Row->second = std::max(Row->second, Score);
    }
    std::vector<TRankedRow> Rows;
    for (const auto& [Key, Score] : Best)
        Rows.push_back(TRankedRow{Score, Key});
    // A stable sort keeps the map's key order among equal scores, so the order of tied rows is
    // fixed.
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const TRankedRow& A, const TRankedRow& B) { return A.Score > B.Score; });
    return Rows;
}

// The order of the rows once the first 20 hold no more than 3 with one first
// word while others remain: those wait until 20 came or all did.
std::vector<TRankedRow> Varied(const std::vector<TRankedRow>& ARows,
                               const std::map<TWords, std::u16string>& AFirstWords)
{
    // Example with six "arco" rows followed by six "creta" rows: three "arco" rows are admitted
    // and the other three held, then three "creta" admitted and three held; fewer than 20 were
    // admitted, so the held rows go at the end in the order they came, giving A A A C C C A A A C
    // C C.
    std::vector<TRankedRow> Out;
    std::vector<TRankedRow> Held;
    std::map<std::u16string, int> Seen;
    std::size_t Admitted = 0;
    for (const TRankedRow& Row : ARows) {
        if (Admitted < 20) {
            // The count is raised before the comparison, so a fourth row with the same first word
            // sees 3; decrementing afterwards leaves the count at 3 for the next one.
            if (Seen[AFirstWords.at(Row.Key)]++ == 3) {
                --Seen[AFirstWords.at(Row.Key)];
                Held.push_back(Row);
                continue;
            }
            // On the 20th admitted row the held rows follow it at once; from then on every row
            // passes straight through.
            if (++Admitted == 20) {
                Out.push_back(Row);
                Out.insert(Out.end(), Held.begin(), Held.end());
                Held.clear();
                continue;
            }
        }
        Out.push_back(Row);
    }
    // Held rows still waiting when fewer than 20 were admitted go last.
    Out.insert(Out.end(), Held.begin(), Held.end());
    return Out;
}

struct TRankedCase
{
    const char* Name;
    std::u16string Remainder;
    unsigned Seed;
    TAnagramScore Penalty;
    bool bNames;
    uint32_t MaxWords;
    uint32_t MinLength;

    friend void PrintTo(const TRankedCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramRankedTest : public testing::TestWithParam<TRankedCase>
{
protected:
    void SetUp() override
    {
        // The reference is computed once per case in SetUp and shared by both tests of the
        // fixture.
        const TRankedCase& Case = GetParam();
        Words = ScoredWords(Case.Seed);
        Query.Remainder = Letters(Case.Remainder);
        Query.Penalty = Case.Penalty;
        Query.bNames = Case.bNames;
        Query.MaxWords = Case.MaxWords;
        Query.MinLength = Case.MinLength;
        Reference = RankedReference(Words, Query.Remainder, Query);
    }

    // Each row's spellings are anagrams of the reference, best first, the
    // best being the row's words and scoring the row's score; a row shows
    // them all, or the best 21.
    void ExpectSpellings(const TAnagramResult& ARow)
    {
        // Usable must be filtered the same way RankedReference filters, or scores and spelling
        // counts would be taken over other words.
        std::vector<TWord> Usable;
        std::copy_if(Words.begin(), Words.end(), std::back_inserter(Usable),
                     [&](const TWord& AWord) { return Query.bNames || !IsName(AWord.Text); });
        const TResults All = TReference(Usable, Query.MaxWords, Query.MinLength)
                                 .Anagrams(Query.Remainder);
        const TWords Key = KeyOf(ARow.Words);
        const auto Spellings = std::count_if(All.begin(), All.end(), [&](const TWords& A) {
            return KeyOf(A) == Key;
        });
        // The row's own words are one spelling and Also holds the others, up to 20 of them; for
        // example, 30 spellings give 20 in Also.
        EXPECT_EQ(ARow.Also.size(), std::min<std::size_t>(Spellings - 1, 20));
        EXPECT_EQ(ScoreOf(ARow.Words, Usable, Query.Penalty), ARow.Score);
        TAnagramScore Last = ARow.Score;
        for (const TWords& Also : ARow.Also) {
            EXPECT_EQ(KeyOf(Also), Key);
            // All is sorted and the reference keeps each result's words sorted, so Also is sorted
            // before the lookup.
            EXPECT_TRUE(std::binary_search(All.begin(), All.end(), Sorted(Also)));
            const TAnagramScore Score = ScoreOf(Also, Usable, Query.Penalty);
            // Scores may tie but must never rise along Also, so the row's Words are its best
            // spelling.
            EXPECT_LE(Score, Last);
            Last = Score;
        }
    }

    std::map<TWords, std::u16string> FirstWords(const std::vector<TAnagramResult>& ARows) const
    {
        // The reference does not fix which word of a row comes first, so Varied is given the first
        // word the search chose for each row.
        std::map<TWords, std::u16string> First;
        for (const TAnagramResult& Row : ARows)
            First[KeyOf(Row.Words)] = Row.Words.front();
        return First;
    }

    static std::vector<TRankedRow> RowsOf(const std::vector<TAnagramResult>& ARows)
    {
        std::vector<TRankedRow> Rows;
        // Reduces rows to score and letter key, which is all the reference knows of them.
        for (const TAnagramResult& Row : ARows)
            Rows.push_back(TRankedRow{Row.Score, KeyOf(Row.Words)});
        return Rows;
    }

    std::vector<TWord> Words;
    TAnagramQuery Query;
    std::vector<TRankedRow> Reference;
};

// Needed for EXPECT_EQ on vectors of TRankedRow.
bool operator==(const TRankedRow& A, const TRankedRow& B)
{
    return A.Score == B.Score && A.Key == B.Key;
}

// Gives readable failure output; each code unit is cast to char.
void PrintTo(const TRankedRow& ARow, std::ostream* Os)
{
    *Os << ARow.Score << ":";
    for (const std::u16string& Word : ARow.Key)
        *Os << " " << std::string(Word.begin(), Word.end());
}

TEST_P(AnagramRankedTest, GivesEveryRowBestFirstWhenComplete)
{
    // Complete runs must give every reference row, in the order Varied produces, with the
    // spellings checked row by row.
    TAnagramSearch Search(LexiconOf(Words), Query.Remainder);
    const TCollected Collected = Collect(Search, Query);
    ASSERT_EQ(Collected.Outcome.End, TSearchEnd::Complete);
    ASSERT_FALSE(Reference.empty());
    EXPECT_EQ(RowsOf(Collected.Rows), Varied(Reference, FirstWords(Collected.Rows)));
    for (const TAnagramResult& Row : Collected.Rows) {
        ExpectSpellings(Row);
        for (const std::u16string& Word : Row.Words)
            EXPECT_TRUE(Query.bNames || !IsName(Word));
    }
}

TEST_P(AnagramRankedTest, GivesTheBestSoFarWhenTheLimitCutsIt)
{
    TAnagramSearch Full(LexiconOf(Words), Query.Remainder);
    // The order to expect comes from the full reference, arranged with the first words of a
    // complete run.
    const std::vector<TRankedRow> All = Varied(Reference, FirstWords(Collect(Full, Query).Rows));
    for (const std::size_t Limit : {std::size_t{1}, std::size_t{3}, All.size() / 2 + 1}) {
        // A limit at or above the number of rows would let the run complete and not end on the
        // limit.
        if (Limit >= All.size())
            continue;
        // A new search for each limit means nothing from an earlier run affects the rows given.
        TAnagramSearch Search(LexiconOf(Words), Query.Remainder);
        Query.Limit = Limit;
        const TCollected Collected = Collect(Search, Query);
        EXPECT_EQ(Collected.Outcome.End, TSearchEnd::Limit);
        EXPECT_EQ(RowsOf(Collected.Rows),
                  std::vector<TRankedRow>(All.begin(), All.begin() + static_cast<std::ptrdiff_t>(Limit)))
            << "limit " << Limit;
    }
}

// no_names and names share a seed, so the two differ only in bNames; no_penalty and high_penalty
// try penalties of 0 and 5000.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnagramRankedTest,
    testing::Values(
        TRankedCase{"few_rows", u"ACORAMOR", 1, 300, true, 0, 0},
        TRankedCase{"many_rows", u"TEEREATTRAACOR", 2, 300, true, 0, 0},
        TRankedCase{"many_rows_other_scores", u"TEEREATTRAACOR", 3, 300, true, 0, 0},
        TRankedCase{"no_penalty", u"TEEREATTRAACOR", 4, 0, true, 0, 0},
        TRankedCase{"high_penalty", u"TEEREATTRAACOR", 5, 5000, true, 0, 0},
        TRankedCase{"names", u"ACORATEMERAL", 6, 300, true, 0, 0},
        TRankedCase{"no_names", u"ACORATEMERAL", 6, 300, false, 0, 0},
        TRankedCase{"at_most_two_words", u"ACORAMOR", 7, 300, true, 2, 0},
        TRankedCase{"at_most_three_words", u"TEEREATTRA", 8, 300, true, 3, 0},
        TRankedCase{"long_words", u"TEEREATTRAACOR", 9, 300, true, 0, 3}));

// A word less outweighs words commoner by less than the penalty, and a
// word more costs it.
TEST(AnagramRankedTest, PenalisesEachWordBeyondTheFirst)
{
    // Worked through: {"roma", "e"} scores -P against -500 for "amore", so "roma e" leads while P
    // stays under 500 and "amore" from 501 on; three-word splits cost -2P and never lead.
    const std::vector<TWord> Words{{u"amore", false, -500}, {u"roma", false, 0},
                                   {u"e", false, 0},         {u"a", false, 0},
                                   {u"mo", false, 0},        {u"re", false, 0}};
    TAnagramQuery Query;
    Query.Remainder = Letters(u"AMORE");
    const auto FirstOf = [&](TAnagramScore APenalty) {
        Query.Penalty = APenalty;
        TAnagramSearch Search(LexiconOf(Words), Query.Remainder);
        const TCollected Collected = Collect(Search, Query);
        return std::pair{Collected.Rows.front().Words, Collected.Rows.front().Score};
    };
    EXPECT_EQ(FirstOf(100), std::pair(TWords{u"roma", u"e"}, -100));
    EXPECT_EQ(FirstOf(499), std::pair(TWords{u"roma", u"e"}, -499));
    EXPECT_EQ(FirstOf(501), std::pair(TWords{u"amore"}, -500));
    EXPECT_EQ(FirstOf(2000), std::pair(TWords{u"amore"}, -500));
}

// The example of a remainder that can be finished is its best completion.
TEST(AnagramRankedTest, FinishableGivesTheBestCompletion)
{
    // Both two-word completions pay the same penalty, so "mare o" at -10 - 20 = -30 beats "roma e"
    // at -50 + 0 = -50.
    const std::vector<TWord> Words{{u"amore", false, -900}, {u"roma", false, -50},
                                   {u"e", false, 0},         {u"mare", false, -10},
                                   {u"o", false, -20}};
    TAnagramSearch Search(LexiconOf(Words), Letters(u"AMORE"));
    const TFinishability Answer = Search.Finishable(Letters(u"AMORE"), 0ms);
    EXPECT_EQ(Answer.State, TFinishable::Yes);
    EXPECT_EQ(Answer.Example, (TWords{u"mare", u"o"}));
}

// Among the first rows, a first word stands in three at most while others
// remain; the rest come after.
TEST(AnagramRankedTest, KeepsTheFirstRowsVaried)
{
    // "arco" and many ways to spell the rest score best; "creta" rows less.
    const std::vector<TWord> Words{{u"arco", false, 0},    {u"creta", false, -2000},
                                   {u"or", false, -10},    {u"tre", false, -100},
                                   {u"et", false, -10},    {u"er", false, -10},
                                   {u"tr", false, -10},    {u"ee", false, -10},
                                   {u"rr", false, -10},    {u"tt", false, -10}};
    // ARCOTREETRETR has 13 letters.
    TAnagramQuery Query;
    Query.Remainder = Letters(u"ARCOTREETRETR");
    TAnagramSearch Search(LexiconOf(Words), Query.Remainder);
    const TCollected Collected = Collect(Search, Query);
    ASSERT_EQ(Collected.Outcome.End, TSearchEnd::Complete);
    std::vector<std::u16string> FirstWords;
    for (const TAnagramResult& Row : Collected.Rows)
        FirstWords.push_back(Row.Words.front());
    // Six of each, every "arco" better than every "creta": three of each,
    // then those held, in the order they came.
    const std::u16string Arco = u"arco";
    const std::u16string Creta = u"creta";
    EXPECT_EQ(FirstWords, (std::vector<std::u16string>{Arco, Arco, Arco, Creta, Creta, Creta, Arco,
                                                        Arco, Arco, Creta, Creta, Creta}));
    // Within each block of three the rows come best first.
    for (const std::size_t Start : {0, 3, 6, 9})
        EXPECT_TRUE(std::is_sorted(Collected.Rows.begin() + static_cast<std::ptrdiff_t>(Start),
                                   Collected.Rows.begin() + static_cast<std::ptrdiff_t>(Start + 3),
                                   [](const TAnagramResult& A, const TAnagramResult& B) {
                                       return A.Score > B.Score;
                                   }));
    // Rows[6] is the first held "arco" row: it outscores the "creta" row just before it, which
    // shows that holding rows back is what broke the score order.
    EXPECT_GT(Collected.Rows[6].Score, Collected.Rows[5].Score);
}

// Beyond 25 letters the search gives the best of a sample: real anagrams,
// each row once with its own score, the best first, and the end says
// whether anything was left out.
TEST(AnagramRankedTest, LongRemaindersGiveTheBestOfASample)
{
    // Two copies of TEEREATTRAACOR make 28 letters, over 25, while the reference here is still
    // computed in full to check against.
    const std::vector<TWord> Words = ScoredWords(7);
    TAnagramQuery Query;
    Query.Remainder = Letters(u"TEEREATTRAACORTEEREATTRAACOR");
    TAnagramSearch Search(LexiconOf(Words), Query.Remainder);
    const TCollected Collected = Collect(Search, Query);
    const std::vector<TRankedRow> Reference = RankedReference(Words, Query.Remainder, Query);
    std::set<TWords> Known;
    for (const TRankedRow& Row : Reference)
        Known.insert(Row.Key);
    ASSERT_FALSE(Collected.Rows.empty());
    std::set<TWords> Given;
    for (const TAnagramResult& Row : Collected.Rows) {
        // Each row given must be a real row of the reference.
        EXPECT_TRUE(Known.count(KeyOf(Row.Words))) << Utf16ToUtf8(Row.Words.front());
        EXPECT_TRUE(Given.insert(KeyOf(Row.Words)).second);
        EXPECT_EQ(Row.Score, ScoreOf(Row.Words, Words, Query.Penalty));
        // The first row is the best of those given, even though it need not be the best overall.
        EXPECT_LE(Row.Score, Collected.Rows.front().Score);
    }
    // The sample may give every row; when it does not, the run has to say it ended on the limit.
    if (Collected.Outcome.End == TSearchEnd::Complete)
        EXPECT_EQ(Collected.Rows.size(), Reference.size());
    else
        EXPECT_EQ(Collected.Outcome.End, TSearchEnd::Limit);
}

struct TFinishCase
{
    const char* Name;
    std::u16string Remainder;
    TFinishable State;

    friend void PrintTo(const TFinishCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramFinishableTest : public testing::TestWithParam<TFinishCase>
{
};

TEST_P(AnagramFinishableTest, AnswersWithAnExampleThatFits)
{
    // The plain reference decides the expected state, and the example must consist of list words
    // that spell the remainder exactly.
    const std::vector<TWord> Words = FixtureWords();
    TAnagramSearch Search(LexiconOf(Words), Letters(GetParam().Remainder));
    const TFinishability Answer = Search.Finishable(Letters(GetParam().Remainder), 0ms);
    EXPECT_EQ(Answer.State, GetParam().State);
    const bool bSome = !TReference(Words, 0, 0).Anagrams(Letters(GetParam().Remainder)).empty();
    EXPECT_EQ(Answer.State == TFinishable::Yes, bSome);
    TLetters Spelt;
    for (const std::u16string& Word : Answer.Example) {
        EXPECT_NE(std::find_if(Words.begin(), Words.end(),
                               [&](const TWord& AWord) { return AWord.Text == Word; }),
                  Words.end());
        const TLetters Tally = TallyOf(Word);
        for (char16_t L = u'A'; L <= u'Z'; ++L)
            Spelt[L] += Tally[L];
    }
    // A No answer comes with no example.
    if (Answer.State == TFinishable::Yes)
        EXPECT_EQ(Spelt, Letters(GetParam().Remainder));
    else
        EXPECT_TRUE(Answer.Example.empty());
}

// ACORT: each letter appears in some word, yet no set of words uses them all.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnagramFinishableTest,
    testing::Values(TFinishCase{"one_word", u"ACOR", TFinishable::Yes},
                    TFinishCase{"several_words", u"TEEREATTRAACOR", TFinishable::Yes},
                    TFinishCase{"letter_no_word_has", u"ACORQ", TFinishable::No},
                    TFinishCase{"words_that_fit_but_do_not_finish", u"ACORT", TFinishable::No},
                    TFinishCase{"nothing_left", u"", TFinishable::Yes}));

struct TTypingCase
{
    const char* Name;
    std::u16string Typed;
    std::u16string Remainder;
    TFinishable State;
    // The word the example begins with; empty: any.
    std::u16string First;

    friend void PrintTo(const TTypingCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramFinishableTypingTest : public testing::TestWithParam<TTypingCase>
{
};

// A word being typed counts as the start of a word: the letters left can
// finish it, and then the rest.
TEST_P(AnagramFinishableTypingTest, JudgesTheWordTypedAsAStart)
{
    // A one-hour budget keeps the budget from deciding any case.
    const TTypingCase& Case = GetParam();
    TAnagramSearch Search(LexiconOf(FixtureWords()), Letters(Case.Remainder));
    const TFinishability Answer = Search.FinishableTyping(Letters(Case.Remainder), Case.Typed, 1h);
    EXPECT_EQ(Answer.State, Case.State);
    if (Answer.State != TFinishable::Yes) {
        EXPECT_TRUE(Answer.Example.empty());
        return;
    }
    ASSERT_FALSE(Answer.Example.empty());
    if (!Case.First.empty()) {
        EXPECT_EQ(Answer.Example.front(), Case.First);
    }
    // The example spells the letters left and, when it ends the word
    // typed, that word's letters too.
    TLetters Spelt = Case.First.empty() ? TLetters() : TallyOf(Case.Typed);
    TLetters Expected = Letters(Case.Remainder);
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Expected[L] += Spelt[L];
    // Spelt is reused to total the example's letters.
    Spelt.Clear();
    for (const std::u16string& Word : Answer.Example) {
        const TLetters Tally = TallyOf(Word);
        for (char16_t L = u'A'; L <= u'Z'; ++L)
            Spelt[L] += Tally[L];
    }
    EXPECT_EQ(Spelt, Expected);
}

// ar + COTE: "arco" takes the C and O, and the rest of the example spells T and E. accented_ending
// passes only if TallyOf counts the accented final letter of "città" as A. finished_as_typed has
// no required first word, so its example spells just CA.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnagramFinishableTypingTest,
    testing::Values(TTypingCase{"ended_by_the_letters_left", u"ca", u"OR", TFinishable::Yes,
                                u"caro"},
                    TTypingCase{"ended_then_finished", u"ar", u"COTE", TFinishable::Yes, u"arco"},
                    TTypingCase{"accented_ending", u"cit", u"TA", TFinishable::Yes, u"citt\u00E0"},
                    TTypingCase{"finished_as_typed", u"ro", u"CA", TFinishable::Yes, u""},
                    TTypingCase{"ended_but_not_finished", u"ca", u"ORT", TFinishable::No, u""},
                    TTypingCase{"no_word_begins_so", u"zz", u"OR", TFinishable::No, u""},
                    TTypingCase{"nothing_typed", u"", u"OR", TFinishable::No, u""}));

struct TDeadEndCase
{
    const char* Name;
    std::u16string Typed;
    std::u16string Remainder;
    TDeadEnd Why;
    char16_t Letter;

    friend void PrintTo(const TDeadEndCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramDeadEndTest : public testing::TestWithParam<TDeadEndCase>
{
};

// The reason holds of the word list, not of the language: a Q counts as
// stuck only when no word that fits uses it.
TEST_P(AnagramDeadEndTest, SaysWhyWhereASimpleReasonExists)
{
    // Each case must be judged No, and the reason is then checked together with the letter it
    // names.
    const TDeadEndCase& Case = GetParam();
    TAnagramSearch Search(LexiconOf(FixtureWords()), Letters(Case.Remainder));
    const TFinishability Answer = Search.FinishableTyping(Letters(Case.Remainder), Case.Typed, 1h);
    ASSERT_EQ(Answer.State, TFinishable::No);
    EXPECT_EQ(Answer.Why, Case.Why);
    EXPECT_EQ(Answer.Letter, Case.Letter);
}

// Letter is 0 where the reason names no letter. q_with_u_no_word: a U is there, but no word that
// fits uses the Q, so the reason is an unused letter and not QWithoutU.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnagramDeadEndTest,
    testing::Values(
        TDeadEndCase{"q_without_u", u"", u"ACORQ", TDeadEnd::QWithoutU, u'Q'},
        TDeadEndCase{"q_with_u_no_word", u"", u"ACORQU", TDeadEnd::UnusedLetter, u'Q'},
        TDeadEndCase{"letter_no_word_uses", u"", u"ACORZ", TDeadEnd::UnusedLetter, u'Z'},
        TDeadEndCase{"only_consonants", u"", u"RT", TDeadEnd::OnlyConsonants, 0},
        // "tra" would use them with the A of the word being typed.
        TDeadEndCase{"consonants_beside_a_word_being_typed", u"ca", u"RT", TDeadEnd::Unexplained,
                     0},
        TDeadEndCase{"every_letter_used_somewhere", u"", u"ACORT", TDeadEnd::Unexplained, 0}));

// Counts at and above what the search holds of a letter: each question is
// answered as the plain way answers it, or refused, never answered for the
// letters cut short.
struct TCountLimitCase
{
    // In every case below the search refuses exactly when the A count left after the required
    // words reaches 256: 300 - 45 = 255 is answered, while 300 - 44 = 256 is refused.
    const char* Name;
    std::vector<std::u16string> Words;
    int32_t A;
    int32_t B;
    // How many A are set aside for words required.
    int32_t ContainA;
    bool bRefused;

    friend void PrintTo(const TCountLimitCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramSearchCountLimitTest : public testing::TestWithParam<TCountLimitCase>
{
};

TEST_P(AnagramSearchCountLimitTest, AnswersAsTheReferenceOrRefuses)
{
    const TCountLimitCase& Case = GetParam();
    std::vector<TWord> Words;
    for (const std::u16string& Word : Case.Words)
        Words.push_back(TWord{Word, false});
    TLetters Remainder;
    Remainder[u'A'] = Case.A;
    Remainder[u'B'] = Case.B;
    TLetters Left = Remainder;
    Left[u'A'] -= Case.ContainA;
    // The required text is one run of lowercase a's, so results are expected to begin with it as a
    // single word.
    TAnagramSearch Search(LexiconOf(Words), Remainder);
    TAnagramQuery Query;
    Query.Remainder = Remainder;
    Query.Contain = std::u16string(static_cast<std::size_t>(Case.ContainA), u'a');
    const TCollected Collected = Collect(Search, Query);
    const TFinishability Finishable = Search.Finishable(Left, 0ms);
    if (Case.bRefused) {
        // A refused run sends no batch at all, and Finishable refuses as well, with an empty
        // example.
        EXPECT_EQ(Collected.Outcome.End, TSearchEnd::TooLong);
        EXPECT_EQ(Collected.Outcome.Count, 0u);
        EXPECT_EQ(Collected.Batches, 0u);
        EXPECT_EQ(Finishable.State, TFinishable::TooLong);
        EXPECT_TRUE(Finishable.Example.empty());
        return;
    }
    const TWords Contained = Query.Contain.empty() ? TWords{} : TWords{Query.Contain};
    const TResults Expected = Grouped(TReference(Words, 0, 0).Anagrams(Left));
    const TResults Got = Grouped(Normalized(Collected.Results, Contained));
    // A long remainder gives the best of a sample, which says so.
    if (Collected.Outcome.End == TSearchEnd::Complete)
        EXPECT_EQ(Got, Expected);
    else
        EXPECT_EQ(Collected.Outcome.End, TSearchEnd::Limit);
    EXPECT_TRUE(std::includes(Expected.begin(), Expected.end(), Got.begin(), Got.end()));
    // Each row stands for its own letter multiset, so distinct groups and rows are equal in
    // number.
    EXPECT_EQ(Got.size(), Collected.Rows.size());
    // Finishable must agree with the reference on whether any anagram exists.
    EXPECT_EQ(Finishable.State, Expected.empty() ? TFinishable::No : TFinishable::Yes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnagramSearchCountLimitTest,
    testing::Values(TCountLimitCase{"pairs_254", {u"ab"}, 254, 254, 0, false},
                    TCountLimitCase{"pairs_255", {u"ab"}, 255, 255, 0, false},
                    TCountLimitCase{"one_a_too_many_at_255", {u"ab"}, 255, 254, 0, false},
                    TCountLimitCase{"one_a_left_over_at_256", {u"ab"}, 256, 255, 0, true},
                    TCountLimitCase{"pairs_256", {u"ab"}, 256, 256, 0, true},
                    TCountLimitCase{"pairs_1000", {u"ab"}, 1000, 1000, 0, true},
                    TCountLimitCase{"many_ways_at_255", {u"a", u"b", u"ab"}, 255, 40, 0, false},
                    TCountLimitCase{"many_ways_at_256", {u"a", u"b", u"ab"}, 256, 40, 0, true},
                    TCountLimitCase{"required_words_bring_it_within", {u"ab"}, 300, 255, 45, false},
                    TCountLimitCase{"required_words_leave_too_many", {u"ab"}, 300, 255, 44, true}));

TEST(AnagramSearchTest, FinishableIsUnknownWhenTheBudgetOrTheStopComesFirst)
{
    // OddPairRemainder has no anagram, so only a search that runs to the end could answer No.
    TAnagramSearch Search(LexiconOf(PairWords()), OddPairRemainder());
    // A 1ms budget runs out before that search ends, so the state is Unknown, not No.
    EXPECT_EQ(Search.Finishable(OddPairRemainder(), 1ms).State, TFinishable::Unknown);
    std::stop_source Stop;
    Stop.request_stop();
    // A stop requested before the call gives Unknown too, with the same 0ms budget that other
    // tests answer definitely.
    EXPECT_EQ(Search.Finishable(OddPairRemainder(), 0ms, Stop.get_token()).State,
              TFinishable::Unknown);
}

// Letters used in excess count as none left.
TEST(AnagramSearchTest, NegativeCountsAreTakenAsZero)
{
    TAnagramSearch Search(LexiconOf(FixtureWords()), Letters(u"ACOR"));
    TLetters Remainder = Letters(u"ACOR");
    // A count of -2 for Z must act like zero, not make the remainder unspellable.
    Remainder[u'Z'] = -2;
    EXPECT_EQ(Search.Finishable(Remainder, 0ms).State, TFinishable::Yes);
    TAnagramQuery Query;
    Query.Remainder = Remainder;
    // ACOR has four spellings, all in one row: the row's Words plus three in Also make the four
    // results, from a single row.
    EXPECT_EQ(Collect(Search, Query).Results.size(), 4u);
    EXPECT_EQ(Collect(Search, Query).Rows.size(), 1u);
}

} // namespace
