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

// The letters A to Z of ACounts, each as often as it counts, in
// alphabetical order one blank apart ("A A E"); counts below zero count as
// none. Empty when there are none.
std::string LetterList(const TLetters& ACounts);

// What an attempt leaves over, from its tally (sentence minus attempt):
// "libere: A E M R", "in eccesso: O", or both joined by "; " when it lacks
// some letters and has others over; empty for an exact attempt.
std::string ResidueWords(const TLetters& ATally);
