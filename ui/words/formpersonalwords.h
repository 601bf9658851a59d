// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QAction;
class QListWidget;
class QPushButton;
class TDialogs;
class TWordSet;

// The words the user added to the personal list and those they excluded
// from the words, as the list says now. Removing one takes its lines out of
// the list, which undoes it: the helpers follow once the words are read
// again.
class TFormPersonalWords : public QDialog
{
    Q_OBJECT
public:
    TFormPersonalWords(TWordSet& AWords, TDialogs& ADialogs, QWidget* AParent = nullptr);

    // Shows the list as it is now, window-modal without waiting; a list that
    // cannot be read is reported and nothing is shown.
    void Open();

    QListWidget* AddedList() const { return lstAdded; }
    QListWidget* ExcludedList() const { return lstExcluded; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Reads the list again; false, once reported, when it cannot be read.
    bool Refresh();
    void Remove();
    // The list whose word is selected; null when none is.
    QListWidget* SelectedList() const;
    void ListSelectionChanged(QListWidget* AList, QListWidget* AOther);
    // Selects AList's current word, or its first: the one Rimuovi takes.
    void SelectIn(QListWidget* AList);

    TWordSet& FWords;
    TDialogs& FDialogs;
    QListWidget* lstAdded;
    QListWidget* lstExcluded;
    QAction* actRemove;
    QPushButton* btnRemove;
};
