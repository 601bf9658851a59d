// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using TCounts = std::map<char16_t, int32_t>;

// One row of the tally table: a sentence and an attempt given to the engine, the letters whose
// count should not be zero with that count, and the status expected of the attempt.
struct TTallyCase
{
    const char* Name;
    std::u16string Sentence;
    std::u16string Attempt;
    // A letter missing from the map must count zero. A positive count is still to be used; a
    // negative one is used more often than the sentence holds it. For example, "Roma" against
    // "ramoz" leaves only Z, at -1.
    TCounts NonZero;
    TAnagramStatus Status;

    // Lets googletest name a failing parameter by its Name instead of dumping its bytes.
    friend void PrintTo(const TTallyCase& C, std::ostream* Os) { *Os << C.Name; }
};

class TallyTest : public testing::TestWithParam<TTallyCase>
{
};

// All 26 letters are checked, not only the listed ones, so a stray count on any letter fails the
// case.
TEST_P(TallyTest, CountsAndStatus)
{
    const TTallyCase& Case = GetParam();
    TAnagramEngine Engine;
    Engine.SetSentence(Case.Sentence);
    Engine.SetCurrentAnagramString(Case.Attempt);
    const TAnagram& Anagram = Engine.CurrentAnagram();
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        const auto Found = Case.NonZero.find(L);
        EXPECT_EQ(Anagram.GetLetters(L), Found == Case.NonZero.end() ? 0 : Found->second)
            << "letter " << static_cast<char>(L);
    }
    EXPECT_EQ(Anagram.Status(), Case.Status);
}

// Case, spaces and marks are ignored. Any negative count makes the status asExcess even while
// other letters are still positive ("ab" against "bc"). A sentence of only blanks is asEmpty, but
// digits or a no-break space are not blank and, holding no letter, give asComplete.
INSTANTIATE_TEST_SUITE_P(
    Attempts, TallyTest,
    testing::Values(
        TTallyCase{"Unstarted",
                   u"Roma",
                   u"",
                   {{u'A', 1}, {u'M', 1}, {u'O', 1}, {u'R', 1}},
                   TAnagramStatus::asIncomplete},
        TTallyCase{"Exact", u"Roma", u"amor", {}, TAnagramStatus::asComplete},
        TTallyCase{
            "ExactIgnoringCaseAndMarks", u"Roma", u"R-a m.O!", {}, TAnagramStatus::asComplete},
        TTallyCase{"AccentsFold", u"Perch\u00E9", u"che PER", {}, TAnagramStatus::asComplete},
        TTallyCase{"Excess", u"Roma", u"ramoz", {{u'Z', -1}}, TAnagramStatus::asExcess},
        TTallyCase{"ExcessOutranksIncomplete",
                   u"ab",
                   u"bc",
                   {{u'A', 1}, {u'C', -1}},
                   TAnagramStatus::asExcess},
        TTallyCase{"BlankSentence", u" \t\r\n", u"", {}, TAnagramStatus::asEmpty},
        TTallyCase{"BlankBoth", u"  ", u"\r\n", {}, TAnagramStatus::asEmpty},
        TTallyCase{"DigitsAreNotBlank", u"123", u"", {}, TAnagramStatus::asComplete},
        TTallyCase{"NoBreakSpaceIsNotBlank", u"\u00A0", u"", {}, TAnagramStatus::asComplete},
        TTallyCase{"EmptySentence",
                   u"",
                   u"abc",
                   {{u'A', -1}, {u'B', -1}, {u'C', -1}},
                   TAnagramStatus::asExcess}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A key pressed on an attempt of "Roma". HasSelection chooses the AcceptChar overload, so
// "EmptySelection" calls the two-argument form with an empty text and must answer as the
// one-argument form does.
struct TAcceptCase
{
    const char* Name;
    std::u16string Attempt;
    std::u16string Selection;
    bool HasSelection;
    char16_t Key;
    bool Accepted;

    friend void PrintTo(const TAcceptCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AcceptCharTest : public testing::TestWithParam<TAcceptCase>
{
};

// Sentence "Roma" throughout.
TEST_P(AcceptCharTest, JudgesTheKeyAgainstTheTally)
{
    const TAcceptCase& Case = GetParam();
    TAnagramEngine Engine;
    Engine.SetSentence(u"Roma");
    Engine.SetCurrentAnagramString(Case.Attempt);
    // The counts before any key, to prove that AcceptChar only judges and takes nothing from the
    // tally.
    const TLetters Before = [&] {
        TLetters L;
        for (char16_t C = u'A'; C <= u'Z'; ++C)
            L[C] = Engine.GetLetters(C);
        return L;
    }();
    // Asking twice must give the same answer; a first call that consumed a letter would turn a
    // second true into false.
    for (int Repeat = 0; Repeat < 2; ++Repeat) {
        const bool Accepted = Case.HasSelection ? Engine.AcceptChar(Case.Key, Case.Selection)
                                                : Engine.AcceptChar(Case.Key);
        EXPECT_EQ(Accepted, Case.Accepted) << "try " << Repeat;
    }
    for (char16_t C = u'A'; C <= u'Z'; ++C)
        EXPECT_EQ(Engine.GetLetters(C), Before[C]);
}

// Keys without a letter (space, digit, backspace, '-') pass even on a complete attempt. An
// accented key passes only when its base letter is free: "rm" leaves it free, "ro" does not. A
// selection gives its letters back, so with "roma" complete, selecting "m" frees M for the key 'M'
// but not R for 'r'.
INSTANTIATE_TEST_SUITE_P(
    Keys, AcceptCharTest,
    testing::Values(TAcceptCase{"FreeLetter", u"ro", u"", false, u'm', true},
                    TAcceptCase{"FreeLetterUpper", u"ro", u"", false, u'M', true},
                    TAcceptCase{"UsedLetter", u"ro", u"", false, u'r', false},
                    TAcceptCase{"AbsentLetter", u"ro", u"", false, u'z', false},
                    TAcceptCase{"Space", u"ro", u"", false, u' ', true},
                    TAcceptCase{"Digit", u"roma", u"", false, u'3', true},
                    TAcceptCase{"Backspace", u"roma", u"", false, 0x08, true},
                    TAcceptCase{"AccentedFree", u"rm", u"", false, 0xF2, true},
                    TAcceptCase{"AccentedUsed", u"ro", u"", false, 0xF2, false},
                    TAcceptCase{"LigatureOneLeft", u"rom", u"", false, 0xE6, false},
                    TAcceptCase{"SelectionFreesIt", u"roma", u"m", true, u'M', true},
                    TAcceptCase{"SelectionOfOther", u"roma", u"m", true, u'r', false},
                    TAcceptCase{"EmptySelection", u"ro", u"", true, u'r', false},
                    TAcceptCase{"NoLetterWithSelection", u"roma", u"ma", true, u'-', true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A key that yields the same letter twice is tested against the unchanged
// tally, so one free letter lets it through.
TEST(AcceptCharTest, DoubleLetterKeyNeedsOneFree)
{
    TAnagramEngine Engine;
    Engine.SetSentence(u"s");
    // Sentence "s" holds one S, yet a key rendering two passes because each letter is tested
    // against the unchanged count of 1.
    EXPECT_TRUE(Engine.AcceptChar(0xDF)); // sharp s, rendered "ss"
    Engine.SetSentence(u"a");
    EXPECT_FALSE(Engine.AcceptChar(0xE6)); // ae: E is not free
}

// A text entered at once, its letters summed before the check: "aa" needs two A where "Roma" has
// one, though each A alone would pass.
struct TTextCase
{
    const char* Name;
    std::u16string Attempt;
    std::u16string Selection;
    std::u16string Text;
    bool Accepted;

    friend void PrintTo(const TTextCase& C, std::ostream* Os) { *Os << C.Name; }
};

class AcceptTextTest : public testing::TestWithParam<TTextCase>
{
};

// Sentence "Roma" throughout; the letters of the text count together.
TEST_P(AcceptTextTest, NeedsEveryLetterOfTheTextFree)
{
    TAnagramEngine Engine;
    Engine.SetSentence(u"Roma");
    Engine.SetCurrentAnagramString(GetParam().Attempt);
    EXPECT_EQ(Engine.AcceptText(GetParam().Text, GetParam().Selection), GetParam().Accepted);
}

// Only the letters of the text matter. An excess of Z in "zz" does not stop "ro". With "rr" the R
// count is -1, giving back the selected "r" makes it 0, and the text needs 1, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Commits, AcceptTextTest,
    testing::Values(TTextCase{"AllFree", u"", u"", u"mar", true},
                    TTextCase{"OneTooMany", u"", u"", u"aa", false},
                    TTextCase{"AccentedTogether", u"", u"", u"òr", true},
                    TTextCase{"NoLetters", u"roma", u"", u"1 !", true},
                    TTextCase{"SelectionGivesBack", u"roma", u"ma", u"am", true},
                    TTextCase{"SelectionNotEnough", u"roma", u"m", u"am", false},
                    TTextCase{"ExistingExcessElsewhereIsNoMatter", u"zz", u"", u"ro", true},
                    TTextCase{"AddingToAnExcess", u"rr", u"r", u"r", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Writing an empty text over an empty attempt still marks the document changed and raises an
// event, and a second identical write raises another, so the setter does not compare with the old
// text.
TEST(AnagramTest, WritingTheSameTextAgainStillCounts)
{
    TAnagramEngine Engine;
    int Events = 0;
    Engine.OnAnagramChanged = [&](TAnagramEngine&, TAnagram&, int32_t) { ++Events; };
    Engine.CurrentAnagram().SetAnagram(u"roma");
    // Clear leaves the document unchanged, so Changed at 183 can only come from the write at 182.
    Engine.Clear();
    Events = 0;
    Engine.CurrentAnagram().SetAnagram(u"");
    EXPECT_TRUE(Engine.Changed());
    EXPECT_EQ(Events, 1);
    Engine.CurrentAnagram().SetAnagram(u"");
    EXPECT_EQ(Events, 2);
}

// On an empty sentence "ab" counts A as -1. SetSentence recounts the same attempt object: for
// "aab" that gives A 2-1=1 and B 1-1=0.
TEST(AnagramTest, TallyFollowsTheSentenceOnlyWhenRecounted)
{
    TAnagramEngine Engine;
    TAnagram& Anagram = Engine.CurrentAnagram();
    Anagram.SetAnagram(u"ab");
    EXPECT_EQ(Anagram.GetLetters(u'A'), -1);
    Engine.SetSentence(u"aab");
    EXPECT_EQ(Anagram.GetLetters(u'A'), 1);
    EXPECT_EQ(Anagram.GetLetters(u'B'), 0);
}

// ProcessString with false subtracts each letter and with true adds, on top of what is there. A
// starts at 5 and loses two (the accented one folds to A), giving 3. B goes to -1 and back to 0.
// Clear zeroes all to a default TLetters.
TEST(AnagramTest, ProcessStringAddsToWhatIsThere)
{
    TLetters Letters;
    Letters[u'A'] = 5;
    TAnagram::ProcessString(u"a\u00E0b", false, Letters);
    TAnagram::ProcessString(u"B", true, Letters);
    EXPECT_EQ(Letters[u'A'], 3);
    EXPECT_EQ(Letters[u'B'], 0);
    TAnagram::Clear(Letters);
    EXPECT_EQ(Letters, TLetters{});
}

// The selection is kept as plain numbers; setting it does not mark the document changed.
TEST(AnagramTest, SelectionIsKeptWithoutSideEffects)
{
    TAnagramEngine Engine;
    TAnagram& Anagram = Engine.CurrentAnagram();
    EXPECT_EQ(Anagram.SelStart(), 0);
    EXPECT_EQ(Anagram.SelLength(), 0);
    Anagram.SetSelStart(4);
    Anagram.SetSelLength(2);
    EXPECT_EQ(Anagram.SelStart(), 4);
    EXPECT_EQ(Anagram.SelLength(), 2);
    EXPECT_FALSE(Engine.Changed());
}

} // namespace
