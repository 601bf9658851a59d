// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attemptstatus.h"

#include "letters/tally.h"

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

QString StatusInWords(TAnagramStatus AStatus, const TLetters& AFree)
{
    const auto [Missing, Excess] = BalanceOf([&](char16_t L) { return AFree[L]; });
    switch (AStatus) {
    case TAnagramStatus::asEmpty:
        return {};
    case TAnagramStatus::asComplete:
        return QStringLiteral("Anagramma esatto");
    case TAnagramStatus::asExcess:
        return Excess == 1 ? QStringLiteral("1 lettera in eccesso")
                           : QStringLiteral("%1 lettere in eccesso").arg(Excess);
    case TAnagramStatus::asIncomplete:
        break;
    }
    return Missing == 1 ? QStringLiteral("Manca 1 lettera")
                        : QStringLiteral("Mancano %1 lettere").arg(Missing);
}

QString StatusMark(TAnagramStatus AStatus)
{
    switch (AStatus) {
    case TAnagramStatus::asComplete:
        return QStringLiteral("\u2713");
    case TAnagramStatus::asExcess:
        return QStringLiteral("!");
    default:
        return {};
    }
}

QString RefusalInWords(const TLetters& AFree, std::u16string_view AText,
                       std::u16string_view ASelection)
{
    const TLetters Wanted = TallyOf(AText);
    const TLetters GivenBack = TallyOf(ASelection);
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        if (Wanted[L] > AFree[L] + GivenBack[L])
            return QStringLiteral("Nessuna %1 libera").arg(QChar(L));
    return {};
}
