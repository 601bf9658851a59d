// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attemptstatus.h"

#include "attempts/exporttext.h"
#include "letters/blanks.h"
#include "letters/tally.h"

QString StatusInWords(TAnagramStatus AStatus, const TLetters& AFree)
{
    return QString::fromStdString(
        StatusWords(AStatus, BalanceOf([&](char16_t L) { return AFree[L]; })));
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

QString CopyRefusalInWords(const TAnagram& AAttempt)
{
    if (TrimBlanks(AAttempt.Anagram()).empty())
        return QStringLiteral("Non copiato: il tentativo \u00E8 vuoto");
    if (AAttempt.Status() == TAnagramStatus::asComplete)
        return {};
    return QStringLiteral("Non copiato: ") + QString::fromStdString(ShortfallWords(AAttempt));
}
