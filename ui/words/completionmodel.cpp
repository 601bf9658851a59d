// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/completionmodel.h"

#include "letters/casefold.h"

#include <QLocale>
#include <algorithm>

namespace {

// More would make a tooltip taller than the list; the menu lists them all.
constexpr std::size_t MostSpellingsShown = 8;

bool Holds(const TAnagramWords& AWords, std::u16string_view AFolded, std::size_t ASkip)
{
    return std::any_of(AWords.begin() + static_cast<std::ptrdiff_t>(std::min(ASkip, AWords.size())),
                       AWords.end(),
                       [&](const std::u16string& AWord) { return FoldCase(AWord) == AFolded; });
}

} // namespace

void TCompletionModel::Clear()
{
    beginResetModel();
    FResults.clear();
    endResetModel();
}

void TCompletionModel::Append(std::vector<TAnagramResult>&& AResults)
{
    if (AResults.empty())
        return;
    const int First = rowCount();
    beginInsertRows({}, First, First + static_cast<int>(AResults.size()) - 1);
    FResults.insert(FResults.end(), std::make_move_iterator(AResults.begin()),
                    std::make_move_iterator(AResults.end()));
    endInsertRows();
}

// Rows that go are removed a run at a time, not reset, so that the view
// keeps its current row where it can.
void TCompletionModel::Exclude(std::u16string_view AFolded, std::size_t ASkip)
{
    std::vector<bool> Gone(FResults.size());
    for (std::size_t Row = 0; Row < FResults.size(); ++Row) {
        TAnagramResult& Result = FResults[Row];
        // A best spelling that goes takes one of the others with it.
        const std::size_t Before = Result.Also.size();
        Gone[Row] = !TakeOut(Result, AFolded, ASkip);
        if (!Gone[Row] && Result.Also.size() != Before)
            emit dataChanged(index(static_cast<int>(Row)), index(static_cast<int>(Row)));
    }
    for (std::size_t End = FResults.size(); End > 0;) {
        if (!Gone[End - 1]) {
            --End;
            continue;
        }
        std::size_t First = End - 1;
        while (First > 0 && Gone[First - 1])
            --First;
        beginRemoveRows({}, static_cast<int>(First), static_cast<int>(End - 1));
        FResults.erase(FResults.begin() + static_cast<std::ptrdiff_t>(First),
                       FResults.begin() + static_cast<std::ptrdiff_t>(End));
        endRemoveRows();
        End = First;
    }
}

bool TCompletionModel::TakeOut(TAnagramResult& AResult, std::u16string_view AFolded,
                               std::size_t ASkip)
{
    std::erase_if(AResult.Also,
                  [&](const TAnagramWords& AWords) { return Holds(AWords, AFolded, ASkip); });
    if (!Holds(AResult.Words, AFolded, ASkip))
        return true;
    if (AResult.Also.empty())
        return false;
    AResult.Words = std::move(AResult.Also.front());
    AResult.Also.erase(AResult.Also.begin());
    return true;
}

const TAnagramResult* TCompletionModel::Result(int ARow) const
{
    if (ARow < 0 || ARow >= rowCount())
        return nullptr;
    return &FResults[static_cast<std::size_t>(ARow)];
}

QString TCompletionModel::Line(int ARow) const
{
    const TAnagramResult* Found = Result(ARow);
    return Found ? LineOf(Found->Words) : QString();
}

QString TCompletionModel::LineOf(const TAnagramWords& AWords)
{
    QString Line;
    for (const std::u16string& Word : AWords) {
        if (!Line.isEmpty())
            Line += u' ';
        Line += QString::fromStdU16String(Word);
    }
    return Line;
}

QString TCompletionModel::AlsoText(const std::vector<TAnagramWords>& AAlso)
{
    if (AAlso.empty())
        return {};
    QStringList Lines;
    for (std::size_t I = 0; I < std::min(AAlso.size(), MostSpellingsShown); ++I)
        Lines.append(LineOf(AAlso[I]));
    QString Text = QStringLiteral("Anche: ") + Lines.join(QStringLiteral(", "));
    if (AAlso.size() > MostSpellingsShown)
        Text += QStringLiteral(" e altre ") +
                QLocale(QLocale::Italian)
                    .toString(static_cast<qulonglong>(AAlso.size() - MostSpellingsShown));
    return Text;
}

int TCompletionModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : static_cast<int>(FResults.size());
}

QVariant TCompletionModel::data(const QModelIndex& AIndex, int ARole) const
{
    const TAnagramResult* Found = AIndex.parent().isValid() ? nullptr : Result(AIndex.row());
    if (!Found)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
        return LineOf(Found->Words);
    case Qt::ToolTipRole: {
        const QString Text = AlsoText(Found->Also);
        return Text.isEmpty() ? QVariant() : QVariant(Text);
    }
    default:
        return {};
    }
}
