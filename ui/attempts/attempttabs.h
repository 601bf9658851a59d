// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempts/attemptdocuments.h"
#include "config.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class TAnagram;
class TAnagramEditor;
class TAnagramEngine;
class TColorTabControl;

// The engine's attempts as the tabs of the tab control and the documents of
// the anagram editor: one tab per attempt, in the engine's order, each
// holding its attempt; the active tab is the current attempt, whose document
// the editor shows with the selection it had. The engine's list events keep
// the tabs in step. What the user does with the tabs (choosing, adding,
// closing, dragging) is asked of the engine, and its events do the rest, so
// the list is changed in one place only.
//
// A document being read is shown once it is complete: while the engine
// loads, the tabs skip its events and fall out of step until CatchUp.
// Whatever is written into the tabs and the editor is written with the
// window's FStopEvents set, so that the window's handlers ignore it.
class TAttemptTabs : public QObject
{
    Q_OBJECT
public:
    using TFormatCaption = std::function<QString(int ANumber, const QString& AText)>;
    // Asks the user; true for Yes.
    using TConfirm = std::function<bool(const QString& AQuestion)>;

    // Subscribes to the engine's list events and shows its one attempt as
    // a new document.
    TAttemptTabs(TAnagramEngine& AEngine, TColorTabControl& ATabs, TAnagramEditor& AEditor,
                 bool& AStopEvents, TFormatCaption AFormatCaption, TConfirm AConfirm,
                 QObject* AParent);

    TAnagramEngine& Engine() const { return FEngine; }

    // The colours the tabs show the statuses in; the tabs already coloured
    // by their status take them at once.
    void SetColors(const TTabColors& AColors);

    // The attempt's tab shows its number, text and status.
    void AnagramChanged(const TAnagram& AAnagram, int32_t AIndex);
    void AnagramsLoading();
    void EngineCleared();

    // The active tab's attempt becomes the current one and takes the keys.
    void ShowActiveTab();
    // A new empty attempt, in a tab of its own, which becomes active.
    void AddTab();
    // A copy of the current attempt, excess and all, in a new tab made as
    // AddTab makes one: a branch to try a variant on.
    void DuplicateTab();
    // Closes the attempt, asking first when it holds more than blanks; the
    // last one is never closed. Its tab goes with it.
    void CloseTab(int AIndex);
    // The active tab was dropped at ANewIndex: its attempt moves there.
    void DropTab(int ANewIndex);
    // The active tab moves ADelta places, as a drag there would move it;
    // at either end it stays.
    void MoveActiveTab(int ADelta);

    // Builds the tabs anew from the engine when a load, whether it
    // succeeded or not, left them out of step.
    void CatchUp();

signals:
    // CatchUp built the tabs anew: the rest of the document wants showing too.
    void rebuilt();
    // The engine's list events as the tabs followed them, for other views
    // of the attempts: the engine has one handler per event, and it is ours.
    // Each is raised once the tabs hold the change.
    void attemptsReset();
    void attemptInserted(int AIndex);
    void attemptRemoved(int AIndex);
    void attemptMoved(int AFromIndex, int AToIndex);
    // The attempt's text, status or number changed.
    void attemptChanged(int AIndex);

private:
    void AnagramsReset();
    void AnagramInserted(TAnagram& AAnagram, int32_t AIndex);
    void AnagramRemoved(TAnagram& AAnagram, int32_t AIndex);
    void AnagramMoved(TAnagram& AAnagram, int32_t AFromIndex, int32_t AToIndex);
    bool SkippedWhileLoading();
    void ShowLooks(int AFrom, int ATo);
    void ShowAsNew();
    void ShowAttempt();
    void KeepSelection();

    TAnagramEngine& FEngine;
    TColorTabControl& FTabs;
    TAnagramEditor& FEditor;
    bool& FStopEvents;
    TFormatCaption FFormatCaption;
    TConfirm FConfirm;
    TAttemptDocuments FDocuments;
    TTabColors FColors = DefaultTabColors;
    bool FOutOfStep = false;
};
