// SPDX-License-Identifier: GPL-3.0-or-later
#include "letters/blanks.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TTrimCase
{
    std::u16string Input;
    std::u16string Expected;

    friend void PrintTo(const TTrimCase& C, std::ostream* Os) { *Os << C.Input.size(); }
};

class TrimBlanksTest : public testing::TestWithParam<TTrimCase>
{
};

TEST_P(TrimBlanksTest, DropsCodesUpTo32AtBothEndsOnly)
{
    EXPECT_EQ(TrimBlanks(GetParam().Input), GetParam().Expected);
}

// The status, the word lists, the word list setting and the tab captions
// all see blanks this way: control characters are blanks, the no-break
// space is not, and what stands between letters stays.
INSTANTIATE_TEST_SUITE_P(Texts, TrimBlanksTest,
                         testing::Values(TTrimCase{u"", u""}, TTrimCase{u" \t\r\n", u""},
                                         TTrimCase{u"\r\n casa\t", u"casa"},
                                         TTrimCase{u"a b", u"a b"},
                                         TTrimCase{u"  a \t b  ", u"a \t b"},
                                         TTrimCase{std::u16string(u"\0x\x1F", 3), u"x"},
                                         TTrimCase{u"\u00A0casa\u00A0", u"\u00A0casa\u00A0"},
                                         TTrimCase{u"!casa!", u"!casa!"}));

} // namespace
