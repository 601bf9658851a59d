// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/recentdocuments.h"

#include "config.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The same document reached by another way is the same item.
QString Canonical(const QString& AFileName)
{
    const QFileInfo Info(AFileName);
    const QString Path = Info.canonicalFilePath();
    return Path.isEmpty() ? Info.absoluteFilePath() : Path;
}

// "&1 esempio.vbf — /home/anna/anagrammi"; an '&' in the name stays an '&'.
QString ItemCaption(int ANumber, const QString& AFileName)
{
    const QFileInfo Info(AFileName);
    QString Caption =
        Info.fileName() + QStringLiteral(" — ") + QDir::toNativeSeparators(Info.absolutePath());
    return QStringLiteral("&%1 ").arg(ANumber) + Caption.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TRecentDocuments::TRecentDocuments(TConfig& AConfig, QMenu& AMenu)
    : QObject(&AMenu), FConfig(AConfig), FMenu(AMenu)
{
    connect(&FMenu, &QMenu::aboutToShow, this, &TRecentDocuments::Fill);
    Fill();
}

void TRecentDocuments::Add(const QString& AFileName)
{
    const QString Path = Canonical(AFileName);
    QStringList Documents = FConfig.RecentDocuments();
    Documents.removeAll(Path);
    Documents.prepend(Path);
    Store(Documents.mid(0, Capacity));
}

void TRecentDocuments::RemoveMissing()
{
    QStringList Documents = FConfig.RecentDocuments();
    Documents.removeIf([](const QString& APath) { return !QFileInfo::exists(APath); });
    Store(Documents);
}

void TRecentDocuments::Fill()
{
    FMenu.clear();
    const QStringList& Documents = FConfig.RecentDocuments();
    if (Documents.isEmpty()) {
        FMenu.addAction(QStringLiteral("(nessun documento)"))->setEnabled(false);
        return;
    }
    bool bMissing = false;
    for (int I = 0; I < Documents.size() && I < Capacity; ++I) {
        const QString Path = Documents[I];
        QAction* Item = FMenu.addAction(ItemCaption(I + 1, Path));
        Item->setEnabled(QFileInfo::exists(Path));
        bMissing = bMissing || !Item->isEnabled();
        connect(Item, &QAction::triggered, this, [this, Path] { emit openRequested(Path); });
    }
    if (!bMissing)
        return;
    FMenu.addSeparator();
    connect(FMenu.addAction(QStringLiteral("Rimuovi i documenti mancanti")), &QAction::triggered,
            this, &TRecentDocuments::RemoveMissing);
}

// Unchanged, as when the top document is saved again, nothing is written.
// The menu is filled when it next shows: this may run from one of its items.
void TRecentDocuments::Store(const QStringList& ADocuments)
{
    if (ADocuments != FConfig.RecentDocuments())
        FConfig.StoreRecentDocuments(ADocuments);
}
