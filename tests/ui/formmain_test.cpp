// SPDX-License-Identifier: GPL-3.0-or-later
#include "formconfig.h"
#include "formmainfixture.h"
#include "qttestmain.h"
#include "attempts/residuallines.h"
#include "attempts/sizetable.h"
#include "contrast.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

namespace {

// Decodes escaped bytes as UTF-8, so accented captions in the data rows do not depend on how the
// source file is encoded.
QString Utf8(const char* AText)
{
    return QString::fromUtf8(AText);
}

} // namespace

// Checks the main window through the fixture: how it looks at first start, its menus, its stored
// geometry, how the board reacts to typing, the key filter of the anagram box and the options and
// settings files. Every test starts from the state Begin leaves and calls Start itself. Some tests
// write settings before calling Start, because the window reads them when it starts.
class FormMainTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void FirstStartLooksAsDesigned();
    void MenuCaptionsAndShortcuts_data();
    void MenuCaptionsAndShortcuts();
    void StoredGeometryIsRestored();
    void StoredSizesStayOnTheScreen_data();
    void StoredSizesStayOnTheScreen();
    void OpensCentred_data();
    void OpensCentred();
    void WindowShowsTheProgramIcon();
    void FontStepsSizeTextsAndBoard_data();
    void FontStepsSizeTextsAndBoard();
    void BoardFollowsTyping();
    void BoardIsReadableAtTheMinimumSize_data();
    void BoardIsReadableAtTheMinimumSize();
    void ResidualLinesLineUpWithTheCaptions();
    void ShuffleMovesOnlyTheLines();
    void KeyFilterRefusesLettersThatAreNotFree_data();
    void KeyFilterRefusesLettersThatAreNotFree();
    void KeyFilterGivesBackTheSelection();
    void AllowingExcessLetsEverythingIn();
    void InputMethodCommitsCountTogether();
    void PasteIsPlainTextAndUnfiltered();
    void PressingALetterMarksItsOccurrences();
    void HoveringALetterUnderlinesIt();
    void CommandLineDocumentIsShown();
    void MissingCommandLineDocumentIsReported();
    void ClosingWritesTheGeometry();
    void AcceptedOptionsApplyAtOnce();
    void SettingsMadeUtf8AreAnnounced();
    void AStrayLineInTheSettingsIsNamedAtStart();
    void OptionsDialogRoundTrip_data();
    void OptionsDialogRoundTrip();
    void LongSentenceKeepsTheEditorOnTheScreen_data();
    void LongSentenceKeepsTheEditorOnTheScreen();

private:
    // A stored colour as the board draws it on the window's background.
    QColor Drawn(const QColor& AStored) const
    {
        // The board does not paint a stored colour raw. It passes the colour through ReadableOn
        // against the window background, so expected colours are converted the same way before
        // they are compared.
        return ReadableOn(AStored, Board()->palette().color(QPalette::Window));
    }
};

void FormMainTest::init()
{
    Begin();
}

void FormMainTest::cleanup()
{
    End();
}

// Checks the designed geometry and fonts with no settings present, a single empty tab captioned
// "&1.", and that starting alone writes no settings file.
void FormMainTest::FirstStartLooksAsDesigned()
{
    Start();
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Verbanto - [senza nome]"));
    QCOMPARE(FWindow->width(), 1126);
    QCOMPARE(FWindow->centralWidget()->height(), 525);
    QCOMPARE(Child<QWidget>("panTop")->height(), 150);
    QCOMPARE(Sentence()->font().pointSize(), 14);
    QCOMPARE(Editor()->font().pointSize(), 14);
    QCOMPARE(Board()->Grid()->height(), 80);
    QCOMPARE(Tabs()->Count(), 1);
    QCOMPARE(Tabs()->TabCaption(0), QStringLiteral("&1."));
    QCOMPARE(Tabs()->ActiveIndex(), 0);
    QVERIFY(!Child<QCheckBox>("chkAllowExcess")->isChecked());
    QCOMPARE(Board()->VowelsLabel()->text(), QStringLiteral("--"));
    QCOMPARE(Board()->CountLabel(0)->text(), QStringLiteral("0"));
    QVERIFY(!QFile::exists(SettingsFile()));
}

void FormMainTest::MenuCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QKeySequence>("Shortcut");
    // The row tag doubles as the action's object name. An empty QKeySequence means the action must
    // have no shortcut at all.
    const auto Row = [](const char* AName, const char* ACaption, QKeySequence AKey) {
        QTest::newRow(AName) << QString(QLatin1String(AName)) << Utf8(ACaption) << AKey;
    };
    Row("mnuNew", "&Nuovo", QKeySequence(Qt::CTRL | Qt::Key_N));
    Row("mnuOpen", "A&pri", QKeySequence(Qt::CTRL | Qt::Key_P));
    Row("mnuSave", "&Salva", QKeySequence(Qt::CTRL | Qt::Key_S));
    Row("mnuSaveas", "Salva con n&ome...", QKeySequence(Qt::CTRL | Qt::Key_O));
    Row("mnuOptions", "Op&zioni", QKeySequence(Qt::Key_F10));
    Row("mnuInfo", "&Informazioni...", QKeySequence());
    Row("mnuCopyAsPair", "Copia come \xC2\xABsoggetto = anagramma\xC2\xBB",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    Row("mnuCloseTab", "&Chiudi la scheda", QKeySequence(Qt::CTRL | Qt::Key_W));
    Row("mnuNextTab", "Scheda s&uccessiva", QKeySequence(Qt::CTRL | Qt::Key_Tab));
    Row("mnuPrevTab", "Scheda p&recedente", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
    Row("mnuClose", "Es&ci", QKeySequence());
    Row("mnuShuffle", "&Rimescola le lettere residue", QKeySequence(Qt::CTRL | Qt::Key_R));
    Row("mnuSort", "&Ordina alfabeticamente le lettere residue",
        QKeySequence(Qt::CTRL | Qt::Key_F));
    Row("mnuWordPanel", "Mostra le &parole", QKeySequence(Qt::Key_F9));
    Row("mnuOverview", "Pa&noramica dei tentativi", QKeySequence(Qt::Key_F11));
    Row("mnuAddAssociation", "A&ssocia questo programma con i file *.vbf", QKeySequence());
    Row("mnuDeleteAssociation", "E&limina l'associazione con i file *.vbf", QKeySequence());
    Row("mnuShortcuts", "&Scorciatoie da tastiera", QKeySequence());
}

void FormMainTest::MenuCaptionsAndShortcuts()
{
    QFETCH(QString, Name);
    QFETCH(QString, Caption);
    QFETCH(QKeySequence, Shortcut);
    Start();
    auto* Item = FWindow->findChild<QAction*>(Name);
    QVERIFY(Item);
    QCOMPARE(Item->text(), Caption);
    QCOMPARE(Item->shortcut(), Shortcut);
    const QList<QAction*> Menus = FWindow->menuBar()->actions();
    // The menu bar layout is checked again in every row, so any row fails if a top-level menu is
    // added or reordered.
    QCOMPARE(Menus.size(), 5);
    QCOMPARE(Menus.at(0)->text(), QStringLiteral("&File"));
    QCOMPARE(Menus.at(1)->text(), QStringLiteral("&Modifica"));
    QCOMPARE(Menus.at(2)->text(), QStringLiteral("&Schede"));
    QCOMPARE(Menus.at(3)->text(), Utf8("U&tilit\xC3\xA0"));
    QCOMPARE(Menus.at(4)->text(), QStringLiteral("&?"));
}

// A stored height of 0 counts as never saved, so the central height stays at the designed 525
// while the stored width of 900 and splitter of 200 are applied.
void FormMainTest::StoredGeometryIsRestored()
{
    {
        // The settings object lives in its own scope, so it is destroyed, and its values written,
        // before Start reads the file.
        QSettings Settings(SettingsFile(), QSettings::IniFormat);
        Settings.setValue(QStringLiteral("MAIN/FORMWIDTH"), 900);
        Settings.setValue(QStringLiteral("MAIN/FORMHEIGHT"), 0);
        Settings.setValue(QStringLiteral("MAIN/SPLITTER"), 200);
    }
    Start();
    QCOMPARE(FWindow->width(), 900);
    QCOMPARE(FWindow->centralWidget()->height(), 525);
    QCOMPARE(Child<QWidget>("panTop")->height(), 200);
}

void FormMainTest::StoredSizesStayOnTheScreen_data()
{
    QTest::addColumn<int>("Stored");
    // The rows cover a size far beyond any screen, the largest int, where adding a frame could
    // overflow, a negative size, and 0 for never saved.
    QTest::newRow("far too large") << 100000;
    QTest::newRow("largest integer") << 2147483647;
    QTest::newRow("negative") << -5;
    QTest::newRow("never saved") << 0;
}

// The same value for width, height and splitter: what the window gets and
// what it writes back must fit the screen, with the tabs still usable.
void FormMainTest::StoredSizesStayOnTheScreen()
{
    QFETCH(int, Stored);
    {
        QSettings Settings(SettingsFile(), QSettings::IniFormat);
        for (const char* Key : {"MAIN/FORMWIDTH", "MAIN/FORMHEIGHT", "MAIN/SPLITTER"})
            Settings.setValue(QLatin1String(Key), Stored);
    }
    Start();
    const QRect Available = FWindow->screen()->availableGeometry();
    // The failure message prints the position and size the window actually got.
    QVERIFY2(Available.contains(FWindow->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(FWindow->x())
                                                                          .arg(FWindow->y())
                                                                          .arg(FWindow->width())
                                                                          .arg(FWindow->height())));
    auto* Split = Child<QSplitter>("split");
    // Whatever size was stored, the tabs keep at least their minimum height and the top panel
    // stays within the splitter.
    QVERIFY(Tabs()->height() >= Tabs()->minimumSizeHint().height());
    QVERIFY(Child<QWidget>("panTop")->height() <= Split->height());
    const QSize Shown = FWindow->size();
    const int Top = Child<QWidget>("panTop")->height();

    // Closing writes the geometry back. It must equal what was shown, not what was stored, so a
    // stored 100000 comes back as the clamped size.
    QVERIFY(FWindow->close());
    const QSettings Settings(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(Settings.value(QStringLiteral("MAIN/FORMWIDTH")).toInt(), Shown.width());
    QCOMPARE(Settings.value(QStringLiteral("MAIN/FORMHEIGHT")).toInt(), Shown.height());
    QCOMPARE(Settings.value(QStringLiteral("MAIN/SPLITTER")).toInt(), Top);
}

void FormMainTest::OpensCentred_data()
{
    QTest::addColumn<int>("Width");
    QTest::addColumn<int>("Height");
    // The rows cover the designed size, a stored width only, an ordinary stored size, and a size
    // larger than the screen.
    QTest::newRow("designed size") << 0 << 0;
    QTest::newRow("stored width only") << 900 << 0;
    QTest::newRow("stored size") << 1000 << 700;
    QTest::newRow("larger than the screen") << 100000 << 100000;
}

void FormMainTest::OpensCentred()
{
    QFETCH(int, Width);
    QFETCH(int, Height);
    {
        QSettings Settings(SettingsFile(), QSettings::IniFormat);
        Settings.setValue(QStringLiteral("MAIN/FORMWIDTH"), Width);
        Settings.setValue(QStringLiteral("MAIN/FORMHEIGHT"), Height);
    }
    Start();
    // The width is compared exactly only for the rows with an ordinary positive width. The others
    // get the designed size or a clamped one.
    if (Width > 0 && Width < 1600)
        QCOMPARE(FWindow->width(), Width);
    // Centring is checked on the frame, with two pixels of tolerance for the rounding of an odd
    // leftover width or height.
    const QPoint Off =
        FWindow->frameGeometry().center() - FWindow->screen()->availableGeometry().center();
    QVERIFY2(qAbs(Off.x()) <= 2 && qAbs(Off.y()) <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(Off.x()).arg(Off.y())));
}

void FormMainTest::WindowShowsTheProgramIcon()
{
    Start();
    // The icon is polled, so an icon that is set after the window is shown is still found.
    QTRY_VERIFY(!FWindow->windowIcon().isNull());
    const QIcon Icon = FWindow->windowIcon();
    // Both icons are rendered at 32 by 32 and compared pixel for pixel with the icon in the
    // resources.
    const QImage Shown = Icon.pixmap(32, 32).toImage();
    const QImage Ours = QIcon(QStringLiteral(":/icons/verbanto.svg")).pixmap(32, 32).toImage();
    QVERIFY(!Ours.isNull());
    QCOMPARE(Shown, Ours);
}

void FormMainTest::FontStepsSizeTextsAndBoard_data()
{
    QTest::addColumn<int>("Step");
    QTest::addColumn<int>("TextSize");
    QTest::addColumn<int>("GridHeight");
    // Each step maps to a text point size and a grid height. For example, step 0 gives 11 pt and
    // 70 pixels.
    QTest::newRow("small") << 0 << 11 << 70;
    QTest::newRow("medium") << 1 << 14 << 80;
    QTest::newRow("large") << 2 << 16 << 90;
}

void FormMainTest::FontStepsSizeTextsAndBoard()
{
    QFETCH(int, Step);
    QFETCH(int, TextSize);
    QFETCH(int, GridHeight);
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("MAIN/FONTSIZE"), Step);
    Start();
    QCOMPARE(Sentence()->font().pointSize(), TextSize);
    QCOMPARE(Editor()->font().pointSize(), TextSize);
    QCOMPARE(Board()->VowelsLabel()->font().pointSize(), TextSize);
    QCOMPARE(Board()->ConsonantsLabel()->font().pointSize(), TextSize);
    QCOMPARE(Board()->Grid()->height(), GridHeight);
    // Typing "ab" gives column 0 (A) a count of 1, while column 25 (Z) stays at 0, so both the
    // nonzero size and the zero size of SizeTable are checked.
    QTest::keyClicks(Sentence(), QStringLiteral("ab"));
    QCOMPARE(Board()->CountLabel(0)->font().pointSize(), SizeTable[Step].BoardSize);
    QCOMPARE(Board()->CountLabel(25)->font().pointSize(), SizeTable[Step].BoardZeroSize);
}

void FormMainTest::BoardFollowsTyping()
{
    Start();
    // "Casa" leaves A twice, so the vowels read "AA" and the consonants read "C S". Column 0 shows
    // 2 in bold, and column 2 (C) uses the letter colour.
    QTest::keyClicks(Sentence(), QStringLiteral("Casa"));
    QCOMPARE(Board()->VowelsLabel()->text(), QStringLiteral("AA"));
    QCOMPARE(Board()->ConsonantsLabel()->text(), QStringLiteral("C S"));
    QCOMPARE(Board()->CountLabel(0)->text(), QStringLiteral("2"));
    QVERIFY(Board()->CountLabel(0)->font().bold());
    QCOMPARE(Board()->CountLabel(0)->palette().color(QPalette::WindowText),
             Drawn(QColor(0x80, 0x80, 0)));
    QCOMPARE(Board()->LetterLabel(2)->palette().color(QPalette::WindowText),
             Drawn(QColor(0, 0, 0x80)));
    QVERIFY(!Board()->CountLabel(1)->font().bold());

    // With excess allowed, "Ass" is accepted. A drops from 2 to 1, and S, column 18, drops from 1
    // to -1 and turns red. The residual lines keep only the unused "A" and "C".
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    QTest::keyClicks(Editor(), QStringLiteral("Ass"));
    QCOMPARE(Board()->CountLabel(0)->text(), QStringLiteral("1"));
    QCOMPARE(Board()->CountLabel(18)->text(), QStringLiteral("-1"));
    QCOMPARE(Board()->LetterLabel(18)->palette().color(QPalette::WindowText),
             Drawn(QColor(0xFF, 0, 0)));
    QCOMPARE(Board()->VowelsLabel()->text(), QStringLiteral("A"));
    QCOMPARE(Board()->ConsonantsLabel()->text(), QStringLiteral("C"));
    QCOMPARE(Engine().CurrentAnagramString(), u"Ass");
    QVERIFY(Engine().Changed());
}

void FormMainTest::BoardIsReadableAtTheMinimumSize_data()
{
    QTest::addColumn<int>("Step");
    // One row per font step, since each step gives the board a different height.
    QTest::newRow("small") << 0;
    QTest::newRow("medium") << 1;
    QTest::newRow("large") << 2;
}

// Judged on what is painted: in each of 26 equal columns the count and the
// letter keep clear of the column's edges, the count of the letter below
// it, and the letter of the board's bottom edge.
void FormMainTest::BoardIsReadableAtTheMinimumSize()
{
    QFETCH(int, Step);
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("MAIN/FONTSIZE"), Step);
    Start();
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    QString Sentence, Attempt;
    // The sentence holds letters a to m, 100 to 112 of each. The attempt holds n to z, 10 to 22 of
    // each, none of them in the sentence. So column 0 reads 100 and column 25 reads -22, the
    // widest counts possible here.
    for (int Column = 0; Column < 13; ++Column) {
        Sentence += QString(100 + Column, QChar(u'a' + Column));
        Attempt += QString(10 + Column, QChar(u'n' + Column));
    }
    this->Sentence()->setPlainText(Sentence);
    Editor()->setPlainText(Attempt);
    QCOMPARE(Board()->CountLabel(0)->text(), QStringLiteral("100"));
    QCOMPARE(Board()->CountLabel(25)->text(), QStringLiteral("-22"));

    // The narrower board wraps the lines into more rows, which raises the
    // minimum height once the layouts have heard of it.
    FWindow->resize(1, 1);
    QCoreApplication::processEvents();
    FWindow->resize(1, 1);
    QTRY_COMPARE(FWindow->size(), FWindow->minimumSize());
    // The minimum width must stay at 800 or less even with three-digit counts in every column.
    QVERIFY(FWindow->minimumWidth() <= 800);
    // From the window, so whatever covers the grid is seen as the user would.
    const QWidget* Grid = Board()->Grid();
    // The grid's rectangle is grabbed from the window, mapped into window coordinates, so a
    // sibling that overlaps the grid shows up in the image.
    const QImage Image = FWindow->grab(QRect(Grid->mapTo(FWindow.get(), QPoint()), Grid->size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // The top-left pixel is taken as the background colour. InkBox returns the bounding rectangle
    // of every other pixel in an area, or an empty rectangle when the area is blank.
    const QRgb Background = Image.pixel(0, 0);
    const auto InkBox = [&](const QRect& AArea) {
        QRect Box;
        for (int Y = AArea.top(); Y <= AArea.bottom(); ++Y)
            for (int X = AArea.left(); X <= AArea.right(); ++X)
                if (Image.pixel(X, Y) != Background)
                    Box |= QRect(X, Y, 1, 1);
        return Box;
    };
    const int Width = Image.width();
    const int Half = Image.height() / 2;
    for (int Column = 0; Column < 26; ++Column) {
        // Column edges use integer division of the image width. For example, at width 780, column
        // 1 spans pixels 30 to 59.
        const int Left = Column * Width / 26;
        const int Right = (Column + 1) * Width / 26;
        // The upper half of each column must hold the count and the lower half the letter. Where
        // names the column's letter in a failure message.
        const QRect Count = InkBox(QRect(Left, 0, Right - Left, Half));
        const QRect Letter = InkBox(QRect(Left, Half, Right - Left, Image.height() - Half));
        const char Where[] = {char('A' + Column), 0};
        QVERIFY2(!Count.isEmpty() && !Letter.isEmpty(), Where);
        for (const QRect& Ink : {Count, Letter})
            QVERIFY2(Ink.left() > Left && Ink.right() < Right - 1, Where);
        QVERIFY2(Count.top() > 0 && Count.bottom() < Half - 1, Where);
        QVERIFY2(Letter.top() > Half && Letter.bottom() < Image.height() - 1, Where);
    }
}

void FormMainTest::ResidualLinesLineUpWithTheCaptions()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Casa"));
    // The left of the contents rectangle is used, mapped to window coordinates, so margins and
    // frames count toward where the text begins.
    const auto TextLeft = [this](QLabel* ALabel) {
        return ALabel->mapTo(FWindow.get(), ALabel->contentsRect().topLeft()).x();
    };
    const int Caption = TextLeft(Child<QLabel>("Label54"));
    QCOMPARE(TextLeft(Board()->VowelsLabel()), Caption);
    QCOMPARE(TextLeft(Board()->ConsonantsLabel()), Caption);
    QCOMPARE(TextLeft(Child<QLabel>("Label53")), Caption);
}

void FormMainTest::ShuffleMovesOnlyTheLines()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Casa"));
    bool SawCAfterS = false;
    // The shuffle is repeated until the consonants read "S C", for at most 40 rounds. Every round
    // also checks that the 26 letter captions stay A to Z, so only the residual lines move.
    for (int Round = 0; Round < 40 && !SawCAfterS; ++Round) {
        Action("mnuShuffle")->trigger();
        SawCAfterS = Board()->ConsonantsLabel()->text() == QStringLiteral("S C");
        for (int Column = 0; Column < 26; ++Column)
            QCOMPARE(Board()->LetterLabel(Column)->text(), QString(QChar(u'A' + Column)));
    }
    QVERIFY(SawCAfterS);
    // Sorting must bring the consonants back to alphabetical order.
    Action("mnuSort")->trigger();
    QCOMPARE(Board()->ConsonantsLabel()->text(), QStringLiteral("C S"));
}

void FormMainTest::KeyFilterRefusesLettersThatAreNotFree_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<int>("Beeps");
    // The sentence is "Roma", so there is one of each letter. A second "a" is refused with one
    // beep, and an absent letter is refused. An accented "ò" uses up the plain "o", so "oò" keeps
    // only the "o". Characters that are not letters always pass.
    QTest::newRow("free letter") << QStringLiteral("a") << QStringLiteral("a") << 0;
    QTest::newRow("second a") << QStringLiteral("aa") << QStringLiteral("a") << 1;
    QTest::newRow("absent letter") << QStringLiteral("x") << QString() << 1;
    QTest::newRow("accented free") << Utf8("\xC3\xB2") << Utf8("\xC3\xB2") << 0;
    QTest::newRow("accented used") << Utf8("o\xC3\xB2") << QStringLiteral("o") << 1;
    QTest::newRow("no letters always pass")
        << QStringLiteral("roma 1,!") << QStringLiteral("roma 1,!") << 0;
}

void FormMainTest::KeyFilterRefusesLettersThatAreNotFree()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Expected);
    QFETCH(int, Beeps);
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    Type(Editor(), Typed);
    QCOMPARE(Editor()->toPlainText(), Expected);
    QCOMPARE(FDialogs->Beeps, Beeps);
    // Return and Backspace add a line break and remove it again. Neither is filtered, so the text
    // and the beep count stay the same.
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QCOMPARE(Editor()->toPlainText(), Expected);
    QCOMPARE(FDialogs->Beeps, Beeps);
}

void FormMainTest::KeyFilterGivesBackTheSelection()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    QTest::keyClicks(Editor(), QStringLiteral("amor"));
    // The selection covers the "m" of "amor". Typing "r" over it is refused, because "r" is
    // already used, and beeps. Typing "m" over it is accepted, because a selected letter counts as
    // given back, so the text stays "amor".
    QTextCursor Cursor = Editor()->textCursor();
    Cursor.setPosition(1);
    Cursor.setPosition(2, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    QTest::keyClicks(Editor(), QStringLiteral("r"));
    QCOMPARE(FDialogs->Beeps, 1);
    QTest::keyClicks(Editor(), QStringLiteral("m"));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("amor"));
    QCOMPARE(FDialogs->Beeps, 1);
}

void FormMainTest::AllowingExcessLetsEverythingIn()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    auto* Allow = Child<QCheckBox>("chkAllowExcess");
    Allow->setChecked(true);
    // With excess allowed, "zz" goes in silently. Once the box is unchecked, the next "z" is
    // refused with a beep.
    QTest::keyClicks(Editor(), QStringLiteral("zz"));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("zz"));
    QCOMPARE(FDialogs->Beeps, 0);
    Allow->setChecked(false);
    QTest::keyClicks(Editor(), QStringLiteral("z"));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("zz"));
    QCOMPARE(FDialogs->Beeps, 1);
}

void FormMainTest::InputMethodCommitsCountTogether()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    // Sends the text the way an input method commits it, as a single event carrying the whole
    // string.
    const auto Commit = [this](const QString& AText) {
        QInputMethodEvent Event;
        Event.setCommitString(AText);
        QApplication::sendEvent(Editor(), &Event);
    };
    // "aa" is judged as a whole. One "a" is free, but not two, so nothing is inserted and a single
    // beep sounds. "rò" fits the free "r" and "o" and goes in whole.
    Commit(QStringLiteral("aa"));
    QCOMPARE(Editor()->toPlainText(), QString());
    QCOMPARE(FDialogs->Beeps, 1);
    Commit(Utf8("r\xC3\xB2"));
    QCOMPARE(Editor()->toPlainText(), Utf8("r\xC3\xB2"));
    QCOMPARE(FDialogs->Beeps, 1);
}

void FormMainTest::PasteIsPlainTextAndUnfiltered()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    // The clipboard takes ownership of the mime data. The paste must insert only the plain text,
    // leave the cursor after it at 3 and bypass the key filter: X is absent from "Roma", so column
    // 23 reads -1 with no beep.
    auto* Data = new QMimeData;
    Data->setHtml(QStringLiteral("<b style='color:red'>xyz</b>"));
    Data->setText(QStringLiteral("xyz"));
    QApplication::clipboard()->setMimeData(Data);
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("xyz"));
    QCOMPARE(Editor()->textCursor().position(), 3);
    QCOMPARE(FDialogs->Beeps, 0);
    QCOMPARE(Board()->CountLabel(23)->text(), QStringLiteral("-1"));
    QVERIFY(!Editor()->toHtml().contains(QStringLiteral("color:#ff0000")));
}

void FormMainTest::PressingALetterMarksItsOccurrences()
{
    Start();
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    // The text is "Perché", a line break, then "è". Counted from 0, the E forms sit at 1, 5 and 7,
    // so accented forms mark along with the plain letter. The selection 2 to 4 is set to check
    // that it comes back.
    Type(Editor(), Utf8("Perch\xC3\xA9"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    Type(Editor(), Utf8("\xC3\xA8"));
    QTextCursor Cursor = Editor()->textCursor();
    Cursor.setPosition(2);
    Cursor.setPosition(4, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    const bool ChangedBefore = Engine().Changed();
    const bool UndoBefore = Editor()->document()->isUndoAvailable();

    // With either button, pressing E marks every occurrence and moves the cursor off the
    // selection. Releasing clears the marks and restores the selection from 2 to 4.
    for (Qt::MouseButton Button : {Qt::LeftButton, Qt::RightButton}) {
        QLabel* E = Board()->LetterLabel(4);
        QTest::mousePress(E, Button);
        QList<int> Marked;
        for (const QTextEdit::ExtraSelection& Mark : Editor()->extraSelections())
            Marked.append(Mark.cursor.selectionStart());
        QCOMPARE(Marked, (QList<int>{1, 5, 7}));
        QCOMPARE(Editor()->textCursor().position(), 2);
        QTest::mouseRelease(E, Button);
        QVERIFY(Editor()->extraSelections().isEmpty());
        QCOMPARE(Editor()->textCursor().selectionStart(), 2);
        QCOMPARE(Editor()->textCursor().selectionEnd(), 4);
    }
    // Marking must not touch the document: the changed flag, the undo history and the text all
    // stay as they were.
    QCOMPARE(Engine().Changed(), ChangedBefore);
    QCOMPARE(Editor()->document()->isUndoAvailable(), UndoBefore);
    QCOMPARE(Editor()->toPlainText(), Utf8("Perch\xC3\xA9\n\xC3\xA8"));
}

void FormMainTest::HoveringALetterUnderlinesIt()
{
    Start();
    QLabel* A = Board()->LetterLabel(0);
    // Enter is sent directly and underlines A. Typing an "a" clears the underline and makes A
    // bold. A fresh Enter followed by Leave ends with no underline and A still bold. Letter labels
    // show a pointing hand and count labels do not.
    QEvent Enter(QEvent::Enter);
    QApplication::sendEvent(A, &Enter);
    QVERIFY(A->font().underline());
    QTest::keyClicks(Sentence(), QStringLiteral("a"));
    QVERIFY(!A->font().underline());
    QVERIFY(A->font().bold());
    QApplication::sendEvent(A, &Enter);
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(A, &Leave);
    QVERIFY(!A->font().underline());
    QVERIFY(A->font().bold());
    QVERIFY(Board()->CountLabel(0)->cursor().shape() != Qt::PointingHandCursor);
    QCOMPARE(A->cursor().shape(), Qt::PointingHandCursor);
}

void FormMainTest::CommandLineDocumentIsShown()
{
    // Builds a document with two anagrams of "Roma". The second holds a line break, which its tab
    // caption shows as a space: "ramo z". The first tab gets the green colour and the second, with
    // its extra "z", the red one.
    TAnagramEngine Maker;
    Maker.SetSentence(u"Roma");
    Maker.SetCurrentAnagramString(u"amor");
    Maker.AddAnagram();
    Maker.GetAnagram(1).SetAnagram(u"ramo\r\nz");
    const std::string Path = FFolder->File("doc.vbf");
    Maker.Save(Path);

    Start(QString::fromStdString(Path));
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Verbanto - ") + QString::fromStdString(Path));
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("Roma"));
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("amor"));
    QCOMPARE(Tabs()->Count(), 2);
    QCOMPARE(Tabs()->ActiveIndex(), 0);
    QCOMPARE(Tabs()->TabCaption(0), QStringLiteral("&1. amor"));
    QCOMPARE(Tabs()->TabCaption(1), QStringLiteral("&2. ramo z"));
    QCOMPARE(Tabs()->TabColor(0), QColor(0, 0xFF, 0));
    QCOMPARE(Tabs()->TabColor(1), QColor(0xFF, 0, 0));
    QVERIFY(!Engine().Changed());
    QVERIFY(FDialogs->Errors.isEmpty());
}

void FormMainTest::MissingCommandLineDocumentIsReported()
{
    // A missing file gives exactly one error. The window still takes the name and title, holds one
    // empty anagram and keeps working.
    const QString Missing = QString::fromStdString(FFolder->File("missing.vbf"));
    Start(Missing);
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY(FDialogs->Errors.at(0).startsWith(QStringLiteral("Cannot open file \"") + Missing));
    QCOMPARE(FileName(), Missing);
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Verbanto - ") + Missing);
    QCOMPARE(Engine().AnagramsCount(), 1);
    QTest::keyClicks(Sentence(), QStringLiteral("ok"));
    QCOMPARE(Board()->VowelsLabel()->text(), QStringLiteral("O"));
}

void FormMainTest::ClosingWritesTheGeometry()
{
    Start();
    FWindow->resize(1000, 600);
    auto* Split = Child<QSplitter>("split");
    // The splitter gives 180 pixels to the top panel and the rest to the lower part.
    Split->setSizes({180, Split->height() - 180});
    QVERIFY(FWindow->close());
    const QSettings Settings(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(Settings.value(QStringLiteral("MAIN/FORMWIDTH")).toInt(), 1000);
    QCOMPARE(Settings.value(QStringLiteral("MAIN/FORMHEIGHT")).toInt(), 600);
    QCOMPARE(Settings.value(QStringLiteral("MAIN/SPLITTER")).toInt(), 180);
    QCOMPARE(Settings.value(QStringLiteral("MAIN/WORDPANEL")).toInt(), 1);
    QCOMPARE(Settings.value(QStringLiteral("MAIN/WORDPANELWIDTH")).toInt(),
             Child<QWidget>("panWords")->width());
    // Exactly five keys are written, so closing stores no other keys.
    QCOMPARE(Settings.allKeys().size(), 5);
}

void FormMainTest::AcceptedOptionsApplyAtOnce()
{
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Roma"));
    QTest::keyClicks(Editor(), QStringLiteral("ro"));
    QTextCursor Cursor = Editor()->textCursor();
    Cursor.setPosition(0);
    Cursor.setPosition(1, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    const bool Changed = Engine().Changed();

    // A stored colour keeps red in its low byte. 0x000000FF is drawn red on the vowels and
    // 0x0000FF00 green on the counts. Step 2 gives 16 pt text, a grid of 90 pixels and 18 pt
    // counts.
    FConfig->StoreOptions({0x000000FF, 0x0000FF00, 0x00FF0000, true, 2});
    QCOMPARE(Editor()->font().pointSize(), 16);
    QCOMPARE(Sentence()->font().pointSize(), 16);
    QCOMPARE(Board()->Grid()->height(), 90);
    QCOMPARE(Board()->VowelsLabel()->palette().color(QPalette::WindowText),
             Drawn(QColor(0xFF, 0, 0)));
    QCOMPARE(Board()->CountLabel(12)->font().pointSize(), 18);
    QCOMPARE(Board()->CountLabel(12)->palette().color(QPalette::WindowText),
             Drawn(QColor(0, 0xFF, 0)));
    // Applying options leaves the check box, the selection from 0 to 1 and the changed flag as
    // they were.
    QVERIFY(!Child<QCheckBox>("chkAllowExcess")->isChecked());
    QCOMPARE(Editor()->textCursor().selectionStart(), 0);
    QCOMPARE(Editor()->textCursor().selectionEnd(), 1);
    QCOMPARE(Engine().Changed(), Changed);
}

// A word list whose name Windows-1252 cannot hold turns the settings file
// into UTF-8; the user is told, once.
void FormMainTest::SettingsMadeUtf8AreAnnounced()
{
    // The settings file starts with a byte that is not valid UTF-8, so the file is not UTF-8 yet
    // when the word list is stored.
    WriteBytes(SettingsFile().toStdString(), "; perch\xE8\n[MAIN]\n");
    Start();
    const QString List = File("s\xC5\x82owa.txt");
    WriteBytes(List.toStdString(), "arco\n");
    TConfigOptions Options = FConfig->Options();
    Options.WordList = List;
    FConfig->StoreOptions(Options);
    // The conversion is announced once, naming the settings file. Storing the same options a
    // second time adds no message.
    QCOMPARE(FDialogs->Messages, QStringList{FConfig->ConvertedMessage()});
    QVERIFY(FDialogs->Messages.at(0).contains(SettingsFile()));
    QVERIFY(FDialogs->Errors.isEmpty());
    FConfig->StoreOptions(Options);
    QCOMPARE(FDialogs->Messages.size(), 1);
}

// A UTF-8 settings file with one line a hand edit left in Windows-1252:
// the other keys read as written, that one is named, and confirming the
// options writes it back in UTF-8.
void FormMainTest::AStrayLineInTheSettingsIsNamedAtStart()
{
    const QString List = File("parole-citt\xC3\xA0.txt");
    WriteBytes(List.toStdString(), "arco\n");
    // Only the COLORVOWELS line carries a stray byte. WORDLIST and FONTSIZE must still read as
    // written.
    WriteBytes(SettingsFile().toStdString(),
               "[MAIN]\nWORDLIST=" + List.toStdString() + "\nCOLORVOWELS=12\xE8\nFONTSIZE=2\n");
    Start();
    QCOMPARE(FConfig->WordList(), List);
    QCOMPARE(FConfig->FontSize(), 2);
    QCOMPARE(FConfig->StrayKeys(), QStringList{QStringLiteral("COLORVOWELS")});
    QCOMPARE(FDialogs->Messages, QStringList{FConfig->StrayKeysMessage()});
    QVERIFY(FDialogs->Messages.at(0).contains(SettingsFile()));
    QVERIFY(FDialogs->Messages.at(0).contains(QStringLiteral("COLORVOWELS")));

    // Storing the options rewrites the file. The color falls back to 32896, which is 0x008080 and
    // gives red 0x80, green 0x80 and blue 0 in low-byte-red order, the default vowel colour. The
    // second start finds no stray key and adds no message.
    FConfig->StoreOptions(FConfig->Options());
    Start();
    QCOMPARE(FConfig->WordList(), List);
    QVERIFY(FConfig->StrayKeys().isEmpty());
    QCOMPARE(FDialogs->Messages.size(), 1);
    QVERIFY(QString::fromUtf8(QByteArray::fromStdString(ReadBytes(SettingsFile().toStdString())))
                .contains(QStringLiteral("COLORVOWELS=32896\n")));
}

void FormMainTest::OptionsDialogRoundTrip_data()
{
    QTest::addColumn<bool>("Accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Annulla") << false;
}

// The real dialog from the menu: the window follows at once on Ok, and
// nothing at all happens on Annulla.
void FormMainTest::OptionsDialogRoundTrip()
{
    QFETCH(bool, Accept);
    Start();
    bool Seen = false;
    // The zero-delay timer runs once the modal dialog's event loop is running. It sets the vowel
    // colour to 0x000000FF and the font step to 2, then clicks Ok or Annulla. The 5000 ms timer
    // rejects any dialog still open.
    QTimer::singleShot(0, this, [&] {
        auto* Dialog = qobject_cast<TFormConfig*>(QApplication::activeModalWidget());
        if (!Dialog)
            return;
        Seen = true;
        TConfigOptions Options = Dialog->Options();
        Options.ColorVowels = 0x000000FF;
        Dialog->SetOptions(Options);
        Dialog->SetFontSizeIndex(2);
        Dialog
            ->findChild<QPushButton*>(Accept ? QStringLiteral("btnOk")
                                             : QStringLiteral("btnCancel"))
            ->click();
    });
    QTimer::singleShot(5000, this, [] {
        if (auto* Stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            Stuck->reject();
    });
    Action("mnuOptions")->trigger();
    // Seen is checked after trigger returns, so the dialog must have been the active modal widget
    // while it was open.
    QVERIFY(Seen);
    QCOMPARE(Editor()->font().pointSize(), Accept ? 16 : 14);
    QCOMPARE(Board()->VowelsLabel()->palette().color(QPalette::WindowText),
             Drawn(Accept ? QColor(0xFF, 0, 0) : QColor(0x80, 0x80, 0)));
    // Annulla writes nothing, not even the file. Ok writes five keys, with a font step of 2 and
    // COLORVOWELS equal to 255, that is 0x000000FF.
    QCOMPARE(QFile::exists(SettingsFile()), Accept);
    if (Accept) {
        const QSettings Settings(SettingsFile(), QSettings::IniFormat);
        QCOMPARE(Settings.allKeys().size(), 5);
        QCOMPARE(Settings.value(QStringLiteral("MAIN/FONTSIZE")).toInt(), 2);
        QCOMPARE(Settings.value(QStringLiteral("MAIN/COLORVOWELS")).toInt(), 255);
    }
}

void FormMainTest::LongSentenceKeepsTheEditorOnTheScreen_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Step");
    // The prose repeats until it reaches at least 6000 characters. The alphabet row cycles a to z
    // 5000 times, about 192 of each letter, at the largest step.
    QString Prose;
    while (Prose.size() < 6000)
        Prose +=
            QStringLiteral("Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura ");
    QString Alphabet;
    for (int I = 0; I < 5000; ++I)
        Alphabet += QChar(u'a' + I % 26);
    QTest::newRow("prose") << Prose << 1;
    QTest::newRow("every letter, largest text") << Alphabet << 2;
}

// Thousands of letters make residual lines of hundreds of rows: the window
// stays within the screen, and the editor and the word panel on it.
void FormMainTest::LongSentenceKeepsTheEditorOnTheScreen()
{
    QFETCH(QString, Text);
    QFETCH(int, Step);
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("MAIN/FONTSIZE"), Step);
    Start();
    Sentence()->setPlainText(Text);
    // A count above 100 confirms the whole sentence reached the board.
    QVERIFY(Board()->CountLabel(0)->text().toInt() > 100);
    QCoreApplication::processEvents();
    // What a 1366 x 768 screen leaves below a title bar and a panel.
    constexpr int SmallScreenHeight = 700;
    // Both the minimum size hint and the minimum height must fit 700 pixels, or the window could
    // not stay on a small screen.
    QVERIFY2(FWindow->minimumSizeHint().height() <= SmallScreenHeight,
             qPrintable(QString::number(FWindow->minimumSizeHint().height())));
    QVERIFY(FWindow->minimumHeight() <= SmallScreenHeight);
    const QRect Available = FWindow->screen()->availableGeometry();
    QVERIFY(Available.contains(FWindow->frameGeometry()));
    // Each line shows whole letter groups, and says when it leaves some out.
    const TResidualLines Full = BuildResidualLines(Engine());
    for (const auto& [Label, Line] :
         {std::pair(Board()->VowelsLabel(), QString::fromStdU16String(Full.Vowels)),
          std::pair(Board()->ConsonantsLabel(), QString::fromStdU16String(Full.Consonants))}) {
        QString Shown = Label->text();
        QVERIFY2(Shown.endsWith(QStringLiteral(" \u2026")), qPrintable(Shown.right(20)));
        Shown.chop(2);
        QVERIFY(Line.startsWith(Shown + u' '));
    }
    const QRect Window = FWindow->rect();
    // The editor and the word panel must be visible, lie inside the window, and keep at least
    // their minimum hinted height.
    for (QWidget* Control : {static_cast<QWidget*>(Editor()), Child<QWidget>("panWords")}) {
        const QRect Shown(Control->mapTo(FWindow.get(), QPoint()), Control->size());
        QVERIFY2(Control->isVisible() && Window.contains(Shown), qPrintable(Control->objectName()));
        QVERIFY2(Control->height() >= Control->minimumSizeHint().height(),
                 qPrintable(Control->objectName()));
    }
}

VERBANTO_QTEST_MAIN(FormMainTest)
#include "formmain_test.moc"
