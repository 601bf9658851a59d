// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/colors.h"
#include "formmainfixture.h"
#include "qttestmain.h"

#include <QCheckBox>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Collects every tab caption in tab order, from index 0 to Count() - 1, so that a whole strip can
// be compared with one expected list. An empty control gives an empty list.
QStringList Captions(const TColorTabControl* ATabs)
{
    QStringList Result;
    for (int I = 0; I < ATabs->Count(); ++I)
        Result << ATabs->TabCaption(I);
    return Result;
}

// Aims mouse clicks and drags at the middle of a tab's rectangle in the bar's own coordinates. It
// depends on the bar's current layout, so it is only meaningful after the bar has placed its tabs.
QPoint TabCenter(const TColorTabBar* ABar, int AIndex)
{
    return ABar->tabRect(AIndex).center();
}

QImage PaintedTab(TColorTabBar* ABar, int AIndex)
{
    // Laid out as it is before it is painted: a new tab widens the strip.
    QCoreApplication::processEvents();
    // Both grabs are turned into RGB32 so that pixels from different grabs, and the crops taken
    // from them, compare value for value in one format.
    return ABar->grab(ABar->tabRect(AIndex)).toImage().convertToFormat(QImage::Format_RGB32);
}

// What ACaption alone paints on tab AIndex of ATabs, and what is there
// without it: the box of pixels where the two differ.
struct TGlyphs
{
    // The crop of the tab painted with the sample caption: the ink that Shows looks for.
    QImage With;
    // The same crop painted with an empty caption. Shows measures against it how much the ink
    // stands out from the bare tab.
    QImage Without;
};

// Paints the tab twice, once with ACaption and once with an empty caption, and then puts the tab's
// own caption back. Later grabs and assertions therefore see the tab as it was. Both paintings
// come from the same tab, so the style, colour and width match the tab being searched.
TGlyphs Glyphs(TColorTabControl* ATabs, int AIndex, const QString& ACaption)
{
    const QString Caption = ATabs->TabCaption(AIndex);
    ATabs->SetTabCaption(AIndex, ACaption);
    const QImage With = PaintedTab(ATabs->TabBar(), AIndex);
    ATabs->SetTabCaption(AIndex, QString());
    const QImage Without = PaintedTab(ATabs->TabBar(), AIndex);
    // This must come after both paintings. Restoring any earlier would make the second grab show
    // the real caption instead of the bare tab.
    ATabs->SetTabCaption(AIndex, Caption);
    // Box starts null and each differing pixel is united into it, so it ends as the bounding box
    // of all differences. For example, differences at (3,5) and (10,7) give a box 8 pixels wide
    // and 3 high starting at (3,5).
    QRect Box;
    for (int Y = 0; Y < With.height(); ++Y)
        for (int X = 0; X < With.width(); ++X)
            if (With.pixel(X, Y) != Without.pixel(X, Y))
                Box |= QRect(X, Y, 1, 1);
    return {With.copy(Box), Without.copy(Box)};
}

// Compares two pixels by luminance alone, so colour shifts of equal brightness count as nothing.
// The result is between 0 and 255, for example 255 for black against white.
int GreyDistance(QRgb A, QRgb B)
{
    return std::abs(qGray(A) - qGray(B));
}

// AImage moved right by half a pixel, as text laid out half a pixel further
// is drawn.
QImage HalfPixelRight(const QImage& AImage)
{
    // Column 0 is left as it was, because it has no left neighbour to blend with.
    QImage Result = AImage;
    for (int Y = 0; Y < AImage.height(); ++Y)
        for (int X = 1; X < AImage.width(); ++X) {
            const QRgb A = AImage.pixel(X - 1, Y);
            const QRgb B = AImage.pixel(X, Y);
            // Each channel is the integer mean of the pixel and its left neighbour. For example, a
            // black pixel followed by a white one gives 127 in every channel at the white one's
            // place.
            Result.setPixel(X, Y, qRgb((qRed(A) + qRed(B)) / 2, (qGreen(A) + qGreen(B)) / 2,
                                       (qBlue(A) + qBlue(B)) / 2));
        }
    return Result;
}

// How far ATab at (ALeft, ATop) is from AInk, summed over its pixels.
long Miss(const QImage& ATab, const QImage& AInk, int ALeft, int ATop)
{
    // The ink must lie wholly inside the tab at this offset. Shows only calls this with offsets
    // that keep it so. The sum ranges from 0, an exact match, to 255 times the ink's area.
    long Result = 0;
    for (int Y = 0; Y < AInk.height(); ++Y)
        for (int X = 0; X < AInk.width(); ++X)
            Result += GreyDistance(ATab.pixel(ALeft + X, ATop + Y), AInk.pixel(X, Y));
    return Result;
}

// Whether the glyphs appear somewhere in ATab: at the best place, what
// differs from them is under a third of what they differ from the bare tab.
// Text is laid out to fractions of a pixel, so the glyphs are also sought
// half a pixel further.
bool Shows(const QImage& ATab, const TGlyphs& AGlyphs)
{
    const QImage& Ink = AGlyphs.With;
    const QImage HalfInk = HalfPixelRight(Ink);
    // Weight is how much the ink differs from the bare tab in grey. A match must come closer than
    // a third of that.
    long Weight = 0;
    for (int Y = 0; Y < Ink.height(); ++Y)
        for (int X = 0; X < Ink.width(); ++X)
            Weight += GreyDistance(Ink.pixel(X, Y), AGlyphs.Without.pixel(X, Y));
    // Every placement that keeps the ink inside the tab is tried. If the ink is larger than the
    // tab, no placement exists and the answer is false.
    for (int Top = 0; Top + Ink.height() <= ATab.height(); ++Top)
        for (int Left = 0; Left + Ink.width() <= ATab.width(); ++Left)
            if (3 * std::min(Miss(ATab, Ink, Left, Top), Miss(ATab, HalfInk, Left, Top)) < Weight)
                return true;
    return false;
}

using TEngineChange = std::function<void(TAnagramEngine&)>;

} // namespace

// Registers the std::function type with Qt's meta-type system. This lets QTest::addColumn and
// QFETCH carry an engine change as a data column, as TabsFollowTheEngine_data does.
Q_DECLARE_METATYPE(TEngineChange)

class AttemptTabsTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after each test function, once for every data row.
    // Every row therefore starts from Begin's fresh state and ends with End.
    void init() { Begin(); }
    void cleanup() { End(); }

    void CaptionsAreOneLine_data();
    void CaptionsAreOneLine();
    void CaptionsArePaintedWithTheirNumber_data();
    void CaptionsArePaintedWithTheirNumber();
    void LongTwinsShowTheirEnds();
    void HintsShowTheAttempt_data();
    void HintsShowTheAttempt();
    void EachAttemptKeepsItsUndo();
    void TheLastTabIsNeverClosed();
    void ClosingTheActiveTabKeepsTheNextOnesSelection();
    void KeysStepThroughTheTabs_data();
    void KeysStepThroughTheTabs();
    void ChosenTabsTakeTheFocus_data();
    void ChosenTabsTakeTheFocus();
    void TabMovesTheFocus_data();
    void TabMovesTheFocus();
    void BlankAttemptsCloseWithoutAQuestion();
    void TypedAttemptsCloseOnlyOnYes();
    void ClosingKeepsTabsAndAttemptsInStep_data();
    void ClosingKeepsTabsAndAttemptsInStep();
    void DraggingRenumbersAndMarksChanged_data();
    void DraggingRenumbersAndMarksChanged();
    void KeysMoveTheTabAsADrag_data();
    void KeysMoveTheTabAsADrag();
    void NewTabsStartEmpty_data();
    void NewTabsStartEmpty();
    void CtrlDDuplicatesTheAttempt_data();
    void CtrlDDuplicatesTheAttempt();
    void EachAttemptKeepsItsCaret();
    void StatusColoursFollowEveryAttempt();
    void TabsFollowTheEngine_data();
    void TabsFollowTheEngine();

private:
    // Three attempts "uno", "due", "tre" loaded from a file, so unchanged.
    void StartWithThree();
    // Clicks the middle of the close button that tab AIndex paints. QVERIFY in a helper only
    // returns from the helper, so an empty button rectangle records a failure but the calling test
    // goes on.
    void CloseTab(int AIndex);
    // Reads the attempts' texts from the engine in its own order, not from the tabs. Comparing
    // them with the captions checks that the two stay in step.
    QStringList Texts() const;
};

void AttemptTabsTest::StartWithThree()
{
    // The sentence holds exactly the three words, so each attempt is one of its words and the
    // three together use all its letters.
    StartWithAttempts(u"uno due tre", {u"uno", u"due", u"tre"});
}

void AttemptTabsTest::CloseTab(int AIndex)
{
    const QRect Button = static_cast<TColorTabBar*>(Tabs()->TabBar())->CloseButtonRect(AIndex);
    QVERIFY(!Button.isEmpty());
    QTest::mouseClick(Tabs()->TabBar(), Qt::LeftButton, {}, Button.center());
}

QStringList AttemptTabsTest::Texts() const
{
    QStringList Result;
    // Each attempt is stored as UTF-16 and turned into a QString here for comparison with
    // QStringList literals.
    for (int32_t I = 0; I < Engine().AnagramsCount(); ++I)
        Result << QString::fromStdU16String(Engine().GetAnagram(I).Anagram());
    return Result;
}

void AttemptTabsTest::CaptionsAreOneLine_data()
{
    QTest::addColumn<int>("Number");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Caption");
    // Even an empty attempt keeps the numbered prefix with its trailing space, so new tabs read
    // "&N. ".
    QTest::newRow("empty") << 1 << QString() << QStringLiteral("&1. ");
    QTest::newRow("plain") << 2 << QStringLiteral("amor") << QStringLiteral("&2. amor");
    // Each run of line breaks, whether \r\n, \n or \r, becomes one space: the blank line between
    // "uno" and "due" yields a single space, and the lone \r splits "t" from "re".
    QTest::newRow("line breaks") << 3 << QStringLiteral("uno\r\n\r\ndue\nt\rre")
                                 << QStringLiteral("&3. uno due t re");
    QTest::newRow("runs of blanks")
        << 4 << QStringLiteral("  a \t\t b   ") << QStringLiteral("&4. a b");
    // The ampersand goes before the whole number, so a two-digit number still has only its first
    // digit as accelerator. Here that is "1", which SharedAcceleratorsTakeTurns relies on.
    QTest::newRow("position ten") << 10 << QStringLiteral("x") << QStringLiteral("&10. x");
    QTest::newRow("control characters trimmed")
        << 5 << QStringLiteral("\x01\x02 ab \x03") << QStringLiteral("&5. ab");
    // Only the number is an accelerator.
    QTest::newRow("ampersands") << 6 << QStringLiteral("Sara & Dario &&")
                                << QStringLiteral("&6. Sara && Dario &&&&");
}

void AttemptTabsTest::CaptionsAreOneLine()
{
    QFETCH(int, Number);
    QFETCH(QString, Text);
    QFETCH(QString, Caption);
    Start();
    // The formatting is checked on its own, with no tab involved, by calling the window's
    // formatter with an explicit number.
    QCOMPARE(FWindow->FormatTabCaption(Number, Text), Caption);
}

void AttemptTabsTest::CaptionsArePaintedWithTheirNumber_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Sample");
    QTest::addColumn<bool>("Painted");
    // 78 letters, far wider than a tab, so the caption has to be cut. The rows check that the
    // number survives the cut.
    const QString Long = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(3);
    QTest::newRow("long: the number") << Long << QStringLiteral("&2.") << true;
    // The long caption must not accidentally contain glyphs that match another number. This guards
    // against a search loose enough to match anything.
    QTest::newRow("long: no other number") << Long << QStringLiteral("&3.") << false;
    QTest::newRow("twenty letters: the number")
        << QStringLiteral("abcdefghijklmnopqrst") << QStringLiteral("&2.") << true;
    QTest::newRow("short: the number") << QStringLiteral("abc") << QStringLiteral("&2.") << true;
    // The sample "&&" paints a literal ampersand, so the row checks that the doubled ampersand in
    // the caption is drawn as one.
    QTest::newRow("ampersand shown")
        << QStringLiteral("Sara & Dario") << QStringLiteral("&&") << true;
}

// Checked on the painted strip, with what the same style paints for a
// caption of the sample alone.
void AttemptTabsTest::CaptionsArePaintedWithTheirNumber()
{
    QFETCH(QString, Text);
    QFETCH(QString, Sample);
    QFETCH(bool, Painted);
    Start();
    // ClickNewTab makes tab 1, and the text set on the engine's current attempt reaches that tab's
    // caption without touching the tab control directly.
    ClickNewTab();
    Engine().SetCurrentAnagramString(Text.toStdU16String());
    // The tab is grabbed before Glyphs runs, because Glyphs repaints the same tab with the sample
    // and then with an empty caption.
    const QImage Tab = PaintedTab(Tabs()->TabBar(), 1);
    QCOMPARE(Shows(Tab, Glyphs(Tabs(), 1, Sample)), Painted);
}

// Attempts made from one another share their beginning: their tabs differ
// by the ends the cut keeps.
void AttemptTabsTest::LongTwinsShowTheirEnds()
{
    Start();
    // The shared beginning is 27 characters long and fills the tab, so only the ends tell the two
    // captions apart.
    const QString Beginning = QStringLiteral("quando automobili rombando ");
    const QStringList Ends{QStringLiteral("gufo"), QStringLiteral("volpe")};
    for (const QString& End : Ends) {
        ClickNewTab();
        Engine().SetCurrentAnagramString((Beginning + End).toStdU16String());
    }
    for (int Tab = 1; Tab <= 2; ++Tab) {
        const QImage Painted = PaintedTab(Tabs()->TabBar(), Tab);
        for (int End = 0; End < 2; ++End)
            QCOMPARE(Shows(Painted, Glyphs(Tabs(), Tab, Ends[End])), End == Tab - 1);
    }
}

void AttemptTabsTest::HintsShowTheAttempt_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Hint");
    // In the hint the line breaks are kept but \r\n is reduced to \n.
    QTest::newRow("lines kept") << QStringLiteral("uno\r\ndue") << QStringLiteral("uno\ndue");
    const QString Book = QStringLiteral("abcdefghij").repeated(100);
    // A 1000-character attempt gives a hint of its first 300 characters followed by a horizontal
    // ellipsis.
    QTest::newRow("a long text is cut") << Book << Book.left(300) + QStringLiteral("\u2026");
}

void AttemptTabsTest::HintsShowTheAttempt()
{
    QFETCH(QString, Text);
    QFETCH(QString, Hint);
    Start();
    Engine().SetCurrentAnagramString(Text.toStdU16String());
    QCOMPARE(Tabs()->TabHint(0), Hint);
}

// Typing after the close must change the attempt shown at the place typed.
void AttemptTabsTest::ClosingTheActiveTabKeepsTheNextOnesSelection()
{
    Start();
    // Excess letters are allowed, so typing is accepted whatever the sentence holds.
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    Type(Sentence(), QStringLiteral("uvwxyz abcdef"));
    Type(Editor(), QStringLiteral("uvwxyz"));
    ClickNewTab();
    Type(Editor(), QStringLiteral("abcdef"));
    QTextCursor Cursor = Editor()->textCursor();
    // This selects characters 2 to 4 of "abcdef" in the attempt about to be closed.
    Cursor.setPosition(2);
    Cursor.setPosition(4, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    // One queued "yes" answers the single closing question, so Ctrl+W closes the tab that has
    // typed text.
    FDialogs->Answers = {true};
    QTest::keyClick(Editor(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(FDialogs->Questions.size(), 1);
    QCOMPARE(Tabs()->Count(), 1);
    Type(Editor(), QStringLiteral("Q"));
    // If the closed tab's selection from 2 to 4 had carried over, "Q" would have replaced "wx" and
    // given "uvQyz". Appending at the end shows that the remaining attempt got its own caret back.
    QCOMPARE(Texts(), QStringList{QStringLiteral("uvwxyzQ")});
}

void AttemptTabsTest::KeysStepThroughTheTabs_data()
{
    QTest::addColumn<QString>("Focus");
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::addColumn<int>("Start");
    QTest::addColumn<int>("Active");
    const int Ctrl = Qt::ControlModifier;
    const int CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    for (const char* Focus : {"edtAnagram", "edtSentence"}) {
        const QString Name = QString::fromLatin1(Focus);
        QTest::addRow("%s Ctrl+Tab", Focus) << Name << int(Qt::Key_Tab) << Ctrl << 1 << 2;
        // Qt reports Shift+Tab as Key_Backtab, so the key is sent that way with both modifiers
        // held.
        QTest::addRow("%s Ctrl+Shift+Tab", Focus)
            << Name << int(Qt::Key_Backtab) << CtrlShift << 1 << 0;
        QTest::addRow("%s Ctrl+PgDown", Focus) << Name << int(Qt::Key_PageDown) << Ctrl << 1 << 2;
        QTest::addRow("%s Ctrl+PgUp", Focus) << Name << int(Qt::Key_PageUp) << Ctrl << 1 << 0;
    }
    // Wrapping round: Ctrl+Tab on the last of three tabs lands on the first.
    QTest::newRow("round past the last")
        << QStringLiteral("edtAnagram") << int(Qt::Key_Tab) << Ctrl << 2 << 0;
    // Wrapping round the other way: Ctrl+PgUp on the first tab lands on the last.
    QTest::newRow("round before the first")
        << QStringLiteral("edtAnagram") << int(Qt::Key_PageUp) << Ctrl << 0 << 2;
}

// Sent to the editor that has the focus, which would keep Ctrl+Tab for itself.
void AttemptTabsTest::KeysStepThroughTheTabs()
{
    QFETCH(QString, Focus);
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    QFETCH(int, Start);
    QFETCH(int, Active);
    StartWithThree();
    // The window must be really active, or shortcuts and focus changes would not reach its
    // widgets.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    Tabs()->SetActiveIndex(Start);
    auto* Target = Child<QWidget>(Focus.toLatin1().constData());
    Target->setFocus();
    const QString Before = Sentence()->toPlainText();
    QTest::keyClick(Target, Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
    QCOMPARE(Tabs()->ActiveIndex(), Active);
    QCOMPARE(Engine().CurrentIndex(), Active);
    QCOMPARE(Editor()->toPlainText(), Texts().at(Active));
    // The sentence must be unchanged, so the key neither reached the sentence editor as typing nor
    // inserted a tab character.
    QCOMPARE(Sentence()->toPlainText(), Before);
    // Switching attempts is not an edit: the engine must not be marked changed.
    QVERIFY(!Engine().Changed());
}

void AttemptTabsTest::ChosenTabsTakeTheFocus_data()
{
    QTest::addColumn<QString>("Way");
    // Each way of choosing a tab is one data row. Alt+3 picks the tab captioned "&3.", and the
    // last branch below sends Alt+G.
    for (const char* Way : {"click", "Alt+digit", "Ctrl+Tab", "new-tab button", "Alt+G"})
        QTest::newRow(Way) << QString::fromLatin1(Way);
}

void AttemptTabsTest::ChosenTabsTakeTheFocus()
{
    QFETCH(QString, Way);
    StartWithThree();
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    Sentence()->setFocus();
    TColorTabBar* Bar = Tabs()->TabBar();
    if (Way == QLatin1String("click"))
        QTest::mouseClick(Bar, Qt::LeftButton, {}, TabCenter(Bar, 2));
    else if (Way == QLatin1String("Alt+digit"))
        QTest::keyClick(Sentence(), Qt::Key_3, Qt::AltModifier);
    else if (Way == QLatin1String("Ctrl+Tab"))
        QTest::keyClick(Sentence(), Qt::Key_Tab, Qt::ControlModifier);
    else if (Way == QLatin1String("new-tab button"))
        ClickNewTab();
    else
        QTest::keyClick(Sentence(), Qt::Key_G, Qt::AltModifier);
    // QTRY polls until its timeout, because activation and focus can arrive through queued events
    // after the click or key.
    QTRY_VERIFY(Tabs()->ActiveIndex() != 0);
    QTRY_VERIFY(Editor()->hasFocus());
}

void AttemptTabsTest::TabMovesTheFocus_data()
{
    QTest::addColumn<QString>("Focus");
    QTest::newRow("sentence") << QStringLiteral("edtSentence");
    QTest::newRow("anagram") << QStringLiteral("edtAnagram");
}

void AttemptTabsTest::TabMovesTheFocus()
{
    QFETCH(QString, Focus);
    StartWithThree();
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    auto* Target = Child<QWidget>(Focus.toLatin1().constData());
    Target->setFocus();
    const QString SentenceBefore = Sentence()->toPlainText();
    // A plain Tab without Ctrl moves focus out of the editor instead of changing tab or inserting
    // a character.
    QTest::keyClick(Target, Qt::Key_Tab);
    QVERIFY(!Target->hasFocus());
    QCOMPARE(Sentence()->toPlainText(), SentenceBefore);
    // The editor still shows the first attempt, so plain Tab changed no tab.
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("uno"));
}

void AttemptTabsTest::EachAttemptKeepsItsUndo()
{
    StartWithThree();
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    TColorTabBar* Bar = Tabs()->TabBar();
    Editor()->moveCursor(QTextCursor::End);
    // The first attempt becomes "unox".
    Type(Editor(), QStringLiteral("x"));
    QTest::mouseClick(Bar, Qt::LeftButton, {}, TabCenter(Bar, 1));
    // Showing an attempt is not an edit of it: there is nothing to take back.
    QVERIFY(!Editor()->document()->isUndoAvailable());
    // The second attempt becomes "duey".
    Editor()->moveCursor(QTextCursor::End);
    Type(Editor(), QStringLiteral("y"));
    QTest::mouseClick(Bar, Qt::LeftButton, {}, TabCenter(Bar, 0));
    // Ctrl+Z on the first tab takes back only the "x" typed there, leaving "duey" alone: each
    // attempt has its own undo history.
    QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Texts(),
             (QStringList{QStringLiteral("uno"), QStringLiteral("duey"), QStringLiteral("tre")}));
    QTest::mouseClick(Bar, Qt::LeftButton, {}, TabCenter(Bar, 1));
    QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
    // Undoing on the second tab then takes back the "y".
    QCOMPARE(Texts(),
             (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("due"));
    // The caption follows the undone text, not only the editor.
    QCOMPARE(Captions(Tabs()).at(1), QStringLiteral("&2. due"));
}

void AttemptTabsTest::TheLastTabIsNeverClosed()
{
    Start();
    // The blanks are typed while excess is still not allowed, so the attempt holds spaces and then
    // "abc".
    Type(Editor(), QStringLiteral("   "));
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    Type(Editor(), QStringLiteral("abc"));
    CloseTab(0);
    QCOMPARE(Tabs()->Count(), 1);
    QCOMPARE(Engine().AnagramsCount(), 1);
    // Closing the only tab is refused before any question is asked, even though it holds text.
    QVERIFY(FDialogs->Questions.isEmpty());
}

void AttemptTabsTest::BlankAttemptsCloseWithoutAQuestion()
{
    Start();
    // Without this the engine might not be marked changed, and the test would not show that blank
    // attempts skip the question regardless.
    Action("mnuShuffle")->trigger(); // something to lose, so Changed is true anyway
    Tabs()->TabBar()->setCurrentIndex(0);
    ClickNewTab();
    QCOMPARE(Tabs()->Count(), 2);
    // The new attempt holds only a space, a line break and a space: blank content.
    Type(Editor(), QStringLiteral(" \n "));
    CloseTab(1);
    QCOMPARE(Tabs()->Count(), 1);
    QCOMPARE(Engine().AnagramsCount(), 1);
    QVERIFY(FDialogs->Questions.isEmpty());
}

void AttemptTabsTest::TypedAttemptsCloseOnlyOnYes()
{
    // No answer is queued before this first close, and the unchanged texts below show that the
    // unanswered question counts as a refusal.
    StartWithThree();
    CloseTab(1);
    QCOMPARE(FDialogs->Questions,
             QStringList{QStringLiteral("Sei sicuro di eliminare questa scheda?")});
    QCOMPARE(Texts(),
             (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}));
    QVERIFY(!Engine().Changed());
    FDialogs->Answers = {true};
    CloseTab(1);
    // After the "yes" the middle attempt is removed from the engine and the engine is marked
    // changed.
    QCOMPARE(Texts(), (QStringList{QStringLiteral("uno"), QStringLiteral("tre")}));
    QVERIFY(Engine().Changed());
}

void AttemptTabsTest::ClosingKeepsTabsAndAttemptsInStep_data()
{
    QTest::addColumn<int>("Active");
    QTest::addColumn<int>("Closed");
    QTest::addColumn<int>("ActiveAfter");
    QTest::addColumn<QString>("EditorAfter");
    // Closing the tab before the active one shifts the active index down by one, while "due" stays
    // shown.
    QTest::newRow("before the active one") << 1 << 0 << 0 << QStringLiteral("due");
    // When the active middle tab is closed, the following tab, "tre", takes its index and becomes
    // active.
    QTest::newRow("the active one") << 1 << 1 << 1 << QStringLiteral("tre");
    // When the active last tab is closed, the one before it, "due", becomes active.
    QTest::newRow("the active last one") << 2 << 2 << 1 << QStringLiteral("due");
    QTest::newRow("after the active one") << 0 << 2 << 0 << QStringLiteral("uno");
}

void AttemptTabsTest::ClosingKeepsTabsAndAttemptsInStep()
{
    QFETCH(int, Active);
    QFETCH(int, Closed);
    QFETCH(int, ActiveAfter);
    QFETCH(QString, EditorAfter);
    StartWithThree();
    QTest::mouseClick(Tabs()->TabBar(), Qt::LeftButton, {}, TabCenter(Tabs()->TabBar(), Active));
    QCOMPARE(Tabs()->ActiveIndex(), Active);
    FDialogs->Answers = {true};
    CloseTab(Closed);
    QCOMPARE(Tabs()->Count(), 2);
    QCOMPARE(Tabs()->ActiveIndex(), ActiveAfter);
    QCOMPARE(Engine().CurrentIndex(), ActiveAfter);
    QCOMPARE(Editor()->toPlainText(), EditorAfter);
    QStringList Expected;
    const QStringList Left = Texts();
    // Expected captions are rebuilt from the remaining attempts and numbered from 1, so closing
    // must renumber the tabs that follow.
    for (int I = 0; I < Left.size(); ++I)
        Expected << FWindow->FormatTabCaption(I + 1, Left.at(I));
    QCOMPARE(Captions(Tabs()), Expected);
}

void AttemptTabsTest::DraggingRenumbersAndMarksChanged_data()
{
    QTest::addColumn<int>("Drop");
    QTest::addColumn<QStringList>("Order");
    QTest::addColumn<bool>("Changed");
    QTest::newRow("first to the end")
        << 2 << QStringList{QStringLiteral("due"), QStringLiteral("tre"), QStringLiteral("uno")}
        << true;
    QTest::newRow("dropped where it was")
        << 0 << QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}
        << false;
}

// The order of the attempts is the user's work: a new one is saved or asked about.
void AttemptTabsTest::DraggingRenumbersAndMarksChanged()
{
    QFETCH(int, Drop);
    QFETCH(QStringList, Order);
    QFETCH(bool, Changed);
    StartWithThree();
    TColorTabBar* Bar = Tabs()->TabBar();
    // The drag always starts on tab 0, "uno", and passes over tabs 1 and 2 before going to Drop.
    QTest::mousePress(Bar, Qt::LeftButton, {}, TabCenter(Bar, 0));
    QTest::mouseMove(Bar, TabCenter(Bar, 1));
    QTest::mouseMove(Bar, TabCenter(Bar, 2));
    // For Drop 0 the tab is carried out to the end and back. The order is then unchanged and the
    // engine must stay unmarked.
    QTest::mouseMove(Bar, TabCenter(Bar, Drop));
    QTest::mouseRelease(Bar, Qt::LeftButton, {}, TabCenter(Bar, Drop));
    QCOMPARE(Texts(), Order);
    QStringList Numbered;
    for (int I = 0; I < Order.size(); ++I)
        Numbered << FWindow->FormatTabCaption(I + 1, Order.at(I));
    QCOMPARE(Captions(Tabs()), Numbered);
    // The dragged tab stays active wherever it lands, so the active index equals Drop and the
    // editor keeps showing "uno".
    QCOMPARE(Tabs()->ActiveIndex(), Drop);
    QCOMPARE(Engine().CurrentIndex(), Drop);
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("uno"));
    QCOMPARE(Engine().Changed(), Changed);
}

void AttemptTabsTest::KeysMoveTheTabAsADrag_data()
{
    QTest::addColumn<int>("Start");
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Presses");
    QTest::addColumn<int>("End");
    QTest::addColumn<QStringList>("Order");
    const QString Uno = QStringLiteral("uno"), Due = QStringLiteral("due"),
                  Tre = QStringLiteral("tre");
    // Moving the active middle tab left swaps it with the first tab.
    QTest::newRow("middle to the left") << 1 << int(Qt::Key_PageUp) << 1 << 0
                                        << QStringList{Due, Uno, Tre};
    QTest::newRow("first to the right") << 0 << int(Qt::Key_PageDown) << 1 << 1
                                        << QStringList{Due, Uno, Tre};
    // Two presses move the first tab across both others to the end.
    QTest::newRow("first across to the end") << 0 << int(Qt::Key_PageDown) << 2 << 2
                                             << QStringList{Due, Tre, Uno};
    // These two rows press past the edge: the tab stays put and nothing is marked changed.
    QTest::newRow("the last stays at the end") << 2 << int(Qt::Key_PageDown) << 1 << 2
                                               << QStringList{Uno, Due, Tre};
    QTest::newRow("the first stays at the start") << 0 << int(Qt::Key_PageUp) << 2 << 0
                                                  << QStringList{Uno, Due, Tre};
}

// Ctrl+Shift+Page Up/Down, pressed in the editor, move the active tab and
// its attempt one place, renumbered, still active and still typed into.
void AttemptTabsTest::KeysMoveTheTabAsADrag()
{
    QFETCH(int, Start);
    QFETCH(int, Key);
    QFETCH(int, Presses);
    QFETCH(int, End);
    QFETCH(QStringList, Order);
    StartWithThree();
    Tabs()->SetActiveIndex(Start);
    Editor()->setFocus();
    const QString Moved = Texts().at(Start);
    for (int I = 0; I < Presses; ++I)
        QTest::keyClick(Editor(), Qt::Key(Key), Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Texts(), Order);
    QStringList Numbered;
    for (int I = 0; I < Order.size(); ++I)
        Numbered << FWindow->FormatTabCaption(I + 1, Order.at(I));
    QCOMPARE(Captions(Tabs()), Numbered);
    QCOMPARE(Tabs()->ActiveIndex(), End);
    QCOMPARE(Engine().CurrentIndex(), End);
    QCOMPARE(Editor()->toPlainText(), Moved);
    // Only a real change of place marks the engine changed. Presses at an edge do not.
    QCOMPARE(Engine().Changed(), Start != End);
    QVERIFY(Editor()->hasFocus());
}

void AttemptTabsTest::CtrlDDuplicatesTheAttempt_data()
{
    QTest::addColumn<QString>("Text");
    QTest::newRow("begun") << QStringLiteral("due uno");
    // The attempt is exact and contains a \r\n, so the comparison of the editor text checks that
    // line breaks are normalised.
    QTest::newRow("exact, on two lines") << QStringLiteral("tre due\r\nuno");
    // Excess no longer allowed: the copy is the attempt as it is all the same.
    QTest::newRow("in excess") << QStringLiteral("uno due tre tre");
    // Duplicating an empty attempt still adds a tab.
    QTest::newRow("empty") << QString();
}

// A copy to try a variant on: a new tab at the end, current, with the same
// text and state, the caret at its end; the attempt copied stays as it was.
void AttemptTabsTest::CtrlDDuplicatesTheAttempt()
{
    QFETCH(QString, Text);
    // Two attempts are used, and tab 1 is the one duplicated. The copy goes to index 2, at the
    // end, and not next to the first tab.
    StartWithAttempts(u"uno due tre", {u"uno", u"tre"});
    Tabs()->SetActiveIndex(1);
    Engine().SetCurrentAnagramString(Text.toStdU16String());
    Editor()->setFocus();
    // The key goes to the window, not to the editor, so Ctrl+D works as a window shortcut.
    QTest::keyClick(FWindow.get(), Qt::Key_D, Qt::ControlModifier);

    QCOMPARE(Tabs()->Count(), 3);
    QCOMPARE(Tabs()->ActiveIndex(), 2);
    QCOMPARE(Texts(), (QStringList{QStringLiteral("uno"), Text, Text}));
    // The editor shows \n where the attempt holds \r\n.
    QCOMPARE(Editor()->toPlainText(), QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(Editor()->textCursor().position(), Editor()->toPlainText().size());
    QTRY_VERIFY(Editor()->hasFocus());
    const auto* Bar = Tabs()->TabBar();
    QCOMPARE(Bar->TabColor(2), Bar->TabColor(1));
    QCOMPARE(Bar->Mark(2), Bar->Mark(1));
    // The first three characters ("&2." and "&3.") hold the number. The rest of the two captions
    // must match.
    QCOMPARE(Tabs()->TabCaption(2).mid(3), Tabs()->TabCaption(1).mid(3));
    // No beep is heard, not even for the attempt with excess letters while excess is not allowed.
    QCOMPARE(FDialogs->Beeps, 0);
}

void AttemptTabsTest::NewTabsStartEmpty_data()
{
    QTest::addColumn<QString>("SentenceText");
    QTest::addColumn<bool>("AllowExcess");
    QTest::addColumn<QColor>("Color");
    // With a blank sentence a new tab gets the button-face colour. With letters it gets yellow,
    // whether or not excess is allowed.
    QTest::newRow("blank sentence") << QString() << false << ToQColor(ButtonFaceColor);
    QTest::newRow("with letters") << QStringLiteral("Roma") << false << QColor(0xFF, 0xFF, 0);
    QTest::newRow("excess allowed") << QStringLiteral("Roma") << true << QColor(0xFF, 0xFF, 0);
}

void AttemptTabsTest::NewTabsStartEmpty()
{
    QFETCH(QString, SentenceText);
    QFETCH(bool, AllowExcess);
    QFETCH(QColor, Color);
    Start();
    Child<QCheckBox>("chkAllowExcess")->setChecked(AllowExcess);
    Type(Sentence(), SentenceText);
    // The first attempt gets a letter, so an empty new tab shows that nothing is copied from it.
    Type(Editor(), QStringLiteral("r"));
    ClickNewTab();
    QCOMPARE(Tabs()->Count(), 2);
    QCOMPARE(Tabs()->ActiveIndex(), 1);
    QCOMPARE(Engine().CurrentIndex(), 1);
    QCOMPARE(Tabs()->TabCaption(1), QStringLiteral("&2. "));
    QCOMPARE(Tabs()->TabColor(1), Color);
    QCOMPARE(Editor()->toPlainText(), QString());
    // The new attempt starts with its caret at position 0.
    QCOMPARE(Editor()->textCursor().position(), 0);
}

void AttemptTabsTest::EachAttemptKeepsItsCaret()
{
    StartWithThree();
    QTextCursor Cursor = Editor()->textCursor();
    // This selects characters 1 to 3 of "uno" in the first attempt.
    Cursor.setPosition(1);
    Cursor.setPosition(3, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    TColorTabBar* Bar = Tabs()->TabBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, TabCenter(Bar, 2));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("tre"));
    // The third attempt was never edited, so its caret starts at 0.
    QCOMPARE(Editor()->textCursor().position(), 0);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, TabCenter(Bar, 0));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("uno"));
    // Returning to the first attempt restores both ends of its selection, not just the caret.
    QCOMPARE(Editor()->textCursor().selectionStart(), 1);
    QCOMPARE(Editor()->textCursor().selectionEnd(), 3);
    QVERIFY(!Engine().Changed());
}

void AttemptTabsTest::StatusColoursFollowEveryAttempt()
{
    StartWithThree();
    QCOMPARE(Tabs()->Count(), 3);
    QCOMPARE(Tabs()->ActiveIndex(), 0);
    // After loading, the first tab is yellow while the sentence holds "uno due tre".
    QCOMPARE(Tabs()->TabColor(0), QColor(0xFF, 0xFF, 0));
    // The sentence is replaced by "uno" in code, not by typing. Every tab's colour must still
    // follow it: the first tab, matching it, turns green and the other two turn red.
    Sentence()->setPlainText(QStringLiteral("uno"));
    QCOMPARE(Tabs()->TabColor(0), QColor(0, 0xFF, 0));
    QCOMPARE(Tabs()->TabColor(1), QColor(0xFF, 0, 0));
    QCOMPARE(Tabs()->TabColor(2), QColor(0xFF, 0, 0));
    // The captions stay the same after the recolouring.
    QCOMPARE(Captions(Tabs()), (QStringList{QStringLiteral("&1. uno"), QStringLiteral("&2. due"),
                                            QStringLiteral("&3. tre")}));
}

void AttemptTabsTest::TabsFollowTheEngine_data()
{
    QTest::addColumn<int>("Active");
    QTest::addColumn<TEngineChange>("Change");
    QTest::addColumn<QStringList>("Expected");
    QTest::addColumn<int>("ActiveAfter");
    QTest::addColumn<QString>("EditorAfter");
    const QString Uno = QStringLiteral("&1. uno");
    // AddAnagram appends an empty attempt at the end. The tabs gain "&4. " while the current one
    // stays the first.
    QTest::newRow("added") << 0 << TEngineChange(&TAnagramEngine::AddAnagram)
                           << QStringList{Uno, QStringLiteral("&2. due"), QStringLiteral("&3. tre"),
                                          QStringLiteral("&4. ")}
                           << 0 << QStringLiteral("uno");
    // Removing an attempt before the current one shifts the current index from 1 to 0, with "due"
    // still shown.
    QTest::newRow("removed before the current")
        << 1 << TEngineChange([](TAnagramEngine& E) { E.RemoveAnagram(0); })
        << QStringList{QStringLiteral("&1. due"), QStringLiteral("&2. tre")} << 0
        << QStringLiteral("due");
    QTest::newRow("removed after the current")
        << 0 << TEngineChange([](TAnagramEngine& E) { E.RemoveAnagram(1); })
        << QStringList{Uno, QStringLiteral("&2. tre")} << 0 << QStringLiteral("uno");
    QTest::newRow("current moved to the end")
        << 0 << TEngineChange([](TAnagramEngine& E) { E.MoveCurrentTo(2); })
        << QStringList{QStringLiteral("&1. due"), QStringLiteral("&2. tre"),
                       QStringLiteral("&3. uno")}
        << 2 << QStringLiteral("uno");
    // Moving tre from index 2 to the front pushes the others one place right, giving "tre", "uno",
    // "due". The current index becomes 0.
    QTest::newRow("current moved to the front")
        << 2 << TEngineChange([](TAnagramEngine& E) { E.MoveCurrentTo(0); })
        << QStringList{QStringLiteral("&1. tre"), QStringLiteral("&2. uno"),
                       QStringLiteral("&3. due")}
        << 0 << QStringLiteral("tre");
}

// Whoever changes the list of attempts, the tabs show it: each tab holds
// its attempt, in the engine's order, and the editor keeps showing the
// current one.
void AttemptTabsTest::TabsFollowTheEngine()
{
    QFETCH(int, Active);
    QFETCH(TEngineChange, Change);
    QFETCH(QStringList, Expected);
    QFETCH(int, ActiveAfter);
    QFETCH(QString, EditorAfter);
    StartWithThree();
    Tabs()->SetActiveIndex(Active);
    // The change is made on the engine directly, not through the tabs, so the tabs must update
    // from the engine's notifications.
    Change(Engine());
    QCOMPARE(Captions(Tabs()), Expected);
    for (int I = 0; I < Tabs()->Count(); ++I)
        QCOMPARE(Tabs()->TabItem(I), static_cast<const void*>(&Engine().GetAnagram(I)));
    QCOMPARE(Tabs()->ActiveIndex(), ActiveAfter);
    QCOMPARE(Engine().CurrentIndex(), ActiveAfter);
    QCOMPARE(Editor()->toPlainText(), EditorAfter);
    // Typing goes on into the attempt shown.
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    Editor()->moveCursor(QTextCursor::End);
    Type(Editor(), QStringLiteral("!"));
    // Typing after the change must land in the attempt shown at its new index.
    QCOMPARE(Texts().at(ActiveAfter), EditorAfter + u'!');
}

// The test class is declared in this .cpp file, so the .moc include that follows supplies its
// meta-object code.
VERBANTO_QTEST_MAIN(AttemptTabsTest)
#include "attempttabs_test.moc"
