// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/colortabbar.h"
#include "formmainfixture.h"
#include "qttestmain.h"
#include "words/elidedlabel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QListView>

namespace {

// Qt's lookup gives null when no interface exists for the object, so the helpers below all accept
// a null item.
QAccessibleInterface* Of(QObject* AObject)
{
    return QAccessible::queryAccessibleInterface(AObject);
}

QString Name(QAccessibleInterface* AItem)
{
    return AItem ? AItem->text(QAccessible::Name) : QStringLiteral("<none>");
}

QString Description(QAccessibleInterface* AItem)
{
    return AItem ? AItem->text(QAccessible::Description) : QStringLiteral("<none>");
}

// Every name in the tree below AItem, AItem's own included.
void CollectNames(QAccessibleInterface* AItem, QStringList& ANames)
{
    // Pre-order: the item's own name comes before its children's, in child order. AItem must not
    // be null, since childCount is called on it.
    ANames << Name(AItem);
    for (int I = 0; I < AItem->childCount(); ++I)
        CollectNames(AItem->child(I), ANames);
}

// What a reader would stumble on below AItem among the items shown: an item
// of a kind the bridge has no word for, or a description that starts by
// saying the name again.
void CollectStumbles(QAccessibleInterface* AItem, QStringList& AStumbles)
{
    // Invisible items and everything under them are skipped, because a reader does not reach them.
    // A null child returned by child(I) also ends the walk on that branch.
    if (!AItem || AItem->state().invisible)
        return;
    const QString Said = Name(AItem).trimmed();
    // Grip and NoRole are the two roles taken as having no word for their kind. The backing
    // object's class name tells which widget it is.
    if (AItem->role() == QAccessible::Grip || AItem->role() == QAccessible::NoRole)
        AStumbles << QStringLiteral("no kind: ") +
                         QLatin1String(AItem->object()->metaObject()->className());
    // An empty name is skipped, because every description starts with an empty string.
    if (!Said.isEmpty() && Description(AItem).startsWith(Said))
        AStumbles << QStringLiteral("twice: ") + Said;
    for (int I = 0; I < AItem->childCount(); ++I)
        CollectStumbles(AItem->child(I), AStumbles);
}

} // namespace

// What a screen reader finds in the window, asked through Qt's
// accessibility interfaces as a bridge to one asks them.
class AccessibilityTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    // Each test starts on a fresh temporary settings folder, and cleanup drops the window, so no
    // test sees another's settings or window.
    void init() { Begin(); }
    void cleanup() { End(); }

    void TabsSayTheirNumberTextAndStatus_data();
    void TabsSayTheirNumberTextAndStatus();
    void EachTabIsAChildWithItsCloseButton();
    void BoardIsOneDescriptionFollowingEdits();
    void ResidualLinesAreNamedAndReadInFull();
    void ControlsAreNamed();
    void NothingShownIsOfNoKindOrSaidTwice();
};

// The sentence is always "casa" (a 2, c 1, s 1). For example, "cas" leaves one a missing, "casazz"
// uses all four letters and adds two z, and "cz" uses c, leaves a, a and s missing (3) and adds
// one z.
void AccessibilityTest::TabsSayTheirNumberTextAndStatus_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Status");
    QTest::newRow("empty") << QString() << QStringLiteral("vuoto");
    QTest::newRow("one missing") << QStringLiteral("cas") << QStringLiteral("manca 1 lettera");
    QTest::newRow("missing") << QStringLiteral("c") << QStringLiteral("mancano 3 lettere");
    QTest::newRow("exact") << QStringLiteral("asca") << QStringLiteral("esatto");
    QTest::newRow("excess") << QStringLiteral("casazz") << QStringLiteral("2 lettere in eccesso");
    QTest::newRow("both") << QStringLiteral("cz")
                          << QStringLiteral("mancano 3 lettere, 1 lettera in eccesso");
}

void AccessibilityTest::TabsSayTheirNumberTextAndStatus()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Status);
    Start();
    Type(Sentence(), QStringLiteral("casa"));
    // The option is turned on before the attempt is typed, so every row, the excess ones included,
    // is typed with it on.
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    Type(Editor(), Typed);
    QAccessibleInterface* Bar = Of(Tabs()->TabBar());
    QVERIFY(Bar);
    QCOMPARE(Bar->role(), QAccessible::PageTabList);
    QCOMPARE(Bar->childCount(), 1);
    QAccessibleInterface* Tab = Bar->child(0);
    QVERIFY(Tab);
    QCOMPARE(Tab->role(), QAccessible::PageTab);
    // The name is the tab's number, a dot, a blank and the text. It is trimmed because the empty
    // row gives "1. ", and the tab is expected to say just "1.".
    QCOMPARE(Name(Tab), (QStringLiteral("1. ") + Typed).trimmed());
    QCOMPARE(Description(Tab), Status);
    QVERIFY(Tab->state().selected);
    // The bar's description names the current tab's place among all the tabs, then repeats that
    // tab's status.
    QCOMPARE(Description(Bar), QStringLiteral("Scheda 1 di 1: ") + Status);
}

void AccessibilityTest::EachTabIsAChildWithItsCloseButton()
{
    Start();
    Type(Sentence(), QStringLiteral("casa"));
    // The ampersand must reach the tab's name as typed. Here "casa" less c and a leaves a and s
    // missing, which gives the 2 below.
    Type(Editor(), QStringLiteral("a & c"));
    ClickNewTab();
    ClickNewTab();
    QAccessibleInterface* Bar = Of(Tabs()->TabBar());
    QCOMPARE(Bar->childCount(), 3);
    QCOMPARE(Name(Bar->child(0)), QStringLiteral("1. a & c"));
    QCOMPARE(Description(Bar->child(0)), QStringLiteral("mancano 2 lettere"));
    // After two clicks on the new-tab button, the third tab is empty and current, so its name is
    // just its number.
    QCOMPARE(Name(Bar->child(2)), QStringLiteral("3."));
    QVERIFY(Bar->child(2)->state().selected);
    QVERIFY(!Bar->child(0)->state().selected);
    QCOMPARE(Description(Bar), QStringLiteral("Scheda 3 di 3: vuoto"));
    for (int I = 0; I < 3; ++I) {
        QAccessibleInterface* Tab = Bar->child(I);
        QCOMPARE(Tab->parent(), Bar);
        QCOMPARE(Bar->indexOfChild(Tab), I);
        const QRect Place = Tabs()->TabBar()->tabRect(I);
        // Accessible rectangles are in screen coordinates, so the bar's local tabRect is mapped
        // through mapToGlobal before the comparison.
        QCOMPARE(Tab->rect(), QRect(Tabs()->TabBar()->mapToGlobal(Place.topLeft()), Place.size()));
        QCOMPARE(Tab->childCount(), 1);
        QAccessibleInterface* Close = Tab->child(0);
        QCOMPARE(Close->role(), QAccessible::Button);
        // Each close button is named after its tab's number counted from 1, not the index I.
        QCOMPARE(Name(Close), QStringLiteral("Chiudi la scheda %1").arg(I + 1));
        QCOMPARE(Close->parent(), Tab);
    }
    // A tab closed takes its place in the tree with it.
    Tabs()->CloseTab(2);
    QCOMPARE(Bar->childCount(), 2);
    // "Scheda 2 di 2" is 13 characters long, so only the place is compared; the status after the
    // colon is not.
    QCOMPARE(Description(Bar).left(13), QStringLiteral("Scheda 2 di 2"));
}

void AccessibilityTest::BoardIsOneDescriptionFollowingEdits()
{
    Start();
    QAccessibleInterface* Board = Of(this->Board());
    QCOMPARE(Name(Board), QStringLiteral("Lettere libere"));
    QCOMPARE(Description(Board), QStringLiteral("libere: nessuna"));
    Type(Sentence(), QStringLiteral("Casa"));
    // The capital C of "Casa" counts the same as a lowercase c, and the letters are listed in
    // capitals in alphabetical order.
    QCOMPARE(Description(Board), QStringLiteral("libere: A 2, C 1, S 1"));
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    Type(Editor(), QStringLiteral("cazz"));
    // "cazz" uses the c and one a, which leaves A 1 and S 1. Its two z are beyond the sentence and
    // are listed after a semicolon.
    QCOMPARE(Description(Board), QStringLiteral("libere: A 1, S 1; in eccesso: Z 2"));
    // The grid's 52 labels are not in the tree: only the two lines are.
    QStringList Names;
    // Walked from the board itself, so its own name comes first, followed by its two lines.
    CollectNames(Board, Names);
    QCOMPARE(Names, QStringList({QStringLiteral("Lettere libere"), QStringLiteral("Vocali residue"),
                                 QStringLiteral("Consonanti residue")}));
}

void AccessibilityTest::ResidualLinesAreNamedAndReadInFull()
{
    Start();
    QAccessibleInterface* Vowels = Of(Board()->VowelsLabel());
    QAccessibleInterface* Consonants = Of(Board()->ConsonantsLabel());
    QCOMPARE(Name(Vowels), QStringLiteral("Vocali residue"));
    QCOMPARE(Description(Vowels), QStringLiteral("nessuna"));
    Type(Sentence(), QStringLiteral("Casa"));
    QCOMPARE(Description(Vowels), Board()->VowelsLine());
    // The vowels come with no separator, the consonants with a blank between them, just as each
    // line's text has them.
    QCOMPARE(Description(Vowels), QStringLiteral("AA"));
    QCOMPARE(Description(Consonants), QStringLiteral("C S"));
    // A line too long for its label is cut on the screen, not to the ear.
    const QString Long = QStringLiteral("bcdfghlmnpqrstvz").repeated(40);
    // The 16 consonants repeated 40 times give 640 letters, far more than the label can show.
    Sentence()->setPlainText(Long);
    // U+2026 is the ellipsis the label puts where it cuts the text.
    QVERIFY(Board()->ConsonantsLabel()->text().endsWith(QChar(0x2026)));
    QCOMPARE(Description(Consonants), Board()->ConsonantsLine());
    QVERIFY(!Description(Consonants).contains(QChar(0x2026)));
}

void AccessibilityTest::ControlsAreNamed()
{
    Start();
    QCOMPARE(Name(Of(Tabs()->NewTabButton())), QStringLiteral("Nuova scheda"));
    QCOMPARE(Name(Of(Child<QListView>("lstWords"))), QStringLiteral("Parole che entrano"));
    QCOMPARE(Name(Of(Tabs()->TabBar())), QStringLiteral("Schede dei tentativi"));
    auto* Finishable = Child<TElidedLabel>("lblFinishable");
    // Eighty repetitions make the text far longer than the label, so the check below shows the
    // accessible name keeps the full text, not the shown one.
    const QString Long =
        QStringLiteral("Si pu\u00F2 finire? ") + QStringLiteral("parola ").repeated(80);
    Finishable->SetFullText(Long);
    QCOMPARE(Name(Of(Finishable)), Long);
}

void AccessibilityTest::NothingShownIsOfNoKindOrSaidTwice()
{
    Start();
    Type(Sentence(), QStringLiteral("caro mare"));
    Type(Editor(), QStringLiteral("arco"));
    // The finishable label fills some time after the typing. qWaitFor keeps processing events
    // until the label has text, so that label is in the tree when it is walked.
    QVERIFY(QTest::qWaitFor(
        [&] { return !Child<TElidedLabel>("lblFinishable")->FullText().isEmpty(); }));
    QStringList Stumbles;
    // The walk starts at the window, so it covers every visible item below it.
    CollectStumbles(Of(FWindow.get()), Stumbles);
    // The stumbles are joined into one string, so a failure lists all of them at once; an empty
    // list passes.
    QCOMPARE(Stumbles.join(QStringLiteral("; ")), QString());
}

VERBANTO_QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
