// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attemptoverviewmodel.h"

#include "attempts/accessibility.h"
#include "attempts/anagramengine.h"
#include "attempts/attempttabs.h"
#include "attempts/statuswords.h"
#include "letters/normalize.h"

namespace {

int LetterLength(const TAnagram& AAttempt)
{
    return static_cast<int>(Normalize(AAttempt.Anagram()).size());
}

// Exact first, then those that lack letters, fewest first, then those with
// letters over, fewest first; empty ones last.
qlonglong StateRank(const TAnagram& AAttempt)
{
    constexpr qlonglong Group = 1'000'000'000;
    if (AAttempt.Anagram().empty())
        return 3 * Group;
    const TLetterBalance Balance = BalanceOf([&](char16_t L) { return AAttempt.GetLetters(L); });
    switch (AAttempt.Status()) {
    case TAnagramStatus::asComplete:
        return 0;
    case TAnagramStatus::asIncomplete:
        return Group + Balance.Missing;
    case TAnagramStatus::asExcess:
        return 2 * Group + Balance.Excess;
    case TAnagramStatus::asEmpty:
        break;
    }
    return 3 * Group;
}

} // namespace

TAttemptOverviewModel::TAttemptOverviewModel(const TAttemptTabs& ATabs, QObject* AParent)
    : QAbstractTableModel(AParent), FEngine(ATabs.Engine()), FRows(FEngine.AnagramsCount())
{
    connect(&ATabs, &TAttemptTabs::attemptsReset, this, &TAttemptOverviewModel::Reset);
    connect(&ATabs, &TAttemptTabs::rebuilt, this, &TAttemptOverviewModel::Reset);
    connect(&ATabs, &TAttemptTabs::attemptInserted, this, &TAttemptOverviewModel::Inserted);
    connect(&ATabs, &TAttemptTabs::attemptRemoved, this, &TAttemptOverviewModel::Removed);
    connect(&ATabs, &TAttemptTabs::attemptMoved, this, &TAttemptOverviewModel::Moved);
    connect(&ATabs, &TAttemptTabs::attemptChanged, this, &TAttemptOverviewModel::Changed);
}

int TAttemptOverviewModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FRows;
}

int TAttemptOverviewModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : ColumnCount;
}

QString TAttemptOverviewModel::Text(int ARow) const
{
    if (ARow < 0 || ARow >= FEngine.AnagramsCount())
        return {};
    return QString::fromStdU16String(FEngine.GetAnagram(ARow).Anagram()).simplified();
}

// Between an engine event and the view hearing of it, a row may be asked
// for that the engine no longer holds: it reads as nothing.
QVariant TAttemptOverviewModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= FEngine.AnagramsCount())
        return {};
    const TAnagram& Attempt = FEngine.GetAnagram(AIndex.row());
    switch (ARole) {
    case Qt::DisplayRole:
        return Display(Attempt, AIndex.row(), AIndex.column());
    case Qt::ToolTipRole:
        // The two columns that may be cut short, whole.
        return AIndex.column() == colText || AIndex.column() == colResidue
                   ? Display(Attempt, AIndex.row(), AIndex.column())
                   : QVariant();
    case SortRole:
        return SortKey(Attempt, AIndex.row(), AIndex.column());
    case Qt::TextAlignmentRole:
        return AIndex.column() == colNumber || AIndex.column() == colLength
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    default:
        return {};
    }
}

QVariant TAttemptOverviewModel::Display(const TAnagram& AAttempt, int ARow, int AColumn) const
{
    switch (AColumn) {
    case colNumber:
        return ARow + 1;
    case colText:
        return Text(ARow);
    case colLength:
        return LetterLength(AAttempt);
    case colState:
        // As the tab says it to a screen reader.
        return AttemptStatusWords(AAttempt);
    case colResidue:
        return QString::fromStdString(ResidueWords(AAttempt.Letters()));
    default:
        return {};
    }
}

QVariant TAttemptOverviewModel::SortKey(const TAnagram& AAttempt, int ARow, int AColumn) const
{
    switch (AColumn) {
    case colText:
        return Text(ARow).toCaseFolded();
    case colState:
        return StateRank(AAttempt);
    default:
        return Display(AAttempt, ARow, AColumn);
    }
}

QVariant TAttemptOverviewModel::headerData(int ASection, Qt::Orientation AOrientation,
                                           int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return {};
    switch (ASection) {
    case colNumber:
        return QStringLiteral("N.");
    case colText:
        return QStringLiteral("Tentativo");
    case colLength:
        return QStringLiteral("Lunghezza");
    case colState:
        return QStringLiteral("Stato");
    case colResidue:
        return QStringLiteral("Lettere residue");
    default:
        return {};
    }
}

void TAttemptOverviewModel::Reset()
{
    beginResetModel();
    FRows = FEngine.AnagramsCount();
    endResetModel();
}

void TAttemptOverviewModel::Inserted(int AIndex)
{
    beginInsertRows({}, AIndex, AIndex);
    ++FRows;
    endInsertRows();
}

void TAttemptOverviewModel::Removed(int AIndex)
{
    beginRemoveRows({}, AIndex, AIndex);
    --FRows;
    endRemoveRows();
}

void TAttemptOverviewModel::Moved(int AFromIndex, int AToIndex)
{
    if (AFromIndex == AToIndex)
        return;
    beginMoveRows({}, AFromIndex, AFromIndex, {}, AToIndex > AFromIndex ? AToIndex + 1 : AToIndex);
    endMoveRows();
}

// A load's catching up shows its attempts before the rows are counted anew.
void TAttemptOverviewModel::Changed(int AIndex)
{
    if (AIndex < FRows)
        emit dataChanged(index(AIndex, 0), index(AIndex, ColumnCount - 1));
}
