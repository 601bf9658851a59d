// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/statuswords.h"

// Positive counts add to Missing, negative ones are negated into Excess, and zero adds nothing to
// either: A 2 and O -1 give Missing 2 and Excess 1.
TLetterBalance BalanceOf(const std::function<int32_t(char16_t)>& AFree)
{
    TLetterBalance Balance;
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        const int32_t N = AFree(L);
        if (N > 0)
            Balance.Missing += N;
        else
            Balance.Excess -= N;
    }
    return Balance;
}

std::string StatusWords(TAnagramStatus AStatus, TLetterBalance ABalance)
{
    switch (AStatus) {
    case TAnagramStatus::asEmpty:
        return {};
    case TAnagramStatus::asComplete:
        return "Anagramma esatto";
    case TAnagramStatus::asExcess:
        // The singular is used only for exactly one letter.
        return ABalance.Excess == 1 ? "1 lettera in eccesso"
                                    : std::to_string(ABalance.Excess) + " lettere in eccesso";
    case TAnagramStatus::asIncomplete:
        // An incomplete attempt falls through to the missing-letter words below.
        break;
    }
    return ABalance.Missing == 1 ? "Manca 1 lettera"
                                 : "Mancano " + std::to_string(ABalance.Missing) + " lettere";
}

std::string LetterList(const TLetters& ACounts)
{
    std::string List;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        for (int32_t N = 0; N < ACounts[L]; ++N) {
            if (!List.empty())
                List += ' ';
            List += static_cast<char>(L);
        }
    return List;
}

std::string ResidueWords(const TLetters& ATally)
{
    TLetters Free;
    TLetters Over;
    // Over holds the negated tally, so letters in excess become positive there while LetterList
    // drops the free ones. Tally A 1, O -1 gives "libere: A; in eccesso: O".
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        Free[L] = ATally[L];
        Over[L] = -ATally[L];
    }
    std::string Words;
    if (const std::string List = LetterList(Free); !List.empty())
        Words = "libere: " + List;
    if (const std::string List = LetterList(Over); !List.empty())
        Words += (Words.empty() ? "in eccesso: " : "; in eccesso: ") + List;
    return Words;
}
