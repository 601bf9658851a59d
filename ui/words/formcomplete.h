// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QSpinBox;
class TAnagramJobs;
class TCompletionModel;
class TLexicon;
class TWordSet;
struct TAnagramResult;
struct TSearchOutcome;

// The completions of an attempt: the ways its letters left can be used up
// in the words of a word set, listed as they are found, the first selected
// as soon as it is there. Choosing one hands its words over; closing stops
// the search. A row's words can be excluded from the words or required in
// every completion, and the list follows at once.
class TFormComplete : public QDialog
{
    Q_OBJECT
public:
    // Most completions listed; the count says when there are more.
    static constexpr std::size_t Limit = 1000;

    explicit TFormComplete(TWordSet& AWords, QWidget* AParent = nullptr);

    // Lists the completions of ARemainder, within ASentence's letters,
    // once words are there to search in; asks for them when they are not.
    // The keys go to the list, whatever field had them last time.
    void Ask(const TLetters& ASentence, const TLetters& ARemainder);

    QListView* List() const { return FList; }

    // The count shown; pure, so it is tested without a window.
    static QString CountText(std::size_t ACount, bool bCut);

    void done(int AResult) override;

signals:
    // The words of the completion chosen, blank-separated.
    void completionChosen(const QString& AWords);

private:
    using TWordStep = void (TFormComplete::*)(const std::u16string& AWord);

    void SetupList();
    void LayOut(QDialogButtonBox* AButtons);
    // The words to search in; null: none could be read. While the list is
    // shown, its search starts again on them.
    void SetLexicon(const std::shared_ptr<const TLexicon>& ALexicon);
    // Empties the list and searches again.
    void Restart();
    // Searches again; rows already shown stay until the first new ones.
    void Search();
    void Found(const std::vector<TAnagramResult>& ABatch);
    void Ended(const TSearchOutcome& AOutcome);
    void Choose();
    void Insert(const QString& AWords);
    void edtContainChange();
    void lstCompletionsContextMenu(const QPoint& APos);
    void actExcludeWordTriggered();
    // The current row's words found, the ones asked for left out, each once.
    std::vector<std::u16string> RowWords() const;
    // AStep on one of AWords: at once with one, else from a menu of them
    // added to AMenu.
    void AddWordChoice(QMenu* AMenu, const QString& ATitle,
                       const std::vector<std::u16string>& AWords, TWordStep AStep);
    QMenu* WordMenu(QWidget* AParent, const std::vector<std::u16string>& AWords, TWordStep AStep);
    void ExcludeWord(const std::u16string& AWord);
    void RequireWord(const std::u16string& AWord);

    TWordSet& FWords;
    TAnagramJobs* FJobs;
    TCompletionModel* FModel;
    QLabel* FCount;
    QListView* FList;
    QAction* FExcludeWord;
    QSpinBox* FMaxWords;
    QSpinBox* FMinLength;
    QLineEdit* FContain;
    QCheckBox* FNames;
    QPushButton* FInsert;

    std::shared_ptr<const TLexicon> FLexicon;
    bool bLexiconKnown = false;
    TLetters FSentence;
    TLetters FRemainder;
    // The words required by the search under way, and how many there are:
    // every row begins with them.
    QString FContainAsked;
    std::size_t FContainCount = 0;
    // The rows shown are those of a search before this one, still true of
    // its question: they stay until the first new ones come.
    bool bReplaceRows = false;
    // Words excluded here, folded, that the words searched still hold
    // until they are read anew.
    std::vector<std::u16string> FExcluded;
};
