// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/recentdocuments.h"

#include "config.h"
#include "filename.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// "&1 esempio.vbf — /home/anna/anagrammi"; an '&' in the name stays an '&'.
QString ItemCaption(int ANumber, const QString& AFileName)
{
    const QFileInfo Info(FileNameShown(AFileName));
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

// On top of what the file holds now come the window's own, which another
// running copy may have pushed out.
void TRecentDocuments::Add(const QString& AFileName)
{
    // The same document reached by another way is the same item.
    const QString Path = CanonicalFileName(AFileName);
    FConfig.ChangeRecentDocuments([&](const QStringList& AStored) {
        QStringList Documents = QStringList{Path} + AStored + FConfig.RecentDocuments();
        Documents.removeDuplicates();
        return Documents.mid(0, Capacity);
    });
}

void TRecentDocuments::RemoveMissing()
{
    FConfig.ChangeRecentDocuments([](QStringList AStored) {
        AStored.removeIf([](const QString& APath) { return !FileNameExists(APath); });
        return AStored;
    });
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
        Item->setEnabled(FileNameExists(Path));
        bMissing = bMissing || !Item->isEnabled();
        connect(Item, &QAction::triggered, this, [this, Path] { emit openRequested(Path); });
    }
    if (!bMissing)
        return;
    FMenu.addSeparator();
    connect(FMenu.addAction(QStringLiteral("Rimuovi i documenti mancanti")), &QAction::triggered,
            this, &TRecentDocuments::RemoveMissing);
}
