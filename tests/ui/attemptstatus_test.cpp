// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmainfixture.h"
#include "qttestmain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTimer>

namespace {

// Lets the data rows write accented letters as UTF-8 byte escapes inside ordinary narrow string
// literals.
QString Utf8(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Whether anything but the background is painted in the widget.
bool PaintsSomething(QWidget* AWidget)
{
    // The widget is grabbed as it would be painted, and its top-left pixel is taken as the
    // background colour. The scan stops at the first pixel that differs, so a grab all in one
    // colour gives false.
    const QImage Image = AWidget->grab().toImage();
    const QRgb Background = Image.pixel(0, 0);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixel(X, Y) != Background)
                return true;
    return false;
}

} // namespace

// The window says the current attempt's state, and why a key was refused,
// in words beside the board.
class AttemptStatusTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    // Runs before each test function, so every case starts from a fresh fixture; cleanup runs End
    // after it.
    void init() { Begin(); }
    void cleanup() { End(); }

    void StatusSaysTheState_data();
    void StatusSaysTheState();
    void StatusFollowsTheCurrentTab();
    void TabsCarryAMark_data();
    void TabsCarryAMark();
    void RefusedKeyNamesTheLetter_data();
    void RefusedKeyNamesTheLetter();
    void RefusalGivesWayToTheNextKey();
    void RefusalGivesWayAfterAMoment();
    void CopyAsPairOnlyWhenExact_data();
    void CopyAsPairOnlyWhenExact();

private:
    QLabel* Status() const { return Board()->StatusLabel(); }
    // The state's text, and that it is painted whole on the board.
    void CheckStatusShown(const QString& AExpected);
};

// Checks the label's text and that it is visible. It must paint something exactly when the text is
// non-empty, be at least as wide as the text measured in its own font, and lie inside the board's
// rectangle.
void AttemptStatusTest::CheckStatusShown(const QString& AExpected)
{
    QCOMPARE(Status()->text(), AExpected);
    QVERIFY(Status()->isVisible());
    QCOMPARE(PaintsSomething(Status()), !AExpected.isEmpty());
    QVERIFY(Status()->contentsRect().width() >=
            Status()->fontMetrics().horizontalAdvance(AExpected));
    QVERIFY(Board()->rect().contains(Status()->geometry()));
}

// The sentence "Roma" has 4 letters: "rom" leaves 1, which takes the singular form. In "rxy" only
// r matches, yet the status counts the 2 extra letters, not the 3 missing ones.
void AttemptStatusTest::StatusSaysTheState_data()
{
    QTest::addColumn<QString>("Sentence");
    QTest::addColumn<QString>("Attempt");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("no sentence") << QString() << QString() << QString();
    QTest::newRow("nothing typed") << "Roma" << QString() << "Mancano 4 lettere";
    QTest::newRow("one missing") << "Roma" << "rom" << "Manca 1 lettera";
    QTest::newRow("exact") << "Roma" << "amor" << "Anagramma esatto";
    QTest::newRow("exact with accents and spaces") << "perche no" << Utf8("per\xC3\xB2 ch en")
                                                   << "Anagramma esatto";
    QTest::newRow("one in excess") << "Roma" << "romax" << "1 lettera in eccesso";
    QTest::newRow("excess beside missing") << "Roma" << "rxy" << "2 lettere in eccesso";
    QTest::newRow("attempt of no sentence") << QString() << "ab" << "2 lettere in eccesso";
}

void AttemptStatusTest::StatusSaysTheState()
{
    QFETCH(QString, Sentence);
    QFETCH(QString, Attempt);
    QFETCH(QString, Expected);
    Start();
    // With excess allowed, letters beyond the sentence's are typed in rather than refused with a
    // beep, so the excess rows can be reached.
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    // "this->" is needed because the fetched QString named Sentence hides the fixture's method of
    // the same name.
    QTest::keyClicks(this->Sentence(), Sentence);
    Type(Editor(), Attempt);
    CheckStatusShown(Expected);
}

void AttemptStatusTest::StatusFollowsTheCurrentTab()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    Type(Editor(), QStringLiteral("amor"));
    CheckStatusShown(QStringLiteral("Anagramma esatto"));
    // The new tab's attempt is empty, so it needs all 4 letters. Going back to tab 0 must bring
    // its own exact state back.
    ClickNewTab();
    CheckStatusShown(QStringLiteral("Mancano 4 lettere"));
    Tabs()->SetActiveIndex(0);
    CheckStatusShown(QStringLiteral("Anagramma esatto"));
    // Queues a yes for the test dialogs, so the new command goes ahead and the emptied sentence
    // leaves an empty status.
    FDialogs->Answers = {true};
    Action("mnuNew")->trigger();
    CheckStatusShown(QString());
}

void AttemptStatusTest::TabsCarryAMark_data()
{
    QTest::addColumn<QString>("Attempt");
    QTest::addColumn<QString>("Mark");
    QTest::newRow("nothing typed") << QString() << QString();
    QTest::newRow("incomplete") << "rom" << QString();
    // Only the exact and excess states carry a mark; an empty or incomplete attempt has none.
    QTest::newRow("exact") << "amor" << QStringLiteral("\u2713");
    QTest::newRow("excess") << "romax" << "!";
}

// The mark is what the tab paints on top of its caption and colour: taken
// away, the tab looks otherwise the same.
void AttemptStatusTest::TabsCarryAMark()
{
    QFETCH(QString, Attempt);
    QFETCH(QString, Mark);
    Start();
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    Type(Editor(), Attempt);
    TColorTabBar* Bar = Tabs()->TabBar();
    QCOMPARE(Tabs()->TabMark(0), Mark);
    // Tabs are numbered from 1, with an accelerator on the number, and the attempt follows as the
    // caption.
    QCOMPARE(Tabs()->TabCaption(0), QStringLiteral("&1. ") + Attempt);
    const QRect Tab = Bar->tabRect(0);
    const QImage Marked = Bar->grab(Tab).toImage();
    // The same tab rectangle is grabbed again with the mark cleared. The two images differ only in
    // rows where there was a mark.
    Tabs()->SetTabMark(0, QString());
    const QImage Unmarked = Bar->grab(Tab).toImage();
    QVERIFY(!Marked.isNull());
    QCOMPARE(Marked != Unmarked, !Mark.isEmpty());
    // A new tab in the same state carries the same mark.
    ClickNewTab();
    Type(Editor(), Attempt);
    // The new tab is at index 1.
    QCOMPARE(Tabs()->TabMark(1), Mark);
}

void AttemptStatusTest::RefusedKeyNamesTheLetter_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Expected");
    // Without excess allowed, "Roma" holds one A and one R, so a second A or an R after r is
    // refused. The letter is named in capitals.
    QTest::newRow("second a") << "aa" << "Nessuna A libera";
    QTest::newRow("absent letter") << "x" << "Nessuna X libera";
    QTest::newRow("accented, used up") << Utf8("o\xC3\xB2") << "Nessuna O libera";
    QTest::newRow("capital") << "rR" << "Nessuna R libera";
}

void AttemptStatusTest::RefusedKeyNamesTheLetter()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Expected);
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    Type(Editor(), Typed);
    // Each refused key beeps once.
    QCOMPARE(FDialogs->Beeps, 1);
    QCOMPARE(Status()->text(), Expected);
    QVERIFY(PaintsSomething(Status()));
}

void AttemptStatusTest::RefusalGivesWayToTheNextKey()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    // A text typed at once names the letter it lacks, not the first one.
    QInputMethodEvent Commit;
    // All three letters arrive in one input method event. a and m are taken, z is refused, and the
    // status names Z.
    Commit.setCommitString(QStringLiteral("amz"));
    QApplication::sendEvent(Editor(), &Commit);
    QCOMPARE(FDialogs->Beeps, 1);
    QCOMPARE(Status()->text(), QStringLiteral("Nessuna Z libera"));
    // A letter given back by the selection is free for the key replacing it.
    Type(Editor(), QStringLiteral("amo"));
    // With "amo" typed, selecting the a frees it. o is still used, so the second beep follows. r
    // then replaces the a, giving "rmo", which lacks only the a.
    Editor()->Select(0, 1);
    Type(Editor(), QStringLiteral("o"));
    QCOMPARE(FDialogs->Beeps, 2);
    QCOMPARE(Status()->text(), QStringLiteral("Nessuna O libera"));
    Type(Editor(), QStringLiteral("r"));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("rmo"));
    CheckStatusShown(QStringLiteral("Manca 1 lettera"));
}

// Not timed: the moment's end is the board's timer going off.
void AttemptStatusTest::RefusalGivesWayAfterAMoment()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    Type(Editor(), QStringLiteral("x"));
    QCOMPARE(Status()->text(), QStringLiteral("Nessuna X libera"));
    // Found as the board's child timer; it must be a running single-shot timer.
    auto* Moment = Board()->findChild<QTimer*>();
    QVERIFY(Moment && Moment->isActive() && Moment->isSingleShot());
    // Emits the timeout at once, so the status is checked without waiting out the delay.
    QVERIFY(QMetaObject::invokeMethod(Moment, "timeout"));
    CheckStatusShown(QStringLiteral("Mancano 4 lettere"));
}

void AttemptStatusTest::CopyAsPairOnlyWhenExact_data()
{
    QTest::addColumn<QString>("Attempt");
    QTest::addColumn<QString>("Copied");
    QTest::addColumn<QString>("Shown");
    // The clipboard is seeded with this text, so a refused copy shows up as the clipboard left
    // unchanged.
    const QString Before = QStringLiteral("prima");
    // An exact attempt is copied as the sentence, " = ", then the attempt as typed.
    QTest::newRow("exact") << Utf8("Or \xC3\xA0m") << Utf8("Roma = Or \xC3\xA0m")
                           << "Anagramma esatto";
    QTest::newRow("one missing") << "amo" << Before << "Non copiato: manca 1 lettera";
    QTest::newRow("missing") << "am" << Before << "Non copiato: mancano 2 lettere";
    QTest::newRow("one in excess") << "amorx" << Before << "Non copiato: 1 lettera in eccesso";
    QTest::newRow("in excess") << "amorxy" << Before << "Non copiato: 2 lettere in eccesso";
    QTest::newRow("empty") << QString() << Before << Utf8("Non copiato: il tentativo \xC3\xA8 vuoto");
    // A blank attempt counts as empty.
    QTest::newRow("blank") << "  " << Before << Utf8("Non copiato: il tentativo \xC3\xA8 vuoto");
}

// Driven by its keys, with the attempt being typed, as a user copies it.
void AttemptStatusTest::CopyAsPairOnlyWhenExact()
{
    QFETCH(QString, Attempt);
    QFETCH(QString, Copied);
    QFETCH(QString, Shown);
    Start();
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    Type(Editor(), Attempt);
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    // The window must be active for the Ctrl+Shift+C shortcut to reach the focused editor.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), Copied);
    // A beep comes only with a refused copy, which is when the clipboard still holds the seed.
    QCOMPARE(FDialogs->Beeps, Copied == QStringLiteral("prima") ? 1 : 0);
    // Copying, whether refused or not, leaves the attempt as it was typed.
    QCOMPARE(Editor()->toPlainText(), Attempt);
    // The longer reason widens the label at the layout's next pass, before
    // anything is painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    CheckStatusShown(Shown);
}

VERBANTO_QTEST_MAIN(AttemptStatusTest)
#include "attemptstatus_test.moc"
