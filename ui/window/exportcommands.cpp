// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/exportcommands.h"

#include "attempts/exporttext.h"
#include "files/safefile.h"
#include "window/dialogs.h"
#include "window/exportpages.h"

#include <QFile>
#include <QWidget>
#include <exception>

namespace {

QByteArray ExportBytes(const TAnagramEngine& AEngine, const TExportChoice& AChoice,
                       const TExportPages& APages)
{
    // The PDF is built from the same pages that Print paints. Text and Markdown come straight from
    // the engine, with or without the inexact attempts.
    if (AChoice.Kind == TExportKind::ekPdf)
        return PdfOf(APages);
    const TExportFormat Format =
        AChoice.Kind == TExportKind::ekMarkdown ? TExportFormat::efMarkdown : TExportFormat::efText;
    return QByteArray::fromStdString(ExportText(AEngine, {AChoice.bAll, Format}));
}

} // namespace

TExportCommands::TExportCommands(QWidget& AWindow, TDialogs& ADialogs,
                                 const TAnagramEngine& AEngine)
    : QObject(&AWindow), FWindow(AWindow), FDialogs(ADialogs), FEngine(AEngine)
{
    setObjectName(QStringLiteral("exportCommands"));
}

void TExportCommands::Export()
{
    const TExportChoice Choice = FDialogs.ExportFileName(&FWindow, FbAll);
    if (Choice.FileName.isEmpty())
        return;
    // The choice is remembered on every export that is not cancelled, even one with nothing to
    // export. The next export dialog and Print both start from it.
    FbAll = Choice.bAll;
    const TExportPages Pages = ExportPagesOf(FEngine, Choice.bAll);
    // An empty file would only look like a failed export.
    if (Pages.Empty()) {
        TellNothingToExport(Choice.bAll);
        return;
    }
    const QByteArray Bytes = ExportBytes(FEngine, Choice, Pages);
    try {
        // The name is turned back into local file-name bytes, and the file is replaced whole. Any
        // failure goes to ReportError.
        ReplaceFileWhole(QFile::encodeName(Choice.FileName).toStdString(),
                         std::string_view(Bytes.constData(), Bytes.size()));
    } catch (...) {
        ReportError(FDialogs, &FWindow, std::current_exception());
    }
}

void TExportCommands::Print()
{
    const TExportPages Pages = ExportPagesOf(FEngine, FbAll);
    if (Pages.Empty()) {
        TellNothingToExport(FbAll);
        return;
    }
    // Pages is captured by reference. This relies on Print painting before it returns, while Pages
    // still lives in this scope.
    FDialogs.Print(&FWindow, [&Pages](QPagedPaintDevice& ADevice) { return Pages.Paint(ADevice); });
}

void TExportCommands::TellNothingToExport(bool AbAll)
{
    // With the inexact attempts included, an empty export means no attempts at all; without them,
    // it means no exact anagram.
    FDialogs.ShowMessage(&FWindow, AbAll ? QStringLiteral("Nessun tentativo da esportare.")
                                         : QStringLiteral("Nessun anagramma esatto da esportare."));
}
