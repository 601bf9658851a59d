// SPDX-License-Identifier: GPL-3.0-or-later
// A search that says it is done has given every anagram. Checked against a
// plain enumeration of the multisets of letter sets, on small random lists
// and remainders long enough to be sampled branch by branch, one search
// object asked question after question as the completion list asks it:
// what one question taught it must hold for the next.
#include "search/anagramsearch.h"
#include "letters/tally.h"
#include "words/wordlist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A row: the letter sets of its words, sorted.
using TRow = std::vector<std::u16string>;
// Rows, sorted.
using TRows = std::vector<TRow>;

// A word's letters, in order: the letter set it spells.
std::u16string LetterSet(std::u16string_view AWord)
{
    const TLetters Tally = TallyOf(AWord);
    std::u16string Set;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Set.append(static_cast<std::size_t>(Tally[L]), L);
    return Set;
}

TLetters Plus(TLetters ALetters, const TLetters& AMore, int32_t ASign = 1)
{
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        ALetters[L] += ASign * AMore[L];
    return ALetters;
}

// Every multiset of a list's letter sets whose letters add up to a
// remainder's, found the plain way.
class TPlainAnagrams
{
public:
    explicit TPlainAnagrams(const std::vector<TWord>& AWords)
    {
        std::set<std::u16string> Seen;
        for (const TWord& Word : AWords)
            if (Seen.insert(LetterSet(Word.Text)).second)
                FSets.push_back({LetterSet(Word.Text), TallyOf(Word.Text)});
    }

    // AMaxWords 0: any number.
    TRows Of(const TLetters& ARemainder, uint32_t AMaxWords, uint32_t AMinLength) const
    {
        TRows Rows;
        TRow Chosen;
        Take(ARemainder, 0, AMaxWords == 0 ? UINT32_MAX : AMaxWords, AMinLength, Chosen, Rows);
        for (TRow& Row : Rows)
            std::sort(Row.begin(), Row.end());
        std::sort(Rows.begin(), Rows.end());
        return Rows;
    }

private:
    struct TSet
    {
        std::u16string Letters;
        TLetters Tally;
    };

    void Take(const TLetters& ALeft, std::size_t AFrom, uint32_t AWordsLeft, uint32_t AMinLength,
              TRow& AChosen, TRows& ARows) const
    {
        if (ALeft == TLetters{}) {
            ARows.push_back(AChosen);
            return;
        }
        if (AWordsLeft == 0)
            return;
        for (std::size_t S = AFrom; S < FSets.size(); ++S) {
            if (FSets[S].Letters.size() < AMinLength || !Fits(FSets[S].Tally, ALeft))
                continue;
            AChosen.push_back(FSets[S].Letters);
            Take(Plus(ALeft, FSets[S].Tally, -1), S, AWordsLeft - 1, AMinLength, AChosen, ARows);
            AChosen.pop_back();
        }
    }

    std::vector<TSet> FSets;
};

struct TQuestion
{
    TLetters Remainder;
    std::u16string Contain = {};
    uint32_t MaxWords = 0;
    uint32_t MinLength = 0;
    std::size_t Limit = 0;
};

std::string Described(const TQuestion& AQuestion)
{
    std::string Text;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Text.append(static_cast<std::size_t>(std::max(AQuestion.Remainder[L], 0)),
                    static_cast<char>(L));
    Text += " contain '" + std::string(AQuestion.Contain.begin(), AQuestion.Contain.end()) + "'";
    return Text + " max " + std::to_string(AQuestion.MaxWords) + " min " +
           std::to_string(AQuestion.MinLength) + " limit " + std::to_string(AQuestion.Limit);
}

struct TAnswer
{
    TSearchOutcome Outcome;
    TRows Rows;
};

// The rows the search gives, each after the words of AQuestion's Contain.
TAnswer Ask(TAnagramSearch& ASearch, const TQuestion& AQuestion)
{
    TAnagramQuery Query;
    Query.Remainder = AQuestion.Remainder;
    Query.Contain = AQuestion.Contain;
    Query.MaxWords = AQuestion.MaxWords;
    Query.MinLength = AQuestion.MinLength;
    Query.Limit = AQuestion.Limit;
    const std::size_t Prefix = AQuestion.Contain.empty() ? 0 : 1;
    TAnswer Answer;
    Answer.Outcome = ASearch.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
        for (const TAnagramResult& Result : ABatch) {
            EXPECT_TRUE(Prefix == 0 || Result.Words.front() == AQuestion.Contain);
            TRow Row;
            for (std::size_t W = Prefix; W < Result.Words.size(); ++W)
                Row.push_back(LetterSet(Result.Words[W]));
            std::sort(Row.begin(), Row.end());
            Answer.Rows.push_back(std::move(Row));
        }
        return true;
    });
    std::sort(Answer.Rows.begin(), Answer.Rows.end());
    return Answer;
}

// Done: every row of the plain way, each once. Cut short: some of them,
// each once. Returns whether the search was done.
bool ExpectTruthful(TAnagramSearch& ASearch, const TPlainAnagrams& APlain,
                    const TQuestion& AQuestion)
{
    const TAnswer Answer = Ask(ASearch, AQuestion);
    const TLetters Contained = TallyOf(AQuestion.Contain);
    const TRows Expected = Fits(Contained, AQuestion.Remainder)
                               ? APlain.Of(Plus(AQuestion.Remainder, Contained, -1),
                                           AQuestion.MaxWords, AQuestion.MinLength)
                               : TRows{};
    const std::string Trace = Described(AQuestion);
    EXPECT_EQ(Answer.Outcome.Count, Answer.Rows.size()) << Trace;
    EXPECT_EQ(std::adjacent_find(Answer.Rows.begin(), Answer.Rows.end()), Answer.Rows.end())
        << Trace << ": a row came twice";
    if (Answer.Outcome.End == TSearchEnd::Complete) {
        EXPECT_EQ(Answer.Rows, Expected) << Trace;
        return true;
    }
    EXPECT_TRUE(Answer.Outcome.End == TSearchEnd::Limit || Answer.Outcome.End == TSearchEnd::Budget)
        << Trace;
    EXPECT_TRUE(
        std::includes(Expected.begin(), Expected.end(), Answer.Rows.begin(), Answer.Rows.end()))
        << Trace;
    return false;
}

void ExpectFinishableTruthful(TAnagramSearch& ASearch, const TPlainAnagrams& APlain,
                              const TLetters& ARemainder)
{
    const TFinishable State = ASearch.Finishable(ARemainder, 0ms).State;
    EXPECT_EQ(State, APlain.Of(ARemainder, 0, 0).empty() ? TFinishable::No : TFinishable::Yes)
        << Described(TQuestion{ARemainder});
}

struct TFaultCase
{
    const char* Name;
    std::vector<TWord> Words;
    std::u16string Sentence;
    // Asked in turn of one search object: the words required, and the
    // most words found (0: any number).
    std::vector<std::pair<std::u16string, uint32_t>> Asked;

    friend void PrintTo(const TFaultCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AnagramDoneFaultTest : public testing::TestWithParam<TFaultCase>
{
};

// Each list is small enough for every search to be done at once, and the
// plain way to be sure of the rows.
TEST_P(AnagramDoneFaultTest, IsDoneOnlyWithEveryRowOnce)
{
    const TFaultCase& Case = GetParam();
    const TPlainAnagrams Plain(Case.Words);
    const TLetters Sentence = TallyOf(Case.Sentence);
    ASSERT_FALSE(Plain.Of(Sentence, 0, 0).empty());
    TAnagramSearch Search(std::make_shared<const TLexicon>(Case.Words), Sentence);
    for (const auto& [Contain, MaxWords] : Case.Asked) {
        TQuestion Question{Sentence, Contain};
        Question.MaxWords = MaxWords;
        EXPECT_TRUE(ExpectTruthful(Search, Plain, Question));
        ExpectFinishableTruthful(Search, Plain, Plus(Sentence, TallyOf(Contain), -1));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnagramDoneFaultTest,
                         testing::Values(
                             // The list of the report: three anagrams of 27 letters. "aorta",
                             // the rarest, is the last first word tried; one anagram holds it
                             // twice, and its rest has none among the words after "aorta", to
                             // which the branches tried before are kept. With "aorta" required
                             // the rest is short enough to be ranked, on what the first search
                             // taught.
                             TFaultCase{"none_among_later_entries",
                                        {{u"tara", false, -900},
                                         {u"orto", false, -800},
                                         {u"mora", false, -700},
                                         {u"arto", false, -900},
                                         {u"ore", false, -600},
                                         {u"re", false, -500},
                                         {u"ar", false, -700},
                                         {u"aorta", false, -1200}},
                                        u"ortoaortataraoreoremoramora",
                                        {{u"", 0}, {u"aorta", 0}, {u"tara", 0}}},
                             // The bound of what a remainder adds, found by a branch kept to
                             // later entries, must not prune a branch that has more.
                             TFaultCase{"bound_among_later_entries",
                                        {{u"atooo", false, -335},
                                         {u"eaot", false, -756},
                                         {u"etee", false, -581},
                                         {u"ai", false, -192},
                                         {u"oa", false, -795},
                                         {u"ooto", false, -237},
                                         {u"ioeao", false, -881},
                                         {u"et", false, -317},
                                         {u"ea", false, -650}},
                                        u"eaoteaoaeaioeaoatoooeaeaot",
                                        {{u"", 0}}},
                             // In three words at most, the last two are looked up by their
                             // letters: the branch of "jklmnopqr" must not take "abcdefghi",
                             // whose own branch gives the same row.
                             TFaultCase{"last_words_before_the_first",
                                        {{u"abcdefghi"},
                                         {u"jklmnopqr"},
                                         {u"stuvwxyz"},
                                         {u"ab"},
                                         {u"cd"},
                                         {u"ef"},
                                         {u"gh"},
                                         {u"jk"},
                                         {u"lm"}},
                                        u"abcdefghijklmnopqrstuvwxyz",
                                        {{u"", 3}, {u"", 0}, {u"stuvwxyz", 2}}}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A small list of words of a few letters, so that long remainders have
// few anagrams and many dead ends.
std::vector<TWord> RandomWords(std::mt19937& ARandom)
{
    const std::u16string Alphabet = u"aeiortsmnl";
    const std::size_t Letters = 5 + ARandom() % 4;
    std::set<std::u16string> Seen;
    std::vector<TWord> Words;
    const std::size_t Count = 6 + ARandom() % 8;
    while (Words.size() < Count) {
        std::u16string Text;
        for (std::size_t Length = 2 + ARandom() % 5; Text.size() < Length;)
            Text.push_back(Alphabet[ARandom() % Letters]);
        if (Seen.insert(Text).second)
            Words.push_back(TWord{Text, false, -static_cast<TWordScore>(ARandom() % 1000)});
    }
    return Words;
}

// Words of the list, some twice, from 30 to 40 letters in all: a sentence
// with an anagram at least.
std::vector<std::u16string> RandomSentence(std::mt19937& ARandom, const std::vector<TWord>& AWords)
{
    for (;;) {
        std::vector<std::u16string> Sentence;
        std::size_t Length = 0;
        const std::size_t Wanted = 30 + ARandom() % 11;
        while (Length < Wanted) {
            Sentence.push_back(AWords[ARandom() % AWords.size()].Text);
            Length += Sentence.back().size();
        }
        if (Length <= 40)
            return Sentence;
    }
}

TLetters TallyOfWords(const std::vector<std::u16string>& AWords, std::size_t AFrom = 0)
{
    TLetters Tally;
    for (std::size_t W = AFrom; W < AWords.size(); ++W)
        Tally = Plus(Tally, TallyOf(AWords[W]));
    return Tally;
}

// The questions of someone composing: the whole sentence, then with a word
// required, then less the words placed one by one, with now and then a
// limit on words, their length or the rows; then the whole again, and
// a letter short.
std::vector<TQuestion> Questions(std::mt19937& ARandom, const std::vector<std::u16string>& AWords)
{
    const TLetters Whole = TallyOfWords(AWords);
    std::vector<TQuestion> Asked{TQuestion{Whole}, TQuestion{Whole, AWords.front()}};
    for (std::size_t Placed = 1; Placed < AWords.size() && Placed <= 3; ++Placed) {
        TQuestion Question{TallyOfWords(AWords, Placed)};
        if (ARandom() % 3 == 0)
            Question.Contain = AWords[Placed];
        if (ARandom() % 4 == 0)
            Question.MaxWords = 3 + ARandom() % 6;
        if (ARandom() % 4 == 0)
            Question.MinLength = 3;
        if (ARandom() % 5 == 0)
            Question.Limit = 1 + ARandom() % 3;
        Asked.push_back(Question);
    }
    Asked.push_back(TQuestion{Whole});
    TLetters Short = Whole;
    --Short[LetterSet(AWords.back()).front()];
    Asked.push_back(TQuestion{Short});
    return Asked;
}

TEST(AnagramDoneTest, AgreesWithThePlainWayOnLongRemaindersOfOneSentence)
{
    std::mt19937 Random(2026);
    std::size_t Done = 0;
    std::size_t Asked = 0;
    for (int List = 0; List < 30; ++List) {
        SCOPED_TRACE("list " + std::to_string(List));
        const std::vector<TWord> Words = RandomWords(Random);
        const TPlainAnagrams Plain(Words);
        const std::vector<std::u16string> Sentence = RandomSentence(Random, Words);
        TAnagramSearch Search(std::make_shared<const TLexicon>(Words), TallyOfWords(Sentence));
        for (const TQuestion& Question : Questions(Random, Sentence)) {
            Done += ExpectTruthful(Search, Plain, Question) ? 1 : 0;
            ++Asked;
            ExpectFinishableTruthful(Search, Plain,
                                     Plus(Question.Remainder, TallyOf(Question.Contain), -1));
        }
    }
    // Most are done well within the time a sample takes; were none, the
    // test would prove nothing.
    EXPECT_GT(Done, Asked / 2);
}

} // namespace
