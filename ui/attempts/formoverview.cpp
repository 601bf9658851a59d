// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/formoverview.h"

#include "attempts/attemptcomparison.h"
#include "attempts/attemptoverviewmodel.h"
#include "attempts/attempttabs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

// Builds the model over the attempt tabs, a sorting proxy between it and the table, and the
// comparison widgets, then wires the model's change signals so a shown comparison is recomputed
// after edits.
TFormOverview::TFormOverview(const TAttemptTabs& ATabs, QWidget* AParent)
    : QDialog(AParent), FModel(new TAttemptOverviewModel(ATabs, this)),
      FSorted(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("FormOverview"));
    setWindowTitle(QStringLiteral("Panoramica dei tentativi"));
    // With the overview model's own sort role and dynamic sorting, the proxy re-sorts rows by
    // itself whenever the model reports a change, so the table follows edits without being
    // rebuilt.
    FSorted->setSourceModel(FModel);
    FSorted->setSortRole(TAttemptOverviewModel::SortRole);
    FSorted->setDynamicSortFilter(true);

    tblAttempts = new QTableView(this);
    tblAttempts->setObjectName(QStringLiteral("tblOverview"));
    tblAttempts->setAccessibleName(QStringLiteral("Tentativi"));
    // The view's selection model is created here, by setModel, so the selection connection below
    // must come after this call.
    tblAttempts->setModel(FSorted);
    tblAttempts->setSortingEnabled(true);
    tblAttempts->sortByColumn(TAttemptOverviewModel::colNumber, Qt::AscendingOrder);
    tblAttempts->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets the user pick the two rows that the compare button needs.
    tblAttempts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblAttempts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblAttempts->setWordWrap(false);
    tblAttempts->verticalHeader()->hide();
    // The text and the letters left share what the short columns leave.
    for (const int Column : {TAttemptOverviewModel::colText, TAttemptOverviewModel::colResidue})
        tblAttempts->horizontalHeader()->setSectionResizeMode(Column, QHeaderView::Stretch);
    for (const int Column : {TAttemptOverviewModel::colNumber, TAttemptOverviewModel::colLength,
                             TAttemptOverviewModel::colState})
        tblAttempts->horizontalHeader()->setSectionResizeMode(Column,
                                                              QHeaderView::ResizeToContents);

    btnCompare = new QPushButton(QStringLiteral("C&onfronta"), this);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    btnCompare->setAccessibleDescription(
        QStringLiteral("Le lettere che uno dei due tentativi scelti usa e l'altro no"));
    // Enter on a row chooses the attempt; it presses no button.
    btnCompare->setAutoDefault(false);
    lblComparison = new QLabel(this);
    lblComparison->setObjectName(QStringLiteral("lblComparison"));
    lblComparison->setAccessibleName(QStringLiteral("Confronto"));
    lblComparison->setWordWrap(true);
    lblComparison->setTextFormat(Qt::PlainText);
    lblComparison->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    LayOut();

    connect(tblAttempts, &QTableView::activated, this, &TFormOverview::tblAttemptsActivated);
    // Called with no selection yet, this disables the compare button and leaves the comparison
    // empty.
    connect(tblAttempts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFormOverview::SelectionChanged);
    connect(btnCompare, &QPushButton::clicked, this, &TFormOverview::btnCompareClick);
    // These four signals cover edits, reordering, deletion and reset; the persistent indexes in
    // FCompared follow moved rows and turn invalid when their row is removed.
    connect(FModel, &QAbstractItemModel::dataChanged, this, &TFormOverview::ShowComparison);
    connect(FModel, &QAbstractItemModel::rowsMoved, this, &TFormOverview::ShowComparison);
    connect(FModel, &QAbstractItemModel::rowsRemoved, this, &TFormOverview::ShowComparison);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TFormOverview::ShowComparison);
    SelectionChanged();
}

void TFormOverview::LayOut()
{
    auto* Buttons = new QDialogButtonBox(this);
    // The close button has the reject role, so it and Escape both end in reject().
    Buttons->addButton(btnCompare, QDialogButtonBox::ActionRole);
    QPushButton* Close =
        Buttons->addButton(QStringLiteral("&Chiudi"), QDialogButtonBox::RejectRole);
    Close->setObjectName(QStringLiteral("btnClose"));
    Close->setAutoDefault(false);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(tblAttempts, 1);
    Layout->addWidget(lblComparison);
    Layout->addWidget(Buttons);
    resize(700, 380);
}

void TFormOverview::tblAttemptsActivated(const QModelIndex& AIndex)
{
    if (AIndex.isValid())
        emit attemptChosen(FSorted->mapToSource(AIndex).row());
}

void TFormOverview::ShowAttempt(int AIndex)
{
    // An index outside the model gives an invalid model index, which maps to an invalid proxy
    // index, so such a call does nothing.
    const QModelIndex Row = FSorted->mapFromSource(FModel->index(AIndex, 0));
    if (!Row.isValid())
        return;
    // ClearAndSelect with Rows selects the whole row alone and makes it current, so Enter
    // activates this attempt.
    tblAttempts->selectionModel()->setCurrentIndex(
        Row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tblAttempts->scrollTo(Row);
}

// A comparison of other rows than those selected would mislead: it goes.
void TFormOverview::SelectionChanged()
{
    const QList<int> Rows = SelectedRows();
    btnCompare->setEnabled(Rows.size() == 2);
    // The comparison stays only while exactly two rows are selected and they are the very two
    // compared; FCompared holds model rows, which SelectedRows also returns.
    if (Rows.size() != 2 || !FCompared[0].isValid() || !FCompared[1].isValid() ||
        !Rows.contains(FCompared[0].row()) || !Rows.contains(FCompared[1].row())) {
        FCompared[0] = FCompared[1] = QPersistentModelIndex();
        lblComparison->clear();
    }
}

void TFormOverview::btnCompareClick()
{
    const QList<int> Rows = SelectedRows();
    if (Rows.size() != 2)
        return;
    // Model indexes, not proxy indexes, are stored, so re-sorting the view leaves the comparison
    // pointing at the same attempts.
    FCompared[0] = FModel->index(Rows[0], 0);
    FCompared[1] = FModel->index(Rows[1], 0);
    ShowComparison();
}

void TFormOverview::ShowComparison()
{
    // Reached after a compared row was removed or the model reset; both sides are dropped together
    // so neither stays half set.
    if (!FCompared[0].isValid() || !FCompared[1].isValid()) {
        FCompared[0] = FCompared[1] = QPersistentModelIndex();
        lblComparison->clear();
        return;
    }
    const int First = FCompared[0].row();
    const int Second = FCompared[1].row();
    // Attempts are numbered from one, so model row 0 is shown as attempt 1.
    lblComparison->setText(
        QString::fromStdString(ComparisonWords(First + 1, FModel->Text(First).toStdU16String(),
                                               Second + 1, FModel->Text(Second).toStdU16String())));
}

QList<int> TFormOverview::SelectedRows() const
{
    QList<int> Rows;
    for (const QModelIndex& Index : tblAttempts->selectionModel()->selectedRows())
        Rows.append(FSorted->mapToSource(Index).row());
    // Sorted ascending, so FCompared[0] is always the lower model row whatever order the rows were
    // clicked in.
    std::sort(Rows.begin(), Rows.end());
    return Rows;
}
