// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileerror.h"
#include "files/utf8.h"
#include "tempfolder.h"
#include "words/wordfrequencies.h"

#include <gtest/gtest.h>

namespace {

// Ranks 1 to 18: the blank line takes none, "CASA" comes again at 18 and
// keeps its rank 10, and "dell'" (17) ranks below "dell" (9).
const std::u16string Fixture = u"non\r\ndi\nche\nIl\nla\nl'\nnell'\nun'\ndell\ncasa\n\nora\nanno\n"
                               u"altra\ncittà\nautomobile\nperché\ndell'\nCASA\n";
// One step of 100 below the last rank's -round(100 ln 18).
constexpr TWordScore Unknown = -389;

struct TScoreCase
{
    const char* Name;
    std::u16string Word;
    TWordScore Score;

    friend void PrintTo(const TScoreCase& C, std::ostream* Os) { *Os << C.Name; }
};

class WordScoreTest : public testing::TestWithParam<TScoreCase>
{
};

TEST_P(WordScoreTest, ScoresByRank)
{
    const TWordFrequencies Frequencies = TWordFrequencies::FromText(Fixture);
    EXPECT_EQ(Frequencies.ScoreOf(GetParam().Word), GetParam().Score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordScoreTest,
    testing::Values(
        // -round(100 ln rank)
        TScoreCase{"commonest", u"non", 0}, TScoreCase{"second", u"di", -69},
        TScoreCase{"tenth", u"casa", -230}, TScoreCase{"after_a_blank_line", u"ora", -240},
        TScoreCase{"repeat_keeps_first_rank", u"Casa", -230},
        TScoreCase{"upper_case_word", u"NON", 0}, TScoreCase{"upper_case_in_list", u"il", -139},
        TScoreCase{"accent_kept", u"città", -264}, TScoreCase{"accent_needed", u"citta", Unknown},
        TScoreCase{"unknown", u"schiantavano", Unknown},
        // The lists leave one-letter words out: they count as rank 60.
        TScoreCase{"one_letter", u"e", -409}, TScoreCase{"one_letter_accented", u"è", -409},
        TScoreCase{"one_letter_upper_case", u"I", -409},
        // The article and the word, each by its rank.
        TScoreCase{"elided_article", u"l'ora", -179 + -240},
        TScoreCase{"elided_upper_case", u"L'Ora", -179 + -240},
        TScoreCase{"elided_typographic_apostrophe", u"l\u2019ora", -179 + -240},
        TScoreCase{"elided_preposition", u"nell'automobile", -195 + -271},
        TScoreCase{"elided_feminine", u"un'altra", -208 + -256},
        // "dell" at 9 ranks better than "dell'" at 17.
        TScoreCase{"elided_article_better_spelling", u"dell'anno", -220 + -248},
        TScoreCase{"elided_unknown_word", u"l'xyz", -179 + Unknown},
        TScoreCase{"elided_unknown_article", u"xyz'ora", Unknown + -240},
        TScoreCase{"apostrophe_at_end_no_elision", u"po'", Unknown},
        TScoreCase{"apostrophe_first_no_elision", u"'ora", Unknown},
        TScoreCase{"listed_with_apostrophe", u"nell'", -195}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(WordFrequenciesTest, CommonAboveRareAboveUnknownNeverAboveZero)
{
    const TWordFrequencies Frequencies = TWordFrequencies::FromText(Fixture);
    EXPECT_EQ(Frequencies.Size(), 17u);
    EXPECT_EQ(Frequencies.UnknownScore(), Unknown);
    TWordScore Previous = 1;
    for (const std::u16string_view Word :
         {u"non", u"di", u"che", u"il", u"la", u"l'", u"nell'", u"un'", u"dell", u"casa", u"ora",
          u"anno", u"altra", u"città", u"automobile", u"perché", u"dell'"}) {
        const TWordScore Score = Frequencies.ScoreOf(Word);
        EXPECT_LT(Score, Previous) << Utf16ToUtf8(Word);
        EXPECT_GT(Score, Unknown) << Utf16ToUtf8(Word);
        Previous = Score;
    }
}

TEST(WordFrequenciesTest, AnEmptyListScoresEveryWordAlike)
{
    const TWordFrequencies Frequencies = TWordFrequencies::FromText(u"\n\n");
    EXPECT_EQ(Frequencies.Size(), 0u);
    EXPECT_EQ(Frequencies.ScoreOf(u"casa"), Frequencies.ScoreOf(u"l'ora") / 2);
    EXPECT_LT(Frequencies.ScoreOf(u"casa"), 0);
}

TEST(WordFrequenciesTest, ReadsAFileAsItsText)
{
    const TTempFolder Folder;
    const std::string Path = Folder.File("it.txt");
    WriteBytes(Path, Utf16ToUtf8(Fixture));
    const TWordFrequencies FromFile = TWordFrequencies::FromFile(Path);
    EXPECT_EQ(FromFile.Size(), 17u);
    EXPECT_EQ(FromFile.ScoreOf(u"città"), -264);
    EXPECT_EQ(FromFile.ScoreOf(u"dell'anno"), -220 + -248);
    EXPECT_EQ(FromFile.UnknownScore(), Unknown);
}

TEST(WordFrequenciesTest, AMissingFileIsReportedByName)
{
    const TTempFolder Folder;
    const std::string Path = Folder.File("nessuna.txt");
    try {
        TWordFrequencies::FromFile(Path);
        FAIL() << "no error";
    } catch (const EFOpenError& Error) {
        EXPECT_NE(std::string(Error.what()).find("nessuna.txt"), std::string::npos) << Error.what();
    }
}

TEST(ScoreWordsTest, ScoresEachWordAndCountsPersonalWordsAsCommon)
{
    // Long enough for rank 100 to lie above the last ranks and the unknown.
    std::u16string Text = Fixture;
    std::u16string Rare;
    for (char16_t I = 0; I < 200; ++I) {
        Rare = u"riempitivo" + std::u16string{static_cast<char16_t>(u'a' + I % 26),
                                              static_cast<char16_t>(u'a' + I / 26)};
        Text += Rare + u"\n";
    }
    const TWordFrequencies Frequencies = TWordFrequencies::FromText(Text);
    const TWordScore Personal = TWordFrequencies::ScoreOfRank(100);
    ASSERT_LT(Frequencies.ScoreOf(Rare), Personal);
    ASSERT_LT(Frequencies.UnknownScore(), Personal);
    std::vector<TWord> Words = {{u"Casa", false},
                                {u"schiantavano", false},
                                {u"nell'automobile", false},
                                {u"zucca", true},
                                {Rare, true},
                                {u"automobile", true},
                                {u"non", true}};
    ScoreWords(Words, Frequencies);
    const std::vector<TWordScore> Expected = {
        -230, Frequencies.UnknownScore(), -195 + -271,
        // Unknown, or rarer than rank 100, but chosen by the user.
        Personal, Personal,
        // Commoner than rank 100 already.
        -271, 0};
    for (std::size_t I = 0; I < Words.size(); ++I)
        EXPECT_EQ(Words[I].Score, Expected[I]) << Utf16ToUtf8(Words[I].Text);
}

} // namespace
