// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QSpinBox;
class TAnagramJobs;
class TLexicon;
class TWordListModel;
class TWordSet;
struct TAnagramResult;
struct TSearchOutcome;

// The completions of an attempt: the ways its letters left can be used up
// in the words of a word set, listed as they are found, the first selected
// as soon as it is there. Choosing one hands its words over; closing stops
// the search.
class TFormComplete : public QDialog
{
    Q_OBJECT
public:
    // Most completions listed; the count says when there are more.
    static constexpr std::size_t Limit = 1000;

    explicit TFormComplete(TWordSet& AWords, QWidget* AParent = nullptr);

    // Lists the completions of ARemainder, within ASentence's letters,
    // once words are there to search in; asks for them when they are not.
    void Ask(const TLetters& ASentence, const TLetters& ARemainder);

    QListView* List() const { return FList; }

    // The count shown; pure, so it is tested without a window.
    static QString CountText(std::size_t ACount, bool bCut);

    void done(int AResult) override;

signals:
    // The words of the completion chosen, blank-separated.
    void completionChosen(const QString& AWords);

private:
    // The words to search in; null: none could be read. While the list is
    // shown, its search starts again on them.
    void SetLexicon(const std::shared_ptr<const TLexicon>& ALexicon);
    void Restart();
    void Found(const std::vector<TAnagramResult>& ABatch);
    void Ended(const TSearchOutcome& AOutcome);
    void Choose();

    TWordSet& FWords;
    TAnagramJobs* FJobs;
    TWordListModel* FModel;
    QLabel* FCount;
    QListView* FList;
    QSpinBox* FMaxWords;
    QSpinBox* FMinLength;
    QPushButton* FInsert;

    std::shared_ptr<const TLexicon> FLexicon;
    bool bLexiconKnown = false;
    TLetters FSentence;
    TLetters FRemainder;
};
