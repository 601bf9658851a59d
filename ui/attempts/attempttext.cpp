// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attempttext.h"

#include "letters/blanks.h"

std::u16string EngineText(const QString& AText)
{
    QString Text = AText;
    // Each LF gains a CR before it, so "a\nb" becomes "a\r\nb"; the search looks at LF alone, so a
    // CR already before an LF stays and a second CR is added.
    Text.replace(u'\n', QStringLiteral("\r\n"));
    return Text.toStdU16String();
}

QString EditorText(const std::u16string& AText)
{
    QString Text = QString::fromStdU16String(AText);
    // Only CR LF pairs become LF; a lone CR stays in the editor's text.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Text;
}

QString TrimmedControls(const QString& AText)
{
    const QStringView Text(AText);
    // TrimBlanks gets a view of AText's UTF-16 data with no copy; toString then copies the trimmed
    // range into a new QString.
    const std::u16string_view Trimmed =
        TrimBlanks(std::u16string_view(Text.utf16(), static_cast<std::size_t>(Text.size())));
    return QStringView(Trimmed.data(), static_cast<qsizetype>(Trimmed.size())).toString();
}
