// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordpattern.h"

#include "letters/normalize.h"
#include "letters/tally.h"

#include <algorithm>

namespace {

constexpr char16_t Quote = u'"';
constexpr char16_t AnyRun = u'*';
constexpr char16_t AnyOne = u'?';

// Most words of a list are ASCII and need not go through the converter.
std::u16string LettersOfWord(std::u16string_view AWord)
{
    if (!std::all_of(AWord.begin(), AWord.end(), [](char16_t C) { return C < 0x80; }))
        return Normalize(AWord);
    std::u16string Letters;
    for (const char16_t C : AWord)
        if (const char16_t L = FilterLetter(C); L != 0)
            Letters += L;
    return Letters;
}

} // namespace

TWordPattern TWordPattern::Of(std::u16string_view AFilter)
{
    TWordPattern Pattern;
    if (AFilter.starts_with(Quote)) {
        std::u16string_view Piece = AFilter.substr(1);
        Piece = Piece.substr(0, Piece.find(Quote));
        Pattern.FKind = TKind::Spelling;
        Pattern.FText = Piece;
        Pattern.FLetters = TallyOf(Piece);
        return Pattern;
    }
    if (AFilter.find_first_of(u"*?") == std::u16string_view::npos)
        return Pattern;
    Pattern.FKind = TKind::Letters;
    // Letters go through the normalisation one piece at a time, so that a
    // wildcard keeps its place between them.
    std::size_t Start = 0;
    while (Start <= AFilter.size()) {
        const std::size_t End = std::min(AFilter.find_first_of(u"*?", Start), AFilter.size());
        Pattern.FText += Normalize(AFilter.substr(Start, End - Start));
        if (End < AFilter.size())
            Pattern.FText += AFilter[End];
        Start = End + 1;
    }
    Pattern.FLetters = TallyOf(Pattern.FText);
    return Pattern;
}

bool TWordPattern::Matches(std::u16string_view ASpelling) const
{
    switch (FKind) {
    case TKind::All:
        return true;
    case TKind::Letters:
        return MatchesLetters(LettersOfWord(ASpelling));
    case TKind::Spelling:
        return ASpelling.find(FText) != std::u16string_view::npos;
    }
    return true;
}

// Greedy with one step back to the last '*': a run that has to take one
// letter more is the only choice ever undone, so the time stays within
// pattern length times word length.
bool TWordPattern::MatchesLetters(std::u16string_view ALetters) const
{
    const std::u16string_view Pattern = FText;
    std::size_t P = 0;
    std::size_t W = 0;
    std::size_t StarAt = std::u16string_view::npos;
    std::size_t StarWord = 0;
    while (W < ALetters.size()) {
        if (P < Pattern.size() && (Pattern[P] == AnyOne || Pattern[P] == ALetters[W])) {
            ++P;
            ++W;
        } else if (P < Pattern.size() && Pattern[P] == AnyRun) {
            StarAt = P++;
            StarWord = W;
        } else if (StarAt != std::u16string_view::npos) {
            P = StarAt + 1;
            W = ++StarWord;
        } else {
            return false;
        }
    }
    while (P < Pattern.size() && Pattern[P] == AnyRun)
        ++P;
    return P == Pattern.size();
}
