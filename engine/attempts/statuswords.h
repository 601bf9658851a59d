// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <cstdint>
#include <functional>
#include <string>

// How many letters an attempt still has to use, and how many it uses beyond
// the sentence's, from the tally of its free letters (positive: still to
// use; negative: in excess).
struct TLetterBalance
{
    int Missing = 0;
    int Excess = 0;
};
TLetterBalance BalanceOf(const std::function<int32_t(char16_t)>& AFree);

// An attempt's status in words, UTF-8, as the window shows it beside the
// board ("Mancano 3 lettere", "1 lettera in eccesso"); empty for an empty
// attempt. Kept here so that the window and an export say the same.
std::string StatusWords(TAnagramStatus AStatus, TLetterBalance ABalance);
