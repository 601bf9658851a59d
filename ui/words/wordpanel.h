// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class TAnagramJobs;
class TElidedLabel;
class TLexicon;
class TWordListModel;
class TWordSearch;
struct TFinishability;
struct TWordMatches;

// The words that the letters left over can still make, ranked, with their
// count, a filter, an alphabetical switch, the share of vowels left and
// whether the letters left can still be finished. It asks its searches
// only while shown: a hidden panel costs nothing, and the words are read
// once it is first painted.
class TWordPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TWordPanel(QWidget* AParent = nullptr);

    // Reads the word set: the list at AListPath, then the personal list.
    void Load(const std::string& AListPath, const std::string& APersonalPath);
    // Reads the same files again, after one of them changed.
    void Reload();
    // Reads the words now, shown or not, unless they are read or on their way.
    void LoadNow();
    // The letters to find words for: those of ATally above zero, ATally
    // being the attempt's, ASentence's letters less the attempt's.
    void ShowLetters(const std::u16string& ASentence, const TLetters& ATally);
    void SetExcessColor(const QColor& AColor);

    // The width the panel asks for; 0 for its own default.
    void SetPreferredWidth(int AWidth);
    QSize sizeHint() const override;

    QString CurrentWord() const;
    QListView* List() const { return FList; }
    TWordSearch& Search() const { return *FSearch; }
    TAnagramJobs& Jobs() const { return *FJobs; }
    // The words read; null until they are, or when they could not be.
    const std::shared_ptr<const TLexicon>& Lexicon() const { return FLexicon; }

    // Texts the panel shows; pure, so they are tested without a window.
    static QString CountText(std::size_t ACount);
    static QString VowelText(const TLetters& ARemainder, int AAverage);
    static QString FinishableText(const TFinishability& AAnswer);

signals:
    // Enter or a double-click on a word.
    void wordChosen(const QString& AWord);
    void excludeRequested(const QString& AWord);
    // The words read anew; null when they could not be.
    void lexiconChanged(const std::shared_ptr<const TLexicon>& ALexicon);
    // A list could not be read; once per failed load.
    void loadFailed(const QString& AMessage);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    static constexpr int DefaultWidth = 240;

    enum class TState
    {
        Idle,
        Loading,
        Ready,
        NoList,
    };

    void SetupList();
    void PostLoad();
    void PostSearch();
    void AskFinishable();
    void ShowFinishable(const TFinishability& AAnswer);
    void ColorFinishable();
    void TakeLexicon(std::shared_ptr<const TLexicon> ALexicon);
    void Loaded(std::size_t ACount, int AAverageVowels);
    void LoadFailed(const QString& AMessage);
    void Found(const TWordMatches& AMatches);
    void ShowContextMenu(const QPoint& APosition);
    void UpdateActions();

    TWordSearch* FSearch;
    TAnagramJobs* FJobs;
    TWordListModel* FModel;
    QLabel* FCaption;
    QLabel* FCount;
    QLineEdit* FFilter;
    QListView* FList;
    QLabel* FVowels;
    TElidedLabel* FFinishable;
    QCheckBox* FAlphabetical;
    QAction* FExclude;

    TState FState = TState::Idle;
    bool FLoadWanted = false;
    std::string FListPath;
    std::string FPersonalPath;
    std::u16string FSentence;
    TLetters FSentenceLetters;
    TLetters FTally;
    TLetters FRemainder;
    std::shared_ptr<const TLexicon> FLexicon;
    QColor FExcessColor = Qt::red;
    bool bNotFinishable = false;
    int FAverageVowels = -1;
    int FPreferredWidth = DefaultWidth;
};
