// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"
#include "attempts/exporttext.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One row: sentence, attempts in engine order, options, and the exact bytes ExportText must
// return.
struct TExportCase
{
    const char* Name;
    std::u16string Sentence;
    std::vector<std::u16string> Attempts;
    TExportOptions Options;
    std::string Expected;

    friend void PrintTo(const TExportCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ExportTextTest : public testing::TestWithParam<TExportCase>
{
};

TEST_P(ExportTextTest, WritesTheDocumentByteForByte)
{
    TAnagramEngine Engine;
    Engine.SetSentence(GetParam().Sentence);
    // The engine starts with one attempt, so the first text is set in place and each later one is
    // added before it is set, keeping the count equal to Attempts.size().
    for (std::size_t I = 0; I < GetParam().Attempts.size(); ++I) {
        if (I > 0)
            Engine.AddAnagram();
        Engine.GetAnagram(static_cast<int32_t>(I)).SetAnagram(GetParam().Attempts[I]);
    }
    EXPECT_EQ(ExportText(Engine, GetParam().Options), GetParam().Expected);
}

// The first field picks all attempts with their states (true) or only exact ones (false), the
// second plain text or Markdown.
const TExportOptions Exact{false, TExportFormat::efText};
const TExportOptions All{true, TExportFormat::efText};
const TExportOptions ExactMarkdown{false, TExportFormat::efMarkdown};
const TExportOptions AllMarkdown{true, TExportFormat::efMarkdown};

// One document of every kind of attempt, in an order that is not the
// order of their states.
const std::vector<std::u16string> Mixed = {u"sac",  u"Saca", u"",      u"casas", u"ca",
                                           u"  \n", u"acas", u"casass"};

// With "Casa" (4 letters), "sac" lacks 1 letter, "ca" lacks 2 and "casas" has 1 extra; the blank
// and whitespace-only attempts never appear, so All prints six lines of eight. Markdown adds a "#
// " title and "- " items and escapes characters Markdown would read, while plain text does not.
// Runs of blanks and breaks become one space, the ends are trimmed, and the output is UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Documents, ExportTextTest,
    testing::Values(
        TExportCase{"ExactOnlyInOrder", u"Casa", Mixed, Exact, "Casa = Saca\nCasa = acas\n"},
        TExportCase{"AllWithTheirStates", u"Casa", Mixed, All,
                    "Casa = sac (manca 1 lettera)\n"
                    "Casa = Saca\n"
                    "Casa = casas (1 lettera in eccesso)\n"
                    "Casa = ca (mancano 2 lettere)\n"
                    "Casa = acas\n"
                    "Casa = casass (2 lettere in eccesso)\n"},
        TExportCase{"MarkdownExactOnly", u"Casa", Mixed, ExactMarkdown,
                    "# Casa\n\n- Casa = Saca\n- Casa = acas\n"},
        TExportCase{"MarkdownAll", u"Casa", {u"sa", u"asca"}, AllMarkdown,
                    "# Casa\n\n- Casa = sa (mancano 2 lettere)\n- Casa = asca\n"},
        TExportCase{"NothingExact", u"Casa", {u"sa"}, Exact, ""},
        TExportCase{"MarkdownNothingExactKeepsTheTitle", u"Casa", {u"sa"}, ExactMarkdown,
                    "# Casa\n\n"},
        TExportCase{"BlanksAndBreaksBecomeOneSpace", u" La\tcasa \r\n  blu ",
                    {u"\nblu  a\r\nscala\n"}, Exact, "La casa blu = blu a scala\n"},
        TExportCase{"AccentsInUtf8", u"Perch\u00E9 c\u2019\u00E8", {u"Eh, c\u2019\u00E8 perc"},
                    Exact, "Perch\u00E9 c\u2019\u00E8 = Eh, c\u2019\u00E8 perc\n"},
        TExportCase{"MarkdownEscapesWhatItWouldRead", u"1. *a_b* #c",
                    {u"[b]c - <1>! `a` \\ + | ~ & ."}, ExactMarkdown,
                    "# 1\\. \\*a\\_b\\* \\#c\n\n"
                    "- 1\\. \\*a\\_b\\* \\#c = \\[b\\]c \\- \\<1\\>\\! \\`a\\` \\\\ \\+ "
                    "\\| \\~ \\& \\.\n"},
        TExportCase{"PlainTextIsNotEscaped", u"1. *a_b* #c", {u"[ab]c - <1>!"}, Exact,
                    "1. *a_b* #c = [ab]c - <1>!\n"}));

} // namespace
