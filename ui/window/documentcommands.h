// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

class QWidget;
class TAnagramEngine;
class TAttemptTabs;
class TDialogs;

// The commands that act on the document as a whole (New, Open, Save, Save
// as), the question asked before unsaved changes are dropped, however the
// window is closed, and the window's caption, which names the document.
class TDocumentCommands : public QObject
{
    Q_OBJECT
public:
    // The window's caption at this moment is the base of all later ones.
    TDocumentCommands(QWidget& AWindow, TDialogs& ADialogs, TAttemptTabs& AAttempts);

    // The current document's path, odd bytes and all (FileNameText); empty
    // while the document has no name.
    const QString& FileName() const { return FFileName; }

    // Whether the current document may be dropped: unchanged, or the user said so.
    bool ConfirmDiscard();
    void New();
    void Open();
    // What Open does once its dialog named AFileName: asks about unsaved
    // changes, then opens it.
    void OpenChosen(const QString& AFileName);
    void Save();
    void SaveAs();
    // Names the window after AFileName and reads it: what Open does once a
    // file was chosen, and what the window does with a file named at start.
    void OpenDocument(const QString& AFileName);

signals:
    // A document was read or written under AFileName.
    void documentUsed(const QString& AFileName);

private:
    TAnagramEngine& Engine() const;
    void UpdateCaption();
    void SaveDocument();
    std::exception_ptr UserFailure(const std::function<void()>& AWork);

    QWidget& FWindow;
    TDialogs& FDialogs;
    TAttemptTabs& FAttempts;
    QString FFileName;
    QString FBaseCaption;
    // The document that the load under way put right from its copy.
    QString FRestoredFile;
};
