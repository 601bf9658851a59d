// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <string>
#include <string_view>

// A word filter beyond "holds these letters": a pattern over the word's
// letters, or a piece of its spelling. Plain values, so that it travels
// with a question to a worker thread.
//
// A filter with '*' or '?' is a pattern over the word's letters A to Z
// (accents and case folded as everywhere): '*' any run of letters, none
// too, '?' exactly one; the whole word must match; other characters are
// left out. A filter opening with a double quote matches the words whose
// spelling holds what follows it, as typed (accents and case kept), up to
// a closing quote or the end: the results show while the quote is still
// open. Any other filter makes no pattern, and every word passes it.
class TWordPattern
{
public:
    TWordPattern() = default;
    static TWordPattern Of(std::u16string_view AFilter);

    // Every word passes: no need to read the words' spellings.
    bool PassesAll() const { return FKind == TKind::All; }
    bool Matches(std::u16string_view ASpelling) const;
    // Letters every word that matches holds, so that the lexicon can skip
    // the other entries before reading a spelling.
    TLetters Letters() const { return FLetters; }

private:
    enum class TKind
    {
        All,
        Letters,
        Spelling,
    };

    bool MatchesLetters(std::u16string_view ALetters) const;

    TKind FKind = TKind::All;
    // 'A'..'Z', '*' and '?' for a pattern; the text as typed for a spelling.
    std::u16string FText;
    TLetters FLetters;
};
