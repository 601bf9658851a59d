// SPDX-License-Identifier: GPL-3.0-or-later
#include "environment.h"
#include "failingallocations.h"
#include "formmainfixture.h"
#include "qttestmain.h"
#include "stoppingops.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <filesystem>
#include <new>
#include <stdexcept>

namespace {

// The exact question the window asks before dropping unsaved changes. Tests compare
// FDialogs->Questions against it to tell whether and how often the window asked.
const QString DiscardQuestion =
    QStringLiteral("Modifiche non ancora salvate! Sei sicuro di voler abbandonare?");

// Title of a window whose document has no file name yet.
QString Untitled()
{
    return QStringLiteral("Verbanto - [senza nome]");
}

// Title of a window showing a saved or opened document; AFileName is the full path.
QString Named(const QString& AFileName)
{
    return QStringLiteral("Verbanto - ") + AFileName;
}

// 512 << 20 is 536,870,912 bytes, the length given to the file MakeHugeFile creates.
constexpr std::uintmax_t HugeFileSize = std::uintmax_t{512} << 20;
// 256 << 20 is 268,435,456 bytes. Passed to TFailingAllocations as the size from which requests
// are refused, it stops a whole-file buffer for the 512 MiB file while leaving the window's small
// allocations alone.
constexpr std::size_t RefusedAllocation = std::size_t{256} << 20;

// What the window shows of its document.
struct TShown
{
    QString Title;
    QString FileName;
    QStringList Tabs;
    int ActiveTab;
    QString Sentence;
    QString Editor;
    bool Changed;
    // The defaulted equality compares every field, so one check covers title, name, tabs, active
    // tab, both texts and the changed flag together.
    bool operator==(const TShown&) const = default;
};

} // namespace

// Each test builds its own window: init calls Begin and cleanup calls End, so files, settings and
// dialog answers never carry over between tests.
class DocumentCommandsTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init() { Begin(); }
    void cleanup() { End(); }

    void NewAndOpenAskOnlyWithUnsavedChanges_data();
    void NewAndOpenAskOnlyWithUnsavedChanges();
    void NewClearsEverythingButTheCheckBox();
    void OpenShowsTheDocument();
    void ACancelledDialogChangesNothing();
    void SaveAsksForANameOnlyOnce();
    void SaveAsSwitchesTheName();
    void ShuffleOnAnEmptyDocumentMakesClosingAsk();
    void ClosingWithChangesAsks_data();
    void ClosingWithChangesAsks();
    void DocumentSurvivesARestart();
    void AFailedOpenKeepsTheFormerDocumentAndName();
    void ADamagedDocumentIsRefusedAndNotSavedOver();
    void AnUnreadableStartDocumentIsNotNamed();
    void AnOpenThatRunsOutOfMemoryChangesNothing_data();
    void AnOpenThatRunsOutOfMemoryChangesNothing();
    void AStartDocumentThatRunsOutOfMemoryIsNotNamed();
    void AFailedSaveKeepsTheChanges();
    void AProgrammingErrorIsNoFileError();
    void ASaveCutShortIsFinishedAndTold_data();
    void ASaveCutShortIsFinishedAndTold();

private:
    void MakeDocument(const QString& APath, std::initializer_list<const char16_t*> ATexts);
    QString MakeHugeFile();
    void FailDuringLoad(int AFailAt);
    QStringList TabCaptions() const;
};

// 512 MiB that take no disk space: reading them needs a buffer that
// TFailingAllocations refuses.
QString DocumentCommandsTest::MakeHugeFile()
{
    // resize_file needs an existing file, so an empty one is written first and then lengthened to
    // HugeFileSize.
    const QString Path = File("huge.vbf");
    WriteBytes(Path.toStdString(), "");
    std::filesystem::resize_file(Path.toStdString(), HugeFileSize);
    return Path;
}

// Wraps the window's own handlers so that memory runs out once they have
// shown part of the document: in the loading event (0) or in the event for
// the attempt numbered AFailAt.
void DocumentCommandsTest::FailDuringLoad(int AFailAt)
{
    // Replaces one of the window's engine handlers with a wrapper holding a copy of the former
    // handler. The wrapper calls the copy first, so the window has already shown part of the new
    // document when bad_alloc is thrown.
    TAnagramEngine& Document = Engine();
    if (AFailAt == 0) {
        Document.OnAnagramsLoading =
            [Shown = Document.OnAnagramsLoading](TAnagramEngine& Sender, int32_t ACount,
                                                 const std::u16string& ASentence) {
                Shown(Sender, ACount, ASentence);
                throw std::bad_alloc();
            };
        return;
    }
    // The lambda is mutable so Seen keeps counting across calls.
    Document.OnAnagramChanged = [Shown = Document.OnAnagramChanged, AFailAt,
                                 Seen = 0](TAnagramEngine& Sender, TAnagram& AAnagram,
                                           int32_t AIndex) mutable {
        Shown(Sender, AAnagram, AIndex);
        // Only events raised while Loading() count. With AFailAt 3 and a three-attempt document,
        // the first two events pass and the third throws after being shown.
        if (Sender.Loading() && ++Seen == AFailAt)
            throw std::bad_alloc();
    };
}

QStringList DocumentCommandsTest::TabCaptions() const
{
    QStringList Captions;
    for (int I = 0; I < Tabs()->Count(); ++I)
        Captions.append(Tabs()->TabCaption(I));
    return Captions;
}

void DocumentCommandsTest::MakeDocument(const QString& APath,
                                        std::initializer_list<const char16_t*> ATexts)
{
    // A fresh engine already holds one empty attempt. The first text fills that slot and each
    // later text gets a new one. For {"amor", "ramo"}, slot 0 becomes "amor"; then "amor" is not
    // empty, so AddAnagram makes slot 1 for "ramo".
    TAnagramEngine Maker;
    Maker.SetSentence(u"Roma amor");
    for (const char16_t* Text : ATexts) {
        if (!Maker.CurrentAnagramString().empty() || Maker.CurrentIndex() > 0)
            Maker.AddAnagram();
        Maker.GetAnagram(Maker.AnagramsCount() - 1).SetAnagram(Text);
        // Each new attempt becomes current, so the current string checked on the next pass is the
        // last one written.
        Maker.SetCurrentIndex(Maker.AnagramsCount() - 1);
    }
    // Every document made here has the sentence "Roma amor" and ends with its last attempt
    // current.
    Maker.Save(APath.toStdString());
}

// Three rows per command. With no edit, no question is asked and the command runs. With an edit,
// the answer decides. "Done" is the sentence afterwards: empty for New, and the other document's
// "Roma amor" for Open.
void DocumentCommandsTest::NewAndOpenAskOnlyWithUnsavedChanges_data()
{
    QTest::addColumn<QString>("Command");
    QTest::addColumn<bool>("Edited");
    QTest::addColumn<bool>("Answer");
    QTest::addColumn<bool>("Asked");
    QTest::addColumn<QString>("SentenceAfter");
    const QString Edited = QStringLiteral("xyz");
    for (const auto& [Command, Done] :
         {std::pair{"mnuNew", QString()}, std::pair{"mnuOpen", QStringLiteral("Roma amor")}}) {
        const QString Name = QLatin1String(Command);
        QTest::addRow("%s unchanged", Command) << Name << false << false << false << Done;
        QTest::addRow("%s changed, No", Command) << Name << true << false << true << Edited;
        QTest::addRow("%s changed, Yes", Command) << Name << true << true << true << Done;
    }
}

void DocumentCommandsTest::NewAndOpenAskOnlyWithUnsavedChanges()
{
    QFETCH(QString, Command);
    QFETCH(bool, Edited);
    QFETCH(bool, Answer);
    QFETCH(bool, Asked);
    QFETCH(QString, SentenceAfter);
    MakeDocument(File("other.vbf"), {u"amor"});
    Start();
    if (Edited)
        Type(Sentence(), QStringLiteral("xyz"));
    // Answers are handed out in order to the questions the window asks; Files are returned by the
    // file dialogs.
    FDialogs->Answers = {Answer};
    FDialogs->Files = {File("other.vbf")};
    FWindow->findChild<QAction*>(Command)->trigger();
    QCOMPARE(FDialogs->Questions, Asked ? QStringList{DiscardQuestion} : QStringList{});
    QCOMPARE(Sentence()->toPlainText(), SentenceAfter);
    // The document stays changed only when the edit survived, that is, when the user answered No.
    QCOMPARE(Engine().Changed(), SentenceAfter == QStringLiteral("xyz"));
}

void DocumentCommandsTest::NewClearsEverythingButTheCheckBox()
{
    MakeDocument(File("doc.vbf"), {u"amor", u"ramo"});
    Start(File("doc.vbf"));
    auto* Allow = Child<QCheckBox>("chkAllowExcess");
    Allow->setChecked(true);
    // Shuffling marks the document changed, so New asks, and the queued true lets it go ahead.
    Action("mnuShuffle")->trigger();
    FDialogs->Answers = {true};
    Action("mnuNew")->trigger();
    QCOMPARE(FWindow->windowTitle(), Untitled());
    QVERIFY(FileName().isEmpty());
    QCOMPARE(Sentence()->toPlainText(), QString());
    QCOMPARE(Editor()->toPlainText(), QString());
    QCOMPARE(Tabs()->Count(), 1);
    // An empty first tab shows only its number and accelerator.
    QCOMPARE(Tabs()->TabCaption(0), QStringLiteral("&1."));
    QCOMPARE(Engine().GetLetterAtPosition(u'A'), u'A');
    QVERIFY(!Engine().Changed());
    QVERIFY(Allow->isChecked());
}

void DocumentCommandsTest::OpenShowsTheDocument()
{
    MakeDocument(File("three.vbf"), {u"amor", u"ramo", u"orma"});
    Start();
    FDialogs->Files = {File("three.vbf")};
    Action("mnuOpen")->trigger();
    QCOMPARE(FWindow->windowTitle(), Named(File("three.vbf")));
    QCOMPARE(Tabs()->Count(), 3);
    // Opening makes the first tab active even though MakeDocument saved with the last attempt
    // current.
    QCOMPARE(Tabs()->ActiveIndex(), 0);
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("amor"));
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("Roma amor"));
    QVERIFY(!Engine().Changed());
}

// No Files are queued, so both file dialogs come back without a name, as if cancelled. The true
// answer lets Open pass the discard question and reach its dialog.
void DocumentCommandsTest::ACancelledDialogChangesNothing()
{
    Start();
    Type(Sentence(), QStringLiteral("abc"));
    FDialogs->Answers = {true};
    Action("mnuOpen")->trigger();
    Action("mnuSaveas")->trigger();
    QCOMPARE(FDialogs->OpenDialogs, 1);
    QCOMPARE(FDialogs->SaveDialogs, 1);
    QCOMPARE(FWindow->windowTitle(), Untitled());
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("abc"));
    QVERIFY(Engine().Changed());
}

// A first save without a name asks for one once. Later saves reuse it, which the unchanged dialog
// count and the reread sentence "Roma!" confirm.
void DocumentCommandsTest::SaveAsksForANameOnlyOnce()
{
    Start();
    Type(Sentence(), QStringLiteral("Roma"));
    FDialogs->Files = {File("new.vbf")};
    Action("mnuSave")->trigger();
    QCOMPARE(FDialogs->SaveDialogs, 1);
    QCOMPARE(FWindow->windowTitle(), Named(File("new.vbf")));
    QVERIFY(!Engine().Changed());
    QVERIFY(QFile::exists(File("new.vbf")));

    Type(Sentence(), QStringLiteral("!"));
    Action("mnuSave")->trigger();
    QCOMPARE(FDialogs->SaveDialogs, 1);
    QCOMPARE(FWindow->windowTitle(), Named(File("new.vbf")));
    TAnagramEngine Reader;
    Reader.Load(File("new.vbf").toStdString());
    QCOMPARE(Reader.Sentence(), u"Roma!");
}

// A document opened from a file saves in place without a dialog. Save As then writes the same
// unchanged content under the new name, so the two files' bytes are equal.
void DocumentCommandsTest::SaveAsSwitchesTheName()
{
    MakeDocument(File("first.vbf"), {u"amor"});
    Start(File("first.vbf"));
    Action("mnuSave")->trigger();
    QCOMPARE(FDialogs->SaveDialogs, 0);
    FDialogs->Files = {File("second.vbf")};
    Action("mnuSaveas")->trigger();
    QCOMPARE(FDialogs->SaveDialogs, 1);
    QCOMPARE(FileName(), File("second.vbf"));
    QCOMPARE(FWindow->windowTitle(), Named(File("second.vbf")));
    QCOMPARE(ReadBytes(File("first.vbf").toStdString()),
             ReadBytes(File("second.vbf").toStdString()));
}

// Shuffling an empty document still counts as a change. With no answer queued, close is refused
// after asking once, and the window stays visible.
void DocumentCommandsTest::ShuffleOnAnEmptyDocumentMakesClosingAsk()
{
    Start();
    Action("mnuShuffle")->trigger();
    QVERIFY(Engine().Changed());
    QVERIFY(!FWindow->close());
    QCOMPARE(FDialogs->Questions, QStringList{DiscardQuestion});
    QVERIFY(FWindow->isVisible());
}

void DocumentCommandsTest::ClosingWithChangesAsks_data()
{
    QTest::addColumn<bool>("Answer");
    QTest::newRow("No keeps the window") << false;
    QTest::newRow("Yes closes without saving") << true;
}

// Whatever the answer, the document on disk keeps its bytes: Yes closes without saving and No
// keeps the window.
void DocumentCommandsTest::ClosingWithChangesAsks()
{
    QFETCH(bool, Answer);
    MakeDocument(File("doc.vbf"), {u"amor"});
    const QByteArray Before = QByteArray::fromStdString(ReadBytes(File("doc.vbf").toStdString()));
    Start(File("doc.vbf"));
    Type(Sentence(), QStringLiteral("x"));
    FDialogs->Answers = {Answer};
    Action("mnuClose")->trigger();
    QCOMPARE(FDialogs->Questions, QStringList{DiscardQuestion});
    QCOMPARE(FWindow->isVisible(), !Answer);
    // Opening the document listed it in the settings; only closing writes the window's size.
    QCOMPARE(
        QSettings(SettingsFile(), QSettings::IniFormat).contains(QStringLiteral("MAIN/FORMWIDTH")),
        Answer);
    QCOMPARE(QByteArray::fromStdString(ReadBytes(File("doc.vbf").toStdString())), Before);
}

// The consonant line shown after the shuffle is taken before saving. After the restart it must
// come back the same, and closing a freshly saved document asks nothing.
void DocumentCommandsTest::DocumentSurvivesARestart()
{
    Start();
    Type(Sentence(), QStringLiteral("Roma amor"));
    Type(Editor(), QStringLiteral("ramo"));
    ClickNewTab();
    Type(Editor(), QStringLiteral("orma"));
    Action("mnuShuffle")->trigger();
    const QString Lines = Board()->ConsonantsLabel()->text();
    FDialogs->Files = {File("kept.vbf")};
    Action("mnuSave")->trigger();
    QVERIFY(FWindow->close());
    QVERIFY(FDialogs->Questions.isEmpty());

    Start(File("kept.vbf"));
    QCOMPARE(Tabs()->Count(), 2);
    QCOMPARE(Tabs()->TabCaption(0), QStringLiteral("&1. ramo"));
    QCOMPARE(Tabs()->TabCaption(1), QStringLiteral("&2. orma"));
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("Roma amor"));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("ramo"));
    QCOMPARE(Board()->ConsonantsLabel()->text(), Lines);
    QVERIFY(!Engine().Changed());
}

void DocumentCommandsTest::AFailedOpenKeepsTheFormerDocumentAndName()
{
    MakeDocument(File("good.vbf"), {u"amor"});
    // Bytes the reader refuses with a document error whose text contains "is negative", reported
    // once.
    WriteBytes(File("bad.vbf").toStdString(), std::string("\x13J\xFF\xFF\xFF\xFF", 6));
    Start(File("good.vbf"));
    FDialogs->Files = {File("bad.vbf")};
    Action("mnuOpen")->trigger();
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY(FDialogs->Errors.at(0).contains(QStringLiteral("is negative")));
    // A failed open keeps the former file name, title, attempt and tab count.
    QCOMPARE(FileName(), File("good.vbf"));
    QCOMPARE(FWindow->windowTitle(), Named(File("good.vbf")));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("amor"));
    QCOMPARE(Tabs()->Count(), 1);
}

// Read as an empty document, a damaged one was written over by the next
// save: now the window keeps what it showed, under its own name.
void DocumentCommandsTest::ADamagedDocumentIsRefusedAndNotSavedOver()
{
    MakeDocument(File("damaged.vbf"), {u"ramo", u"orma"});
    std::string Damaged = ReadBytes(File("damaged.vbf").toStdString());
    // Only the first byte is changed, after which the reader must refuse the file as not a
    // document.
    Damaged[0] = '\x14';
    WriteBytes(File("damaged.vbf").toStdString(), Damaged);
    MakeDocument(File("good.vbf"), {u"amor"});
    Start(File("good.vbf"));
    Type(Editor(), QStringLiteral(" ma"));
    const TShown Before{FWindow->windowTitle(), FileName(), TabCaptions(), Tabs()->ActiveIndex(),
                        Sentence()->toPlainText(), Editor()->toPlainText(), Engine().Changed()};
    QVERIFY(Before.Changed);

    // The queued true lets Open pass the discard question for the edited good.vbf. The refusal
    // must then leave the whole snapshot, the edit included, as it was.
    FDialogs->Answers = {true};
    FDialogs->Files = {File("damaged.vbf")};
    Action("mnuOpen")->trigger();
    QCOMPARE(FDialogs->Errors,
             QStringList{QStringLiteral("\"%1\" non \u00E8 un documento di Verbanto.")
                             .arg(File("damaged.vbf"))});
    QCOMPARE((TShown{FWindow->windowTitle(), FileName(), TabCaptions(), Tabs()->ActiveIndex(),
                     Sentence()->toPlainText(), Editor()->toPlainText(), Engine().Changed()}),
             Before);

    // The command triggered is the one bound to the standard Save keys.
    QCOMPARE(Action("mnuSave")->shortcut(), QKeySequence(QKeySequence::Save));
    Action("mnuSave")->trigger();
    // The save adds no error, writes the kept edit into good.vbf, and leaves damaged.vbf byte for
    // byte as damaged.
    QCOMPARE(FDialogs->Errors.size(), 1);
    QCOMPARE(ReadBytes(File("damaged.vbf").toStdString()), Damaged);
    TAnagramEngine Saved;
    Saved.Load(File("good.vbf").toStdString());
    QCOMPARE(QString::fromStdU16String(Saved.CurrentAnagramString()), Before.Editor);
}

// A start document that fails to read leaves the window unnamed. The next save must ask for a
// name, so bad.vbf keeps its three bytes.
void DocumentCommandsTest::AnUnreadableStartDocumentIsNotNamed()
{
    WriteBytes(File("bad.vbf").toStdString(), std::string("\x13\x62\x01", 3));
    Start(File("bad.vbf"));
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY(FileName().isEmpty());
    QCOMPARE(FWindow->windowTitle(), Untitled());
    Type(Sentence(), QStringLiteral("x"));
    Action("mnuSave")->trigger();
    QCOMPARE(FDialogs->SaveDialogs, 1);
    QCOMPARE(ReadBytes(File("bad.vbf").toStdString()), std::string("\x13\x62\x01", 3));
}

// Each failure point is tried with both a named and an unnamed former document. Row 3 is the last
// attempt because other.vbf has three.
void DocumentCommandsTest::AnOpenThatRunsOutOfMemoryChangesNothing_data()
{
    QTest::addColumn<bool>("Named");
    // -1: reading the file; 0: the loading event; k: the event of attempt k.
    QTest::addColumn<int>("FailAt");
    for (const bool Named : {true, false}) {
        const char* Former = Named ? "named" : "unnamed";
        QTest::addRow("%s, reading", Former) << Named << -1;
        QTest::addRow("%s, loading event", Former) << Named << 0;
        QTest::addRow("%s, first attempt", Former) << Named << 1;
        QTest::addRow("%s, last attempt", Former) << Named << 3;
    }
}

void DocumentCommandsTest::AnOpenThatRunsOutOfMemoryChangesNothing()
{
    QFETCH(bool, Named);
    QFETCH(int, FailAt);
    MakeDocument(File("good.vbf"), {u"amor", u"ramo"});
    MakeDocument(File("other.vbf"), {u"orma", u"mora", u"Roma"});
    // Failing while reading uses the huge file, whose buffer is refused. Failing in an event uses
    // other.vbf, whose bytes are kept to prove the open never wrote to it.
    const QString Chosen = FailAt < 0 ? MakeHugeFile() : File("other.vbf");
    const QByteArray ChosenBytes =
        FailAt < 0 ? QByteArray() : QByteArray::fromStdString(ReadBytes(Chosen.toStdString()));
    // The named case clicks the second tab, so the snapshot has active tab 1 and a failed open
    // must not move it back to 0.
    if (Named) {
        Start(File("good.vbf"));
        TColorTabBar* Bar = Tabs()->TabBar();
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(1).center());
    } else {
        Start();
        // The unnamed case has an unsaved edit, so Open asks first, and the queued true lets it
        // continue.
        Type(Sentence(), QStringLiteral("Roma"));
        FDialogs->Answers = {true};
    }
    const auto Shown = [this] {
        return TShown{FWindow->windowTitle(),
                      FileName(),
                      TabCaptions(),
                      Tabs()->ActiveIndex(),
                      Sentence()->toPlainText(),
                      Editor()->toPlainText(),
                      Engine().Changed()};
    };
    const TShown Before = Shown();
    // Handlers are wrapped only for event failures; row -1 fails in reading itself.
    if (FailAt >= 0)
        FailDuringLoad(FailAt);
    FDialogs->Files = {Chosen};
    {
        const TFailingAllocations Failing(TFailingAllocations::TOfAtLeast{RefusedAllocation});
        Action("mnuOpen")->trigger();
    }
    // Exactly one error is shown, and it is the memory failure's text.
    QCOMPARE(FDialogs->Errors, QStringList{QStringLiteral("std::bad_alloc")});
    QVERIFY(Shown() == Before);
    // The engine's current attempt and the active tab must still agree after the rollback.
    QCOMPARE(Engine().CurrentIndex(), Tabs()->ActiveIndex());

    // Ctrl+S saves a named document in place without a dialog and asks for a name otherwise. The
    // named file rereads with its two attempts, "ramo" second, so no partial document reached it.
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FDialogs->SaveDialogs, Named ? 0 : 1);
    if (Named) {
        TAnagramEngine Reader;
        Reader.Load(File("good.vbf").toStdString());
        QCOMPARE(Reader.AnagramsCount(), 2);
        QCOMPARE(Reader.GetAnagram(1).Anagram(), u"ramo");
    }
    // The chosen file is left alone: the huge one keeps its size and other.vbf its bytes.
    if (FailAt < 0)
        QCOMPARE(std::filesystem::file_size(Chosen.toStdString()), HugeFileSize);
    else
        QCOMPARE(QByteArray::fromStdString(ReadBytes(Chosen.toStdString())), ChosenBytes);
}

void DocumentCommandsTest::AStartDocumentThatRunsOutOfMemoryIsNotNamed()
{
    const QString Huge = MakeHugeFile();
    {
        const TFailingAllocations Failing(TFailingAllocations::TOfAtLeast{RefusedAllocation});
        Start(Huge);
        // Failed() confirms a refusal really happened during start, so the checks below test a
        // memory failure and not a successful read.
        QVERIFY(Failing.Failed());
    }
    QCOMPARE(FDialogs->Errors, QStringList{QStringLiteral("std::bad_alloc")});
    QVERIFY(FileName().isEmpty());
    QCOMPARE(FWindow->windowTitle(), Untitled());
    // The window falls back to an empty untitled document with a single empty tab.
    QCOMPARE(TabCaptions(), QStringList{QStringLiteral("&1.")});
    QCOMPARE(Sentence()->toPlainText(), QString());
    QCOMPARE(Engine().AnagramsCount(), 1);
    Type(Sentence(), QStringLiteral("x"));
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FDialogs->SaveDialogs, 1);
    // Saving asks for a name, so the huge file keeps its full length.
    QCOMPARE(std::filesystem::file_size(Huge.toStdString()), HugeFileSize);
}

// Creating a file inside a missing folder fails. The error starts with the create text and the
// path, and the document stays changed, so closing still asks.
void DocumentCommandsTest::AFailedSaveKeepsTheChanges()
{
    Start();
    Type(Sentence(), QStringLiteral("Roma"));
    FDialogs->Files = {File("no-such-folder/doc.vbf")};
    Action("mnuSave")->trigger();
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY(FDialogs->Errors.at(0).startsWith(QStringLiteral("Cannot create file \"") +
                                              File("no-such-folder/doc.vbf")));
    QVERIFY(Engine().Changed());
    QVERIFY(!FWindow->close());
    QCOMPARE(FDialogs->Questions, QStringList{DiscardQuestion});
}

// An index out of range is the program's own fault: it passes on instead
// of being shown as if the file were to blame.
void DocumentCommandsTest::AProgrammingErrorIsNoFileError()
{
    MakeDocument(File("doc.vbf"), {u"amor"});
    Start();
    // This handler replaces the window's own rather than wrapping it, and asks for index -1, which
    // the engine rejects with out_of_range.
    Engine().OnAnagramsLoading = [](TAnagramEngine& Sender, int32_t, const std::u16string&) {
        Sender.GetAnagram(-1);
    };
    // OpenDocument lets that error through to its caller instead of reporting it.
    QVERIFY_THROWS_EXCEPTION(
        std::out_of_range,
        Child<TDocumentCommands>("documentCommands")->OpenDocument(File("doc.vbf")));
    QVERIFY(FDialogs->Errors.isEmpty());
    // The engine is left with one empty attempt, not the opened document.
    QCOMPARE(Engine().AnagramsCount(), 1);
    QCOMPARE(Engine().CurrentAnagramString(), u"");
}

void DocumentCommandsTest::ASaveCutShortIsFinishedAndTold_data()
{
    // The same interrupted save is read three ways: through Open, as the start document, and as
    // the settings file read at start.
    QTest::addColumn<QString>("Reading");
    for (const char* Reading : {"Open", "CommandLine", "Settings"})
        QTest::addRow("%s", Reading) << QString::fromLatin1(Reading);
}

// A save in place was cut short and left its copy: the next reading puts
// the saved content in and says so, once.
void DocumentCommandsTest::ASaveCutShortIsFinishedAndTold()
{
    QFETCH(QString, Reading);
    // Where the save in place keeps its copy.
    const TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    const bool Settings = Reading == QStringLiteral("Settings");
    const QString Path = Settings ? SettingsFile() : File("doc.vbf");
    // "; " marks an INI comment line. The note makes both texts longer than 10,000 bytes (2 +
    // 10000 + 1).
    const std::string Note = "; " + std::string(10000, 'n') + "\n";
    std::string Old = Note + "[MAIN]\nCOLORVOWELS=1\n";
    std::string New = "[MAIN]\nCOLORVOWELS=255\n" + Note;
    const std::u16string Long(5000, u'o');
    // For a document, Old is a saved "amor" document and New one whose sentence is 5000 'o's. The
    // helper file is removed so it does not show up in the folder listing checked at the end.
    if (!Settings) {
        MakeDocument(Path, {u"amor"});
        Old = ReadBytes(Path.toStdString());
        TAnagramEngine Saved;
        Saved.SetSentence(Long);
        Saved.Save(File("new.vbf").toStdString());
        New = ReadBytes(File("new.vbf").toStdString());
        std::filesystem::remove(File("new.vbf").toStdString());
    }
    WriteBytes(Path.toStdString(), Old);
    // A second name for the same file is made before the interrupted save, and it must still be
    // listed afterwards.
    std::filesystem::create_hard_link(Path.toStdString(), File("link").toStdString());
    // Leaves Path as an interrupted in-place save from Old to New would; the helper reports
    // whether it managed to.
    QVERIFY(CutShortInPlace(Path.toStdString(), Old, New));

    if (Reading == QStringLiteral("CommandLine")) {
        Start(Path);
    } else {
        // In the Settings case nothing is opened: Start alone reads the settings file.
        Start();
        FDialogs->Files = {Path};
        if (!Settings)
            Action("mnuOpen")->trigger();
    }
    // The restore is told once, naming the restored path.
    QCOMPARE(FDialogs->Messages,
             QStringList{QStringLiteral("Il salvataggio di \"%1\" era stato interrotto: il file "
                                        "\u00E8 stato ripristinato dalla copia di sicurezza.")
                             .arg(Path)});
    // The file now holds New, and no error was shown.
    QCOMPARE(ReadBytes(Path.toStdString()), New);
    QVERIFY(FDialogs->Errors.isEmpty());
    if (Settings)
        QCOMPARE(FConfig->ColorVowels(), 255);
    else
        QCOMPARE(Sentence()->toPlainText(), QString::fromStdU16String(Long));
    // Only these names remain in the folder. The document case also leaves the settings lock file.
    QCOMPARE(ListFolder(FFolder->Path()),
             std::string(Settings ? "link verbanto.ini"
                                  : ".verbanto.ini.lock doc.vbf link verbanto.ini"));
}

VERBANTO_QTEST_MAIN(DocumentCommandsTest)
#include "documentcommands_test.moc"
