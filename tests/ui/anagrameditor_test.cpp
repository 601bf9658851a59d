// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagrameditor.h"
#include "contrast.h"
#include "qttestmain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <memory>

namespace {

using TRule = std::function<bool(const QString&)>;

// Refuses every text. With this rule, any question the editor did ask would also show up as a
// refusal and block the edit, so a wrong call cannot pass unseen.
bool RefuseAll(const QString&)
{
    return false;
}

// Records what the editor asks and signals from the moment it is made, so
// that setting up a test's text does not count.
struct TProbe
{
    // The spies are connected and OnKeyPress is replaced here. Text set before the probe exists is
    // therefore neither recorded nor judged by the rule.
    TProbe(TAnagramEditor& AEditor, TRule ARule)
        : Refused(&AEditor, &TAnagramEditor::keyRefused), Changed(&AEditor, &QTextEdit::textChanged)
    {
        // ARule is captured by value. Each text goes into Asked before the rule answers, so Asked
        // lists refused texts too.
        AEditor.OnKeyPress = [this, ARule](const QString& AText) {
            Asked.append(AText);
            return ARule(AText);
        };
    }

    QStringList Asked;
    QSignalSpy Refused;
    QSignalSpy Changed;
};

// Returns whether the editor ended up exposed, active and focused instead of failing itself, so
// the caller's QVERIFY stops the test where it was called.
bool ShowActive(TAnagramEditor& AEditor)
{
    AEditor.resize(300, 120);
    AEditor.show();
    if (!QTest::qWaitForWindowExposed(&AEditor))
        return false;
    // Both the window and the application are made active before focus is set. Without an active
    // window, setFocus does not give the editor focus, and hasFocus below would be false.
    AEditor.activateWindow();
    QApplication::setActiveWindow(&AEditor);
    AEditor.setFocus();
    return QTest::qWaitForWindowActive(&AEditor) && AEditor.hasFocus();
}

void Select(TAnagramEditor& AEditor, int AAnchor, int APosition)
{
    QTextCursor Cursor = AEditor.textCursor();
    Cursor.setPosition(AAnchor);
    // KeepAnchor leaves AAnchor fixed. An anchor greater than the position gives a backwards
    // selection, for example Select(E, 4, 1).
    Cursor.setPosition(APosition, QTextCursor::KeepAnchor);
    AEditor.setTextCursor(Cursor);
}

// setPlainText clears the undo history, so after SetText the document has no undo step.
void SetText(TAnagramEditor& AEditor, const QString& AText, int AAnchor, int APosition)
{
    AEditor.setPlainText(AText);
    Select(AEditor, AAnchor, APosition);
}

// A key as the windowing system delivers it, with the text it chose; QTest
// would derive the text from the key code alone.
void SendKey(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText)
{
    // The release carries the same text as the press, as a windowing system would send it.
    QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &Press);
    QKeyEvent Release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &Release);
}

// Text still being composed lives in the layout of the caret's block, not in the document, so
// toPlainText never includes it.
QString Preedit(const TAnagramEditor& AEditor)
{
    return AEditor.textCursor().block().layout()->preeditAreaText();
}

// What another program puts on the clipboard when rich text is copied.
QMimeData* RichMime(const QString& AText)
{
    auto* Mime = new QMimeData;
    // Bold, italic, green, 30 points on blue: any of this reaching the document would break
    // UniformFormat. The plain-text form below carries the same letters.
    Mime->setHtml(QStringLiteral("<b><i><span style=\"color:#00ff00; font-size:30pt; "
                                 "background:#0000ff\">%1</span></i></b>")
                      .arg(AText));
    Mime->setText(AText);
    return Mime;
}

QMimeData* ImageMime()
{
    // Image data only, with no text form, so a paste or drop has no text to insert.
    auto* Mime = new QMimeData;
    QImage Image(8, 8, QImage::Format_RGB32);
    Image.fill(Qt::blue);
    Mime->setImageData(Image);
    return Mime;
}

// Every character of the document in one and the same format, the one of
// the text typed before: nothing came in with the pasted text.
bool UniformFormat(const QTextDocument& ADocument, const QTextCharFormat& AExpected)
{
    // A fragment is a run of characters sharing one format, so checking each fragment covers every
    // character of every block.
    for (QTextBlock Block = ADocument.begin(); Block.isValid(); Block = Block.next())
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            if (It.fragment().charFormat() != AExpected)
                return false;
    return true;
}

// The format of the character at APosition, which a cursor just after it reports.
QTextCharFormat FormatAt(const TAnagramEditor& AEditor, int APosition)
{
    QTextCursor Cursor(AEditor.document());
    // A cursor reports the format of the character before it, so APosition + 1 reads the character
    // at APosition; for example, 0 reads the first character.
    Cursor.setPosition(APosition + 1);
    return Cursor.charFormat();
}

// Where a click or a drop lands between the characters either side of APosition.
QPoint PointAt(const TAnagramEditor& AEditor, int APosition)
{
    // The centre of the caret rectangle at APosition falls between the two characters, so a click
    // or a drop there resolves to APosition.
    QTextCursor Target(AEditor.document());
    Target.setPosition(APosition);
    return AEditor.cursorRect(Target).center();
}

// Sends the enter and drop events straight to the viewport, which receives them in a QTextEdit.
// The drop is sent even when the enter was refused, so a test can check that the refused data
// still changes nothing.
void DropOn(TAnagramEditor& AEditor, const QMimeData& AMime, int APosition, bool* AEntered)
{
    const QPoint Point = PointAt(AEditor, APosition);
    QDragEnterEvent Enter(Point, Qt::CopyAction, &AMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AEditor.viewport(), &Enter);
    *AEntered = Enter.isAccepted();
    // The mime data is only borrowed by both events; the caller keeps ownership of it.
    QDropEvent Drop(QPointF(Point), Qt::CopyAction, &AMime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AEditor.viewport(), &Drop);
}

enum class TPastePath
{
    CtrlV,
    ShiftInsert,
    Slot,
    ContextMenu,
    Drop, // not through the clipboard: see DropOn
};

// Drives one of the paste routes chosen by APath. The clipboard must already hold the data, since
// every route here reads from it.
void Paste(TAnagramEditor& AEditor, TPastePath APath)
{
    switch (APath) {
    case TPastePath::CtrlV:
        QTest::keyClick(&AEditor, Qt::Key_V, Qt::ControlModifier);
        break;
    case TPastePath::ShiftInsert:
        QTest::keyClick(&AEditor, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case TPastePath::Slot:
        AEditor.paste();
        break;
    case TPastePath::ContextMenu: {
        // createStandardContextMenu hands the menu to the caller, hence the unique_ptr.
        std::unique_ptr<QMenu> Menu(AEditor.createStandardContextMenu());
        // "edit-paste" is the object name Qt gives the standard menu's paste action.
        auto* Action = Menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        // QVERIFY returns from this void helper when it fails, and the failure is recorded for the
        // test.
        QVERIFY(Action != nullptr);
        // Qt enables it only when canInsertFromMimeData agrees.
        if (Action->isEnabled())
            Action->trigger();
        break;
    }
    case TPastePath::Drop:
        // Drops take their data from the event, not from the clipboard. The caller sends drops
        // with DropOn and never passes Drop here.
        QFAIL("a drop does not go through the clipboard");
    }
}

} // namespace

// Registers the enum so that QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(TPastePath)

class TAnagramEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void TypedTextIsAskedFirst_data();
    void TypedTextIsAskedFirst();
    void EveryTypedKeyIsAskedAlone();
    void EditingKeysAreNeverAsked_data();
    void EditingKeysAreNeverAsked();
    void InputMethodCommitIsAskedWhole_data();
    void InputMethodCommitIsAskedWhole();
    void PasteBringsPlainTextOnly_data();
    void PasteBringsPlainTextOnly();
    void InsertAtPointBringsPlainText_data();
    void InsertAtPointBringsPlainText();
    void MimeWithoutTextChangesNothing_data();
    void MimeWithoutTextChangesNothing();
    void HighlightMarksWithoutTouchingDocument_data();
    void HighlightMarksWithoutTouchingDocument();
    void HighlightedCharactersAreDrawnBold();
    void RefusalFlashesTheBorder();
};

// Each sample appears twice, once with a rule that accepts and once with one that refuses. Both
// answers are checked for the same key and text.
void TAnagramEditorTest::TypedTextIsAskedFirst_data()
{
    QTest::addColumn<int>("Key");
    QTest::addColumn<Qt::KeyboardModifiers>("Modifiers");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Accept");

    struct TSample
    {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
    };
    // Key codes, modifiers and text vary independently. The sample outside the basic plane is one
    // character stored as two UTF-16 units, and it must still be asked as a single text.
    const TSample Samples[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a")},
        {"capital", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A")},
        {"accented", Qt::Key_Egrave, Qt::NoModifier, QStringLiteral("è")},
        {"blank", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")},
        {"digit", Qt::Key_5, Qt::NoModifier, QStringLiteral("5")},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5")},
        {"punctuation", Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!")},
        {"altgr", Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@")},
        {"altgr as ctrl+alt", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier,
         QStringLiteral("@")},
        {"outside the basic plane", Qt::Key_unknown, Qt::NoModifier,
         QString::fromUtf16(u"\U0001D49C")},
    };
    for (const TSample& Sample : Samples) {
        QTest::addRow("%s accepted", Sample.Name)
            << Sample.Key << Sample.Modifiers << Sample.Text << true;
        QTest::addRow("%s refused", Sample.Name)
            << Sample.Key << Sample.Modifiers << Sample.Text << false;
    }
}

void TAnagramEditorTest::TypedTextIsAskedFirst()
{
    QFETCH(int, Key);
    QFETCH(Qt::KeyboardModifiers, Modifiers);
    QFETCH(QString, Text);
    QFETCH(bool, Accept);

    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    // The caret stands at the end of "xy", so accepted text is appended: "xy" + "a" gives "xya".
    SetText(Editor, QStringLiteral("xy"), 2, 2);
    // The probe is made after SetText, so that text is neither asked about nor counted as a
    // change.
    TProbe Probe(Editor, [Accept](const QString&) { return Accept; });

    SendKey(&Editor, Key, Modifiers, Text);

    // Exactly one question, holding the whole text the key carried.
    QCOMPARE(Probe.Asked, QStringList{Text});
    if (Accept) {
        QCOMPARE(Editor.toPlainText(), QStringLiteral("xy") + Text);
        QVERIFY(Probe.Changed.count() > 0);
        QCOMPARE(Probe.Refused.count(), 0);
        QVERIFY(!Editor.Flashing());
    } else {
        QCOMPARE(Editor.toPlainText(), QStringLiteral("xy"));
        QCOMPARE(Probe.Changed.count(), 0);
        QCOMPARE(Probe.Refused.count(), 1);
        QVERIFY(Editor.Flashing());
        // SetText cleared the undo history, so an undo step here could only come from the refused
        // key.
        QVERIFY(!Editor.document()->isUndoAvailable());
    }
}

void TAnagramEditorTest::EveryTypedKeyIsAskedAlone()
{
    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    TProbe Probe(Editor, [](const QString& AText) { return AText != QStringLiteral("a"); });

    // keyClicks sends one key per character. The second and fourth keys are refused, which leaves
    // "cs" and two refusals.
    QTest::keyClicks(&Editor, QStringLiteral("casa"));

    QCOMPARE(Probe.Asked, (QStringList{QStringLiteral("c"), QStringLiteral("a"),
                                       QStringLiteral("s"), QStringLiteral("a")}));
    // Accepted keys land next to each other: c, then s, with nothing in between.
    QCOMPARE(Editor.toPlainText(), QStringLiteral("cs"));
    QCOMPARE(Probe.Refused.count(), 2);
}

void TAnagramEditorTest::EditingKeysAreNeverAsked_data()
{
    QTest::addColumn<int>("Key");
    QTest::addColumn<Qt::KeyboardModifiers>("Modifiers");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Start");
    QTest::addColumn<QString>("ExpectedText");
    QTest::addColumn<int>("ExpectedAnchor");
    QTest::addColumn<int>("ExpectedPosition");

    // In every row the editor holds "abcd" with the caret at Start. The expected columns give the
    // text and the cursor's anchor and position after the key.
    const Qt::KeyboardModifiers None = Qt::NoModifier;
    const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
    const QString Abcd = QStringLiteral("abcd");
    // The editor holds "abcd", the "d" typed last and undoable.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << None << QStringLiteral("\b") << 4
                               << QStringLiteral("abc") << 3 << 3;
    // Delete at 0 removes the "b"? No: Delete at 0 removes the "a", which leaves "bcd" with the
    // caret still at 0.
    QTest::newRow("delete") << int(Qt::Key_Delete) << None << QStringLiteral("\x7f") << 0
                            << QStringLiteral("bcd") << 0 << 0;
    // Return at 2 splits the line. The line break counts as one position, so the caret moves from
    // 2 to 3.
    QTest::newRow("return") << int(Qt::Key_Return) << None << QStringLiteral("\r") << 2
                            << QStringLiteral("ab\ncd") << 3 << 3;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QStringLiteral("\r") << 2 << QStringLiteral("ab\ncd") << 3
                                  << 3;
    QTest::newRow("tab") << int(Qt::Key_Tab) << None << QStringLiteral("\t") << 2
                         << QStringLiteral("ab\tcd") << 3 << 3;
    QTest::newRow("left") << int(Qt::Key_Left) << None << QString() << 2 << Abcd << 1 << 1;
    QTest::newRow("right") << int(Qt::Key_Right) << None << QString() << 2 << Abcd << 3 << 3;
    QTest::newRow("home") << int(Qt::Key_Home) << None << QString() << 2 << Abcd << 0 << 0;
    QTest::newRow("end") << int(Qt::Key_End) << None << QString() << 2 << Abcd << 4 << 4;
    // Shift+Left from 2 keeps the anchor at 2 and moves the position to 1.
    QTest::newRow("shift+left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << QString() << 2 << Abcd << 2 << 1;
    // X11 sends the control character; QTest sends the bare letter.
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << Ctrl << QStringLiteral("\x01") << 2 << Abcd << 0
                            << 4;
    // The same Ctrl+A carrying a bare letter as its text must still select everything, with anchor
    // 0 and position 4, and must not be asked.
    QTest::newRow("ctrl+a with letter text")
        << int(Qt::Key_A) << Ctrl << QStringLiteral("a") << 2 << Abcd << 0 << 4;
    // Ctrl+Z undoes the typed "d" and leaves "abc" with the caret at 3, whatever the Start.
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << Ctrl << QStringLiteral("\x1a") << 2
                            << QStringLiteral("abc") << 3 << 3;
    QTest::newRow("ctrl+z with letter text")
        << int(Qt::Key_Z) << Ctrl << QStringLiteral("z") << 2 << QStringLiteral("abc") << 3 << 3;
    // From the end of the single word, Ctrl+Shift+Left selects back to its start, so the anchor is
    // 4 and the position 0.
    QTest::newRow("ctrl+shift+left")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QString() << 4 << Abcd << 4 << 0;
}

void TAnagramEditorTest::EditingKeysAreNeverAsked()
{
    QFETCH(int, Key);
    QFETCH(Qt::KeyboardModifiers, Modifiers);
    QFETCH(QString, Text);
    QFETCH(int, Start);
    QFETCH(QString, ExpectedText);
    QFETCH(int, ExpectedAnchor);
    QFETCH(int, ExpectedPosition);

    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    // SetText leaves no undo history.
    SetText(Editor, QStringLiteral("abc"), 3, 3);
    // The "d" inserted through the cursor becomes the one undoable step, which is what the Ctrl+Z
    // rows take back.
    Editor.textCursor().insertText(QStringLiteral("d"));
    Select(Editor, Start, Start);
    // The probe refuses everything, so a key that was wrongly asked would both show in Asked and
    // fail to edit.
    TProbe Probe(Editor, RefuseAll);

    SendKey(&Editor, Key, Modifiers, Text);

    // Editing keys never reach the question, whatever text they carry.
    QCOMPARE(Probe.Asked, QStringList());
    QCOMPARE(Probe.Refused.count(), 0);
    QCOMPARE(Editor.toPlainText(), ExpectedText);
    QCOMPARE(Editor.textCursor().anchor(), ExpectedAnchor);
    QCOMPARE(Editor.textCursor().position(), ExpectedPosition);
}

void TAnagramEditorTest::InputMethodCommitIsAskedWhole_data()
{
    QTest::addColumn<QString>("Composing");
    QTest::addColumn<QString>("Commit");
    QTest::addColumn<int>("ReplaceFrom");
    QTest::addColumn<int>("ReplaceLength");
    QTest::addColumn<bool>("Accept");
    QTest::addColumn<QString>("ExpectedText");

    // The editor holds "ab" with the caret at its end.
    QTest::newRow("dead key accepted")
        << QStringLiteral("`") << QStringLiteral("è") << 0 << 0 << true << QStringLiteral("abè");
    // The dead key is composed first and only the finished "è" is asked. When it is refused,
    // neither it nor the accent stays behind.
    QTest::newRow("dead key refused")
        << QStringLiteral("`") << QStringLiteral("è") << 0 << 0 << false << QStringLiteral("ab");
    QTest::newRow("several characters accepted")
        << QString() << QStringLiteral("ciao") << 0 << 0 << true << QStringLiteral("abciao");
    QTest::newRow("several characters refused")
        << QString() << QStringLiteral("ciao") << 0 << 0 << false << QStringLiteral("ab");
    QTest::newRow("composition of several accepted")
        << QStringLiteral("kana") << QStringLiteral("かな") << 0 << 0 << true
        << QStringLiteral("abかな");
    QTest::newRow("composition of several refused")
        << QStringLiteral("kana") << QStringLiteral("かな") << 0 << 0 << false
        << QStringLiteral("ab");
    // ReplaceFrom -1 with length 1 replaces the character before the caret, so "ab" becomes "a" +
    // "à" = "aà".
    QTest::newRow("replacing the letter before accepted")
        << QString() << QStringLiteral("à") << -1 << 1 << true << QStringLiteral("aà");
    QTest::newRow("replacing the letter before refused")
        << QString() << QStringLiteral("à") << -1 << 1 << false << QStringLiteral("ab");
}

void TAnagramEditorTest::InputMethodCommitIsAskedWhole()
{
    QFETCH(QString, Composing);
    QFETCH(QString, Commit);
    QFETCH(int, ReplaceFrom);
    QFETCH(int, ReplaceLength);
    QFETCH(bool, Accept);
    QFETCH(QString, ExpectedText);

    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    SetText(Editor, QStringLiteral("ab"), 2, 2);
    TProbe Probe(Editor, [Accept](const QString&) { return Accept; });

    if (!Composing.isEmpty()) {
        // An event made with only preedit text starts or updates a composition; nothing is
        // committed yet.
        QInputMethodEvent Update(Composing, {});
        QApplication::sendEvent(&Editor, &Update);
        // Composing is not typing yet: nothing asked, nothing refused.
        QCOMPARE(Probe.Asked, QStringList());
        QCOMPARE(Preedit(Editor), Composing);
    }
    // A default event has empty preedit text, so adding a commit string to it both commits and
    // ends the composition.
    QInputMethodEvent Done;
    Done.setCommitString(Commit, ReplaceFrom, ReplaceLength);
    QApplication::sendEvent(&Editor, &Done);

    QCOMPARE(Probe.Asked, QStringList{Commit});
    QCOMPARE(Editor.toPlainText(), ExpectedText);
    // The composing text is gone afterwards, even when the commit was refused.
    QCOMPARE(Preedit(Editor), QString());
    QCOMPARE(Probe.Refused.count(), Accept ? 0 : 1);
    // A refused commit leaves no undo step behind, just like a refused key.
    if (!Accept)
        QVERIFY(!Editor.document()->isUndoAvailable());
}

void TAnagramEditorTest::PasteBringsPlainTextOnly_data()
{
    QTest::addColumn<TPastePath>("Path");

    QTest::newRow("ctrl+v") << TPastePath::CtrlV;
    QTest::newRow("shift+insert") << TPastePath::ShiftInsert;
    QTest::newRow("paste slot") << TPastePath::Slot;
    QTest::newRow("context menu") << TPastePath::ContextMenu;
}

void TAnagramEditorTest::PasteBringsPlainTextOnly()
{
    QFETCH(TPastePath, Path);

    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    // "bc" is selected, and the paste replaces it.
    SetText(Editor, QStringLiteral("abcd"), 1, 3);
    // The format of the "a", typed before the paste, which every character must still share
    // afterwards.
    const QTextCharFormat Typed = FormatAt(Editor, 0);
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(RichMime(QStringLiteral("XYZ")));
    // Pasting may bring letters the window would refuse: it is never asked.
    TProbe Probe(Editor, RefuseAll);

    Paste(Editor, Path);

    // "a" + "XYZ" + "d": the rich form's formatting is dropped and only its letters come in.
    QCOMPARE(Editor.toPlainText(), QStringLiteral("aXYZd"));
    // The caret ends after the pasted text, at 1 + 3 = 4, with no selection left.
    QCOMPARE(Editor.textCursor().position(), 4);
    QVERIFY(!Editor.textCursor().hasSelection());
    QVERIFY(UniformFormat(*Editor.document(), Typed));
    QVERIFY(Probe.Changed.count() > 0);
    QCOMPARE(Probe.Asked, QStringList());
    QCOMPARE(Probe.Refused.count(), 0);
}

void TAnagramEditorTest::InsertAtPointBringsPlainText_data()
{
    QTest::addColumn<bool>("MiddleClick");

    QTest::newRow("drop") << false;
    QTest::newRow("middle click") << true;
}

void TAnagramEditorTest::InsertAtPointBringsPlainText()
{
    QFETCH(bool, MiddleClick);

    QClipboard& Clipboard = *QGuiApplication::clipboard();
    // Middle-click pasting needs a selection clipboard. Without one, this row is skipped instead
    // of failed.
    if (MiddleClick && !Clipboard.supportsSelection())
        QSKIP("no selection clipboard on this platform");
    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    SetText(Editor, QStringLiteral("abcd"), 0, 0);
    const QTextCharFormat Typed = FormatAt(Editor, 0);
    // Held in a unique_ptr because a drop only borrows the data. The middle-click row releases it
    // to the clipboard, which takes ownership.
    std::unique_ptr<QMimeData> Mime(RichMime(QStringLiteral("XY")));
    TProbe Probe(Editor, RefuseAll);

    if (MiddleClick) {
        Clipboard.setMimeData(Mime.release(), QClipboard::Selection);
        // The click lands between "b" and "c", at position 2, while the caret stands at 0.
        QTest::mouseClick(Editor.viewport(), Qt::MiddleButton, Qt::NoModifier, PointAt(Editor, 2));
    } else {
        bool Entered = false;
        DropOn(Editor, *Mime, 2, &Entered);
        QVERIFY(Entered);
    }

    // The text goes in where the click or drop landed, not at the caret, and the caret then stands
    // after it: 2 + 2 = 4.
    QCOMPARE(Editor.toPlainText(), QStringLiteral("abXYcd"));
    QCOMPARE(Editor.textCursor().position(), 4);
    QVERIFY(UniformFormat(*Editor.document(), Typed));
    QVERIFY(Probe.Changed.count() > 0);
    QCOMPARE(Probe.Asked, QStringList());
}

void TAnagramEditorTest::MimeWithoutTextChangesNothing_data()
{
    QTest::addColumn<TPastePath>("Path");

    QTest::newRow("ctrl+v") << TPastePath::CtrlV;
    QTest::newRow("paste slot") << TPastePath::Slot;
    QTest::newRow("context menu") << TPastePath::ContextMenu;
    QTest::newRow("drop") << TPastePath::Drop;
}

void TAnagramEditorTest::MimeWithoutTextChangesNothing()
{
    QFETCH(TPastePath, Path);

    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    SetText(Editor, QStringLiteral("abcd"), 1, 3);
    // An unchanged revision shows that no edit happened at all, not even an empty one.
    const int Revision = Editor.document()->revision();
    TProbe Probe(Editor, RefuseAll);

    if (Path == TPastePath::Drop) {
        std::unique_ptr<QMimeData> Mime(ImageMime());
        // Starts as true, so only a refused enter event can make the check below pass.
        bool Entered = true;
        DropOn(Editor, *Mime, 2, &Entered);
        QVERIFY(!Entered);
    } else {
        QGuiApplication::clipboard()->setMimeData(ImageMime());
        // With only an image on the clipboard, the editor reports nothing to paste. The
        // context-menu route then finds its action disabled and does not trigger it.
        QVERIFY(!Editor.canPaste());
        Paste(Editor, Path);
    }

    QCOMPARE(Editor.toPlainText(), QStringLiteral("abcd"));
    // Besides the text, the selection 1 to 3 must survive unchanged.
    QCOMPARE(Editor.document()->revision(), Revision);
    QCOMPARE(Editor.textCursor().anchor(), 1);
    QCOMPARE(Editor.textCursor().position(), 3);
    QCOMPARE(Probe.Changed.count(), 0);
    QCOMPARE(Probe.Refused.count(), 0);
    QVERIFY(!Editor.Flashing());
}

void TAnagramEditorTest::HighlightMarksWithoutTouchingDocument_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QList<int>>("Positions");
    QTest::addColumn<QList<int>>("MarkedPositions");
    QTest::addColumn<QStringList>("MarkedCharacters");
    QTest::addColumn<bool>("Edited");
    QTest::addColumn<int>("SelectionAnchor");
    QTest::addColumn<int>("SelectionPosition");

    struct TSample
    {
        const char* Name;
        QString Text;
        QList<int> Positions;
        QList<int> Marked;
        QStringList Characters;
    };
    // The positions asked for may fall outside the text. Only those naming a character are marked:
    // for "abc", -1, 3 and 9 are dropped and 1 is kept. A line break is selected as U+2029.
    const TSample Samples[] = {
        {"letters",
         QStringLiteral("casa"),
         {0, 2},
         {0, 2},
         {QStringLiteral("c"), QStringLiteral("s")}},
        {"after a line break",
         QStringLiteral("ab\ncd"),
         {3, 4},
         {3, 4},
         {QStringLiteral("c"), QStringLiteral("d")}},
        {"the line break itself",
         QStringLiteral("ab\ncd"),
         {2},
         {2},
         {QString(QChar::ParagraphSeparator)}},
        {"outside the text", QStringLiteral("abc"), {-1, 1, 3, 9}, {1}, {QStringLiteral("b")}},
    };
    // The caret lands on the selection's start, at 1 here, whichever end is the anchor.
    for (const TSample& Sample : Samples) {
        // The selection runs from 1 to the end of the text, in one direction for each row.
        const int End = int(Sample.Text.size());
        QTest::addRow("%s, unedited, selected backwards", Sample.Name)
            << Sample.Text << Sample.Positions << Sample.Marked << Sample.Characters << false << End
            << 1;
        QTest::addRow("%s, edited, selected forwards", Sample.Name)
            << Sample.Text << Sample.Positions << Sample.Marked << Sample.Characters << true << 1
            << End;
    }
}

void TAnagramEditorTest::HighlightMarksWithoutTouchingDocument()
{
    QFETCH(QString, Text);
    QFETCH(QList<int>, Positions);
    QFETCH(QList<int>, MarkedPositions);
    QFETCH(QStringList, MarkedCharacters);
    QFETCH(bool, Edited);
    QFETCH(int, SelectionAnchor);
    QFETCH(int, SelectionPosition);

    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    // Inserting through the cursor leaves an undo step. setPlainText leaves none, and the modified
    // flag is cleared after it.
    if (Edited) {
        Editor.textCursor().insertText(Text);
    } else {
        Editor.setPlainText(Text);
        Editor.document()->setModified(false);
    }
    QTextDocument& Document = *Editor.document();
    // Checks the setup itself, so the comparisons after ClearHighlight start from a known undo
    // state.
    QCOMPARE(Document.isUndoAvailable(), Edited);
    const int Revision = Document.revision();
    const int UndoSteps = Document.availableUndoSteps();
    Select(Editor, SelectionAnchor, SelectionPosition);
    // The modified flag is set to match Edited, so a highlight that flipped it either way would
    // show.
    Document.setModified(Edited);
    // The spy starts after the setup, so only changes made by highlighting and clearing count.
    QSignalSpy Changed(&Editor, &QTextEdit::textChanged);

    Editor.HighlightPositions(Positions);

    const QList<QTextEdit::ExtraSelection> Marks = Editor.extraSelections();
    QCOMPARE(Marks.size(), MarkedPositions.size());
    // The marks come in the order of the kept positions, each one character wide.
    for (qsizetype I = 0; I < Marks.size(); ++I) {
        const QTextEdit::ExtraSelection& Mark = Marks.at(I);
        QCOMPARE(Mark.cursor.selectionStart(), MarkedPositions.at(I));
        QCOMPARE(Mark.cursor.selectionEnd(), MarkedPositions.at(I) + 1);
        QCOMPARE(Mark.cursor.selectedText(), MarkedCharacters.at(I));
        // White letters on the mark.
        QCOMPARE(Mark.format.foreground().color(), QColor(0xFF, 0xFF, 0xFF));
        // Red, deepened just enough for the white letters to read on it.
        const QColor Background = Mark.format.background().color();
        // Hue 0 is red. Only the red channel may be lowered, and not below 0xD0, to reach the
        // contrast white needs.
        QCOMPARE(Background.hslHue(), 0);
        QVERIFY(Background.red() >= 0xD0 && Background.green() == 0 && Background.blue() == 0);
        QVERIFY(ContrastRatio(QColor(0xFF, 0xFF, 0xFF), Background) >= ReadableContrast);
        QCOMPARE(Mark.format.fontWeight(), int(QFont::Bold));
    }
    // Highlighting collapses the selection to its start, 1, whichever end was the anchor.
    QCOMPARE(Editor.textCursor().position(), 1);
    QVERIFY(!Editor.textCursor().hasSelection());

    Editor.ClearHighlight();

    QVERIFY(Editor.extraSelections().isEmpty());
    QCOMPARE(Editor.textCursor().position(), 1);
    QCOMPARE(Editor.toPlainText(), Text);
    // Marks are extra selections and not edits, so revision, modified flag and undo steps all stay
    // as they were.
    QCOMPARE(Document.revision(), Revision);
    QCOMPARE(Document.isModified(), Edited);
    QCOMPARE(Document.isUndoAvailable(), Edited);
    QCOMPARE(Document.availableUndoSteps(), UndoSteps);
    QCOMPARE(Changed.count(), 0);
}

void TAnagramEditorTest::HighlightedCharactersAreDrawnBold()
{
    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    // Every letter is the same, so without marks each position is the same width further right
    // than the one before.
    Editor.setPlainText(QStringLiteral("mmmm"));
    // Where the caret would stand at each position: a bold letter is wider
    // and pushes the ones after it right.
    const auto Left = [&Editor](int APosition) {
        QTextCursor Cursor(Editor.document());
        Cursor.setPosition(APosition);
        return Editor.cursorRect(Cursor).left();
    };
    // Caret places for 0 to 4 on plain text, the baseline for every comparison below.
    QList<int> Plain;
    for (int Position = 0; Position <= 4; ++Position)
        Plain.append(Left(Position));

    Editor.HighlightPositions({1});
    // The bold letter starts where the plain one did, but it is wider, so only the positions after
    // it move right.
    QCOMPARE(Left(1), Plain.at(1));
    QVERIFY(Left(2) > Plain.at(2));

    // The mark moves with its letter, and so must the weight.
    Select(Editor, 0, 0);
    // Typing at 0 moves the marked letter from 1 to 2, and the widening must move with it.
    QTest::keyClick(&Editor, Qt::Key_M);
    QCOMPARE(Editor.toPlainText(), QStringLiteral("mmmmm"));
    // Positions 0 and 1 now hold plain letters, so position 2 is back at its plain place and
    // position 3 is pushed right.
    QCOMPARE(Left(2), Plain.at(2));
    QVERIFY(Left(3) > Plain.at(3));

    // After clearing, the five letters again sit at the plain places for 0 to 4.
    Editor.ClearHighlight();
    for (int Position = 0; Position <= 4; ++Position)
        QCOMPARE(Left(Position), Plain.at(Position));
}

void TAnagramEditorTest::RefusalFlashesTheBorder()
{
    TAnagramEditor Editor;
    QVERIFY(ShowActive(Editor));
    TProbe Probe(Editor, RefuseAll);
    // Samples the leftmost and rightmost pixels at mid height of the grabbed viewport. Both must
    // be pure red for the border to count as flashing.
    const auto EdgeIsRed = [&Editor] {
        const QImage Image = Editor.viewport()->grab().toImage();
        const QColor Red(0xFF, 0x00, 0x00);
        const int Middle = Image.height() / 2;
        return Image.pixelColor(0, Middle) == Red &&
               Image.pixelColor(Image.width() - 1, Middle) == Red;
    };
    // Before any refusal, the border is not red.
    QVERIFY(!EdgeIsRed());

    QTest::keyClick(&Editor, Qt::Key_A);

    QCOMPARE(Probe.Refused.count(), 1);
    QVERIFY(Editor.Flashing());
    QVERIFY(EdgeIsRed());
    // Waits, processing events, until the flash ends by itself; the border must then be back to
    // its normal colour.
    QTRY_VERIFY(!Editor.Flashing());
    QVERIFY(!EdgeIsRed());
}

VERBANTO_QTEST_MAIN(TAnagramEditorTest)
#include "anagrameditor_test.moc"
