// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"

#include <gtest/gtest.h>
#include <locale.h>

namespace {

// Checks that TAnagramEngine reduces text to the plain upper-case letters that tallies count.
// Filter maps one code unit to A–Z or to 0. Normalize maps a string or a single code unit to
// letters, folding accents and spelling out ligatures. TAnagram::ProcessString must count exactly
// the letters Normalize lists. Each parameterised suite runs every table row through one
// assertion, and PrintTo gives each row a readable name in gtest output; separate tests cover the
// plain C locale and a long text.
struct TFilterCase
{
    char16_t Input;
    char16_t Expected;

    friend void PrintTo(const TFilterCase& C, std::ostream* Os)
    {
        *Os << std::hex << "0x" << int(C.Input);
    }
};

class FilterTest : public testing::TestWithParam<TFilterCase>
{
};

TEST_P(FilterTest, WideAndNarrowAgree)
{
    const TFilterCase& Case = GetParam();
    EXPECT_EQ(TAnagramEngine::Filter(Case.Input), Case.Expected);
    // The narrow overload is checked only for ASCII input, because a char cannot hold the wider
    // code units; narrow bytes above ASCII are checked separately below, where each must give 0.
    if (Case.Input < 0x80) {
        EXPECT_EQ(TAnagramEngine::Filter(static_cast<char>(Case.Input)),
                  static_cast<char>(Case.Expected));
    }
}

// The rows 0x40, 0x5B, 0x60 and 0x7B sit just outside A–Z and a–z, so each must give 0; 0xE9 and
// 0xC1 also give 0, so Filter does not fold accents the way Normalize does.
INSTANTIATE_TEST_SUITE_P(Letters, FilterTest,
                         testing::Values(TFilterCase{u'A', u'A'}, TFilterCase{u'Z', u'Z'},
                                         TFilterCase{u'a', u'A'}, TFilterCase{u'z', u'Z'},
                                         TFilterCase{0x40, 0}, TFilterCase{0x5B, 0},
                                         TFilterCase{0x60, 0}, TFilterCase{0x7B, 0},
                                         TFilterCase{0x00, 0}, TFilterCase{u'5', 0},
                                         TFilterCase{0xE9, 0}, TFilterCase{0xC1, 0},
                                         TFilterCase{0x0141, 0}));

TEST(FilterTest, NarrowBytesAboveAsciiAreNoLetters)
{
    EXPECT_EQ(TAnagramEngine::Filter(static_cast<char>(0xC1)), 0);
    EXPECT_EQ(TAnagramEngine::Filter(static_cast<char>(0xE1)), 0);
}

struct TNormalizeCase
{
    const char* Name;
    std::u16string Input;
    std::u16string Expected;

    friend void PrintTo(const TNormalizeCase& C, std::ostream* Os) { *Os << C.Name; }
};

class NormalizeStringTest : public testing::TestWithParam<TNormalizeCase>
{
};

TEST_P(NormalizeStringTest, GivesTheLettersInOrder)
{
    EXPECT_EQ(TAnagramEngine::Normalize(std::u16string_view(GetParam().Input)),
              GetParam().Expected);
}

// The tally converts the ASCII and the other code units apart, to save
// time: it must count exactly the letters that the normalisation lists.
TEST_P(NormalizeStringTest, TallyCountsTheSameLetters)
{
    TLetters Expected;
    // The expected tally is built from the normalised letters, so Counted matches only if
    // ProcessString counts the same letters the same number of times.
    for (char16_t L : GetParam().Expected)
        ++Expected[L];
    TLetters Counted;
    TAnagram::ProcessString(GetParam().Input, true, Counted);
    EXPECT_EQ(Counted, Expected);
}

// A paired or lone surrogate, an ideograph or a symbol contributes nothing, while a single code
// unit such as the one in LongRendering may expand to several letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, NormalizeStringTest,
    testing::Values(TNormalizeCase{"Empty", u"", u""}, TNormalizeCase{"Mixed", u"Ab1 c!", u"ABC"},
                    TNormalizeCase{"Punctuation", u"Roma, amor.", u"ROMAAMOR"},
                    TNormalizeCase{"Blanks", u" \t\r\n0123456789.,;:!?'\"()", u""},
                    TNormalizeCase{"EmbeddedNull", std::u16string(u"a\0b", 3), u"AB"},
                    TNormalizeCase{"Accents", u"Perch\u00E9 citt\u00E0 \u00C8", u"PERCHECITTAE"},
                    TNormalizeCase{"Ligatures", u"\u00DF\u00E6\u0153\uFB01", u"SSAEOEFI"},
                    TNormalizeCase{"StrokedLetters", u"\u00F8\u0142", u"OL"},
                    TNormalizeCase{"CombiningAccentDropped", u"e\u0301", u"E"},
                    TNormalizeCase{"Ideograph", u"a\u4E2Db", u"AB"},
                    TNormalizeCase{"SymbolWithoutRendering", u"\u2603x", u"X"},
                    TNormalizeCase{"SurrogatePair", u"a\U0001F600b", u"AB"},
                    TNormalizeCase{"LoneHighSurrogateAtEnd", u"ab\xD800", u"AB"},
                    TNormalizeCase{"LoneLowSurrogateAtEnd", u"ab\xDC00", u"AB"},
                    TNormalizeCase{"LoneSurrogateInside",
                                   u"a\xDC00"
                                   u"b",
                                   u"AB"},
                    TNormalizeCase{"NoBreakSpace", u"a\u00A0b", u"AB"},
                    TNormalizeCase{"LongRendering", u"x\u33AFy", u"XRADSY"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TKeyCase
{
    const char* Name;
    char16_t Key;
    std::u16string Expected;

    friend void PrintTo(const TKeyCase& C, std::ostream* Os) { *Os << C.Name; }
};

class NormalizeKeyTest : public testing::TestWithParam<TKeyCase>
{
};

TEST_P(NormalizeKeyTest, GivesTheLettersOfOneCodeUnit)
{
    EXPECT_EQ(TAnagramEngine::Normalize(GetParam().Key), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NormalizeKeyTest,
    testing::Values(TKeyCase{"Lower", u'a', u"A"}, TKeyCase{"Upper", u'A', u"A"},
                    TKeyCase{"Space", u' ', u""}, TKeyCase{"Digit", u'7', u""},
                    TKeyCase{"Punctuation", u'!', u""}, TKeyCase{"Backspace", 0x08, u""},
                    TKeyCase{"Return", 0x0D, u""}, TKeyCase{"Null", 0x00, u""},
                    TKeyCase{"EAcute", 0xE9, u"E"}, TKeyCase{"Ae", 0xE6, u"AE"},
                    TKeyCase{"HighSurrogate", 0xD83D, u""}, TKeyCase{"LowSurrogate", 0xDC00, u""},
                    TKeyCase{"Ideograph", 0x4E2D, u""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Tallies must not change with the user's locale, and the caller's locale
// must survive the call.
TEST(NormalizeTest, FoldsAccentsUnderThePlainCLocaleToo)
{
    locale_t Plain = newlocale(LC_ALL_MASK, "C", locale_t{});
    ASSERT_NE(Plain, locale_t{});
    // uselocale returns the thread's previous locale, which is kept so it can be restored at the
    // end; otherwise later tests on this thread would run under the C locale.
    locale_t Before = uselocale(Plain);

    EXPECT_EQ(TAnagramEngine::Normalize(std::u16string_view(u"Perch\u00E9")), u"PERCHE");
    EXPECT_EQ(TAnagramEngine::Normalize(char16_t{0xF2}), u"O");
    // A null locale_t makes uselocale only report the current locale, so this checks that
    // Normalize left the thread's locale as it found it.
    EXPECT_EQ(uselocale(locale_t{}), Plain);

    uselocale(Before);
    freelocale(Plain);
}

TEST(NormalizeTest, CountsEveryLetterOfALongText)
{
    std::u16string Text;
    // Each round adds an accented e, a space, an a and a surrogate pair, which is two letters per
    // round: 20000 rounds give 40000 letters, starting E, A, E, A.
    for (int I = 0; I < 20000; ++I)
        Text += u"\u00E8 a\U0001F600";
    const std::u16string Letters = TAnagramEngine::Normalize(std::u16string_view(Text));
    EXPECT_EQ(Letters.size(), 40000u);
    EXPECT_EQ(Letters.substr(0, 4), u"EAEA");
}

} // namespace
