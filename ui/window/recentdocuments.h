// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class TConfig;

// The File menu's list of the documents last opened or saved, kept in the
// settings. The menu is filled each time it is about to show, so a file
// that went missing meanwhile is shown greyed.
class TRecentDocuments : public QObject
{
    Q_OBJECT
public:
    static constexpr int Capacity = 8;

    TRecentDocuments(TConfig& AConfig, QMenu& AMenu);

    // Puts AFileName, a document just opened or saved, at the top.
    void Add(const QString& AFileName);
    // Fills the menu from the list as it stands; done each time it is about
    // to show.
    void Fill();

signals:
    // The user chose AFileName from the menu.
    void openRequested(const QString& AFileName);

private:
    // Drops the documents that no longer exist.
    void RemoveMissing();

    TConfig& FConfig;
    QMenu& FMenu;
};
