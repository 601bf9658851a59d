// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "filedialogdates.h"
#include "files/fileerror.h"
#include "formconfig.h"
#include "testdialogs.h"
#include "window/application.h"
#include "window/dialogs.h"

#include <QAbstractProxyModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/resource.h>

Q_DECLARE_METATYPE(std::exception_ptr)

// The program's application object started on a system that is not
// Italian: Qt's own texts must be Italian all the same. And what becomes
// of an error that escapes a handler.
class ApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void QuestionButtonsAreItalian();
    void StandardButtonsAreItalian_data();
    void StandardButtonsAreItalian();
    void EditMenuIsItalian();
    void NumbersAreItalian();
    void FileDialogIsItalian();
    void WordListPickerIsItalian();
    void AUsersFailureInAHandlerIsShownAndTheProgramGoesOn_data();
    void AUsersFailureInAHandlerIsShownAndTheProgramGoesOn();
    void AProgrammerErrorInAHandlerEndsTheProgramUnshown_data();
    void AProgrammerErrorInAHandlerEndsTheProgramUnshown();
};

namespace {

// A receiver whose handler fails with the error it was given.
class TFailingReceiver : public QObject
{
public:
    explicit TFailingReceiver(std::exception_ptr AError) : FError(std::move(AError)) {}

    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::User)
            return QObject::event(AEvent);
        ++Handled;
        if (FError)
            std::rethrow_exception(FError);
        return true;
    }

    int Handled = 0;

private:
    std::exception_ptr FError;
};

// Sends a user event to AReceiver through the application object, which
// reports to ADialogs meanwhile; whether the event was taken.
bool SendThrough(TFailingReceiver& AReceiver, TTestDialogs& ADialogs)
{
    auto* App = static_cast<TApplication*>(QCoreApplication::instance());
    App->SetDialogs(&ADialogs);
    QEvent Event(QEvent::User);
    const bool Accepted = QCoreApplication::sendEvent(&AReceiver, &Event);
    App->SetDialogs(nullptr);
    return Accepted;
}

} // namespace

void ApplicationTest::QuestionButtonsAreItalian()
{
    QStringList Buttons;
    QTimer::singleShot(0, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        for (QAbstractButton* Button : Box->buttons())
            Buttons.append(Button->text());
        Box->reject();
    });
    TQtDialogs Dialogs;
    Dialogs.Confirm(nullptr, QStringLiteral("Sei sicuro?"));
    Buttons.sort();
    QCOMPARE(Buttons, (QStringList{QStringLiteral("&No"), QStringLiteral("&S\u00EC")}));
}

void ApplicationTest::StandardButtonsAreItalian_data()
{
    QTest::addColumn<int>("Button");
    QTest::addColumn<QString>("Caption");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Annulla");
    QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("Apri");
    QTest::newRow("save") << int(QDialogButtonBox::Save) << QStringLiteral("Salva");
    QTest::newRow("close") << int(QDialogButtonBox::Close) << QStringLiteral("Chiudi");
}

void ApplicationTest::StandardButtonsAreItalian()
{
    QFETCH(int, Button);
    QFETCH(QString, Caption);
    const QDialogButtonBox Box(static_cast<QDialogButtonBox::StandardButton>(Button));
    QCOMPARE(Box.button(static_cast<QDialogButtonBox::StandardButton>(Button))->text(), Caption);
}

void ApplicationTest::EditMenuIsItalian()
{
    QLineEdit Edit;
    const std::unique_ptr<QMenu> Menu(Edit.createStandardContextMenu());
    QStringList Captions;
    for (const QAction* Action : Menu->actions())
        Captions.append(Action->text().section(u'\t', 0, 0));
    QVERIFY2(Captions.contains(QStringLiteral("&Incolla")), qPrintable(Captions.join(u'|')));
}

void ApplicationTest::NumbersAreItalian()
{
    QCOMPARE(QLocale().toString(1234.5), QStringLiteral("1.234,5"));
}

namespace {

// What ADialog lists for the folder "sottocartella" of AFolder: its kind
// and its date in Italian.
void CheckItalianListing(QFileDialog& ADialog, const QString& AFolder)
{
    auto* Files = ADialog.findChild<QFileSystemModel*>();
    QVERIFY(Files);
    const QModelIndex Source = Files->index(AFolder + QStringLiteral("/sottocartella"));
    const QModelIndex Sub =
        ADialog.proxyModel() ? ADialog.proxyModel()->mapFromSource(Source) : Source;
    QTRY_VERIFY(!Sub.siblingAtColumn(2).data().toString().isEmpty());
    QCOMPARE(Sub.siblingAtColumn(2).data().toString(), QStringLiteral("Cartella"));
    const QDateTime Modified = QFileInfo(AFolder + QStringLiteral("/sottocartella")).lastModified();
    QCOMPARE(Sub.siblingAtColumn(3).data().toString(),
             QLocale(QLocale::Italian).toString(Modified, QLocale::ShortFormat));
}

} // namespace

// Qt's own file dialog, as the open and save commands show it: its
// captions, the kind of a folder and a file's date.
void ApplicationTest::FileDialogIsItalian()
{
    if (QCoreApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Look in:"))
        QSKIP("Qt's Italian translation is not installed");
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("sottocartella")));
    QFileDialog Dialog(nullptr, QString(), Folder.path());
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowDatesInProgramLanguage(Dialog);
    CheckItalianListing(Dialog, Folder.path());
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
}

// The picker behind the options' "Sfoglia...", as the user gets it: it
// opens in the folder of the list named and lists it as the open command
// does.
void ApplicationTest::WordListPickerIsItalian()
{
    if (QCoreApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Look in:"))
        QSKIP("Qt's Italian translation is not installed");
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("sottocartella")));
    TFormConfig Form;
    Form.findChild<QLineEdit*>(QStringLiteral("edtWordList"))
        ->setText(Folder.path() + QStringLiteral("/parole.txt"));
    Form.show();
    bool Seen = false;
    QTimer::singleShot(0, this, [&] {
        auto* Picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!Picker)
            return;
        Seen = true;
        CheckItalianListing(*Picker, Folder.path());
        Picker->reject();
    });
    QTimer::singleShot(5000, this, [] {
        if (auto* Stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            Stuck->reject();
    });
    Form.findChild<QPushButton*>(QStringLiteral("btnWordList"))->click();
    QVERIFY(Seen);
}

void ApplicationTest::AUsersFailureInAHandlerIsShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<std::exception_ptr>("Error");
    QTest::addColumn<QString>("Message");
    QTest::newRow("file") << std::make_exception_ptr(EFOpenError("/no-such-folder/a.vbf", "gone"))
                          << QStringLiteral("Cannot open file \"/no-such-folder/a.vbf\". gone");
    QTest::newRow("memory") << std::make_exception_ptr(std::bad_alloc())
                            << QStringLiteral("std::bad_alloc");
}

void ApplicationTest::AUsersFailureInAHandlerIsShownAndTheProgramGoesOn()
{
    QFETCH(std::exception_ptr, Error);
    QFETCH(QString, Message);
    TFailingReceiver Receiver(Error);
    TTestDialogs Dialogs;
    QVERIFY(!SendThrough(Receiver, Dialogs));
    QCOMPARE(Dialogs.Errors, QStringList{Message});
    TFailingReceiver Next(nullptr);
    QVERIFY(SendThrough(Next, Dialogs));
    QCOMPARE(Next.Handled, 1);
}

// A broken contract is not the user's to act on: it must neither pass for a
// file error in the box nor let the program go on as if nothing happened.
void ApplicationTest::AProgrammerErrorInAHandlerEndsTheProgramUnshown_data()
{
    QTest::addColumn<std::exception_ptr>("Error");
    QTest::addColumn<QString>("Said");
    QTest::newRow("index") << std::make_exception_ptr(
                                  std::out_of_range("GetAnagram: index 3 is out of range"))
                           << QStringLiteral("GetAnagram: index 3 is out of range");
    QTest::newRow("invariant") << std::make_exception_ptr(std::logic_error("CurrentAnagram"))
                               << QStringLiteral("CurrentAnagram");
    QTest::newRow("not an exception")
        << std::make_exception_ptr(42) << QStringLiteral("an exception of unknown type");
}

void ApplicationTest::AProgrammerErrorInAHandlerEndsTheProgramUnshown()
{
    QFETCH(std::exception_ptr, Error);
    QFETCH(QString, Said);
    const TProgramResult Result = RunInChild([&] {
        // An ending on purpose leaves no core file and no stack trace of
        // the test framework behind.
        const rlimit NoCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &NoCore);
        std::signal(SIGABRT, SIG_DFL);
        TFailingReceiver Receiver(Error);
        TTestDialogs Dialogs;
        SendThrough(Receiver, Dialogs);
        std::fprintf(stderr, "went on, %d shown\n", static_cast<int>(Dialogs.Errors.size()));
        return 0;
    });
    QCOMPARE(Result.ExitStatus, -1);
    QCOMPARE(QString::fromStdString(Result.Errors),
             QStringLiteral("verbanto: internal error: ") + Said + u'\n');
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VERBANTO_TEST_PLATFORM);
    // An English system, as far as both the environment and Qt can tell.
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TApplication App(argc, argv);
    ApplicationTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "application_test.moc"
