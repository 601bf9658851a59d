// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempts/anagramengine.h"
#include "words/wordlist.h"

#include <QMainWindow>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class TAnagramEditor;
class TAttemptTabs;
class TColorTabControl;
class TConfig;
class TDialogs;
class TDocumentCommands;
class TExportCommands;
class TFormComplete;
class TFormOverview;
class TFormPersonalWords;
class TLetterBoard;
class TRecentDocuments;
class TWordPanel;
class TWordSet;

// The one main window: the sentence box above, the attempts' tabs below
// with the letter board and the anagram editor. It wires the controls to
// the engine and keeps its own writes from being fed back (FStopEvents).
class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    // AFileName, when not empty, is the document to open at start;
    // ASystemWordList, when given, is the word list read while the settings
    // name none; else the system's list of their language.
    TFormMain(TConfig& AConfig, TDialogs& ADialogs, const QString& AFileName = {},
              QWidget* AParent = nullptr, const std::string& ASystemWordList = {});
    ~TFormMain() override;

    QString FormatTabCaption(int ANumber, const QString& AText) const;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void SetupControls();
    QWidget* SetupTopPanel();
    QWidget* SetupBottomPanel();
    QWidget* SetupWordPanel();
    void SetupMenus();
    QAction* AddAction(QMenu* AMenu, const char* AName, const QString& ACaption,
                       const QKeySequence& AShortcut = {});
    void FormCreate(const QString& AFileName);
    void RestoreGeometry();
    void ApplyTextSize();
    void UpdateLetters();
    // Runs AWork; a failure it raises that the user can act on is shown in
    // the standard error box, anything else goes on to the caller.
    void ReportErrors(const std::function<void()>& AWork);
    // Runs AWork with FStopEvents set, cleared again on every path.
    void WithoutEvents(const std::function<void()>& AWork);

    // Engine events.
    void AnagramChanged(TAnagram& AAnagram, int32_t AIndex);
    void AnagramsLoading();
    void EngineCleared();

    // Settings.
    void mnuOptionsClick();
    void ConfigChanged();
    void FormClose();

    // Document commands.
    void mnuNewClick();
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuSaveasClick();
    void mnuExportClick();
    void mnuPrintClick();
    bool FormCloseQuery();
    void ShowDocument();

    // Controls.
    void edtSentenceChange();
    void edtAnagramChange();
    bool edtAnagramKeyPress(const QString& AText);
    void LabelsMouseDown(QChar ALetter);
    void LabelsMouseUp();
    void tabCtrlChange();
    bool tabCtrlNewTabButtonClick();
    bool tabCtrlCanCloseEx(int ATabIndex);
    void tabCtrlTabEndDrag(int ANewIndex);

    // Word panel.
    void mnuWordPanelClick(bool AShown);
    void mnuCompleteClick();
    void CompleteInNewTab(const QString& AWords);
    void KeepWordPanelWidth();
    void edtAnagramContextMenu(const QPoint& APosition);
    void mnuAddPersonalWordClick();
    void mnuCopyAsPairClick();
    void mnuPersonalWordsClick();
    void mnuOverviewClick();

    TConfig& FConfig;
    TDialogs& FDialogs;
    QRegularExpression FRemoveCrLf;
    QRegularExpression FNormalizeSpaces;
    bool FStopEvents = false;
    std::unique_ptr<TAnagramEngine> FEngine;
    TAttemptTabs* FAttempts = nullptr;
    TDocumentCommands* FCommands = nullptr;
    TExportCommands* FExport = nullptr;
    TRecentDocuments* FRecent = nullptr;
    int FOldSel = 0;
    int FOldLen = 0;
    // The words the panel and the completion list show.
    TWordSet* FWords;

    QSplitter* split;
    QWidget* panTop;
    QPlainTextEdit* edtSentence;
    TColorTabControl* tabCtrl;
    TLetterBoard* panData;
    QCheckBox* chkAllowExcess;
    TAnagramEditor* edtAnagram;
    QSplitter* splitWords;
    TWordPanel* panWords;
    QAction* mnuWordPanel;
    // Made the first time it is asked for, then kept.
    TFormComplete* dlgComplete = nullptr;
    TFormPersonalWords* dlgPersonalWords = nullptr;
    TFormOverview* dlgOverview = nullptr;
    QAction* mnuAddPersonalWord;
};
