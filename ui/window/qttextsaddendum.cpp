// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qttextsaddendum.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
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

// The date column in the program's language, the rest as it is.
class TDatesInProgramLanguage : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Files && AIndex.column() == DateColumn && ARole == Qt::DisplayRole)
            return QLocale().toString(Files->lastModified(mapToSource(AIndex)),
                                      QLocale::ShortFormat);
        return QIdentityProxyModel::data(AIndex, ARole);
    }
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

void ShowDatesInProgramLanguage(QFileDialog& ADialog)
{
    ADialog.setProxyModel(new TDatesInProgramLanguage(&ADialog));
}
