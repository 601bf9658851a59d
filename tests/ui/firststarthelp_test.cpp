// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmainfixture.h"
#include "qttestmain.h"
#include "window/formshortcuts.h"

#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>

// What a newcomer is told before reading anything: the boxes say what goes
// in them, the board and the panel explain themselves on the pointer, and
// the keys are listed in one place.
class FirstStartHelpTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, and before every data row of a data-driven
    // one, and cleanup after it, so each row gets a fresh Begin and End of the fixture.
    void init() { Begin(); }
    void cleanup() { End(); }

    void EmptyBoxesShowWhatGoesInThem_data();
    void EmptyBoxesShowWhatGoesInThem();
    void PuzzlingControlsExplainThemselves_data();
    void PuzzlingControlsExplainThemselves();
    void ShortcutListHoldsEveryMenuShortcut();
    void ShortcutListOpensWithoutBlocking();
};

// Each row pairs the object name of a text box with the exact placeholder that box must carry.
void FirstStartHelpTest::EmptyBoxesShowWhatGoesInThem_data()
{
    QTest::addColumn<QString>("Box");
    QTest::addColumn<QString>("Placeholder");
    QTest::newRow("sentence") << QStringLiteral("edtSentence")
                              << QStringLiteral("Scrivi qui la frase da anagrammare");
    QTest::newRow("anagram") << QStringLiteral("edtAnagram")
                             << QStringLiteral("Scrivi qui l'anagramma");
}

// The text is checked on what is painted: shown while the box is empty,
// gone once something is typed.
void FirstStartHelpTest::EmptyBoxesShowWhatGoesInThem()
{
    QFETCH(QString, Box);
    QFETCH(QString, Placeholder);
    Start();
    // The box is found as a QAbstractScrollArea and its placeholder is read through property(), so
    // the check needs no concrete editor class and can grab the viewport where the text is
    // painted.
    auto* Edit = FWindow->findChild<QAbstractScrollArea*>(Box);
    QVERIFY(Edit);
    QCOMPARE(Edit->property("placeholderText").toString(), Placeholder);
    // The viewport is painted with the placeholder and again without it, and the two images must
    // differ, which proves the placeholder is drawn while the box is empty.
    const QImage Shown = Edit->viewport()->grab().toImage();
    Edit->setProperty("placeholderText", QString());
    const QImage Blank = Edit->viewport()->grab().toImage();
    QVERIFY(Shown != Blank);
    // The placeholder is put back before typing, so the next comparison tests the real placeholder
    // and not an empty one.
    Edit->setProperty("placeholderText", Placeholder);
    // Both boxes get text, so the box under test is no longer empty whichever row runs. The
    // anagram box gets a space, and the key filter lets a character that is not a letter through.
    Type(Sentence(), QStringLiteral("a"));
    Type(Editor(), QStringLiteral(" "));
    // With text present, removing the placeholder must leave the painted image unchanged, which
    // shows the placeholder is no longer drawn.
    const QImage Typed = Edit->viewport()->grab().toImage();
    Edit->setProperty("placeholderText", QString());
    QCOMPARE(Edit->viewport()->grab().toImage(), Typed);
}

void FirstStartHelpTest::PuzzlingControlsExplainThemselves_data()
{
    QTest::addColumn<QString>("Control");
    QTest::addColumn<QString>("Says");
    // Each row names a control and a fragment its tooltip must contain.
    QTest::newRow("board") << QStringLiteral("Grid") << QStringLiteral("eccesso");
    QTest::newRow("vowels") << QStringLiteral("lblVowels") << QStringLiteral("\"--\"");
    QTest::newRow("consonants") << QStringLiteral("lblConsonants") << QStringLiteral("\"--\"");
    QTest::newRow("vowel share") << QStringLiteral("lblVowelShare") << QStringLiteral("media");
    QTest::newRow("new tab") << QStringLiteral("btnNewTab") << QStringLiteral("Nuova scheda");
}

// The hint reaches the pointer over the control, also over a label of the
// board's grid, which has none of its own.
void FirstStartHelpTest::PuzzlingControlsExplainThemselves()
{
    QFETCH(QString, Control);
    QFETCH(QString, Says);
    Start();
    auto* Widget = FWindow->findChild<QWidget*>(Control);
    QVERIFY(Widget);
    // On failure the whole tooltip is printed, so a changed wording shows at once.
    QVERIFY2(Widget->toolTip().contains(Says), qPrintable(Widget->toolTip()));
    // A letter label of the grid must have an empty tooltip. An empty tooltip passes the tooltip
    // request on to the parent, so the pointer over a letter still shows the grid's hint.
    if (Control == QStringLiteral("Grid"))
        QVERIFY(Board()->LetterLabel(0)->toolTip().isEmpty());
}

void FirstStartHelpTest::ShortcutListHoldsEveryMenuShortcut()
{
    Start();
    const QList<TShortcutRow> Rows = ShortcutRows(*FWindow->menuBar());
    // Matching is by containment, because a row can hold more than the caption. For example, the
    // command "File > Nuovo" contains the caption "Nuovo".
    const auto Listed = [&Rows](const QString& AKeys, const QString& ACommand) {
        return std::any_of(Rows.begin(), Rows.end(), [&](const TShortcutRow& ARow) {
            return ARow.Keys.contains(AKeys) && ARow.Command.contains(ACommand);
        });
    };
    int WithKeys = 0;
    // Every QAction under the window that has at least one shortcut is checked. Counting them in
    // WithKeys stops the test from passing when no actions are found.
    for (const QAction* Action : FWindow->findChildren<QAction*>()) {
        if (Action->shortcuts().isEmpty())
            continue;
        ++WithKeys;
        // Mnemonic ampersands and an ellipsis are stripped, so "Salva con n&ome..." is looked for
        // as "Salva con nome".
        QString Caption = Action->text().remove(u'&');
        Caption.remove(QStringLiteral("..."));
        for (const QKeySequence& Key : Action->shortcuts())
            QVERIFY2(Listed(Key.toString(QKeySequence::NativeText), Caption), qPrintable(Caption));
    }
    QVERIFY(WithKeys >= 10);
    // A shortcut changed in the menu is changed in the list.
    Action("mnuComplete")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    const QList<TShortcutRow> After = ShortcutRows(*FWindow->menuBar());
    QVERIFY(std::any_of(After.begin(), After.end(), [](const TShortcutRow& ARow) {
        return ARow.Keys == QKeySequence(Qt::CTRL | Qt::Key_J).toString(QKeySequence::NativeText) &&
               ARow.Command == QStringLiteral("Utilit\u00E0 > Completa l'anagramma");
    }));
    // The keys the lists handle themselves are there too.
    QVERIFY(Listed(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText),
                   QStringLiteral("Completa l'anagramma: esclude")));
}

void FirstStartHelpTest::ShortcutListOpensWithoutBlocking()
{
    Start();
    Action("mnuShortcuts")->trigger();
    auto* Form = FWindow->findChild<TFormShortcuts*>();
    QVERIFY(Form);
    QVERIFY(Form->isVisible());
    // A form that is not modal lets trigger return while the form stays open, which is why the
    // form can be inspected here.
    QVERIFY(!Form->isModal());
    QCOMPARE(Form->windowTitle(), QStringLiteral("Scorciatoie da tastiera"));
    auto* Table = Form->findChild<QTableWidget*>(QStringLiteral("tblShortcuts"));
    // The table has one row per shortcut row. Column 1 holds the command, and the first row is the
    // first File item.
    QCOMPARE(Table->rowCount(), ShortcutRows(*FWindow->menuBar()).size());
    QCOMPARE(Table->item(0, 1)->text(), QStringLiteral("File > Nuovo"));
    Form->close();
    // QTRY_VERIFY keeps processing events until the check passes, so a form that is removed later
    // in the event loop is still seen gone.
    QTRY_VERIFY(!FWindow->findChild<TFormShortcuts*>());
}

VERBANTO_QTEST_MAIN(FirstStartHelpTest)
#include "firststarthelp_test.moc"
