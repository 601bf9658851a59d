// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QMenuBar;

// One line of the list of keys: the keys as they read, and what they do.
struct TShortcutRow
{
    QString Keys;
    QString Command;

    bool operator==(const TShortcutRow&) const = default;
};

// Every shortcut of the menus and of the window's own actions, read from
// the actions so that the list follows them, then the keys the controls
// handle themselves.
QList<TShortcutRow> ShortcutRows(const QMenuBar& AMenus);

// The list of keys in a table, with a button to close it. It is not modal:
// it may stay open beside the window while the keys are tried.
class TFormShortcuts : public QDialog
{
    Q_OBJECT
public:
    TFormShortcuts(const QMenuBar& AMenus, QWidget* AParent);
};
