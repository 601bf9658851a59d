// SPDX-License-Identifier: GPL-3.0-or-later
#include "filedialogdates.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The date column in the program's language, the rest as it is.
class TDatesInProgramLanguage : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Column 3 of a QFileSystemModel holds the modification dates; every other column passes
    // through unchanged.
    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        // The cast gives null when the source is any other model, and then every cell passes
        // through. QLocale() is the default locale, which the program can set apart from the
        // system's.
        const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Files && AIndex.column() == DateColumn && ARole == Qt::DisplayRole)
            return QLocale().toString(Files->lastModified(mapToSource(AIndex)),
                                      QLocale::ShortFormat);
        return QIdentityProxyModel::data(AIndex, ARole);
    }
};

} // namespace

void ShowDatesInProgramLanguage(QFileDialog& ADialog)
{
    // The dialog is the proxy's parent, so the proxy is deleted along with it.
    ADialog.setProxyModel(new TDatesInProgramLanguage(&ADialog));
}
