// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters.h"

#include <QString>
#include <QWidget>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class TWordListModel;
class TWordSearch;
struct TWordMatches;

// The words that the letters left over can still make, ranked, with their
// count, a filter, an alphabetical switch and the share of vowels left.
// It asks its search only while shown: a hidden panel costs nothing, and
// the words are read once it is first painted.
class TWordPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TWordPanel(QWidget* AParent = nullptr);

    // Reads the word set: the list at AListPath, then the personal list.
    void Load(const std::string& AListPath, const std::string& APersonalPath);
    // Reads the same files again, after one of them changed.
    void Reload();
    // The letters to find words for: ARemainder, within ASentence's letters.
    void ShowLetters(const std::u16string& ASentence, const TLetters& ARemainder);

    // The width the panel asks for; 0 for its own default.
    void SetPreferredWidth(int AWidth);
    QSize sizeHint() const override;

    QString CurrentWord() const;
    QListView* List() const { return FList; }
    TWordSearch& Search() const { return *FSearch; }

    // Texts the panel shows; pure, so they are tested without a window.
    static QString CountText(std::size_t ACount);
    static QString VowelText(const TLetters& ARemainder, int AAverage);

signals:
    // Enter or a double-click on a word.
    void wordChosen(const QString& AWord);
    void excludeRequested(const QString& AWord);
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
    void Loaded(std::size_t ACount, int AAverageVowels);
    void LoadFailed(const QString& AMessage);
    void Found(const TWordMatches& AMatches);
    void ShowContextMenu(const QPoint& APosition);
    void UpdateActions();

    TWordSearch* FSearch;
    TWordListModel* FModel;
    QLabel* FCaption;
    QLabel* FCount;
    QLineEdit* FFilter;
    QListView* FList;
    QLabel* FVowels;
    QCheckBox* FAlphabetical;
    QAction* FExclude;

    TState FState = TState::Idle;
    bool FLoadWanted = false;
    std::string FListPath;
    std::string FPersonalPath;
    std::u16string FSentence;
    TLetters FRemainder;
    int FAverageVowels = -1;
    int FPreferredWidth = DefaultWidth;
};
