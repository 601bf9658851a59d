// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"
#include "config.h"
#include "files/fileerror.h"
#include "files/filereading.h"
#include "qttestmain.h"
#include "testdialogs.h"

#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>

// Registers std::exception_ptr with Qt's meta-type system. QTest data columns and QFETCH need this
// to hold a thrown error as a row value.
Q_DECLARE_METATYPE(std::exception_ptr)

// The real question box, answered from the keyboard as a user would; and
// the one path from a failure to the error box.
class DialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void QuestionsAnswerNoOnEnter_data();
    void QuestionsAnswerNoOnEnter();
    void ChoiceTakesTheItemOrNothing_data();
    void ChoiceTakesTheItemOrNothing();
    void UserFailuresShowTheirOwnMessage_data();
    void UserFailuresShowTheirOwnMessage();
    void RefusedDocumentsAreToldInItalian_data();
    void RefusedDocumentsAreToldInItalian();
    void ProgrammerErrorsAreNotShown_data();
    void ProgrammerErrorsAreNotShown();
    void AWorkersFailureReachesTheSameBox();
};

namespace {

// A path inside a folder the tests expect not to exist. Reading it fails with ENOENT, and it
// appears word for word in every expected message below.
const std::string Missing = "/no-such-folder/lettere.vbf";

// Builds the expected reason from the C library's own text for AErrno. Expected messages then
// match whatever wording strerror gives on the machine running the tests.
QString Reason(int AErrno)
{
    return QString::fromUtf8(std::strerror(AErrno));
}

} // namespace

// Both Enter and Escape must give false, and only a click on Yes gives true, so No is the box's
// default answer. Key_Y here is only a row marker: it is never typed.
void DialogsTest::QuestionsAnswerNoOnEnter_data()
{
    QTest::addColumn<int>("Key");
    QTest::addColumn<bool>("Answer");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Yes clicked") << int(Qt::Key_Y) << true;
}

// Confirm runs the box modally, so nothing after the call runs until the box closes. The box is
// answered from timers fired inside its own event loop.
void DialogsTest::QuestionsAnswerNoOnEnter()
{
    QFETCH(int, Key);
    QFETCH(bool, Answer);
    QString Text;
    // A zero timeout fires once Confirm's modal loop is running. The box is then the active modal
    // widget. If no box is found, Text stays empty and the text comparison fails.
    QTimer::singleShot(0, this, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        Text = Box->text();
        // The Yes row clicks the button itself, which is the only way to get true.
        if (Key == Qt::Key_Y)
            Box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(Box, static_cast<Qt::Key>(Key));
    });
    // Ends a box that is still open after five seconds with No, so a missing answer fails the test
    // instead of hanging it.
    QTimer::singleShot(5000, this, [] {
        if (auto* Stuck = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            Stuck->done(QMessageBox::No);
    });
    TQtDialogs Dialogs;
    // A null parent is accepted. The result is true only if the user chose Yes.
    QCOMPARE(Dialogs.Confirm(nullptr, QStringLiteral("Sei sicuro?")), Answer);
    QCOMPARE(Text, QStringLiteral("Sei sicuro?"));
}

void DialogsTest::ChoiceTakesTheItemOrNothing_data()
{
    QTest::addColumn<int>("Key");
    QTest::addColumn<QString>("Chosen");
    QTest::newRow("Enter takes the first") << int(Qt::Key_Return) << QStringLiteral("nostra");
    QTest::newRow("Down, Enter takes the next") << int(Qt::Key_Down) << QStringLiteral("vita");
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << QString();
}

// Choose returns the picked item's text, or a null QString when the dialog is cancelled.
void DialogsTest::ChoiceTakesTheItemOrNothing()
{
    QFETCH(int, Key);
    QFETCH(QString, Chosen);
    QString Text;
    QTimer::singleShot(0, this, [&] {
        // The zero timer fires inside Choose's modal loop, where the input dialog is the active
        // modal widget.
        auto* Box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        Text = Box->labelText();
        // The list is the dialog's combo box child. Keys go to it directly, as focus would send
        // them.
        auto* Items = Box->findChild<QComboBox*>();
        QTest::keyClick(Items, static_cast<Qt::Key>(Key));
        // Down only moves the selection, for example from "nostra" to "vita", so Return is needed
        // to accept it.
        if (Key == Qt::Key_Down)
            QTest::keyClick(Items, Qt::Key_Return);
    });
    QTimer::singleShot(5000, this, [] {
        if (auto* Stuck = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            Stuck->reject();
    });
    TQtDialogs Dialogs;
    QCOMPARE(Dialogs.Choose(nullptr, QStringLiteral("Quale?"),
                            {QStringLiteral("nostra"), QStringLiteral("vita")}),
             Chosen);
    QCOMPARE(Text, QStringLiteral("Quale?"));
}

// The texts are the platform's, word for word, as they always were.
void DialogsTest::UserFailuresShowTheirOwnMessage_data()
{
    // Each row carries a thrown error as exception_ptr, so ReportError gets exactly what a catch
    // block would pass it.
    QTest::addColumn<std::exception_ptr>("Error");
    QTest::addColumn<QString>("Message");
    // File errors join the quoted path with the errno reason after ". ". An EACCES create error
    // reads "Cannot create file "…". " plus strerror(EACCES).
    QTest::newRow("open") << std::make_exception_ptr(EFOpenError(Missing, ENOENT))
                          << QStringLiteral("Cannot open file \"/no-such-folder/lettere.vbf\". ") +
                                 Reason(ENOENT);
    QTest::newRow("create") << std::make_exception_ptr(EFCreateError(Missing, EACCES))
                            << QStringLiteral(
                                   "Cannot create file \"/no-such-folder/lettere.vbf\". ") +
                                   Reason(EACCES);
    QTest::newRow("document")
        << std::make_exception_ptr(EDocumentError(Missing, "count -1 is negative"))
        << QStringLiteral(
               "Cannot read document \"/no-such-folder/lettere.vbf\": count -1 is negative.");
    // A settings write failure names the file without quotes.
    QTest::newRow("settings")
        << std::make_exception_ptr(EConfigWriteError(QStringLiteral("/no-such-folder/v.ini")))
        << QStringLiteral("Unable to write to /no-such-folder/v.ini");
    // Running out of memory counts as a failure the user is told of. The box shows the text the
    // test expects from bad_alloc.
    QTest::newRow("memory") << std::make_exception_ptr(std::bad_alloc())
                            << QStringLiteral("std::bad_alloc");
}

void DialogsTest::UserFailuresShowTheirOwnMessage()
{
    QFETCH(std::exception_ptr, Error);
    QFETCH(QString, Message);
    TTestDialogs Dialogs;
    // TTestDialogs records each error text in Errors instead of showing a box, so the comparison
    // sees every message in order.
    ReportError(Dialogs, nullptr, Error);
    QCOMPARE(Dialogs.Errors, QStringList{Message});
}

void DialogsTest::RefusedDocumentsAreToldInItalian_data()
{
    QTest::addColumn<std::exception_ptr>("Error");
    QTest::addColumn<QString>("Message");
    QTest::newRow("not a document")
        << std::make_exception_ptr(ENotADocumentError(Missing))
        << QStringLiteral("\"/no-such-folder/lettere.vbf\" non \u00E8 un documento di Verbanto.");
    // Counts are printed with dots between thousands. For example, 2500000 attempts against a
    // limit of 100000 reads "2.500.000 … 100.000". The kind drAttempts gives "tentativi" and
    // drEntries gives "voci".
    QTest::newRow("too many attempts")
        << std::make_exception_ptr(
               ETooManyAttemptsError(Missing, TDocumentRecords::drAttempts, 2500000, 100000))
        << QStringLiteral("\"/no-such-folder/lettere.vbf\" contiene 2.500.000 tentativi, "
                          "pi\u00F9 dei 100.000 che un documento pu\u00F2 contenere.");
    QTest::newRow("too many entries")
        << std::make_exception_ptr(
               ETooManyAttemptsError(Missing, TDocumentRecords::drEntries, 3333000, 100002))
        << QStringLiteral("\"/no-such-folder/lettere.vbf\" contiene 3.333.000 voci, "
                          "pi\u00F9 dei 100.002 che un documento pu\u00F2 contenere.");
}

void DialogsTest::RefusedDocumentsAreToldInItalian()
{
    QFETCH(std::exception_ptr, Error);
    QFETCH(QString, Message);
    TTestDialogs Dialogs;
    ReportError(Dialogs, nullptr, Error);
    QCOMPARE(Dialogs.Errors, QStringList{Message});
}

// An index out of range is the program's fault: the user is not told it
// as if a file had failed, and the caller gets the very same error back.
void DialogsTest::ProgrammerErrorsAreNotShown_data()
{
    // None of these rows should reach the box. They include a runtime_error whose text imitates a
    // file error and a thrown int that is no exception class at all.
    QTest::addColumn<std::exception_ptr>("Error");
    QTest::newRow("index") << std::make_exception_ptr(
                                  std::out_of_range("GetAnagram: index 3 is out of range"));
    QTest::newRow("invariant") << std::make_exception_ptr(
                                      std::logic_error("CurrentAnagram: current index 4"));
    QTest::newRow("argument") << std::make_exception_ptr(std::invalid_argument("bad"));
    QTest::newRow("other runtime error")
        << std::make_exception_ptr(std::runtime_error("Cannot open file \"x\". Nope"));
    QTest::newRow("not an exception") << std::make_exception_ptr(42);
}

void DialogsTest::ProgrammerErrorsAreNotShown()
{
    QFETCH(std::exception_ptr, Error);
    TTestDialogs Dialogs;
    bool Rethrown = false;
    // ReportError is expected to throw here. The catch compares exception_ptrs, which are equal
    // only when they refer to the same thrown object, so a fresh copy or a wrapped error would
    // leave Rethrown false.
    try {
        ReportError(Dialogs, nullptr, Error);
    } catch (...) {
        Rethrown = std::current_exception() == Error;
    }
    QVERIFY(Rethrown);
    // Nothing may be recorded for these errors, not even before the rethrow.
    QCOMPARE(Dialogs.Errors, QStringList());
}

// A list read on a worker fails as it would on the window's thread, and
// the user reads the same words in the same box.
void DialogsTest::AWorkersFailureReachesTheSameBox()
{
    // Captures the failure of reading the missing file as an exception_ptr, so it can leave the
    // thread it was thrown on.
    const auto Read = [](std::exception_ptr& AFailure) {
        try {
            ReadWholeFile(Missing);
        } catch (...) {
            AFailure = std::current_exception();
        }
    };
    std::exception_ptr OnWorker;
    // join returns before OnWorker is read, so the worker's write to it is complete when it is
    // checked.
    std::thread(Read, std::ref(OnWorker)).join();
    std::exception_ptr OnWindow;
    Read(OnWindow);
    // Both reads must have failed. A null pointer here means the read unexpectedly succeeded.
    QVERIFY(OnWorker && OnWindow);
    TTestDialogs Dialogs;
    ReportError(Dialogs, nullptr, OnWorker);
    ReportError(Dialogs, nullptr, OnWindow);
    const QString Expected =
        QStringLiteral("Cannot open file \"/no-such-folder/lettere.vbf\". ") + Reason(ENOENT);
    // The error thrown on the worker and the one thrown here must produce identical text, one
    // entry each.
    QCOMPARE(Dialogs.Errors, (QStringList{Expected, Expected}));
}

VERBANTO_QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
