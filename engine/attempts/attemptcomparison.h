// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <string>
#include <string_view>

// Two attempts side by side, letter by letter: what one uses that the other
// does not, each letter as many times as the one uses it more. Letters are
// counted as everywhere else, accents folded, case and punctuation ignored.
struct TLetterDifference
{
    TLetters OnlyFirst;
    TLetters OnlySecond;
};
TLetterDifference LetterDifference(std::u16string_view AFirst, std::u16string_view ASecond);

// The difference in words, UTF-8, the lower number first whichever way the
// two are given: "in 3 ma non in 7: A A E; in 7 ma non in 3: nessuna", or
// "3 e 7 usano le stesse lettere".
std::string ComparisonWords(int AFirstNumber, std::u16string_view AFirst, int ASecondNumber,
                            std::u16string_view ASecond);
