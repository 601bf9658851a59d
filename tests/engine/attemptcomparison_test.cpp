// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attemptcomparison.h"
#include "attempts/statuswords.h"

#include <gtest/gtest.h>

namespace {

// The letters of a plain ASCII spelling, counted one by one.
TLetters PlainCount(std::string_view APlain)
{
    // PlainCount is the hand-made reference for the expected letters: lower case is raised to
    // upper case and every other character is skipped, including digits, spaces, punctuation and
    // any byte outside plain ASCII, so "Casa!" gives A twice, C once and S once.
    TLetters Counts;
    for (const char C : APlain)
        if (C >= 'a' && C <= 'z')
            ++Counts[static_cast<char16_t>(C - 'a' + 'A')];
        else if (C >= 'A' && C <= 'Z')
            ++Counts[static_cast<char16_t>(C)];
    return Counts;
}

TLetters Less(const TLetters& AWhole, const TLetters& APart)
{
    TLetters Rest;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Rest[L] = AWhole[L] > APart[L] ? AWhole[L] - APart[L] : 0;
    return Rest;
}

// First and Second go to the engine with accents, case, ligatures and punctuation as typed, while
// the Plain pair spells by hand the letters they are meant to fold to, so each case states its
// expected folding in PlainCount's terms.
struct TDifferenceCase
{
    const char* Name;
    std::u16string First;
    std::u16string Second;
    // The same texts as the user means them, in plain letters.
    std::string FirstPlain;
    std::string SecondPlain;

    // gtest prints only the case name, so a failing case is named instead of dumping its UTF-16
    // texts.
    friend void PrintTo(const TDifferenceCase& C, std::ostream* Os) { *Os << C.Name; }
};

class LetterDifferenceTest : public testing::TestWithParam<TDifferenceCase>
{
};

TEST_P(LetterDifferenceTest, AgreesWithAPlainCount)
{
    // The expected result comes from the plain spellings alone, so any folding that
    // LetterDifference does must match what the case spells out.
    const TLetters First = PlainCount(GetParam().FirstPlain);
    const TLetters Second = PlainCount(GetParam().SecondPlain);
    const TLetterDifference Difference = LetterDifference(GetParam().First, GetParam().Second);
    // Both sides go through LetterList, so the engine's TLetters and the reference TLetters are
    // compared in the same listed form.
    EXPECT_EQ(LetterList(Difference.OnlyFirst), LetterList(Less(First, Second)));
    EXPECT_EQ(LetterList(Difference.OnlySecond), LetterList(Less(Second, First)));
}

// In PunctuationIgnored, "lora da" counts A2 D L O R and "oral" counts A L O R, so only A and D
// are left on the first side and nothing on the second; in LigatureTwoLetters the single Æ must
// count as both A and E.
INSTANTIATE_TEST_SUITE_P(
    Texts, LetterDifferenceTest,
    testing::Values(TDifferenceCase{"Disjoint", u"abc", u"xyz", "abc", "xyz"},
                    TDifferenceCase{"Repeated", u"aaae", u"ai", "aaae", "ai"},
                    TDifferenceCase{"Same", u"roma", u"amor", "roma", "amor"},
                    TDifferenceCase{"CaseIgnored", u"Casa", u"SACCA", "casa", "sacca"},
                    TDifferenceCase{"AccentsFolded", u"perch\u00E9 cos\u00EC", u"PERCHE' COSI",
                                    "perche cosi", "perche cosi"},
                    TDifferenceCase{"PunctuationIgnored", u"l'ora, d\u00E0!", u"...oral?",
                                    "lora da", "oral"},
                    TDifferenceCase{"LigatureTwoLetters", u"\u00C6on", u"aeon", "aeon", "aeon"},
                    TDifferenceCase{"OneEmpty", u"", u"Zebra zz", "", "zebrazz"}));

struct TWordsCase
{
    const char* Name;
    int FirstNumber;
    std::u16string First;
    int SecondNumber;
    std::u16string Second;
    std::string Expected;

    friend void PrintTo(const TWordsCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ComparisonWordsTest : public testing::TestWithParam<TWordsCase>
{
};

// ComparisonWords puts the lower number first whatever order the arguments come in, lists each
// letter once per unit of difference in alphabetical order, uses "nessuna" for an empty side, and
// switches to a single sentence when neither side has extras.
TEST_P(ComparisonWordsTest, SaysEachSideLowerNumberFirst)
{
    EXPECT_EQ(ComparisonWords(GetParam().FirstNumber, GetParam().First, GetParam().SecondNumber,
                              GetParam().Second),
              GetParam().Expected);
}

// GivenHigherFirst swaps the arguments of BothSides and expects the same text; in BothEmpty, ""
// and "  " hold no letters, so they count as the same letters.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ComparisonWordsTest,
    testing::Values(TWordsCase{"BothSides", 3, u"Aeae", 7, u"io",
                               "in 3 ma non in 7: A A E E; in 7 ma non in 3: I O"},
                    TWordsCase{"GivenHigherFirst", 7, u"io", 3, u"aeae",
                               "in 3 ma non in 7: A A E E; in 7 ma non in 3: I O"},
                    TWordsCase{"OneSideNone", 1, u"casa", 12, u"casale",
                               "in 1 ma non in 12: nessuna; in 12 ma non in 1: E L"},
                    TWordsCase{"SameLetters", 2, u"Roma!", 5, u"a m o r",
                               "2 e 5 usano le stesse lettere"},
                    TWordsCase{"BothEmpty", 4, u"", 9, u"  ", "4 e 9 usano le stesse lettere"}));

struct TResidueCase
{
    const char* Name;
    std::string Sentence;
    std::string Attempt;
    std::string Expected;

    friend void PrintTo(const TResidueCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ResidueWordsTest : public testing::TestWithParam<TResidueCase>
{
};

TEST_P(ResidueWordsTest, NamesTheLettersFreeAndOver)
{
    TLetters Tally = PlainCount(GetParam().Sentence);
    const TLetters Used = PlainCount(GetParam().Attempt);
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Tally[L] -= Used[L];
    // A tally that is zero in every letter gives an empty string, as in the Exact case.
    EXPECT_EQ(ResidueWords(Tally), GetParam().Expected);
}

// In Free, "marea" less "re" leaves A 2 and M 1, listed as A A M; in Over, "ora" less "orao"
// leaves O at -1.
INSTANTIATE_TEST_SUITE_P(Attempts, ResidueWordsTest,
                         testing::Values(TResidueCase{"Exact", "roma", "amor", ""},
                                         TResidueCase{"Free", "marea", "re", "libere: A A M"},
                                         TResidueCase{"Over", "ora", "orao", "in eccesso: O"},
                                         TResidueCase{"FreeAndOver", "mare", "rami",
                                                      "libere: E; in eccesso: I"}));

} // namespace
