// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/lexicon.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using TWords = std::vector<std::u16string>;

const TWords Fixture{u"casa",       u"cassa",  u"sacca", u"carta", u"caro",  u"orca",      u"mente",
                     u"lentamente", u"amare",  u"trame", u"mèta",  u"meta",  u"tè",        u"te",
                     u"è",          u"perché", u"Roma",  u"roma",  u"città", u"dell'arte", u"pâté"};

const TLexicon& FixtureLexicon()
{
    static const TLexicon Lexicon = [] {
        std::vector<TWord> Words;
        for (const std::u16string& Text : Fixture)
            Words.push_back(TWord{Text, false, 0});
        return TLexicon(std::move(Words));
    }();
    return Lexicon;
}

struct TPatternCase
{
    const char* Name;
    std::u16string Filter;
    TWords Expected;
    // The letters free; empty for plenty of every letter.
    std::u16string Remainder = u"";
};

void PrintTo(const TPatternCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class WordPatternTest : public testing::TestWithParam<TPatternCase>
{
};

TEST_P(WordPatternTest, FilterKeepsTheWordsItDescribes)
{
    const TPatternCase& Case = GetParam();
    TWordQuery Query;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Query.Remainder[L] = Case.Remainder.empty() ? 20 : 0;
    for (const char16_t L : Case.Remainder)
        ++Query.Remainder[L];
    ApplyWordFilter(Case.Filter, Query);
    Query.Order = TWordOrder::Alphabetical;
    const TWordMatches Matches = FixtureLexicon().Find(Query);
    TWords Found = Matches.Words;
    std::sort(Found.begin(), Found.end());
    TWords Expected = Case.Expected;
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Found, Expected);
    EXPECT_EQ(Matches.Count, Expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Filters, WordPatternTest,
    testing::Values(
        // Without * ? or a quote, the letters rule as ever: accents folded,
        // letters held anywhere.
        TPatternCase{"PlainLettersAnywhere", u"ème", {u"mente", u"lentamente"}},
        TPatternCase{"Begins", u"ca*", {u"casa", u"cassa", u"carta", u"caro"}},
        TPatternCase{"Ends", u"*mente", {u"mente", u"lentamente"}},
        TPatternCase{"MiddleLetter", u"??a??", {u"amare", u"trame"}},
        TPatternCase{"OneLetterWord", u"?", {u"è"}},
        TPatternCase{"StarAloneIsEveryWord", u"*", Fixture},
        // A run that must give back letters: the second A is the last.
        TPatternCase{"RunGivesBack", u"c*a*a", {u"casa", u"cassa", u"carta"}},
        // Stars side by side, and characters that are no letter, count once
        // and not at all.
        TPatternCase{"EmptyPieces", u"c*-* a", {u"casa", u"cassa", u"carta", u"città"}},
        TPatternCase{"NoLetterLeftIsEveryWord", u"**'", Fixture},
        TPatternCase{"AccentInPattern", u"mè*", {u"mente", u"meta", u"mèta"}},
        TPatternCase{"AccentInWord", u"citt?", {u"città"}},
        TPatternCase{"AccentsBoth", u"pàt?", {u"pâté"}},
        TPatternCase{"Uppercase", u"PER*", {u"perché"}},
        TPatternCase{"ApostropheInWord", u"dell*", {u"dell'arte"}},
        TPatternCase{"NoWordMatches", u"z*", {}},
        TPatternCase{"WithinTheLettersFree", u"ca*", {u"casa"}, u"CASA"},
        // In quotes: the spelling as typed, accents and case kept.
        TPatternCase{"QuotedAccent", u"\"è\"", {u"è", u"mèta", u"tè"}},
        TPatternCase{"QuotedCase", u"\"Ro\"", {u"Roma"}},
        TPatternCase{"QuotedWildcardIsPlain", u"\"c*\"", {}},
        TPatternCase{"QuotedApostrophe", u"\"l'a\"", {u"dell'arte"}},
        // Still being typed: what follows the quote so far.
        TPatternCase{
            "UnclosedQuote", u"\"ca", {u"casa", u"cassa", u"sacca", u"carta", u"caro", u"orca"}},
        TPatternCase{"QuoteAloneIsEveryWord", u"\"", Fixture}),
    [](const testing::TestParamInfo<TPatternCase>& AInfo) { return AInfo.param.Name; });

} // namespace
