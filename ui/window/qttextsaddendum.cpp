// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qttextsaddendum.h"

#include <cstring>

namespace {

struct TText
{
    const char* Source;
    const char* Italian;
};

constexpr TText FileKinds[] = {
    {"Folder", "Cartella"},       {"File", "File"},
    {"%1 File", "File %1"},       {"Drive", "Unit\u00E0"},
    {"Shortcut", "Collegamento"}, {"Alias", "Alias"},
    {"Unknown", "Sconosciuto"},
};

} // namespace

QString TQtTextsAddendum::translate(const char* AContext, const char* ASourceText, const char*,
                                    int) const
{
    if (!AContext || !ASourceText)
        return {};
    if (std::strcmp(AContext, "QAbstractFileIconProvider") != 0 &&
        std::strcmp(AContext, "QFileSystemModel") != 0)
        return {};
    for (const TText& Text : FileKinds)
        if (std::strcmp(ASourceText, Text.Source) == 0)
            return QString::fromUtf8(Text.Italian);
    return {};
}
