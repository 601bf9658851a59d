// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attemptcomparison.h"

#include "attempts/statuswords.h"
#include "letters/tally.h"

#include <utility>

TLetterDifference LetterDifference(std::u16string_view AFirst, std::u16string_view ASecond)
{
    // Both texts are tallied the same way, so both are folded and filtered alike.
    const TLetters First = TallyOf(AFirst);
    const TLetters Second = TallyOf(ASecond);
    TLetterDifference Difference;
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        // Each side keeps only its surplus for each letter: "AAB" against "AB" gives OnlyFirst A=1
        // and OnlySecond nothing.
        Difference.OnlyFirst[L] = First[L] > Second[L] ? First[L] - Second[L] : 0;
        Difference.OnlySecond[L] = Second[L] > First[L] ? Second[L] - First[L] : 0;
    }
    return Difference;
}

std::string ComparisonWords(int AFirstNumber, std::u16string_view AFirst, int ASecondNumber,
                            std::u16string_view ASecond)
{
    // Numbers and texts are swapped together, so each text stays with its number while the lower
    // number goes first.
    if (ASecondNumber < AFirstNumber) {
        std::swap(AFirstNumber, ASecondNumber);
        std::swap(AFirst, ASecond);
    }
    const std::string First = std::to_string(AFirstNumber);
    const std::string Second = std::to_string(ASecondNumber);
    const TLetterDifference Difference = LetterDifference(AFirst, ASecond);
    // Both differences are empty only when every letter counts the same on both sides.
    if (Difference.OnlyFirst == TLetters() && Difference.OnlySecond == TLetters())
        return First + " e " + Second + " usano le stesse lettere";
    // A side with no surplus says "nessuna", so both halves of the sentence always appear, for
    // example "in 3 ma non in 7: A; in 7 ma non in 3: nessuna".
    const auto Side = [](const std::string& AIn, const std::string& ANotIn, const TLetters& AOnly) {
        const std::string List = LetterList(AOnly);
        return "in " + AIn + " ma non in " + ANotIn + ": " + (List.empty() ? "nessuna" : List);
    };
    return Side(First, Second, Difference.OnlyFirst) + "; " +
           Side(Second, First, Difference.OnlySecond);
}
