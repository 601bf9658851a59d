// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/attempttabs.h"

#include "attempts/accessibility.h"
#include "attempts/anagrameditor.h"
#include "attempts/anagramengine.h"
#include "attempts/attemptstatus.h"
#include "attempts/attempttext.h"
#include "attempts/colors.h"
#include "attempts/colortabcontrol.h"
#include "attempts/stopevents.h"

#include <algorithm>
#include <utility>

namespace {

// A tab's hint shows this much of its attempt; a whole book would fill the screen.
constexpr int MaxHintLength = 300;

} // namespace

TAttemptTabs::TAttemptTabs(TAnagramEngine& AEngine, TColorTabControl& ATabs,
                           TAnagramEditor& AEditor, bool& AStopEvents,
                           TFormatCaption AFormatCaption, TConfirm AConfirm, QObject* AParent)
    : QObject(AParent), FEngine(AEngine), FTabs(ATabs), FEditor(AEditor), FStopEvents(AStopEvents),
      FFormatCaption(std::move(AFormatCaption)), FConfirm(std::move(AConfirm)),
      FDocuments(AEditor, *this)
{
    setObjectName(QStringLiteral("attemptTabs"));
    FEngine.OnAnagramsReset = [this](TAnagramEngine&) { AnagramsReset(); };
    FEngine.OnAnagramInserted = [this](TAnagramEngine&, TAnagram& AAnagram, int32_t AIndex) {
        AnagramInserted(AAnagram, AIndex);
    };
    FEngine.OnAnagramRemoved = [this](TAnagramEngine&, TAnagram& AAnagram, int32_t AIndex) {
        AnagramRemoved(AAnagram, AIndex);
    };
    FEngine.OnAnagramMoved = [this](TAnagramEngine&, TAnagram& AAnagram, int32_t AFromIndex,
                                    int32_t AToIndex) {
        AnagramMoved(AAnagram, AFromIndex, AToIndex);
    };
    AnagramInserted(FEngine.CurrentAnagram(), 0);
    ShowAsNew();
}

// A tab still in the control's own colour, such as a new document's, keeps
// it; a load under way colours its tabs when they catch up.
void TAttemptTabs::SetColors(const TTabColors& AColors)
{
    FColors = AColors;
    if (FOutOfStep)
        return;
    for (int32_t I = 0; I < FTabs.Count(); ++I)
        if (FTabs.TabColor(I).isValid())
            FTabs.SetTabColor(I, ToQColor(StatusColor(FEngine.GetAnagram(I).Status(), FColors)));
}

void TAttemptTabs::AnagramChanged(const TAnagram& AAnagram, int32_t AIndex)
{
    FTabs.SetTabCaption(AIndex,
                        FFormatCaption(AIndex + 1, QString::fromStdU16String(AAnagram.Anagram())));
    FTabs.SetTabColor(AIndex, ToQColor(StatusColor(AAnagram.Status(), FColors)));
    FTabs.SetTabMark(AIndex, StatusMark(AAnagram.Status()));
    FTabs.SetTabDescription(AIndex, AttemptStatusWords(AAnagram));
    const QString Text = EditorText(AAnagram.Anagram());
    FTabs.SetTabHint(AIndex, Text.size() > MaxHintLength
                                 ? Text.left(MaxHintLength) + QStringLiteral("\u2026")
                                 : Text);
    emit attemptChanged(AIndex);
}

// The attempt shown may be dropped with the document it belongs to, and
// its selection is wanted again if the load fails.
void TAttemptTabs::AnagramsLoading()
{
    KeepSelection();
    FOutOfStep = true;
}

// A new document's one tab reads "&1." in the control's own colour, as the
// window was designed, until its attempt is edited.
void TAttemptTabs::EngineCleared()
{
    ShowAsNew();
}

void TAttemptTabs::ShowActiveTab()
{
    KeepSelection();
    FEngine.SetCurrentIndex(FTabs.ActiveIndex());
    ShowAttempt();
    // However the tab was chosen, the next key is meant for its attempt.
    FEditor.setFocus();
}

// The control reports the new active tab, and the window shows it.
void TAttemptTabs::AddTab()
{
    FEngine.AddAnagram();
    FTabs.SetActiveIndex(FTabs.Count() - 1);
}

void TAttemptTabs::DuplicateTab()
{
    const std::u16string Text = FEngine.CurrentAnagramString();
    FEngine.AddAnagram();
    FEngine.GetAnagram(FEngine.AnagramsCount() - 1).SetAnagram(Text);
    FTabs.SetActiveIndex(FTabs.Count() - 1);
    FEditor.moveCursor(QTextCursor::End);
}

void TAttemptTabs::CloseTab(int AIndex)
{
    if (FTabs.Count() <= 1)
        return;
    if (!TrimmedControls(QString::fromStdU16String(FEngine.GetAnagram(AIndex).Anagram()))
             .isEmpty() &&
        !FConfirm(QStringLiteral("Sei sicuro di eliminare questa scheda?")))
        return;
    FEngine.RemoveAnagram(AIndex);
    // The editor let go of the attempt closed: the tab that took the place
    // of its tab shows its own, with its own selection.
    if (!FDocuments.Shown())
        ShowActiveTab();
}

void TAttemptTabs::DropTab(int ANewIndex)
{
    FEngine.MoveCurrentTo(ANewIndex);
}

void TAttemptTabs::MoveActiveTab(int ADelta)
{
    const int Target = FTabs.ActiveIndex() + ADelta;
    if (FTabs.ActiveIndex() >= 0 && Target >= 0 && Target < FTabs.Count())
        DropTab(Target);
}

void TAttemptTabs::CatchUp()
{
    if (!FOutOfStep)
        return;
    FOutOfStep = false;
    {
        const TStopEvents Stop(FStopEvents);
        FDocuments.Clear();
        FTabs.Clear();
        for (int32_t I = 0; I < FEngine.AnagramsCount(); ++I)
            FTabs.InsertTab(I, &FEngine.GetAnagram(I));
        FTabs.SetActiveIndex(FEngine.CurrentIndex());
    }
    ShowLooks(0, FEngine.AnagramsCount() - 1);
    ShowAttempt();
    emit rebuilt();
}

void TAttemptTabs::AnagramsReset()
{
    if (SkippedWhileLoading())
        return;
    const TStopEvents Stop(FStopEvents);
    FDocuments.Clear();
    FTabs.Clear();
    emit attemptsReset();
}

// The attempt reports its text and status next.
void TAttemptTabs::AnagramInserted(TAnagram& AAnagram, int32_t AIndex)
{
    if (SkippedWhileLoading())
        return;
    const TStopEvents Stop(FStopEvents);
    FTabs.InsertTab(AIndex, &AAnagram);
    emit attemptInserted(AIndex);
}

// The tabs after it move down a place and are numbered anew. The editor
// lets go of the attempt if it showed it, and shows the next one once
// that has become current through its tab (CloseTab).
void TAttemptTabs::AnagramRemoved(TAnagram& AAnagram, int32_t AIndex)
{
    {
        const TStopEvents Stop(FStopEvents);
        FDocuments.Drop(AAnagram);
        FTabs.RemoveTab(AIndex);
    }
    emit attemptRemoved(AIndex);
    ShowLooks(AIndex, FEngine.AnagramsCount() - 1);
}

// A drag has moved the tab already; the engine may have moved an attempt
// on its own, too.
void TAttemptTabs::AnagramMoved(TAnagram& AAnagram, int32_t AFromIndex, int32_t AToIndex)
{
    if (FTabs.TabItem(AToIndex) != &AAnagram)
        FTabs.MoveTab(AFromIndex, AToIndex);
    emit attemptMoved(AFromIndex, AToIndex);
    ShowLooks(std::min(AFromIndex, AToIndex), std::max(AFromIndex, AToIndex));
}

bool TAttemptTabs::SkippedWhileLoading()
{
    if (!FEngine.Loading())
        return false;
    FOutOfStep = true;
    return true;
}

void TAttemptTabs::ShowLooks(int AFrom, int ATo)
{
    for (int32_t I = AFrom; I <= ATo; ++I)
        AnagramChanged(FEngine.GetAnagram(I), I);
}

void TAttemptTabs::ShowAsNew()
{
    FTabs.SetTabCaption(0, QStringLiteral("&1."));
    FTabs.SetTabColor(0, QColor());
    FTabs.SetTabMark(0, QString());
    ShowAttempt();
}

void TAttemptTabs::ShowAttempt()
{
    TAnagram& Entering = FEngine.CurrentAnagram();
    const TStopEvents Stop(FStopEvents);
    FDocuments.Show(Entering, EditorText(Entering.Anagram()));
    FEditor.Select(Entering.SelStart(), Entering.SelLength());
}

// The editor shows one attempt at a time; its selection is kept with the
// attempt for when the attempt is shown again.
void TAttemptTabs::KeepSelection()
{
    TAnagram* Shown = FDocuments.Shown();
    if (!Shown)
        return;
    const QTextCursor Cursor = FEditor.textCursor();
    Shown->SetSelStart(Cursor.selectionStart());
    Shown->SetSelLength(Cursor.selectionEnd() - Cursor.selectionStart());
}
