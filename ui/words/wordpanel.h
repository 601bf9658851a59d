// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class TAnagramJobs;
class TElidedLabel;
class TLexicon;
class TWordListModel;
class TWordSearch;
class TWordSet;
struct TFinishability;
struct TWordMatches;

// The words of a word set that the letters left over can still make,
// ranked, with their count, a filter, a choice of order, the share of
// vowels left and whether the letters left can still be finished. It asks
// its searches only while shown: a hidden panel costs nothing, as hiding
// stops the check under way, and it asks
// for the words once it is shown, when the event loop runs again, so that
// the window is on the screen before a list is read.
class TWordPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TWordPanel(TWordSet& AWords, QWidget* AParent = nullptr);

    // The letters to find words for: those of ATally above zero, ATally
    // being the attempt's, ASentence's letters less the attempt's. ATyped:
    // the start of a word still being typed, judged as such by the
    // finishable line; empty when none.
    void ShowLetters(const std::u16string& ASentence, const TLetters& ATally,
                     const std::u16string& ATyped = {});
    void SetExcessColor(const QColor& AColor);

    // The width the panel asks for; 0 for its own default.
    void SetPreferredWidth(int AWidth);
    QSize sizeHint() const override;

    QString CurrentWord() const;
    QListView* List() const { return FList; }

    // Texts the panel shows; pure, so they are tested without a window.
    static QString CountText(std::size_t ACount);
    static QString VowelText(const TLetters& ARemainder, int AAverage);
    // The last word of AText while it is being typed: ACursor at the end,
    // no blank after it; else empty.
    static std::u16string TypedWord(const QString& AText, int ACursor);
    // bChecking: an Unknown answer is still being checked.
    static QString FinishableText(const TFinishability& AAnswer, bool bChecking);

signals:
    // Enter or a double-click on a word.
    void wordChosen(const QString& AWord);
    void excludeRequested(const QString& AWord);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    static constexpr int DefaultWidth = 240;

    void SetupList();
    void SetupOrder();
    void PostSearch();
    void AskFinishable();
    void ShowFinishable(const TFinishability& AAnswer, bool bChecking);
    void ColorFinishable();
    void Loading();
    void TakeLexicon(const std::shared_ptr<const TLexicon>& ALexicon);
    void Found(const TWordMatches& AMatches);
    void ChooseWord(const QString& AWord);
    void ShowContextMenu(const QPoint& APosition);
    void UpdateActions();

    TWordSet& FWords;
    TWordSearch* FSearch;
    TAnagramJobs* FJobs;
    TWordListModel* FModel;
    QLabel* FCaption;
    QLabel* FCount;
    QLineEdit* FFilter;
    QListView* FList;
    QLabel* FVowels;
    TElidedLabel* FFinishable;
    QComboBox* FOrder;
    QAction* FExclude;

    std::u16string FSentence;
    TLetters FSentenceLetters;
    TLetters FTally;
    TLetters FRemainder;
    std::u16string FTyped;
    // The letters the words were last asked for, and those of the words
    // shown: a new remainder shows its list from the top.
    TLetters FAskedRemainder;
    TLetters FShownRemainder;
    // The words shown; null while there are none.
    std::shared_ptr<const TLexicon> FLexicon;
    QColor FExcessColor = Qt::red;
    bool bNotFinishable = false;
    int FPreferredWidth = DefaultWidth;
};
