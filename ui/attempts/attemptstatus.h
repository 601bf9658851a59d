// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

// How many letters an attempt still has to use, and how many it uses beyond
// the sentence's, from the tally of its free letters (positive: still to
// use; negative: in excess).
struct TLetterBalance
{
    int Missing = 0;
    int Excess = 0;
};
TLetterBalance BalanceOf(const std::function<int32_t(char16_t)>& AFree);

// What the tab's colour says, in words, so that no one has to tell yellow
// from green: from the attempt's status and the tally of its free letters
// (positive: still to use; negative: in excess). Empty for an empty attempt
// of no sentence, where there is nothing to say.
QString StatusInWords(TAnagramStatus AStatus, const TLetters& AFree);

// The sign a tab carries beside its caption for the status, so that colour
// is never the only signal: a tick for exact, "!" for excess, else none.
QString StatusMark(TAnagramStatus AStatus);

// Why a key was refused: the first letter of AText that the free letters,
// with those of ASelection given back, cannot supply ("Nessuna C libera").
// Empty when every letter fits.
QString RefusalInWords(const TLetters& AFree, std::u16string_view AText,
                       std::u16string_view ASelection);
