// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordlistmodel.h"

void TWordListModel::SetWords(std::vector<std::u16string>&& AWords)
{
    beginResetModel();
    FWords = std::move(AWords);
    endResetModel();
}

QString TWordListModel::Word(int ARow) const
{
    if (ARow < 0 || ARow >= rowCount())
        return {};
    return QString::fromStdU16String(FWords[static_cast<std::size_t>(ARow)]);
}

int TWordListModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : static_cast<int>(FWords.size());
}

QVariant TWordListModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (ARole != Qt::DisplayRole || AIndex.parent().isValid())
        return {};
    return Word(AIndex.row());
}
