// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/documentcommands.h"

#include "attempts/anagramengine.h"
#include "attempts/attempttabs.h"
#include "filename.h"
#include "files/fileerror.h"
#include "window/dialogs.h"

#include <QWidget>
#include <utility>

TDocumentCommands::TDocumentCommands(QWidget& AWindow, TDialogs& ADialogs, TAttemptTabs& AAttempts)
    : QObject(&AWindow), FWindow(AWindow), FDialogs(ADialogs), FAttempts(AAttempts),
      FBaseCaption(AWindow.windowTitle())
{
    setObjectName(QStringLiteral("documentCommands"));
    UpdateCaption();
    Engine().OnDocumentRestored = [this](TAnagramEngine&, const std::string& AFileName) {
        FRestoredFile = FileNameText(AFileName);
    };
}

TAnagramEngine& TDocumentCommands::Engine() const
{
    return FAttempts.Engine();
}

bool TDocumentCommands::ConfirmDiscard()
{
    return !Engine().Changed() ||
           FDialogs.Confirm(
               &FWindow,
               QStringLiteral("Modifiche non ancora salvate! Sei sicuro di voler abbandonare?"));
}

void TDocumentCommands::New()
{
    if (!ConfirmDiscard())
        return;
    FFileName.clear();
    UpdateCaption();
    Engine().Clear();
}

void TDocumentCommands::Open()
{
    if (!ConfirmDiscard())
        return;
    const QString Chosen = FDialogs.OpenFileName(&FWindow);
    if (Chosen.isEmpty())
        return;
    OpenDocument(Chosen);
}

void TDocumentCommands::OpenChosen(const QString& AFileName)
{
    if (ConfirmDiscard())
        OpenDocument(AFileName);
}

void TDocumentCommands::Save()
{
    if (FFileName.isEmpty())
        SaveAs();
    else
        SaveDocument();
}

void TDocumentCommands::SaveAs()
{
    const QString Chosen = FDialogs.SaveFileName(&FWindow);
    if (Chosen.isEmpty())
        return;
    FFileName = Chosen;
    UpdateCaption();
    SaveDocument();
}

// A load that fails, in whatever way, leaves the engine's document as it
// was, and the window keeps its name and caption too. Only a missing file
// keeps its new name, so that Save creates it: replacing an existing file
// that could not be read with what the window shows would lose it.
void TDocumentCommands::OpenDocument(const QString& AFileName)
{
    const QString FormerName = std::exchange(FFileName, AFileName);
    UpdateCaption();
    FRestoredFile.clear();
    const std::exception_ptr Failure =
        UserFailure([&] { Engine().Load(FileNameBytes(FFileName)); });
    if (Failure && FileNameExists(AFileName)) {
        FFileName = FormerName;
        UpdateCaption();
    }
    // Read or not, the document may have begun to replace what the tabs show.
    FAttempts.CatchUp();
    if (!FRestoredFile.isEmpty())
        FDialogs.ShowMessage(&FWindow, RestoredFileMessage(FileNameShown(FRestoredFile)));
    if (Failure)
        ReportError(FDialogs, &FWindow, Failure);
    else
        emit documentUsed(FFileName);
}

void TDocumentCommands::UpdateCaption()
{
    FWindow.setWindowTitle(
        FBaseCaption + QStringLiteral(" - ") +
        (FFileName.isEmpty() ? QStringLiteral("[senza nome]") : FileNameShown(FFileName)));
}

void TDocumentCommands::SaveDocument()
{
    if (const std::exception_ptr Failure =
            UserFailure([this] { Engine().Save(FileNameBytes(FFileName)); }))
        ReportError(FDialogs, &FWindow, Failure);
    else
        emit documentUsed(FFileName);
}

// Runs AWork and hands back a failure the user can act on, to be reported
// once the window is put back; the program's own errors pass on.
std::exception_ptr TDocumentCommands::UserFailure(const std::function<void()>& AWork)
{
    try {
        AWork();
    } catch (...) {
        if (!IsUserError(std::current_exception()))
            throw;
        return std::current_exception();
    }
    return nullptr;
}
