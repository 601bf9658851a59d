// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/dialogs.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QStringList>
#include <deque>

// Answers questions from a queue (No when it runs dry) and records
// everything the window asked or showed.
class TTestDialogs : public TDialogs
{
public:
    void Beep() override { ++Beeps; }
    bool Confirm(QWidget*, const QString& AQuestion) override
    {
        Questions.append(AQuestion);
        if (Answers.empty())
            return false;
        const bool Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    void ShowMessage(QWidget*, const QString& AMessage) override { Messages.append(AMessage); }
    QString Choose(QWidget*, const QString& AQuestion, const QStringList& AItems) override
    {
        Questions.append(AQuestion);
        Offered.append(AItems);
        if (Choices.empty())
            return {};
        const QString Choice = Choices.front();
        Choices.pop_front();
        return Choice;
    }
    void ShowError(QWidget*, const QString& AMessage) override { Errors.append(AMessage); }
    QString OpenFileName(QWidget*) override { return NextFile(OpenDialogs); }
    QString SaveFileName(QWidget*) override { return NextFile(SaveDialogs); }

    int Beeps = 0;
    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
    std::deque<bool> Answers;
    // The items each choice offered, and the ones taken in turn; an empty
    // one, or none left, is a cancel.
    QList<QStringList> Offered;
    std::deque<QString> Choices;
    // File names the dialogs return, in turn; an empty one is a cancel.
    std::deque<QString> Files;
    int OpenDialogs = 0;
    int SaveDialogs = 0;

private:
    QString NextFile(int& ACounter)
    {
        ++ACounter;
        if (Files.empty())
            return {};
        const QString File = Files.front();
        Files.pop_front();
        return File;
    }

public:
    TExportChoice ExportFileName(QWidget*, bool AbAll) override
    {
        OfferedAll.append(AbAll);
        if (Exports.empty())
            return {};
        const TExportChoice Choice = Exports.front();
        Exports.pop_front();
        return Choice;
    }
    // A confirmed print goes to a PDF in memory, counting the pages painted.
    void Print(QWidget*, const std::function<bool(QPagedPaintDevice&)>& APaint) override
    {
        ++PrintDialogs;
        if (!bConfirmPrint)
            return;
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        TPageCounter Printer(Buffer);
        if (APaint(Printer))
            PrintedPages.append(Printer.Pages);
    }

    // The export dialog's answers in turn (none left is a cancel), and what
    // each time it was offered for its check box.
    std::deque<TExportChoice> Exports;
    QList<bool> OfferedAll;
    bool bConfirmPrint = true;
    int PrintDialogs = 0;
    QList<int> PrintedPages;

private:
    class TPageCounter : public QPdfWriter
    {
    public:
        explicit TPageCounter(QIODevice& ADevice) : QPdfWriter(&ADevice) {}
        bool newPage() override
        {
            ++Pages;
            return QPdfWriter::newPage();
        }
        int Pages = 1;
    };
};
