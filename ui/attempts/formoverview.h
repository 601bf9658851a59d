// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPersistentModelIndex>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TAttemptOverviewModel;
class TAttemptTabs;

// All the attempts of the document at a glance, following every edit, to
// be sorted by number, state or length. Enter or a double-click on a row
// asks for that attempt in the main window; two rows selected can be
// compared letter by letter, and the comparison follows their edits.
class TFormOverview : public QDialog
{
    Q_OBJECT
public:
    TFormOverview(const TAttemptTabs& ATabs, QWidget* AParent = nullptr);

    QTableView* Table() const { return tblAttempts; }
    // Selects the row of the attempt at AIndex in the engine's list, in
    // sight, where Enter goes back to it.
    void ShowAttempt(int AIndex);

signals:
    // The index, in the engine's list, of the attempt chosen.
    void attemptChosen(int AIndex);

private:
    void LayOut();
    void tblAttemptsActivated(const QModelIndex& AIndex);
    void SelectionChanged();
    void btnCompareClick();
    // The comparison shown, told again from the attempts as they are now;
    // gone when either of them is.
    void ShowComparison();
    QList<int> SelectedRows() const;

    TAttemptOverviewModel* FModel;
    QSortFilterProxyModel* FSorted;
    QTableView* tblAttempts;
    QPushButton* btnCompare;
    QLabel* lblComparison;
    // The two attempts compared, in the model's own rows.
    QPersistentModelIndex FCompared[2];
};
