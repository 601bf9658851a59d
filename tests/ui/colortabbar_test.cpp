// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/colortabcontrol.h"
#include "attempts/tablook.h"
#include "contrast.h"
#include "qttestmain.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The ampersand makes G this button's mnemonic, which AltMnemonics presses as Alt+G.
const QString NewTabCaption = QStringLiteral("A&ggiungi...");
constexpr int TabWidth = 180;
constexpr int NewTabWidth = 80;
// A path step that leaves the tab strip, down into the page.
constexpr int OffTheStrip = -1;
// A path step beside the last tab, where the new-tab button stands.
constexpr int PastTheTabs = -2;
// The handler answers of the data tables; Unset leaves the handler empty.
constexpr int Unset = -1;

// Collects every tab caption in tab order, from index 0 to Count() - 1.
QStringList Captions(const TColorTabControl& AControl)
{
    QStringList Result;
    for (int Index = 0; Index < AControl.Count(); ++Index)
        Result << AControl.TabCaption(Index);
    return Result;
}

// Tabs "1" to "ACount" with the window's widths and its new-tab button.
void Fill(TColorTabControl& AControl, int ACount)
{
    // The widths are set before any tab is added, so every tab is laid out at TabWidth from the
    // start.
    AControl.SetTabWidth(TabWidth);
    AControl.SetNewTabButton(NewTabCaption, NewTabWidth);
    for (int Index = 1; Index <= ACount; ++Index)
        AControl.AddTab(QString::number(Index));
    // The control is made two tab widths wider than its tabs, so they all fit along with the
    // new-tab button. For example, 3 tabs give 900 pixels and 0 tabs give 360.
    AControl.resize(TabWidth * (ACount + 2), 200);
}

bool Show(QWidget& AWidget)
{
    AWidget.show();
    // This returns whether the window was exposed in time, and callers wrap it in QVERIFY.
    return QTest::qWaitForWindowExposed(&AWidget);
}

QPoint TabCenter(const TColorTabBar* ABar, int AIndex)
{
    if (AIndex == OffTheStrip)
        return QPoint(ABar->width() / 2, ABar->height() + 20);
    if (AIndex == PastTheTabs)
        return QPoint(ABar->width() + 20, ABar->height() / 2);
    return ABar->tabRect(AIndex).center();
}

QRect CloseButtonOf(const TColorTabBar* ABar, int AIndex)
{
    return static_cast<const TColorTabBar*>(ABar)->CloseButtonRect(AIndex);
}

// Whether some pixel of the band through the middle of the tab, away from the
// close button, is near the grey AShade: the caption drawn over the colour.
bool HasTextOfShade(const QImage& AImage, const QRect& ATab, int AShade)
{
    // The search band runs from 3 pixels above to 3 below the tab's middle row. It starts 8 pixels
    // in from the left edge and stops 30 pixels before the right edge, so the close button is left
    // out.
    const int Y = ATab.center().y();
    for (int X = ATab.left() + 8; X < ATab.right() - 30; ++X) {
        for (int Dy = -3; Dy <= 3; ++Dy) {
            // A pixel counts when its grey lies within 60 of AShade. For example, with AShade 255
            // a grey of 200 counts (a gap of 55) and a grey of 190 does not.
            if (std::abs(qGray(AImage.pixel(X, Y + Dy)) - AShade) < 60)
                return true;
        }
    }
    return false;
}

} // namespace

class TColorTabControlTest : public QObject
{
    Q_OBJECT

private slots:
    void WritingTabs_data();
    void WritingTabs();
    void NewTabButton_data();
    void NewTabButton();
    void NewTabButtonStaysInSight_data();
    void NewTabButtonStaysInSight();
    void CloseButton_data();
    void CloseButton();
    void Drag_data();
    void Drag();
    void AltMnemonics_data();
    void AltMnemonics();
    void SharedAcceleratorsTakeTurns();
    void TabWidths();
    void ManyTabsScroll();
    void WalkingTheStrip_data();
    void WalkingTheStrip();
    void TabColors_data();
    void TabColors();
    void TabsInSightOfTheStrip_data();
    void TabsInSightOfTheStrip();
    void CaptionsReadOnTheirColour_data();
    void CaptionsReadOnTheirColour();
    void CaptionsCutInTheMiddle_data();
    void CaptionsCutInTheMiddle();
    void MovingTabs_data();
    void MovingTabs();
    void TabsKeepTheirItems();
};

void TColorTabControlTest::TabsInSightOfTheStrip_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Tabs start every 180 pixels, at 0, 180, 360 and so on. With 1000 pixels all three fit.
    QTest::newRow("all in sight") << 0 << 1000 << 3 << 0 << 2;
    // In a 500-pixel view tab 2 starts at 360, inside the view, so it counts even though it is
    // cut. Tab 3 starts at 540 and does not.
    QTest::newRow("the last cut by the edge") << 0 << 500 << 10 << 0 << 2;
    // The view runs from 200 to 600: tab 1 (180 to 360) is partly in it and tab 3 (540 to 720)
    // starts inside it.
    QTest::newRow("scrolled into the second") << 200 << 400 << 10 << 1 << 3;
    // The view runs from 360 to 720, and tab 4 starts exactly at 720 on its right edge. It is
    // still counted as last.
    QTest::newRow("the tab starting at the edge is drawn too") << 360 << 360 << 10 << 2 << 4;
    // With no tabs, Last is one less than First, so a loop from First to Last runs zero times.
    QTest::newRow("no tabs") << 0 << 500 << 0 << 0 << -1;
}

void TColorTabControlTest::TabsInSightOfTheStrip()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, last);
    const TTabsInSight InSight = TabsInSight(offset, width, TabWidth, count);
    QCOMPARE(InSight.First, first);
    QCOMPARE(InSight.Last, last);
}

void TColorTabControlTest::CaptionsReadOnTheirColour_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("yellow") << QColor(0xFF, 0xFF, 0) << QColor(Qt::black);
    QTest::newRow("lime") << QColor(0, 0xFF, 0) << QColor(Qt::black);
    // White on pure red is 4:1, black 5.25:1.
    QTest::newRow("red") << QColor(0xFF, 0, 0) << QColor(Qt::black);
    QTest::newRow("dark red") << QColor(0xC0, 0, 0) << QColor(Qt::white);
    QTest::newRow("button face") << QColor(0xF0, 0xF0, 0xF0) << QColor(Qt::black);
    QTest::newRow("navy") << QColor(0, 0, 0x80) << QColor(Qt::white);
}

void TColorTabControlTest::CaptionsReadOnTheirColour()
{
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    // Beyond choosing the expected colour, the chosen text must actually meet ReadableContrast on
    // that background.
    QCOMPARE(ReadableText(background), text);
    QVERIFY(ContrastRatio(text, background) >= ReadableContrast);
}

void TColorTabControlTest::CaptionsCutInTheMiddle_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<int>("Letters");
    QTest::addColumn<QString>("Begins");
    QTest::addColumn<QString>("Ends");
    const QString Verse = QStringLiteral("&12. quando automobili rombando ampliava nel");
    QTest::newRow("fits: as it is") << QStringLiteral("&3. uno") << 40 << QStringLiteral("&3. uno")
                                    << QStringLiteral("uno");
    QTest::newRow("long: beginning and end")
        << Verse << 20 << QStringLiteral("&12. quando ") << QStringLiteral(" nel");
    // With room for only two letters, the number is kept whole and the text becomes a lone
    // ellipsis.
    QTest::newRow("no room: the number whole")
        << Verse << 2 << QStringLiteral("&12. ") << QStringLiteral("\u2026");
    // The middle of the caption holds a doubled ampersand. Wherever the cut falls, the ampersand
    // must not be split so that a single "&" remains.
    QTest::newRow("ampersand at the cut stays shown")
        << QStringLiteral("&2. %1 && %1").arg(QStringLiteral("x").repeated(30)) << 8
        << QStringLiteral("&2. x") << QStringLiteral("x");
}

// Cut to the width of ALetters "x": the number never cut, the text's ends
// kept, and no "&" left to take the accelerator.
void TColorTabControlTest::CaptionsCutInTheMiddle()
{
    QFETCH(QString, Caption);
    QFETCH(int, Letters);
    QFETCH(QString, Begins);
    QFETCH(QString, Ends);
    const QFontMetrics Metrics(QApplication::font());
    // Number is the caption up to and including its first space, "&12. " for the verse.
    const QString Number = Caption.left(Caption.indexOf(u' ') + 1);
    // The width allowed is what the shown number plus Letters copies of "x" take, so the rows are
    // in units of "x" width.
    const int Width =
        Metrics.horizontalAdvance(ShownCaption(Number) + QStringLiteral("x").repeated(Letters));
    const QString Cut = CutCaption(Caption, Metrics, Width);
    QVERIFY2(Cut.startsWith(Begins), qPrintable(Cut));
    QVERIFY2(Cut.endsWith(Ends), qPrintable(Cut));
    // The cut may exceed the width only when even the number with an ellipsis is wider. That case
    // is the floor.
    QVERIFY(Metrics.horizontalAdvance(ShownCaption(Cut)) <= std::max(
                Width, Metrics.horizontalAdvance(ShownCaption(Number) + QChar(0x2026))));
    // The cut must keep the caption's accelerator, the one its number gives.
    QCOMPARE(QKeySequence::mnemonic(Cut), QKeySequence::mnemonic(Caption));
    // After the number, doubled ampersands are removed and the count must be zero: no single "&"
    // is left to take the accelerator.
    QCOMPARE(Cut.mid(Number.size()).remove(QStringLiteral("&&")).count(u'&'), 0);
}

void TColorTabControlTest::MovingTabs_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("activeAfter");
    const QString T1 = QStringLiteral("1"), T2 = QStringLiteral("2"), T3 = QStringLiteral("3"),
                  T4 = QStringLiteral("4");
    QTest::newRow("the active one forward") << 0 << 0 << 2 << QStringList({T2, T3, T1, T4}) << 2;
    QTest::newRow("the active one back") << 3 << 3 << 1 << QStringList({T1, T4, T2, T3}) << 1;
    // Moving tab 0 past the active tab 1 to the end shifts the active tab, "2", down to index 0.
    QTest::newRow("another over the active one")
        << 1 << 0 << 3 << QStringList({T2, T3, T4, T1}) << 0;
    // Moving tab 2 to the front shifts the active tab, "2", up to index 2.
    QTest::newRow("another back over the active one")
        << 1 << 2 << 0 << QStringList({T3, T1, T2, T4}) << 2;
    QTest::newRow("others beyond the active one")
        << 0 << 1 << 3 << QStringList({T1, T3, T4, T2}) << 0;
    // Moving a tab onto itself leaves the order and the active tab as they were.
    QTest::newRow("onto itself") << 1 << 2 << 2 << QStringList({T1, T2, T3, T4}) << 1;
}

// The same tab stays active, wherever it goes: nothing to report.
void TColorTabControlTest::MovingTabs()
{
    QFETCH(int, active);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    QFETCH(int, activeAfter);
    TColorTabControl Control;
    Fill(Control, 4);
    Control.SetActiveIndex(active);
    // The colour is set on the moved tab so that the test can show the colour travels with it to
    // its new index.
    Control.SetTabColor(from, Qt::red);
    QSignalSpy Changed(&Control, &TColorTabControl::changed);
    Control.MoveTab(from, to);
    QCOMPARE(Captions(Control), order);
    QCOMPARE(Control.ActiveIndex(), activeAfter);
    QCOMPARE(Control.TabColor(to), QColor(Qt::red));
    QCOMPARE(Changed.count(), 0);
}

// A tab's item goes where the tab goes and is never another tab's.
void TColorTabControlTest::TabsKeepTheirItems()
{
    // Only the addresses of the three ints matter. They serve as three distinct item pointers, and
    // their values are never read.
    const int Items[3] = {};
    TColorTabControl Control;
    QSignalSpy Changed(&Control, &TColorTabControl::changed);
    for (int Index = 0; Index < 3; ++Index)
        Control.InsertTab(Index, &Items[Index]);
    QCOMPARE(Control.ActiveIndex(), 0);
    // Only the first insertion emits changed, when it makes tab 0 active. The next two insertions
    // do not.
    QCOMPARE(Changed.count(), 1);
    Control.AddTab(QStringLiteral("by caption"));
    // A tab added by caption has no item.
    QCOMPARE(Control.TabItem(3), nullptr);
    // The order becomes items 1, 2, 0 and then the captioned tab. The active tab, item 0, follows
    // to index 2.
    Control.MoveTab(0, 2);
    QCOMPARE(Control.TabItem(0), &Items[1]);
    QCOMPARE(Control.TabItem(2), &Items[0]);
    QCOMPARE(Control.ActiveIndex(), 2);
    // Removing tab 0 leaves item 2, item 0 and the captioned tab. The active tab shifts to index 1
    // and is still the same tab, so no signal is sent.
    Control.RemoveTab(0);
    QCOMPARE(Control.TabItem(0), &Items[2]);
    QCOMPARE(Control.ActiveIndex(), 1);
    QCOMPARE(Changed.count(), 1);
    // Removing the active tab makes the captioned tab, now at index 1, active. That is a new
    // active tab, so changed is emitted a second time.
    Control.RemoveTab(1);
    QCOMPARE(Control.TabItem(1), nullptr);
    QCOMPARE(Control.ActiveIndex(), 1);
    QCOMPARE(Changed.count(), 2);
    // Inserting at the front shifts the active tab to index 2.
    Control.InsertTab(0, &Items[1]);
    QCOMPARE(Control.TabItem(0), &Items[1]);
    QCOMPARE(Control.ActiveIndex(), 2);
    // An index past the last tab gives a null item.
    QCOMPARE(Control.TabItem(5), nullptr);
}

void TColorTabControlTest::WritingTabs_data()
{
    QTest::addColumn<bool>("newTabButton");
    QTest::newRow("with the new-tab button") << true;
    QTest::newRow("without it") << false;
}

void TColorTabControlTest::WritingTabs()
{
    QFETCH(bool, newTabButton);
    TColorTabControl Control;
    if (newTabButton)
        Control.SetNewTabButton(NewTabCaption, NewTabWidth);
    QSignalSpy Changed(&Control, &TColorTabControl::changed);
    QCOMPARE(Control.Count(), 0);
    QCOMPARE(Control.ActiveIndex(), -1);

    // AddTab returns the new tab's index. Only the first tab becomes active on its own and emits
    // changed.
    QCOMPARE(Control.AddTab(QStringLiteral("a")), 0);
    QCOMPARE(Control.ActiveIndex(), 0);
    QCOMPARE(Changed.count(), 1);
    QCOMPARE(Control.AddTab(QStringLiteral("b")), 1);
    QCOMPARE(Control.ActiveIndex(), 0);
    QCOMPARE(Changed.count(), 1);

    Control.SetTabCaption(1, QStringLiteral("&b"));
    Control.SetTabColor(1, Qt::red);
    QCOMPARE(Captions(Control), QStringList({QStringLiteral("a"), QStringLiteral("&b")}));
    QCOMPARE(Control.TabColor(1), QColor(Qt::red));
    QVERIFY(!Control.TabColor(0).isValid());

    // Writes past the last tab reach nothing.
    Control.SetTabCaption(2, QStringLiteral("x"));
    Control.SetTabColor(2, Qt::blue);
    Control.SetTabHint(2, QStringLiteral("x"));
    // Writing past the last tab must not reach the new-tab button either. Without the button its
    // text stays empty.
    QCOMPARE(Control.NewTabButton()->text(), newTabButton ? NewTabCaption : QString());
    QCOMPARE(Control.TabBar()->count(), 2);
    QCOMPARE(Control.Count(), 2);

    Control.SetActiveIndex(1);
    QCOMPARE(Control.ActiveIndex(), 1);
    QCOMPARE(Changed.count(), 2);
    // Activating the tab that is already active, or an index with no tab, changes nothing and
    // emits nothing.
    Control.SetActiveIndex(1);
    Control.SetActiveIndex(2);
    QCOMPARE(Control.ActiveIndex(), 1);
    QCOMPARE(Changed.count(), 2);

    Control.Clear();
    QCOMPARE(Control.Count(), 0);
    QCOMPARE(Control.ActiveIndex(), -1);
    // The number of signals sent by Clear itself is not pinned down. Only the single signal for
    // the next first tab is counted.
    const int AfterClear = Changed.count();
    QCOMPARE(Control.AddTab(QStringLiteral("c")), 0);
    QCOMPARE(Control.ActiveIndex(), 0);
    QCOMPARE(Changed.count(), AfterClear + 1);
    // A tab added after Clear has no colour, so no colour is carried over from a cleared tab.
    QVERIFY(!Control.TabColor(0).isValid());
}

void TColorTabControlTest::NewTabButton_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("appends");
    QTest::newRow("no handler") << 3 << Unset << true;
    // A handler that returns false leaves the default in place, which appends a tab.
    QTest::newRow("handler declines") << 3 << 0 << true;
    // A handler that returns true has handled the click, so the control adds nothing.
    QTest::newRow("handler handles") << 3 << 1 << false;
    QTest::newRow("no tabs yet") << 0 << Unset << true;
}

void TColorTabControlTest::NewTabButton()
{
    QFETCH(int, tabs);
    QFETCH(int, answer);
    QFETCH(bool, appends);
    TColorTabControl Control;
    Fill(Control, tabs);
    QVERIFY(Show(Control));
    // With no tabs this asks for index -2. ActiveBefore reads what the control actually holds, not
    // the requested index.
    Control.SetActiveIndex(tabs - 2);
    const int ActiveBefore = Control.ActiveIndex();
    int Calls = 0;
    if (answer != Unset)
        Control.OnNewTabButtonClick = [&] { return ++Calls, answer == 1; };
    QList<int> SeenByHandler;
    connect(&Control, &TColorTabControl::changed, this,
            [&] { SeenByHandler << Control.ActiveIndex() << Control.Count(); });

    QTest::mouseClick(Control.NewTabButton(), Qt::LeftButton);

    QCOMPARE(Calls, answer == Unset ? 0 : 1);
    if (appends) {
        QCOMPARE(Control.Count(), tabs + 1);
        QCOMPARE(Control.TabCaption(tabs), QString());
        QCOMPARE(Control.ActiveIndex(), tabs);
        // By the time changed is emitted, the new tab is already counted and active. Listeners see
        // the index tabs and the count tabs + 1.
        QCOMPARE(SeenByHandler, QList<int>({tabs, tabs + 1}));
    } else {
        QCOMPARE(Control.Count(), tabs);
        QCOMPARE(Control.ActiveIndex(), ActiveBefore);
        QCOMPARE(SeenByHandler, QList<int>());
    }
    QCOMPARE(Control.TabBar()->count(), Control.Count());
}

void TColorTabControlTest::NewTabButtonStaysInSight_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("the usual font") << 0;
    QTest::newRow("a large font") << 24;
}

void TColorTabControlTest::NewTabButtonStaysInSight()
{
    QFETCH(int, pointSize);
    TColorTabControl Control;
    if (pointSize > 0) {
        QFont Large = Control.font();
        Large.setPointSize(pointSize);
        Control.setFont(Large);
    }
    Fill(Control, 40);
    // 40 tabs in a control only four tabs wide force the strip to scroll. The last tab is then
    // made active.
    Control.resize(4 * TabWidth, 200);
    QVERIFY(Show(Control));
    Control.SetActiveIndex(39);
    QToolButton* Button = Control.NewTabButton();
    QVERIFY(Button->isVisible());
    QVERIFY(Control.rect().contains(Button->geometry()));
    // Its whole caption fits, in whatever font it has.
    const QString Shown = QString(NewTabCaption).remove(u'&');
    // The button is never narrower than its size hint, even with a 24-point font.
    QVERIFY(Button->width() >= Button->sizeHint().width());
    QVERIFY(Button->contentsRect().width() > Button->fontMetrics().horizontalAdvance(Shown));
    // Nothing is drawn over it: the window shows what the button paints.
    QCOMPARE(Control.grab(Button->geometry()).toImage().convertToFormat(QImage::Format_RGB32),
             Button->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // Keys walk the tabs only.
    TColorTabBar* Bar = Control.TabBar();
    Bar->setFocus();
    // Right on the last tab stays on it, and the count of 40 shows the key did not reach the
    // new-tab button either.
    QTest::keyClick(Bar, Qt::Key_Right);
    QCOMPARE(Control.ActiveIndex(), 39);
    QCOMPARE(Control.Count(), 40);
}

void TColorTabControlTest::CloseButton_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("activeAfter");
    QTest::addColumn<bool>("changes");
    const QString T1 = QStringLiteral("1"), T2 = QStringLiteral("2"), T3 = QStringLiteral("3"),
                  T4 = QStringLiteral("4");
    // A refusing handler is asked once, and the tabs and the active tab stay as they were.
    QTest::newRow("refused") << 4 << 1 << 1 << 0 << QStringList({T1, T2, T3, T4}) << 1 << false;
    // Without a handler the tab closes without being asked about.
    QTest::newRow("active, no handler")
        << 4 << 1 << 1 << Unset << QStringList({T1, T3, T4}) << 1 << true;
    QTest::newRow("active in the middle")
        << 4 << 1 << 1 << 1 << QStringList({T1, T3, T4}) << 1 << true;
    // Closing the active last tab makes the tab before it active.
    QTest::newRow("active and last") << 4 << 3 << 3 << 1 << QStringList({T1, T2, T3}) << 2 << true;
    // Closing a tab before the active one shifts the active index from 2 to 1, but the same tab
    // "3" stays active, so nothing is emitted.
    QTest::newRow("before the active")
        << 4 << 2 << 0 << 1 << QStringList({T2, T3, T4}) << 1 << false;
    QTest::newRow("after the active")
        << 4 << 1 << 3 << 1 << QStringList({T1, T2, T3}) << 1 << false;
    // Closing the only tab leaves an empty control with no active tab, which is reported.
    QTest::newRow("the only tab") << 1 << 0 << 0 << 1 << QStringList() << -1 << true;
}

void TColorTabControlTest::CloseButton()
{
    QFETCH(int, tabs);
    QFETCH(int, active);
    QFETCH(int, closed);
    QFETCH(int, answer);
    QFETCH(QStringList, order);
    QFETCH(int, activeAfter);
    QFETCH(bool, changes);
    TColorTabControl Control;
    Fill(Control, tabs);
    QVERIFY(Show(Control));
    Control.SetActiveIndex(active);
    const QString ActiveCaption = Control.TabCaption(active);
    QList<int> Asked;
    if (answer != Unset)
        Control.OnCanClose = [&](int AIndex) { return Asked << AIndex, answer == 1; };
    QList<int> SeenByHandler;
    connect(&Control, &TColorTabControl::changed, this,
            [&] { SeenByHandler << Control.ActiveIndex() << Control.Count(); });

    const QRect Button = CloseButtonOf(Control.TabBar(), closed);
    QVERIFY(!Button.isEmpty());
    QTest::mouseClick(Control.TabBar(), Qt::LeftButton, {}, Button.center());

    QCOMPARE(Asked, answer == Unset ? QList<int>() : QList<int>({closed}));
    QCOMPARE(Captions(Control), order);
    QCOMPARE(Control.ActiveIndex(), activeAfter);
    // changed is emitted once, with the new active index and the count already updated, and only
    // when a different tab became active or none is left.
    QCOMPARE(SeenByHandler, changes ? QList<int>({activeAfter, int(order.size())}) : QList<int>());
    if (!changes)
        QCOMPARE(Control.TabCaption(activeAfter), ActiveCaption);
}

void TColorTabControlTest::Drag_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("end");
    const QString T1 = QStringLiteral("1"), T2 = QStringLiteral("2"), T3 = QStringLiteral("3");
    const QStringList Unmoved({T1, T2, T3});
    // The path steps over tabs 1 and 2, so the dragged tab ends at index 2.
    QTest::newRow("first to the end")
        << 1 << 0 << QList<int>({1, 2}) << QStringList({T2, T3, T1}) << 2;
    QTest::newRow("active first to the end")
        << 0 << 0 << QList<int>({2}) << QStringList({T2, T3, T1}) << 2;
    QTest::newRow("last to the front")
        << 0 << 2 << QList<int>({0}) << QStringList({T3, T1, T2}) << 0;
    // Going past the last tab onto the new-tab button cancels the move. The tab is still active
    // where it started.
    QTest::newRow("past the last tab, onto the new-tab button")
        << 2 << 0 << QList<int>({2, PastTheTabs}) << Unmoved << 0;
    QTest::newRow("released without moving") << 0 << 1 << QList<int>() << Unmoved << 1;
    // Carrying the tab to the end and back to its start leaves the order as it was.
    QTest::newRow("brought back") << 2 << 0 << QList<int>({2, 0}) << Unmoved << 0;
    // Leaving the strip downwards cancels the move, even after passing over tab 2.
    QTest::newRow("dropped off the strip")
        << 1 << 0 << QList<int>({2, OffTheStrip}) << Unmoved << 0;
}

void TColorTabControlTest::Drag()
{
    QFETCH(int, active);
    QFETCH(int, from);
    QFETCH(QList<int>, path);
    QFETCH(QStringList, order);
    QFETCH(int, end);
    TColorTabControl Control;
    Fill(Control, 3);
    QVERIFY(Show(Control));
    Control.SetActiveIndex(active);
    const QStringList Before = Captions(Control);
    QList<int> SeenByHandler;
    connect(&Control, &TColorTabControl::changed, this,
            [&] { SeenByHandler << Control.ActiveIndex(); });
    QSignalSpy Ended(&Control, &TColorTabControl::tabEndDrag);
    TColorTabBar* Bar = Control.TabBar();

    QPoint Pos = TabCenter(Bar, from);
    QTest::mousePress(Bar, Qt::LeftButton, {}, Pos);
    // Pressing a tab activates it at once, before any move.
    QCOMPARE(Control.ActiveIndex(), from);
    for (const int Step : path) {
        Pos = TabCenter(Bar, Step);
        QTest::mouseMove(Bar, Pos);
    }
    // Moving the mouse does not reorder the captions. The order only changes on release, and
    // tabEndDrag has not fired yet.
    QCOMPARE(Captions(Control), Before);
    QCOMPARE(Ended.count(), 0);
    QTest::mouseRelease(Bar, Qt::LeftButton, {}, Pos);

    QCOMPARE(Captions(Control), order);
    QCOMPARE(Control.ActiveIndex(), end);
    QCOMPARE(Control.TabCaption(end), Before.at(from));
    // The only changed signal comes from the press activating a tab that was not active. The drag
    // itself adds none.
    QCOMPARE(SeenByHandler, active == from ? QList<int>() : QList<int>({from}));
    QCOMPARE(Ended.count(), 1);
    // tabEndDrag fires once on release, carrying the index where the dragged tab ended.
    QCOMPARE(Ended.at(0).at(0).toInt(), end);
    QCOMPARE(Bar->count(), 3);
}

void TColorTabControlTest::AltMnemonics_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("active");
    // Alt+3 activates the tab captioned "&3.". Alt+G presses the new-tab button, which appends and
    // activates a fourth tab.
    QTest::newRow("a tab") << int(Qt::Key_3) << 3 << 2;
    QTest::newRow("the new-tab button") << int(Qt::Key_G) << 4 << 3;
}

void TColorTabControlTest::AltMnemonics()
{
    QFETCH(int, key);
    QFETCH(int, count);
    QFETCH(int, active);
    TColorTabControl Control;
    // With a count of 0, Fill only sets the widths and the new-tab button, so the tabs below can
    // get accelerator captions.
    Fill(Control, 0);
    for (int Index = 1; Index <= 3; ++Index)
        Control.AddTab(QStringLiteral("&%1.").arg(Index));
    Control.show();
    Control.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Control));
    QSignalSpy Changed(&Control, &TColorTabControl::changed);

    QTest::keyClick(&Control, Qt::Key(key), Qt::AltModifier);
    // A button's mnemonic shows it pressed for a moment before it clicks.
    QTRY_COMPARE(Control.Count(), count);
    QCOMPARE(Control.ActiveIndex(), active);
    QCOMPARE(Changed.count(), 1);
}

void TColorTabControlTest::SharedAcceleratorsTakeTurns()
{
    TColorTabControl Control;
    Fill(Control, 0);
    for (int Index = 1; Index <= 12; ++Index)
        Control.AddTab(QStringLiteral("&%1.").arg(Index));
    // Tab 11 is renamed "&x", which leaves the tabs whose accelerator is 1 as indexes 0, 9
    // ("&10.") and 10 ("&11.").
    Control.SetTabCaption(11, QStringLiteral("&x"));
    Control.show();
    Control.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Control));
    QList<int> Visited;
    for (int Press = 0; Press < 4; ++Press) {
        QTest::keyClick(&Control, Qt::Key_1, Qt::AltModifier);
        Visited << Control.ActiveIndex();
    }
    // From tab 0, each Alt+1 goes to the next tab sharing the accelerator and wraps round: 9, 10,
    // 0, then 9 again.
    QCOMPARE(Visited, QList<int>({9, 10, 0, 9}));
    QTest::keyClick(&Control, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(Control.ActiveIndex(), 11);
    // Renamed tabs give their accelerators up.
    Control.SetTabCaption(0, QStringLiteral("a"));
    QTest::keyClick(&Control, Qt::Key_1, Qt::AltModifier);
    // Alt+1 pressed from tab 11 would have wrapped to tab 0. Once tab 0 is renamed "a", it goes to
    // tab 9.
    QCOMPARE(Control.ActiveIndex(), 9);
}

void TColorTabControlTest::TabWidths()
{
    TColorTabControl Control;
    Fill(Control, 1);
    // A 200-letter caption still gets the fixed tab width: captions are cut, not widened.
    Control.AddTab(QString(200, u'W'));
    QVERIFY(Show(Control));
    TColorTabBar* Bar = Control.TabBar();
    QCOMPARE(Bar->tabRect(0).width(), TabWidth);
    QCOMPARE(Bar->tabRect(1).width(), TabWidth);
    // The button takes the wider of its set width and what its caption needs.
    QCOMPARE(Control.NewTabButton()->width(),
             std::max(NewTabWidth, Control.NewTabButton()->sizeHint().width()));

    // Changing the width relays the tabs that already exist.
    Control.SetTabWidth(120);
    QCOMPARE(Bar->tabRect(1).width(), 120);
}

void TColorTabControlTest::ManyTabsScroll()
{
    TColorTabControl Control;
    Fill(Control, 30);
    // The control does not ask for room for all 30 tabs, so it can be made narrower than its
    // strip.
    QVERIFY(Control.minimumSizeHint().width() < 2 * TabWidth);
    Control.resize(3 * TabWidth, 200);
    QVERIFY(Show(Control));
    Control.SetActiveIndex(29);
    TColorTabBar* Bar = Control.TabBar();
    // Activating the last tab scrolls it into the bar's visible area, still at full width.
    QVERIFY(Bar->rect().intersects(Bar->tabRect(29)));
    QCOMPARE(Bar->tabRect(29).width(), TabWidth);
    const auto Buttons = Bar->findChildren<QToolButton*>();
    // Some tool button inside the bar is visible: the strip offers a way to scroll.
    QVERIFY(std::any_of(Buttons.begin(), Buttons.end(), [](auto* B) { return B->isVisible(); }));
}

void TColorTabControlTest::WalkingTheStrip_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("active");
    QTest::newRow("End") << 0 << QStringLiteral("End") << 29;
    QTest::newRow("Home") << 29 << QStringLiteral("Home") << 0;
    QTest::newRow("Right") << 5 << QStringLiteral("Right") << 6;
    QTest::newRow("Left at the first") << 0 << QStringLiteral("Left") << 0;
    QTest::newRow("Right at the last") << 29 << QStringLiteral("Right") << 29;
    QTest::newRow("wheel down") << 0 << QStringLiteral("wheel down") << 1;
    QTest::newRow("wheel up") << 1 << QStringLiteral("wheel up") << 0;
    QTest::newRow("scroll button") << 0 << QStringLiteral("scroll button") << 0;
}

// However the active tab changes, it is scrolled into sight; the scroll
// buttons move the strip alone.
void TColorTabControlTest::WalkingTheStrip()
{
    QFETCH(int, start);
    QFETCH(QString, move);
    QFETCH(int, active);
    TColorTabControl Control;
    Fill(Control, 30);
    Control.resize(3 * TabWidth, 200);
    QVERIFY(Show(Control));
    Control.SetActiveIndex(start);
    TColorTabBar* Bar = Control.TabBar();
    const QPoint Middle = Bar->rect().center();
    const auto Wheel = [&](int ADelta) {
        // The arguments are position, global position, no pixel delta and an angle delta of one
        // wheel notch.
        QWheelEvent Event(Middle, Bar->mapToGlobal(Middle), QPoint(), QPoint(0, ADelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Bar, &Event);
    };
    if (move == QLatin1String("wheel down"))
        Wheel(-120);
    else if (move == QLatin1String("wheel up"))
        Wheel(120);
    else if (move == QLatin1String("scroll button")) {
        const auto Buttons = Bar->findChildren<QToolButton*>();
        // The rightmost tool button in the bar is the one clicked.
        QToolButton* Right = *std::max_element(Buttons.begin(), Buttons.end(),
                                               [](auto* A, auto* B) { return A->x() < B->x(); });
        QTest::mouseClick(Right, Qt::LeftButton);
    } else
        QTest::keyClick(Bar, QKeySequence(move)[0].key());
    QCOMPARE(Control.ActiveIndex(), active);
    const QRect Tab = Bar->tabRect(active);
    if (move == QLatin1String("scroll button"))
        QVERIFY(Tab.left() < 0);
    else
        QVERIFY(Bar->rect().contains(Tab.center()));
}

void TColorTabControlTest::TabColors_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("textShade");
    QTest::addColumn<bool>("active");
    // An empty name keeps the platform's default style, and each named style is tried as well.
    // Navy expects white text (shade 255) and green expects black (shade 0).
    for (const QString& Style : {QString(), QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
        const QByteArray Name = Style.isEmpty() ? QByteArrayLiteral("default") : Style.toLatin1();
        for (const bool Active : {false, true}) {
            const char* Where = Active ? "active" : "inactive";
            QTest::addRow("%s navy %s", Name.constData(), Where)
                << Style << QColor(0, 0, 128) << 255 << Active;
            QTest::addRow("%s green %s", Name.constData(), Where)
                << Style << QColor(0, 255, 0) << 0 << Active;
        }
    }
}

void TColorTabControlTest::TabColors()
{
    QFETCH(QString, style);
    QFETCH(QColor, color);
    QFETCH(int, textShade);
    QFETCH(bool, active);
    // The unique_ptr owns the style, because setStyle does not take ownership. It is declared
    // before Control, so it is destroyed after the control that uses it.
    std::unique_ptr<QStyle> Style(style.isEmpty() ? nullptr : QStyleFactory::create(style));
    if (!style.isEmpty() && !Style)
        QSKIP("style not available");
    TColorTabControl Control;
    if (Style)
        Control.TabBar()->setStyle(Style.get());
    Fill(Control, 0);
    Control.AddTab(QStringLiteral("MMMMMMMM"));
    Control.AddTab(QStringLiteral("MMMMMMMM"));
    // The coloured tab is index 1, which is made either active or inactive according to the row.
    Control.SetActiveIndex(active ? 1 : 0);
    QVERIFY(Show(Control));
    TColorTabBar* Bar = Control.TabBar();
    const QRect Tab = Bar->tabRect(1);
    // The uncoloured strip is grabbed first, so the test can check that removing the colour paints
    // exactly the same image again.
    const QImage Plain = Bar->grab().toImage();

    Control.SetTabColor(1, color);
    const QImage Colored = Bar->grab().toImage();
    // The tab's own colour is painted exactly, 10 pixels in from its left edge on the middle row.
    QCOMPARE(Colored.pixelColor(Tab.left() + 10, Tab.center().y()), color);
    // The caption is drawn in the readable shade for that colour, found somewhere in the middle
    // band.
    QVERIFY(HasTextOfShade(Colored, Tab, textShade));

    // Taking the colour away gives back the style's own tab.
    Control.SetTabColor(1, QColor());
    QCOMPARE(Bar->grab().toImage(), Plain);
}

// The test class is declared in this .cpp file, so the .moc include that follows supplies its
// meta-object code.
VERBANTO_QTEST_MAIN(TColorTabControlTest)
#include "colortabbar_test.moc"
