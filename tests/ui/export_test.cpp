// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/exporttext.h"
#include "formmainfixture.h"
#include "qttestmain.h"
#include "window/exportpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <optional>

namespace {

// The sentence every document here is built on; the tests expect Exact to be exported as an exact
// attempt and Inexact as one that is not.
const char16_t* const Subject = u"Per\u00F2 am\u00F2";
const char16_t* const Exact = u"Pomer\u00F2 a";
const char16_t* const Inexact = u"pero";
// Some 120 characters with its pair and what it has over: wider than the
// page at the font that fills the rows.
const char16_t* const LongInexact =
    u"pero mora pero mora pero mora pero mora pero mora pero mora pero mora pero mora";

// Turns a UTF-16 literal into a QString.
QString Q(const char16_t* AText)
{
    return QString::fromUtf16(AText);
}

// The text that starts each exported line: the sentence, " = ", then the attempt.
QString Pair(const QString& AAttempt)
{
    return Q(Subject) + QStringLiteral(" = ") + AAttempt;
}

// What a PDF's own pages say, through poppler's tools.
QString PdfTool(const QString& ATool, const QString& APdf)
{
    QProcess Tool;
    Tool.start(ATool, {APdf, QStringLiteral("-")});
    // A tool that runs past a minute or exits with an error gives empty text, so the counts that
    // follow fail instead of hanging.
    if (!Tool.waitForFinished(60000) || Tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(Tool.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line, skipping its six characters; gives -1 when no
// such line is printed, for instance when pdfinfo cannot read the file.
int PdfPages(const QString& APdf)
{
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {APdf});
    Info.waitForFinished(60000);
    for (const QString& Line : QString::fromUtf8(Info.readAllStandardOutput()).split(u'\n'))
        if (Line.startsWith(QStringLiteral("Pages:")))
            return Line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row, so every case gets a
// fresh window, dialogs and folder from the fixture.
class ExportTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init() { Begin(); }
    void cleanup() { End(); }

    void TheCommandsFollowSaveAs();
    void TextAndMarkdownAreTheExportedText_data();
    void TextAndMarkdownAreTheExportedText();
    void ThePdfShowsEveryLineFortyToAPage_data();
    void ThePdfShowsEveryLineFortyToAPage();
    void ALongSentenceIsWrappedNeverCut();
    void NothingToExportWritesNothing();
    void ACancelWritesNothing();
    void AFailedExportKeepsTheOldFile_data();
    void AFailedExportKeepsTheOldFile();
    void AFileWithAnotherNameIsReplacedWhole();
    void PrintPaintsThePagesOfTheLastExportsChoice();
    void TheFormatFollowsTheExtensionElseTheFilter_data();
    void TheFormatFollowsTheExtensionElseTheFilter();
    void TheFileDialogTakesFormatNameAndCheckBox_data();
    void TheFileDialogTakesFormatNameAndCheckBox();

private:
    // A saved document on Subject with AExact exact attempts, then
    // AInexact inexact ones reading AInexactText, opened in the window.
    void StartWith(int AExact, int AInexact = 0, const QString& AInexactText = Q(Inexact));
    // Queues one answer for the test dialogs, then presses Ctrl+E; the queue being empty
    // afterwards shows that the shortcut reached the export command and that it took the answer.
    void ExportTo(const QString& AFileName, TExportKind AKind, bool AbAll);
};

void ExportTest::StartWith(int AExact, int AInexact, const QString& AInexactText)
{
    // The engine starts with one attempt already, so AddAnagram runs only from the second on;
    // StartWith(2, 1) gives indices 0 and 1 reading Exact and index 2 reading AInexactText.
    TAnagramEngine Maker;
    Maker.SetSentence(Subject);
    for (int I = 0; I < AExact + AInexact; ++I) {
        if (I > 0)
            Maker.AddAnagram();
        Maker.GetAnagram(I).SetAnagram(I < AExact ? Exact : AInexactText.toStdU16String());
    }
    // The document is saved and then opened through Start, so the window loads it from a file as a
    // user would.
    Maker.Save(File("doc.vbf").toStdString());
    Start(File("doc.vbf"));
}

void ExportTest::ExportTo(const QString& AFileName, TExportKind AKind, bool AbAll)
{
    FDialogs->Exports.push_back({AFileName, AKind, AbAll});
    QTest::keyClick(FWindow.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(FDialogs->Exports.empty());
}

void ExportTest::TheCommandsFollowSaveAs()
{
    // Export and Print come right after Save As in the File menu and carry their own Italian
    // captions and accelerators.
    Start();
    QStringList Names;
    for (const QAction* Item : Child<QMenu>("mnuFile")->actions())
        Names.append(Item->objectName());
    const qsizetype SaveAs = Names.indexOf(QStringLiteral("mnuSaveas"));
    QCOMPARE(Names.mid(SaveAs, 3),
             (QStringList{QStringLiteral("mnuSaveas"), QStringLiteral("mnuExport"),
                          QStringLiteral("mnuPrint")}));
    QCOMPARE(Action("mnuExport")->text(), QStringLiteral("&Esporta..."));
    QCOMPARE(Action("mnuPrint")->text(), QStringLiteral("S&tampa..."));
}

void ExportTest::TextAndMarkdownAreTheExportedText_data()
{
    QTest::addColumn<TExportKind>("Kind");
    QTest::addColumn<bool>("All");
    QTest::addRow("text") << TExportKind::ekText << false;
    QTest::addRow("text, all") << TExportKind::ekText << true;
    QTest::addRow("markdown") << TExportKind::ekMarkdown << false;
    QTest::addRow("markdown, all") << TExportKind::ekMarkdown << true;
}

// The file holds exactly what the command-line export writes, and the next
// export offers the check box as it was left.
void ExportTest::TextAndMarkdownAreTheExportedText()
{
    QFETCH(TExportKind, Kind);
    QFETCH(bool, All);
    StartWith(2, 1);
    ExportTo(File("out.txt"), Kind, All);
    // Maps the dialog's kind to the library's format, so the bytes expected are those ExportText
    // makes with the same choices.
    const TExportFormat Format =
        Kind == TExportKind::ekMarkdown ? TExportFormat::efMarkdown : TExportFormat::efText;
    const std::string Expected = ExportText(Engine(), {All, Format});
    QCOMPARE(ReadBytes(File("out.txt").toStdString()), Expected);
    // The inexact attempt appears in the text only when All is set, which shows that the check box
    // reaches the export.
    QCOMPARE(QString::fromStdString(Expected).contains(Q(Inexact)), All);
    QCOMPARE(FDialogs->Errors, QStringList());
    // The second export, given no file name, is there so that OfferedAll gets a second entry:
    // false the first time, then whatever the first export chose.
    ExportTo({}, Kind, !All);
    QCOMPARE(FDialogs->OfferedAll, (QList<bool>{false, All}));
}

void ExportTest::ThePdfShowsEveryLineFortyToAPage_data()
{
    // Lines counts every attempt, and one of them is inexact; at forty a page, 41 lines need 2
    // pages and 85 need 3 (40, 40 and 5).
    QTest::addColumn<int>("Lines");
    QTest::addColumn<int>("Pages");
    QTest::addColumn<QString>("InexactText");
    QTest::addRow("one line") << 1 << 1 << Q(Inexact);
    QTest::addRow("a full page") << 40 << 1 << Q(Inexact);
    QTest::addRow("one over") << 41 << 2 << Q(Inexact);
    QTest::addRow("three pages") << 85 << 3 << Q(Inexact);
    QTest::addRow("a long line whole") << 2 << 1 << Q(LongInexact);
}

void ExportTest::ThePdfShowsEveryLineFortyToAPage()
{
    QFETCH(int, Lines);
    QFETCH(int, Pages);
    QFETCH(QString, InexactText);
    // Without poppler's tools the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    // Lines - 1 exact attempts and one inexact one, all of them exported.
    StartWith(Lines - 1, 1, InexactText);
    ExportTo(File("out.pdf"), TExportKind::ekPdf, true);
    QCOMPARE(FDialogs->Errors, QStringList());
    QCOMPARE(PdfPages(File("out.pdf")), Pages);
    const QString Text = PdfTool(QStringLiteral("pdftotext"), File("out.pdf"));
    QCOMPARE(Text.count(Pair(Q(Exact))), Lines - 1);
    // The inexact line ends with its shortfall in parentheses, taken from the last attempt, at
    // index Lines - 1.
    const QString InexactLine =
        QString::fromStdString(ShortfallWords(Engine().GetAnagram(Lines - 1)));
    QCOMPARE(Text.count(Pair(InexactText) + QStringLiteral(" (") + InexactLine + u')'), 1);
    // The title over each page, besides the sentence in every line.
    QCOMPARE(Text.count(Q(Subject)), Lines + Pages);
    // QString::arg fills both %1 with the page count, so this finds the footer of the last page,
    // e.g. "Pagina 2 di 2".
    QVERIFY(Text.contains(QStringLiteral("Pagina %1 di %1").arg(Pages)));
}

// A sentence of a few lines, as composers take from a page of a book:
// every pair runs over several rows, and none of it may be lost.
void ExportTest::ALongSentenceIsWrappedNeverCut()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    const QString Sentence = QStringLiteral(
        "Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura, ch\u00E9 la "
        "diritta via era smarrita. Ahi quanto a dir qual era \u00E8 cosa dura esta selva "
        "selvaggia e aspra e forte che nel pensier rinova la paura!");
    // Moves the first word to the end, so the attempt keeps every letter of the sentence: "Nel
    // mezzo ..." becomes "mezzo ... Nel".
    const QString Attempt = Sentence.split(u' ').mid(1).join(u' ') + QStringLiteral(" Nel");
    TAnagramEngine Maker;
    Maker.SetSentence(Sentence.toStdU16String());
    // 45 attempts, more than the forty that fit on one page.
    for (int I = 0; I < 45; ++I) {
        if (I > 0)
            Maker.AddAnagram();
        Maker.GetAnagram(I).SetAnagram(Attempt.toStdU16String());
    }
    Maker.Save(File("doc.vbf").toStdString());
    Start(File("doc.vbf"));
    ExportTo(File("out.pdf"), TExportKind::ekPdf, false);
    QCOMPARE(FDialogs->Errors, QStringList());
    // simplified() joins wrapped rows with single spaces, so a pair that runs over several rows
    // still matches whole.
    const QString Text = PdfTool(QStringLiteral("pdftotext"), File("out.pdf")).simplified();
    // The title once whole, besides the sentence in every line.
    QCOMPARE(Text.count(Sentence), 45 + 1);
    QCOMPARE(Text.count(Sentence + QStringLiteral(" = ") + Attempt), 45);
    // Only the title over the later pages is shortened.
    QVERIFY(PdfPages(File("out.pdf")) > 2);
    QCOMPARE(Text.count(u'\u2026'), PdfPages(File("out.pdf")) - 1);
}

// No file rather than an empty one, and the user told why; printing too.
void ExportTest::NothingToExportWritesNothing()
{
    // No exact attempts, only inexact ones, and a text export without All, so there is nothing to
    // write.
    StartWith(0, 2);
    ExportTo(File("out.txt"), TExportKind::ekText, false);
    QVERIFY(!QFile::exists(File("out.txt")));
    QCOMPARE(FDialogs->Messages,
             QStringList{QStringLiteral("Nessun anagramma esatto da esportare.")});
    // Ctrl+Shift+P is Print; with nothing to print no print dialog opens, and a second message is
    // added instead.
    QTest::keyClick(FWindow.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(FDialogs->PrintDialogs, 0);
    QCOMPARE(FDialogs->Messages.size(), 2);
    QCOMPARE(FDialogs->Errors, QStringList());
}

void ExportTest::ACancelWritesNothing()
{
    StartWith(1);
    // A listing of the folder before the command, to prove afterwards that nothing was added to
    // it.
    const std::string Before = ListFolder(FFolder->Path());
    // With no answer queued, the export ends after the dialog has been offered once.
    QTest::keyClick(FWindow.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(FDialogs->OfferedAll.size(), 1);
    QCOMPARE(ListFolder(FFolder->Path()), Before);
    QCOMPARE(FDialogs->Messages, QStringList());
    QCOMPARE(FDialogs->Errors, QStringList());
}

void ExportTest::AFailedExportKeepsTheOldFile_data()
{
    // Locked puts an existing file in an immutable folder; otherwise the path runs through
    // doc.vbf, which is a regular file.
    QTest::addColumn<bool>("Locked");
    QTest::addColumn<TExportKind>("Kind");
    QTest::addRow("no such folder, text") << false << TExportKind::ekText;
    QTest::addRow("no such folder, pdf") << false << TExportKind::ekPdf;
    QTest::addRow("locked folder, text") << true << TExportKind::ekText;
    QTest::addRow("locked folder, pdf") << true << TExportKind::ekPdf;
}

// The standard error box naming the file, and whatever was there before
// stays as it was.
void ExportTest::AFailedExportKeepsTheOldFile()
{
    QFETCH(bool, Locked);
    QFETCH(TExportKind, Kind);
    StartWith(3);
    QVERIFY(QDir().mkdir(File("out")));
    // A regular file where the folder should be stops even root.
    const QString Target = Locked ? File("out/old.txt") : File("doc.vbf/out.txt");
    const std::string Old = "what was there\n";
    if (Locked)
        WriteBytes(Target.toStdString(), Old);
    const std::string Before = ListFolder(File("out").toStdString());
    // The guards exist only in the locked case; each one lifts its chattr lock when reset or
    // destroyed.
    std::optional<TImmutableFolder> LockedFile;
    std::optional<TImmutableFolder> LockedFolder;
    if (Locked) {
        LockedFile.emplace(Target.toStdString());
        LockedFolder.emplace(File("out").toStdString());
        if (!LockedFile->Active() || !LockedFolder->Active())
            QSKIP("chattr +i is not available here");
    }
    ExportTo(Target, Kind, false);
    QCOMPARE(FDialogs->Errors.size(), 1);
    // The error text names the target; on failure it is printed as the message.
    QVERIFY2(FDialogs->Errors.constFirst().contains(Target), qPrintable(FDialogs->Errors.at(0)));
    LockedFolder.reset();
    LockedFile.reset();
    if (Locked)
        QCOMPARE(ReadBytes(Target.toStdString()), Old);
    // No temporary or partial file is left in the folder.
    QCOMPARE(ListFolder(File("out").toStdString()), Before);
}

// Never written in place, where a kill would leave the new text over the
// old one's tail: the other name keeps the old text, and nothing else is
// left beside them.
void ExportTest::AFileWithAnotherNameIsReplacedWhole()
{
    StartWith(1);
    QVERIFY(QDir().mkdir(File("out")));
    const std::string Target = File("out/anagrammi.txt").toStdString();
    const std::string Other = File("out/copia.txt").toStdString();
    // 30000 bytes, more than the export writes, so writing in place would leave part of this tail
    // behind.
    const std::string Old(30000, 'o');
    WriteBytes(Target, Old);
    // Both names share one file; replacing Target with a new file leaves Other holding the old
    // bytes.
    std::filesystem::create_hard_link(Target, Other);

    ExportTo(QString::fromStdString(Target), TExportKind::ekText, false);
    QCOMPARE(FDialogs->Errors, QStringList());
    QCOMPARE(ReadBytes(Target), ExportText(Engine(), {false, TExportFormat::efText}));
    QCOMPARE(ReadBytes(Other), Old);
    // Only the two names remain, so no temporary file is left beside them.
    QCOMPARE(ListFolder(File("out").toStdString()), std::string("anagrammi.txt copia.txt"));
}

// Print shows what the last export showed: the exact attempts until an
// export took the others too.
void ExportTest::PrintPaintsThePagesOfTheLastExportsChoice()
{
    // Forty exact attempts fill one page exactly, and all 41 attempts need two.
    StartWith(40, 1);
    const auto Print = [this] {
        QTest::keyClick(FWindow.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    };
    // Before any export, Print shows only the exact attempts: one page.
    Print();
    QCOMPARE(FDialogs->PrintedPages, QList<int>{1});
    // An export with All switches the following prints to every attempt.
    ExportTo(File("out.txt"), TExportKind::ekText, true);
    Print();
    QCOMPARE(FDialogs->PrintedPages, (QList<int>{1, 2}));
    // A declined print dialog still counts as a dialog shown but prints no pages.
    FDialogs->bConfirmPrint = false;
    Print();
    QCOMPARE(FDialogs->PrintDialogs, 3);
    QCOMPARE(FDialogs->PrintedPages.size(), 2);
    QCOMPARE(FDialogs->Messages, QStringList());
}

void ExportTest::TheFormatFollowsTheExtensionElseTheFilter_data()
{
    QTest::addColumn<QString>("FileName");
    QTest::addColumn<QString>("Filter");
    QTest::addColumn<TExportKind>("Kind");
    const QString Text = QStringLiteral("Testo (*.txt)");
    const QString Markdown = QStringLiteral("Markdown (*.md)");
    const QString Pdf = QStringLiteral("PDF (*.pdf)");
    // The file's own extension wins over the filter, regardless of case; an unknown extension, or
    // a ".md" that belongs to a folder and not the file name, falls back to the filter; an empty
    // filter gives text.
    QTest::addRow("md under text") << QStringLiteral("/a/b.md") << Text << TExportKind::ekMarkdown;
    QTest::addRow("upper case PDF") << QStringLiteral("/a/b.PDF") << Text << TExportKind::ekPdf;
    QTest::addRow("txt under pdf") << QStringLiteral("/a/b.txt") << Pdf << TExportKind::ekText;
    QTest::addRow("other under pdf") << QStringLiteral("/a/b.lista") << Pdf << TExportKind::ekPdf;
    QTest::addRow("other under md")
        << QStringLiteral("/a.md/b") << Markdown << TExportKind::ekMarkdown;
    QTest::addRow("unknown filter") << QStringLiteral("/a/b") << QString() << TExportKind::ekText;
}

void ExportTest::TheFormatFollowsTheExtensionElseTheFilter()
{
    QFETCH(QString, FileName);
    QFETCH(QString, Filter);
    QFETCH(TExportKind, Kind);
    QCOMPARE(ExportKindOf(FileName, Filter), Kind);
}

void ExportTest::TheFileDialogTakesFormatNameAndCheckBox_data()
{
    // FilterSteps is the number of Down presses in the type combo (0 text, 1 Markdown, 2 PDF); an
    // empty Typed presses Escape; Offered is the box's starting state and Click toggles it.
    QTest::addColumn<int>("FilterSteps");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Offered");
    QTest::addColumn<bool>("Click");
    QTest::addColumn<QString>("Chosen");
    QTest::addColumn<TExportKind>("Kind");
    QTest::addColumn<bool>("All");
    const QString Bare = QStringLiteral("liste");
    QTest::addRow("text first") << 0 << Bare << false << false << QStringLiteral("liste.txt")
                                << TExportKind::ekText << false;
    QTest::addRow("markdown") << 1 << Bare << false << false << QStringLiteral("liste.md")
                              << TExportKind::ekMarkdown << false;
    QTest::addRow("pdf, ticked") << 2 << Bare << false << true << QStringLiteral("liste.pdf")
                                 << TExportKind::ekPdf << true;
    // A typed extension keeps the name as given and decides the kind, even with the PDF filter
    // selected.
    QTest::addRow("own extension kept")
        << 2 << QStringLiteral("liste.md") << true << false << QStringLiteral("liste.md")
        << TExportKind::ekMarkdown << true;
    QTest::addRow("offered ticked, unticked")
        << 0 << Bare << true << true << QStringLiteral("liste.txt") << TExportKind::ekText << false;
    QTest::addRow("escape") << 1 << QString() << true << false << QString() << TExportKind::ekText
                            << false;
}

// The real file dialog, driven from the keyboard as a user would.
void ExportTest::TheFileDialogTakesFormatNameAndCheckBox()
{
    QFETCH(int, FilterSteps);
    QFETCH(QString, Typed);
    QFETCH(bool, Offered);
    QFETCH(bool, Click);
    QFETCH(QString, Chosen);
    QFETCH(TExportKind, Kind);
    QFETCH(bool, All);
    QString BoxText;
    // ExportFileName blocks in the dialog's modal loop, and a zero timer fires once that loop
    // runs, so the lambda finds the dialog open and drives it.
    QTimer::singleShot(0, this, [&] {
        auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!Dialog)
            return;
        auto* Box = Dialog->findChild<QCheckBox*>(QStringLiteral("chkExportAll"));
        // BoxText is taken only if the box is visible and starts in the offered state, so the
        // check on its text covers all three conditions.
        if (Box && Box->isVisible() && Box->isChecked() == Offered)
            BoxText = Box->text();
        auto* Filters = Dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int I = 0; I < FilterSteps; ++I)
            QTest::keyClick(Filters, Qt::Key_Down);
        if (Box && Click)
            Box->click();
        auto* Name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (Typed.isEmpty()) {
            QTest::keyClick(Name, Qt::Key_Escape);
            return;
        }
        // File("") is the temporary folder with a trailing separator, so the typed name lands
        // there.
        Name->setText(File("") + Typed);
        QTest::keyClick(Name, Qt::Key_Return);
    });
    // After five seconds a dialog still open is rejected, so a step that went wrong fails the test
    // instead of hanging the run.
    QTimer::singleShot(5000, this, [] {
        if (auto* Stuck = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            Stuck->reject();
    });
    TQtDialogs Dialogs;
    const TExportChoice Choice = Dialogs.ExportFileName(nullptr, Offered);
    QCOMPARE(BoxText, QStringLiteral("Includi i tentativi non esatti"));
    // A cancelled dialog gives an empty file name.
    QCOMPARE(Choice.FileName, Chosen.isEmpty() ? QString() : File("") + Chosen);
    QCOMPARE(Choice.Kind, Kind);
    QCOMPARE(Choice.bAll, All);
}

VERBANTO_QTEST_MAIN(ExportTest)
#include "export_test.moc"
