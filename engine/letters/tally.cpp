// SPDX-License-Identifier: GPL-3.0-or-later
#include "letters/tally.h"

#include "letters/normalize.h"

TLetters TallyOf(std::u16string_view AText)
{
    TLetters Tally;
    // TLetters starts at zero, so adding 1 per letter leaves plain counts; a text the converter
    // fails on gives all zeros.
    CountLetters(AText, 1, Tally);
    return Tally;
}

bool Fits(const TLetters& ANeeded, const TLetters& AFree)
{
    // A needed count of zero or below asks for nothing, whatever AFree holds.
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        if (ANeeded[L] > 0 && AFree[L] < ANeeded[L])
            return false;
    return true;
}

TLetters RemainderOf(const TLetters& ATally)
{
    TLetters Remainder;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Remainder[L] = ATally[L] > 0 ? ATally[L] : 0;
    return Remainder;
}

int VowelPercent(const TLetters& ARemainder)
{
    int64_t Vowels = 0;
    int64_t All = 0;
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        const int64_t Count = ARemainder[L] > 0 ? ARemainder[L] : 0;
        All += Count;
        if (IsVowel(L))
            Vowels += Count;
    }
    // Adding All before dividing by 2 * All rounds to nearest, halves up: 2 vowels of 3 give (400
    // + 3) / 6 = 67.
    return All == 0 ? 0 : static_cast<int>((Vowels * 200 + All) / (All * 2));
}
