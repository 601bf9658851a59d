// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/exportchoice.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QPagedPaintDevice;
class QWidget;

// Everything the window asks of the user or signals to them outside its
// own controls; tests answer and observe through their own implementation.
class TDialogs
{
public:
    virtual ~TDialogs() = default;

    virtual void Beep() = 0;
    // A Yes/No question whose default button is No; true for Yes.
    virtual bool Confirm(QWidget* AParent, const QString& AQuestion) = 0;
    // A plain message box with an OK button.
    virtual void ShowMessage(QWidget* AParent, const QString& AMessage) = 0;
    // One of AItems, picked from a list under AQuestion; empty when cancelled.
    virtual QString Choose(QWidget* AParent, const QString& AQuestion,
                           const QStringList& AItems) = 0;
    // The standard error box with one message.
    virtual void ShowError(QWidget* AParent, const QString& AMessage) = 0;
    // The full path of the document chosen, or empty when cancelled.
    virtual QString OpenFileName(QWidget* AParent) = 0;
    // The same for saving: a name typed without an extension gets ".vbf",
    // and an existing file is only chosen after the user agreed to replace it.
    virtual QString SaveFileName(QWidget* AParent) = 0;
    // Where and as what to export, with the choice of the inexact attempts
    // offered as AbAll: a name typed without an extension gets the chosen
    // format's, and an existing file is only chosen once the user agreed to
    // replace it.
    virtual TExportChoice ExportFileName(QWidget* AParent, bool AbAll) = 0;
    // The print dialog; once the user confirmed it, APaint paints the pages
    // onto the chosen printer, false when it could not, and the user is told.
    virtual void Print(QWidget* AParent, const std::function<bool(QPagedPaintDevice&)>& APaint) = 0;
};

// The real thing: the system bell and Qt's message boxes.
class TQtDialogs : public TDialogs
{
public:
    void Beep() override;
    bool Confirm(QWidget* AParent, const QString& AQuestion) override;
    void ShowMessage(QWidget* AParent, const QString& AMessage) override;
    QString Choose(QWidget* AParent, const QString& AQuestion, const QStringList& AItems) override;
    void ShowError(QWidget* AParent, const QString& AMessage) override;
    QString OpenFileName(QWidget* AParent) override;
    QString SaveFileName(QWidget* AParent) override;
    TExportChoice ExportFileName(QWidget* AParent, bool AbAll) override;
    void Print(QWidget* AParent, const std::function<bool(QPagedPaintDevice&)>& APaint) override;
};

// The format of an export to AFileName: the one its extension names, else
// the one of the file dialog's name filter AFilter.
TExportKind ExportKindOf(const QString& AFileName, const QString& AFilter);

// The one way a failure reaches the user, from the window's thread or
// brought over from a worker's: the standard error box with the failure's
// own message, or, for a file that holds no document or more attempts than
// a document may, the window's own words naming it. Only a failure the user can act on is shown (see
// UserErrorMessage); anything else is a broken contract of the program and
// is rethrown.
void ReportError(TDialogs& ADialogs, QWidget* AParent, const std::exception_ptr& AError);

// What the user is told, in a plain message box, of a file whose last save
// had been cut short and was put right from its copy when it was read.
QString RestoredFileMessage(const QString& AFileName);
