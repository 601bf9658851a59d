// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;
class TAnagramEngine;
class TDialogs;

// File > Esporta and File > Stampa: the document's finished anagrams handed
// on as text, Markdown, PDF or paper. Printing takes the inexact attempts
// too when the last export did, so the two give the same lines.
class TExportCommands : public QObject
{
    Q_OBJECT
public:
    TExportCommands(QWidget& AWindow, TDialogs& ADialogs, const TAnagramEngine& AEngine);

    void Export();
    void Print();

private:
    void TellNothingToExport(bool AbAll);

    QWidget& FWindow;
    TDialogs& FDialogs;
    const TAnagramEngine& FEngine;
    bool FbAll = false;
};
