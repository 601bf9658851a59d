// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <cstdint>
#include <string>
#include <string_view>

// Letter normalisation: the plain letters A to Z a text holds, in order,
// with case folded and accented letters turned into their base letters by
// the converter. Everything that counts letters comes through here, so that
// the sentence, an attempt, a word of a list and a keystroke agree.

// 'A'..'Z' as they are, 'a'..'z' upper-cased, anything else 0.
template <typename TChar> constexpr TChar FilterLetter(TChar C)
{
    if (C >= 'A' && C <= 'Z')
        return C;
    if (C >= 'a' && C <= 'z')
        return static_cast<TChar>(C - 0x20);
    return 0;
}

// One code unit, as a keystroke brings it, may hold no letter, one, or
// more for a ligature.
std::u16string Normalize(char16_t AChar);
std::u16string Normalize(std::u16string_view AString);

// Adds AStep to ALetters for each letter of Normalize(AText), without
// building it. A text the converter fails on counts as no letters.
void CountLetters(std::u16string_view AText, int32_t AStep, TLetters& ALetters);
