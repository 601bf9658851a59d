// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"
#include "attempts/residuallines.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One tally scenario: a sentence, the attempt typed against it, and the vowel and consonant lines
// expected for the letters the attempt leaves unused.
struct TLinesCase
{
    const char* Name;
    std::u16string Sentence;
    std::u16string Attempt;
    std::u16string Vowels;
    std::u16string Consonants;

    // Prints only the name, so a failure names the case.
    friend void PrintTo(const TLinesCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ResidualLinesTest : public testing::TestWithParam<TLinesCase>
{
};

TEST_P(ResidualLinesTest, ListsTheFreeLettersAlphabetically)
{
    TAnagramEngine Engine;
    Engine.SetSentence(GetParam().Sentence);
    Engine.SetCurrentAnagramString(GetParam().Attempt);
    // The lines are built from the engine's sentence and current attempt, so both must be set
    // first.
    const TResidualLines Lines = BuildResidualLines(Engine);
    EXPECT_EQ(Lines.Vowels, GetParam().Vowels);
    EXPECT_EQ(Lines.Consonants, GetParam().Consonants);
}

// Free letters appear uppercase, repeats of a letter grouped ("AA"), groups joined by spaces, and
// "--" when a line is empty. Letters of the attempt missing from the sentence are ignored, as in
// OnlyExcess, and Y counts as a consonant. Casa with the attempt Ass leaves one A and C.
INSTANTIATE_TEST_SUITE_P(
    Tallies, ResidualLinesTest,
    testing::Values(TLinesCase{"Empty", u"", u"", u"--", u"--"},
                    TLinesCase{"Casa", u"Casa", u"", u"AA", u"C S"},
                    TLinesCase{"CasaAss", u"Casa", u"Ass", u"A", u"C"},
                    TLinesCase{"AllUsed", u"Roma", u"amor", u"--", u"--"},
                    TLinesCase{"OnlyExcess", u"", u"xyz", u"--", u"--"},
                    TLinesCase{"YIsAConsonant", u"yuppie", u"", u"E I U", u"PP Y"},
                    TLinesCase{"AllVowelsUsed", u"aereo sbt", u"aeeo", u"--", u"B R S T"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The groups follow the engine's letter order, not the alphabet.
TEST(ResidualLinesOrderTest, FollowsTheShuffledOrder)
{
    TAnagramEngine Engine;
    Engine.SetSentence(u"Casa e Ilio");
    // Finds which slot from A to Z holds letter L in the engine's current order, or 0 when none
    // does.
    const auto PositionOf = [&](char16_t L) {
        for (char16_t P = u'A'; P <= u'Z'; ++P)
            if (Engine.GetLetterAtPosition(P) == L)
                return P;
        return char16_t{0};
    };
    // Sorts the expected groups by the slot of their first letter and joins them with spaces, so
    // the expected line follows the current shuffle.
    const auto Joined = [&](std::vector<std::u16string> Groups) {
        std::sort(Groups.begin(), Groups.end(), [&](const auto& X, const auto& Y) {
            return PositionOf(X[0]) < PositionOf(Y[0]);
        });
        std::u16string Line;
        for (const auto& Group : Groups)
            Line += (Line.empty() ? u"" : u" ") + Group;
        return Line;
    };
    // Several shuffles, so that a line that happened to match one order by chance would fail on
    // another.
    for (int Round = 0; Round < 20; ++Round) {
        Engine.Shuffle();
        const TResidualLines Lines = BuildResidualLines(Engine);
        EXPECT_EQ(Lines.Vowels, Joined({u"AA", u"E", u"II", u"O"}));
        EXPECT_EQ(Lines.Consonants, Joined({u"C", u"L", u"S"}));
    }
    // After Sort the slots are in alphabetical order, so the lines become alphabetical too.
    Engine.Sort();
    EXPECT_EQ(BuildResidualLines(Engine).Vowels, u"AA E II O");
    EXPECT_EQ(BuildResidualLines(Engine).Consonants, u"C L S");
}

} // namespace
