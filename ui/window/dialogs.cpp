// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"

#include "filedialogdates.h"
#include "files/fileerror.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <array>

namespace {

// Used by both Open and Save, so only .vbf files are listed.
const QString DocumentFilter = QStringLiteral("File anagramma (*.vbf)");

struct TExportFormatName
{
    TExportKind Kind;
    const char* Suffix;
    const char* Filter;
};

// The table's order is the order of the dialog's filters. Its first entry, text, gives the
// starting suffix and is the fallback of FormatOfFilter.
constexpr std::array<TExportFormatName, 3> ExportFormats{{
    {TExportKind::ekText, "txt", "Testo (*.txt)"},
    {TExportKind::ekMarkdown, "md", "Markdown (*.md)"},
    {TExportKind::ekPdf, "pdf", "PDF (*.pdf)"},
}};

// The format whose name filter is AFilter; text for any other.
const TExportFormatName& FormatOfFilter(const QString& AFilter)
{
    for (const TExportFormatName& Format : ExportFormats)
        if (AFilter == QLatin1String(Format.Filter))
            return Format;
    // An unknown filter, an empty one included, falls back to the first format, text.
    return ExportFormats.front();
}

QString SuffixOfFilter(const QString& AFilter)
{
    return QLatin1String(FormatOfFilter(AFilter).Suffix);
}

QString ChosenFile(QFileDialog& ADialog)
{
    ShowDatesInProgramLanguage(ADialog);
    // An empty string means the dialog was cancelled, and each caller treats it that way.
    return ADialog.exec() == QDialog::Accepted && !ADialog.selectedFiles().isEmpty()
               ? ADialog.selectedFiles().constFirst()
               : QString();
}

} // namespace

void TQtDialogs::Beep()
{
    QApplication::beep();
}

void TQtDialogs::ShowMessage(QWidget* AParent, const QString& AMessage)
{
    QMessageBox::information(AParent, QStringLiteral("Verbanto"), AMessage);
}

QString TQtDialogs::Choose(QWidget* AParent, const QString& AQuestion, const QStringList& AItems)
{
    bool bChosen = false;
    // The list is not editable and starts at item 0, so only one of AItems can come back. A cancel
    // clears bChosen, which yields an empty string.
    const QString Item = QInputDialog::getItem(AParent, QStringLiteral("Verbanto"), AQuestion,
                                               AItems, 0, false, &bChosen);
    return bChosen ? Item : QString();
}

void TQtDialogs::ShowError(QWidget* AParent, const QString& AMessage)
{
    QMessageBox::critical(AParent, QStringLiteral("Verbanto"), AMessage);
}

bool TQtDialogs::Confirm(QWidget* AParent, const QString& AQuestion)
{
    // No is the default button, so pressing Enter never confirms.
    return QMessageBox::question(AParent, QStringLiteral("Verbanto"), AQuestion,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString TQtDialogs::OpenFileName(QWidget* AParent)
{
    QFileDialog Dialog(AParent, QString(), QString(), DocumentFilter);
    // ExistingFile lets the dialog accept only a file that already exists.
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return ChosenFile(Dialog);
}

QString TQtDialogs::SaveFileName(QWidget* AParent)
{
    QFileDialog Dialog(AParent, QString(), QString(), DocumentFilter);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(QStringLiteral("vbf"));
    return ChosenFile(Dialog);
}

TExportChoice TQtDialogs::ExportFileName(QWidget* AParent, bool AbAll)
{
    QFileDialog Dialog(AParent, QStringLiteral("Esporta"));
    // The check box goes into the dialog's own layout, which only Qt's has.
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList Filters;
    for (const TExportFormatName& Format : ExportFormats)
        Filters.append(QLatin1String(Format.Filter));
    Dialog.setNameFilters(Filters);
    // The default suffix starts with the first filter's (txt) and follows each filter the user
    // picks. The lambda captures Dialog by reference, and Dialog is also the connection's context
    // object.
    Dialog.setDefaultSuffix(SuffixOfFilter(Filters.constFirst()));
    QObject::connect(
        &Dialog, &QFileDialog::filterSelected, &Dialog,
        [&Dialog](const QString& AFilter) { Dialog.setDefaultSuffix(SuffixOfFilter(AFilter)); });
    // The box is Dialog's child, so Dialog owns it; it is read after exec, while Dialog still
    // exists.
    auto* All = new QCheckBox(QStringLiteral("Includi i tentativi non esatti"), &Dialog);
    All->setObjectName(QStringLiteral("chkExportAll"));
    All->setChecked(AbAll);
    // The box goes in a new row below the existing ones, spanning every column. When the layout is
    // not a grid the box is never shown, and the choice stays AbAll.
    if (auto* Grid = qobject_cast<QGridLayout*>(Dialog.layout()))
        Grid->addWidget(All, Grid->rowCount(), 0, 1, -1);
    const QString Chosen = ChosenFile(Dialog);
    if (Chosen.isEmpty())
        return {};
    // The extension beats the filter, so "note.md" saved under the PDF filter is exported as
    // Markdown.
    return {Chosen, ExportKindOf(Chosen, Dialog.selectedNameFilter()), All->isChecked()};
}

void TQtDialogs::Print(QWidget* AParent, const std::function<bool(QPagedPaintDevice&)>& APaint)
{
    // Pages are A4, at the printer's high resolution.
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setDocName(QStringLiteral("Verbanto"));
    QPrintDialog Dialog(&Printer, AParent);
    // A cancelled print dialog ends quietly, with no message.
    if (Dialog.exec() != QDialog::Accepted)
        return;
    // Failure is either APaint returning false or the printer ending in its Error state after
    // painting; both get the same message.
    if (!APaint(Printer) || Printer.printerState() == QPrinter::Error)
        ShowError(AParent,
                  QStringLiteral("Stampa non riuscita: la stampante non ha accettato le pagine."));
}

TExportKind ExportKindOf(const QString& AFileName, const QString& AFilter)
{
    // QFileInfo::suffix is what follows the last dot, and the comparison ignores case, so
    // "a.tar.PDF" exports as PDF.
    const QString Suffix = QFileInfo(AFileName).suffix();
    for (const TExportFormatName& Format : ExportFormats)
        if (Suffix.compare(QLatin1String(Format.Suffix), Qt::CaseInsensitive) == 0)
            return Format.Kind;
    return FormatOfFilter(AFilter).Kind;
}

namespace {

// A file that holds no document, or too large a one, is the user's to
// understand: told in the window's language, naming the file.
QString ErrorText(const std::exception_ptr& AError)
{
    try {
        // Rethrown to dispatch on the failure's type. Paths are bytes, decoded with
        // QFile::decodeName.
        std::rethrow_exception(AError);
    } catch (const ENotADocumentError& Error) {
        return QStringLiteral("\"%1\" non \u00E8 un documento di Verbanto.")
            .arg(QFile::decodeName(Error.Path().c_str()));
    } catch (const ETooManyAttemptsError& Error) {
        // Counts are written with Italian digit grouping, e.g. 12345 as "12.345".
        const QLocale Italian(QLocale::Italian);
        // In one pass, so that a "%" in the path is left as it is.
        return QStringLiteral("\"%1\" contiene %2 %3, pi\u00F9 dei %4 che un documento "
                              "pu\u00F2 contenere.")
            .arg(QFile::decodeName(Error.Path().c_str()), Italian.toString(qulonglong{Error.Count()}),
                 Error.Records() == TDocumentRecords::drAttempts ? QStringLiteral("tentativi")
                                                                 : QStringLiteral("voci"),
                 Italian.toString(qulonglong{Error.Limit()}));
    } catch (...) {
        // Every other user failure shows its own text from UserErrorMessage.
        return QString::fromStdString(UserErrorMessage(std::current_exception()));
    }
}

} // namespace

void ReportError(TDialogs& ADialogs, QWidget* AParent, const std::exception_ptr& AError)
{
    ADialogs.ShowError(AParent, ErrorText(AError));
}

QString RestoredFileMessage(const QString& AFileName)
{
    // The absolute path is shown even when AFileName is relative.
    return QStringLiteral("Il salvataggio di \"%1\" era stato interrotto: il file \u00E8 stato "
                          "ripristinato dalla copia di sicurezza.")
        .arg(QFileInfo(AFileName).absoluteFilePath());
}
