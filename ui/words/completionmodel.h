// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"

#include <QAbstractListModel>
#include <string_view>
#include <vector>

// The completions found, one row per result: its best spelling shown, the
// same words spelt otherwise from the same letters in the row's tooltip.
// Rows are held as the search gave them; their texts are made only when a
// view asks for them.
class TCompletionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Clear();
    // Adds rows after the last, for results that come in batches.
    void Append(std::vector<TAnagramResult>&& AResults);
    // Takes AFolded (a word folded as the word lists fold it) out of the
    // rows at once, without waiting for a search without it: see TakeOut.
    void Exclude(std::u16string_view AFolded, std::size_t ASkip);

    // Null outside the rows.
    const TAnagramResult* Result(int ARow) const;
    QString Line(int ARow) const;

    // Words as a row shows them: blank-separated.
    static QString LineOf(const TAnagramWords& AWords);
    // The tooltip of a row with other spellings: "Anche: " and the first
    // of them; empty without.
    static QString AlsoText(const std::vector<TAnagramWords>& AAlso);
    // Takes out of AResult its spellings that hold AFolded among their words
    // after the first ASkip (those the user asked for); when the best goes,
    // the next one left takes its place. False when none is left.
    static bool TakeOut(TAnagramResult& AResult, std::u16string_view AFolded, std::size_t ASkip);

    int rowCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

private:
    std::vector<TAnagramResult> FResults;
};
