// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

// Lines of words, held as a search returned them; a row's text is made
// only when a view asks for it, so a new result costs no more than taking
// the vector over.
class TWordListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void SetWords(std::vector<std::u16string>&& AWords);
    QString Word(int ARow) const;

    int rowCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

private:
    std::vector<std::u16string> FWords;
};
