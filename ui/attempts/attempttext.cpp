// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attempttext.h"

std::u16string EngineText(const QString& AText)
{
    QString Text = AText;
    Text.replace(u'\n', QStringLiteral("\r\n"));
    return Text.toStdU16String();
}

QString EditorText(const std::u16string& AText)
{
    QString Text = QString::fromStdU16String(AText);
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Text;
}

QString TrimmedControls(const QString& AText)
{
    qsizetype First = 0;
    qsizetype Last = AText.size();
    while (First < Last && AText.at(First).unicode() <= u' ')
        ++First;
    while (Last > First && AText.at(Last - 1).unicode() <= u' ')
        --Last;
    return AText.mid(First, Last - First);
}
