// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

class TAnagram;
class TAnagramEngine;
class TAttemptTabs;

// Every attempt of the document as a row: its number, its text on one line,
// its length in letters, its state and the letters it leaves free or uses
// over. Each row is read from the engine when asked for; the tabs' list
// events keep the rows in step, so the model holds nothing but their count.
class TAttemptOverviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn
    {
        colNumber,
        colText,
        colLength,
        colState,
        colResidue,
        ColumnCount
    };
    // What a column sorts by: numbers as numbers, states from exact to empty.
    static constexpr int SortRole = Qt::UserRole;

    TAttemptOverviewModel(const TAttemptTabs& ATabs, QObject* AParent);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;

    // The attempt's text on one line, as its row shows it.
    QString Text(int ARow) const;

private:
    QVariant Display(const TAnagram& AAttempt, int ARow, int AColumn) const;
    QVariant SortKey(const TAnagram& AAttempt, int ARow, int AColumn) const;
    void Reset();
    void Inserted(int AIndex);
    void Removed(int AIndex);
    void Moved(int AFromIndex, int AToIndex);
    void Changed(int AIndex);

    TAnagramEngine& FEngine;
    // The rows the views know of: the engine's list has already changed
    // when its events come, and a view is told of a change in two steps.
    int FRows;
};
