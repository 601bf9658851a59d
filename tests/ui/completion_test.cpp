// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/anagramjobs.h"
#include "words/completionmodel.h"
#include "words/elidedlabel.h"
#include "words/formcomplete.h"
#include "formmainfixture.h"
#include "layoutcheck.h"
#include "qttestmain.h"
#include "letters/tally.h"
#include "words/wordlist.h"
#include "words/wordpanel.h"
#include "words/wordset.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QThread>
#include <QToolTip>
#include <fstream>

namespace {

const QString FixtureList = QStringLiteral(VERBANTO_WORDS_DIR "/italiano-crlf.txt");
// Eight letters, A A E N O R S V, in four pairs of words, most of them
// with other spellings, one of them a name ("Neva").
const QString SpellingsList = QStringLiteral(VERBANTO_WORDS_DIR "/grafie.txt");
const QString SpellingsSentence = QStringLiteral("nave rosa");

QString Utf8(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Pixels of the excess colour (red by default) in what the widget paints.
int RedPixels(QWidget* AWidget)
{
    const QImage Image = AWidget->grab().toImage();
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QColor Pixel = Image.pixelColor(X, Y);
            Count += Pixel.red() > 160 && Pixel.green() < 90 && Pixel.blue() < 90;
        }
    return Count;
}

// Thirteen consonants: none of them is a word on its own.
const QString PairLetters = QStringLiteral("bcdfghlmnprst");

// Each of PairLetters ACount times.
QString PairSentence(int ACount)
{
    QString Sentence;
    for (QChar L : PairLetters)
        Sentence += QString(ACount, L);
    return Sentence;
}

int LettersIn(const QString& AWord)
{
    const TLetters Tally = TallyOf(AWord.toStdU16String());
    int Count = 0;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Count += Tally[L];
    return Count;
}

QString CompletionCountOf(const TFormComplete& ABox)
{
    return ABox.findChild<QLabel*>(QStringLiteral("lblCompletionCount"))->text();
}

TAnagramWords WordsOf(const QString& ALine)
{
    TAnagramWords Words;
    for (const QString& Word : ALine.split(u' ', Qt::SkipEmptyParts))
        Words.push_back(Word.toStdU16String());
    return Words;
}

// "best|other|other": a result and its other spellings.
TAnagramResult ResultOf(const QString& AText)
{
    TAnagramResult Result;
    const QStringList Spellings = AText.split(u'|');
    Result.Words = WordsOf(Spellings.front());
    for (qsizetype I = 1; I < Spellings.size(); ++I)
        Result.Also.push_back(WordsOf(Spellings.at(I)));
    return Result;
}

// The menu popped up, when there is one.
QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses AText in AMenu, or in its submenu ASubmenu, and closes it all;
// the window it was opened from is active again, as a window manager makes
// it.
void ChooseInMenu(QMenu* AMenu, const QString& ASubmenu, const QString& AText)
{
    QVERIFY(AMenu);
    QWidget* Window = AMenu->parentWidget()->window();
    QMenu* Choices = AMenu;
    if (!ASubmenu.isEmpty()) {
        Choices = nullptr;
        for (QAction* Action : AMenu->actions())
            if (Action->text() == ASubmenu)
                Choices = Action->menu();
        QVERIFY2(Choices, qPrintable(ASubmenu));
    }
    QAction* Chosen = nullptr;
    for (QAction* Action : Choices->actions())
        if (Action->text() == AText)
            Chosen = Action;
    QVERIFY2(Chosen && Chosen->isEnabled(), qPrintable(AText));
    Chosen->trigger();
    AMenu->close();
    // A choice that closed the window leaves nothing to activate.
    if (!Window->isVisible())
        return;
    Window->activateWindow();
    QTRY_VERIFY(Window->isActiveWindow());
}

} // namespace

// Whether the letters left can be finished, in the word panel, and the
// completions of an attempt in their own list, in the real window.
class CompletionTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void Texts_data();
    void Texts();
    void PanelSaysWhetherTheRestCanBeFinished_data();
    void PanelSaysWhetherTheRestCanBeFinished();
    void PanelSaysItIsCheckingWhileTheAnswerTakesLong();
    void PanelGivesUpPastTheCeiling();
    void HidingThePanelStopsItsCheck();
    void SearchRefusesMoreOfALetterThanItCounts_data();
    void SearchRefusesMoreOfALetterThanItCounts();
    void CompletionGoesIntoANewAttempt_data();
    void CompletionGoesIntoANewAttempt();
    void CompletionsKeepTheFields();
    void ManyCompletionsAreCut();
    void EscClosesTheListAndStopsTheSearch();
    void NothingToCompleteBeeps_data();
    void NothingToCompleteBeeps();
    void ClosedListDoesNotSearch();
    void HiddenPanelStillGivesTheWords();
    void AnAnswerOvertakenIsNotShown();
    void EnterInAFieldOnlyTakesItsNumber();
    void ListIsLaidOutAtALargeFont();
    void AlsoTexts_data();
    void AlsoTexts();
    void TakeOut_data();
    void TakeOut();
    void OtherSpellingsShowInTheTooltipAndTheMenu();
    void NamesSwitchLeavesOutNames();
    void ExcludedWordLeavesTheRowsAtOnce_data();
    void ExcludedWordLeavesTheRowsAtOnce();
    void RequiredWordIsInEveryRow();
    void EnterInTheRequiredWordsAsksAgain();
    void EnterAfterARestartInsertsTheChosenRow();
    void ReopenedListHasTheFocusOnItsRows_data();
    void ReopenedListHasTheFocusOnItsRows();
    void AWordBeingTypedIsNotADeadEnd_data();
    void AWordBeingTypedIsNotADeadEnd();
    void ADeadEndSaysWhy_data();
    void ADeadEndSaysWhy();

private:
    // Every two-letter word of PairLetters, doubles too: an odd count of
    // each letter has no anagram in them, and showing that takes long.
    QString PairList() const;
    TWordSet* Words() const { return FWindow->findChild<TWordSet*>(); }
    QString Finishable() const { return Child<TElidedLabel>("lblFinishable")->FullText(); }
    TFormComplete* Completions() const { return Child<TFormComplete>("FormComplete"); }
    QString CompletionCount() const { return Child<QLabel>("lblCompletionCount")->text(); }
    QStringList Rows() const;
    // Every row's words and its other spellings, each a line.
    QStringList Spellings() const;
    // Opens the list on SpellingsSentence less AAttempt, and waits for
    // its search to end.
    void OpenOnSpellings(const QString& AAttempt = {});
    void ContextMenuOnCurrentRow() const;
    TAnagramJobs* Jobs() const { return Completions()->findChild<TAnagramJobs*>(); }
    TAnagramJobs* PanelJobs() const
    {
        return Child<TWordPanel>("panWords")->findChild<TAnagramJobs*>();
    }
    void TypeAttempt(const QString& AText);
    void WaitLoaded() { QTRY_VERIFY(Words()->Lexicon() != nullptr); }
};

void CompletionTest::init()
{
    Begin();
}

void CompletionTest::cleanup()
{
    End();
}

QString CompletionTest::PairList() const
{
    const QString Path = File("paia.txt");
    std::ofstream Out(Path.toStdString());
    for (qsizetype A = 0; A < PairLetters.size(); ++A)
        for (qsizetype B = A; B < PairLetters.size(); ++B)
            Out << PairLetters.at(A).toLatin1() << PairLetters.at(B).toLatin1() << '\n';
    return Path;
}

QStringList CompletionTest::Rows() const
{
    QStringList Result;
    const QAbstractItemModel* Model = Completions()->List()->model();
    for (int Row = 0; Row < Model->rowCount(); ++Row)
        Result.append(Model->index(Row, 0).data().toString());
    return Result;
}

QStringList CompletionTest::Spellings() const
{
    QStringList Result;
    const QAbstractItemModel* Model = Completions()->List()->model();
    for (int Row = 0; Row < Model->rowCount(); ++Row) {
        Result.append(Model->index(Row, 0).data().toString());
        const QString Tip = Model->index(Row, 0).data(Qt::ToolTipRole).toString();
        if (!Tip.isEmpty())
            Result.append(Tip.mid(7).split(QStringLiteral(", ")));
    }
    return Result;
}

void CompletionTest::OpenOnSpellings(const QString& AAttempt)
{
    StartOnWordList(SpellingsList);
    Type(Sentence(), SpellingsSentence);
    TypeAttempt(AAttempt);
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(CompletionCount().contains(QStringLiteral("completament")));
    QCOMPARE(QApplication::focusWidget(), Completions()->List());
}

// As the menu key does: at the current row.
void CompletionTest::ContextMenuOnCurrentRow() const
{
    QListView* List = Completions()->List();
    const QPoint At = List->visualRect(List->currentIndex()).center();
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, At, List->viewport()->mapToGlobal(At));
    QApplication::sendEvent(List, &Event);
}

void CompletionTest::TypeAttempt(const QString& AText)
{
    Editor()->setFocus();
    Type(Editor(), AText);
}

void CompletionTest::Texts_data()
{
    QTest::addColumn<int>("Count");
    QTest::addColumn<bool>("Cut");
    QTest::addColumn<QString>("Text");
    QTest::newRow("none") << 0 << false << QStringLiteral("Nessun completamento");
    QTest::newRow("one") << 1 << false << QStringLiteral("1 completamento");
    QTest::newRow("thousands") << 1234 << false << QStringLiteral("1.234 completamenti");
    QTest::newRow("cut") << 1000 << true << QStringLiteral("1.000 e oltre");
}

void CompletionTest::Texts()
{
    QFETCH(int, Count);
    QFETCH(bool, Cut);
    QFETCH(QString, Text);
    QCOMPARE(TFormComplete::CountText(static_cast<std::size_t>(Count), Cut), Text);
    QCOMPARE(TWordPanel::FinishableText({TFinishable::Yes, {u"roma", u"casa"}}, false),
             QStringLiteral("Completabile: roma casa"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::No, {}}, false),
             QStringLiteral("Non completabile"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::No, {}, TDeadEnd::QWithoutU, u'Q'}, false),
             QStringLiteral("Non completabile: resta una Q senza U"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::No, {}, TDeadEnd::OnlyConsonants, 0}, false),
             QStringLiteral("Non completabile: restano solo consonanti"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::No, {}, TDeadEnd::UnusedLetter, u'Z'}, false),
             QStringLiteral("Non completabile: nessuna parola usa la Z rimasta"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::Unknown, {}}, true),
             Utf8("Verifica in corso\xE2\x80\xA6"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::Unknown, {}}, false),
             QStringLiteral("Non verificato"));
    QCOMPARE(TWordPanel::FinishableText({TFinishable::TooLong, {}}, false),
             Utf8("La frase \xC3\xA8 troppo lunga per la ricerca delle parole"));
}

void CompletionTest::PanelSaysWhetherTheRestCanBeFinished_data()
{
    QTest::addColumn<QString>("Attempt");
    QTest::addColumn<bool>("Excess");
    QTest::addColumn<QString>("Expected");
    // The sentence is "caro casa": A A A C C O R S.
    QTest::newRow("nothing typed") << QString() << false << QStringLiteral("Completabile: ");
    QTest::newRow("one word left") << QStringLiteral("caro") << false
                                   << QStringLiteral("Completabile: casa");
    QTest::newRow("O R left, no word")
        << QStringLiteral("casa ca ") << false << QStringLiteral("Non completabile");
    // "ca" being typed ends as "caro".
    QTest::newRow("word being typed")
        << QStringLiteral("casa ca") << false << QStringLiteral("Completabile: caro");
    QTest::newRow("complete") << QStringLiteral("arco casa") << false << QString();
    QTest::newRow("in excess") << QStringLiteral("caro zz") << true << QString();
}

void CompletionTest::PanelSaysWhetherTheRestCanBeFinished()
{
    QFETCH(QString, Attempt);
    QFETCH(bool, Excess);
    QFETCH(QString, Expected);
    StartOnWordList(FixtureList);
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro casa"));
    Child<QCheckBox>("chkAllowExcess")->setChecked(Excess);
    TypeAttempt(Attempt);
    auto* Label = Child<TElidedLabel>("lblFinishable");
    if (Expected.isEmpty()) {
        // Give a wrong answer every chance to arrive.
        QTest::qWait(100);
        QCOMPARE(Finishable(), QString());
        return;
    }
    QTRY_VERIFY(Finishable().startsWith(Expected));
    if (Expected.startsWith(QStringLiteral("Completabile"))) {
        // The example uses exactly the letters left, and those of a word
        // being typed when it begins by ending that word.
        const QString Example = Finishable().mid(14);
        const QString Typed = Attempt.section(u' ', -1);
        TLetters Left = TallyOf(u"caro casa");
        const TLetters Used = TallyOf(Attempt.toStdU16String());
        const TLetters Ended =
            Example.section(u' ', 0, 0).startsWith(Typed) && Example.section(u' ', 0, 0) != Typed
                ? TallyOf(Typed.toStdU16String())
                : TLetters();
        for (char16_t L = u'A'; L <= u'Z'; ++L)
            Left[L] += Ended[L] - Used[L];
        QCOMPARE(TallyOf(Example.toStdU16String()), Left);
        QCOMPARE(RedPixels(Label), 0);
    } else {
        QVERIFY(RedPixels(Label) > 20);
    }
}

// The first answer is "checking" when the proof takes long; a keystroke
// stops that check and its answer never shows.
void CompletionTest::PanelSaysItIsCheckingWhileTheAnswerTakesLong()
{
    StartOnWordList(PairList());
    WaitLoaded();
    Type(Sentence(), PairSentence(3));
    QTRY_COMPARE(Finishable(), Utf8("Verifica in corso\xE2\x80\xA6"));
    // One of each letter typed leaves two of each: pairs at once.
    TypeAttempt(PairLetters);
    QTRY_VERIFY(Finishable().startsWith(QStringLiteral("Completabile: ")));
    QCOMPARE(TallyOf(Finishable().mid(14).toStdU16String()),
             TallyOf(PairSentence(2).toStdU16String()));
    // The check stopped had ended before the new one began: nothing of it
    // is still to come.
    QCoreApplication::processEvents();
    QVERIFY(Finishable().startsWith(QStringLiteral("Completabile: ")));
}

// Five of each letter take far longer to prove unfinishable than anyone
// waits: past the ceiling the line says so, and the worker is left idle.
void CompletionTest::PanelGivesUpPastTheCeiling()
{
    StartOnWordList(PairList());
    WaitLoaded();
    PanelJobs()->SetCeiling(std::chrono::milliseconds(50));
    Type(Sentence(), PairSentence(5));
    QTRY_COMPARE(Finishable(), QStringLiteral("Non verificato"));
    QTRY_VERIFY(!PanelJobs()->Busy());
    QVERIFY(RedPixels(Child<TElidedLabel>("lblFinishable")) == 0);
}

// Hiding the panel stops its check at once; showing it asks again.
void CompletionTest::HidingThePanelStopsItsCheck()
{
    StartOnWordList(PairList());
    WaitLoaded();
    Type(Sentence(), PairSentence(5));
    QTRY_COMPARE(Finishable(), Utf8("Verifica in corso\xE2\x80\xA6"));
    QVERIFY(PanelJobs()->Busy());
    Action("mnuWordPanel")->trigger();
    QVERIFY(!Child<TWordPanel>("panWords")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!PanelJobs()->Busy(), 1000);
    Action("mnuWordPanel")->trigger();
    QTRY_VERIFY(PanelJobs()->Busy());
}

void CompletionTest::SearchRefusesMoreOfALetterThanItCounts_data()
{
    QTest::addColumn<int>("Count");
    QTest::addColumn<bool>("Refused");
    QTest::newRow("255") << 255 << false;
    QTest::newRow("256") << 256 << true;
    QTest::newRow("5000") << 5000 << true;
}

// Counts the search cannot hold are refused in the panel and in the list
// of completions alike, never answered for fewer letters.
void CompletionTest::SearchRefusesMoreOfALetterThanItCounts()
{
    QFETCH(int, Count);
    QFETCH(bool, Refused);
    StartOnWordList(FixtureList);
    WaitLoaded();
    // Count A in all.
    Sentence()->setPlainText(QString(Count - 2, u'a') + QStringLiteral(" casa"));
    const QString TooLong = Utf8("La frase \xC3\xA8 troppo lunga per la ricerca delle parole");
    QTRY_VERIFY(!Finishable().isEmpty() && !Finishable().startsWith(QStringLiteral("Verifica")));
    QCOMPARE(Finishable() == TooLong, Refused);
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(!CompletionCount().startsWith(QStringLiteral("Ricerca")));
    QCOMPARE(CompletionCount() == TooLong, Refused);
    if (Refused)
        QVERIFY(Rows().isEmpty());
    QCOMPARE(LayoutFault(*Completions()), QString());
    QTest::keyClick(Completions()->List(), Qt::Key_Escape);
}

void CompletionTest::CompletionGoesIntoANewAttempt_data()
{
    QTest::addColumn<bool>("DoubleClick");
    QTest::newRow("Enter") << false;
    QTest::newRow("double-click") << true;
}

void CompletionTest::CompletionGoesIntoANewAttempt()
{
    QFETCH(bool, DoubleClick);
    StartOnWordList(FixtureList);
    Type(Sentence(), QStringLiteral("caro casa"));
    TypeAttempt(QStringLiteral("caro"));
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(Completions()->isVisible());
    QTRY_COMPARE(CompletionCount(), QStringLiteral("1 completamento"));
    QCOMPARE(Rows(), QStringList{QStringLiteral("casa")});
    QCOMPARE(Completions()->List()->currentIndex().row(), 0);
    if (DoubleClick) {
        QListView* List = Completions()->List();
        const QRect Row = List->visualRect(List->model()->index(0, 0));
        // A double-click follows a click, as the user's does.
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Row.center());
        QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, Row.center());
    } else {
        QTest::keyClick(Completions()->List(), Qt::Key_Return);
    }
    QTRY_VERIFY(!Completions()->isVisible());
    QCOMPARE(Tabs()->Count(), 2);
    QCOMPARE(Tabs()->ActiveIndex(), 1);
    QCOMPARE(Engine().CurrentIndex(), 1);
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("caro casa"));
    QCOMPARE(Engine().CurrentAnagram().Status(), TAnagramStatus::asComplete);
    QCOMPARE(Engine().GetAnagram(0).Anagram(), u"caro");
    // The window takes the focus back when the list has gone: to the editor.
    QCOMPARE(FWindow->focusWidget(), Editor());
    // One step takes the completion back.
    QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Editor()->toPlainText(), QString());
}

void CompletionTest::CompletionsKeepTheFields()
{
    StartOnWordList(FixtureList);
    Type(Sentence(), QStringLiteral("caro casa"));
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    // One row for the words spelt with the same letters, the first of the
    // list standing for them; longer words first.
    QTRY_COMPARE(CompletionCount(), QStringLiteral("1 completamento"));
    QCOMPARE(Rows(), (QStringList{QStringLiteral("casa caro")}));
    for (const auto& [MaxWords, MinLength] : {std::pair{2, 1}, std::pair{3, 2}, std::pair{1, 1}}) {
        Child<QSpinBox>("spnMaxWords")->setValue(MaxWords);
        Child<QSpinBox>("spnMinLength")->setValue(MinLength);
        QTRY_VERIFY(!CompletionCount().startsWith(Utf8("Ricerca")));
        for (const QString& Row : Rows()) {
            const QStringList Words = Row.split(u' ');
            QVERIFY2(Words.size() <= MaxWords, qPrintable(Row));
            for (const QString& Word : Words)
                QVERIFY2(LettersIn(Word) >= MinLength, qPrintable(Row));
        }
        if (MaxWords == 1)
            QCOMPARE(CompletionCount(), QStringLiteral("Nessun completamento"));
        else
            QVERIFY(Rows().contains(QStringLiteral("casa caro")));
    }
}

void CompletionTest::ManyCompletionsAreCut()
{
    StartOnWordList(PairList());
    // Two of each letter: more pairings than the list holds, too long a
    // remainder to rank in full, so a sample of them is shown as cut.
    Type(Sentence(), PairSentence(2));
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(CompletionCount().endsWith(QStringLiteral(" e oltre")));
    QVERIFY(!Rows().isEmpty());
    QVERIFY(Rows().size() <= 1000);
    QCOMPARE(Rows().removeDuplicates(), 0);
}

// The search that Esc stops would take long; the next one, asked right
// after, is answered at once, and the stopped one never reports its end.
void CompletionTest::EscClosesTheListAndStopsTheSearch()
{
    StartOnWordList(PairList());
    // Two of twelve letters: short enough to be ranked in full, which
    // takes seconds.
    Type(Sentence(), PairSentence(2).remove(QLatin1Char('t')));
    WaitLoaded();
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(CompletionCount(), Utf8("Ricerca in corso\xE2\x80\xA6"));
    QSignalSpy Ended(Completions()->findChild<TAnagramJobs*>(), &TAnagramJobs::searchEnded);
    QTest::keyClick(Completions()->List(), Qt::Key_Escape);
    QVERIFY(!Completions()->isVisible());
    QCOMPARE(Tabs()->Count(), 1);
    QCOMPARE(Engine().CurrentAnagramString(), u"");
    // B and C left: one completion at once.
    TypeAttempt(PairSentence(2).remove(QLatin1Char('t')).mid(4) + QStringLiteral("bc"));
    Action("mnuComplete")->trigger();
    QTRY_COMPARE(CompletionCount(), QStringLiteral("1 completamento"));
    QCOMPARE(Ended.size(), 1);
}

void CompletionTest::NothingToCompleteBeeps_data()
{
    QTest::addColumn<QString>("Attempt");
    QTest::addColumn<bool>("Excess");
    QTest::newRow("complete") << QStringLiteral("orca") << false;
    QTest::newRow("in excess") << QStringLiteral("orcaz") << true;
}

void CompletionTest::NothingToCompleteBeeps()
{
    QFETCH(QString, Attempt);
    QFETCH(bool, Excess);
    StartOnWordList(FixtureList);
    Type(Sentence(), QStringLiteral("caro"));
    Child<QCheckBox>("chkAllowExcess")->setChecked(Excess);
    TypeAttempt(Attempt);
    QCOMPARE(FDialogs->Beeps, 0);
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(FDialogs->Beeps, 1);
    QVERIFY(FWindow->findChild<TFormComplete*>() == nullptr);
}

// Words read anew while the list is closed start no search of its old
// question; opening it asks the attempt's own.
void CompletionTest::ClosedListDoesNotSearch()
{
    StartOnWordList(FixtureList);
    Type(Sentence(), QStringLiteral("caro casa"));
    TypeAttempt(QStringLiteral("caro"));
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QTRY_COMPARE(CompletionCount(), QStringLiteral("1 completamento"));
    QTest::keyClick(Completions()->List(), Qt::Key_Escape);
    QSignalSpy Ended(Completions()->findChild<TAnagramJobs*>(), &TAnagramJobs::searchEnded);
    QSignalSpy Read(Words(), &TWordSet::lexiconChanged);
    // A word of one's own makes the words be read anew.
    Editor()->selectAll();
    Action("mnuAddPersonalWord")->trigger();
    QTRY_COMPARE(Read.size(), 1);
    QTest::qWait(200);
    QCOMPARE(Ended.size(), 0);
    Action("mnuComplete")->trigger();
    QTRY_COMPARE(Ended.size(), 1);
    QCOMPARE(Rows(), QStringList{QStringLiteral("casa")});
}

void CompletionTest::HiddenPanelStillGivesTheWords()
{
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("MAIN/WORDPANEL"), 0);
    StartOnWordList(FixtureList);
    QVERIFY(!Child<TWordPanel>("panWords")->isVisible());
    Type(Sentence(), QStringLiteral("caro casa"));
    TypeAttempt(QStringLiteral("caro"));
    Action("mnuComplete")->trigger();
    QTRY_COMPARE(Rows(), QStringList{QStringLiteral("casa")});
}

// The first answers are on their way, not yet taken in, when the second
// questions are asked: only the second ones' answers come out.
void CompletionTest::AnAnswerOvertakenIsNotShown()
{
    TWordList List;
    List.AddListFile(FixtureList.toStdString());
    TAnagramJobs Jobs;
    Jobs.SetLexicon(std::make_shared<const TLexicon>(List.Words()));
    QSignalSpy Finishable(&Jobs, &TAnagramJobs::finishable);
    QSignalSpy Found(&Jobs, &TAnagramJobs::found);
    QSignalSpy Ended(&Jobs, &TAnagramJobs::searchEnded);
    const TLetters Sentence = TallyOf(u"caro casa");

    Jobs.AskFinishable(Sentence, TallyOf(u"ca"));
    QThread::msleep(200);
    Jobs.AskFinishable(Sentence, TallyOf(u"ro"));
    QTRY_COMPARE(Finishable.size(), 1);
    QCOMPARE(Finishable.at(0).at(0).value<TFinishability>().State, TFinishable::No);

    TAnagramQuery Query;
    Query.Remainder = TallyOf(u"ca");
    Jobs.Search(Sentence, Query);
    QThread::msleep(200);
    Query.Remainder = TallyOf(u"casa");
    Jobs.Search(Sentence, Query);
    QTRY_COMPARE(Ended.size(), 1);
    QCOMPARE(Found.size(), 1);
    const auto Batch = Found.at(0).at(0).value<std::vector<TAnagramResult>>();
    QCOMPARE(Batch.size(), std::size_t{1});
    QCOMPARE(Batch.front().Words, TAnagramWords{u"casa"});
}

void CompletionTest::EnterInAFieldOnlyTakesItsNumber()
{
    StartOnWordList(FixtureList);
    Type(Sentence(), QStringLiteral("caro casa"));
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QTRY_COMPARE(CompletionCount(), QStringLiteral("1 completamento"));
    auto* MaxWords = Child<QSpinBox>("spnMaxWords");
    MaxWords->setFocus();
    MaxWords->selectAll();
    QTest::keyClicks(MaxWords, QStringLiteral("1"));
    QTest::keyClick(MaxWords, Qt::Key_Return);
    QVERIFY(Completions()->isVisible());
    QCOMPARE(MaxWords->value(), 1);
    QTRY_COMPARE(CompletionCount(), QStringLiteral("Nessun completamento"));
    QCOMPARE(Tabs()->Count(), 1);
}

void CompletionTest::ListIsLaidOutAtALargeFont()
{
    const TConfig Settings(SettingsFile());
    TWordSet Missing(Settings, File("nessuna.txt").toStdString());
    TFormComplete Box(Missing);
    QFont Large = Box.font();
    Large.setPixelSize(20);
    Box.setFont(Large);
    Box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Box));
    Box.Ask(TLetters(), TLetters());
    QTRY_COMPARE(CompletionCountOf(Box), QStringLiteral("Nessun elenco di parole"));
    Box.resize(Box.minimumSizeHint());
    QCoreApplication::processEvents();
    const QString Fault = LayoutFault(Box);
    QVERIFY2(Fault.isEmpty(), qPrintable(Fault));
}

void CompletionTest::AlsoTexts_data()
{
    QTest::addColumn<QStringList>("Also");
    QTest::addColumn<QString>("Text");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList{QStringLiteral("vane")} << QStringLiteral("Anche: vane");
    QTest::newRow("words") << QStringList{QStringLiteral("vane rosa"), QStringLiteral("nave orsa")}
                           << QStringLiteral("Anche: vane rosa, nave orsa");
    QStringList Ten;
    for (int I = 1; I <= 10; ++I)
        Ten.append(QStringLiteral("a%1").arg(I));
    QTest::newRow("more than shown")
        << Ten << QStringLiteral("Anche: a1, a2, a3, a4, a5, a6, a7, a8 e altre 2");
}

void CompletionTest::AlsoTexts()
{
    QFETCH(QStringList, Also);
    QFETCH(QString, Text);
    std::vector<TAnagramWords> Spellings;
    for (const QString& Line : Also)
        Spellings.push_back(WordsOf(Line));
    QCOMPARE(TCompletionModel::AlsoText(Spellings), Text);
}

void CompletionTest::TakeOut_data()
{
    QTest::addColumn<QString>("Result");
    QTest::addColumn<QString>("Word");
    QTest::addColumn<int>("Skip");
    QTest::addColumn<QString>("Left"); // empty: nothing
    QTest::newRow("best goes, the next takes its place") << "nave rosa|vena rosa|nave orsa"
                                                         << "rosa" << 0 << "nave orsa";
    QTest::newRow("another goes") << "nave rosa|vena rosa|nave orsa"
                                  << "vena" << 0 << "nave rosa|nave orsa";
    QTest::newRow("every one goes") << "nave rosa|vena rosa"
                                    << "rosa" << 0 << "";
    QTest::newRow("not there") << "nave rosa|vena rosa"
                               << "vaso" << 0 << "nave rosa|vena rosa";
    QTest::newRow("without regard to case") << "Neva rosa|vena rosa"
                                            << "neva" << 0 << "vena rosa";
    QTest::newRow("words asked for stay") << "rosa nave|rosa vena"
                                          << "rosa" << 1 << "rosa nave|rosa vena";
}
void CompletionTest::TakeOut()
{
    QFETCH(QString, Result);
    QFETCH(QString, Word);
    QFETCH(int, Skip);
    QFETCH(QString, Left);
    TAnagramResult Taken = ResultOf(Result);
    const bool bLeft =
        TCompletionModel::TakeOut(Taken, Word.toStdU16String(), static_cast<std::size_t>(Skip));
    QCOMPARE(bLeft, !Left.isEmpty());
    if (bLeft)
        QCOMPARE(Taken, ResultOf(Left));
}

// A result with other spellings is one row: its best spelling shown, the
// others in its tooltip and in its menu, where one of them is chosen.
void CompletionTest::OtherSpellingsShowInTheTooltipAndTheMenu()
{
    OpenOnSpellings();
    const TAnagramResult Grouped{{u"nave", u"rosa"}, {{u"vena", u"rosa"}, {u"nave", u"orsa"}}, 0};
    emit Jobs()->found({Grouped});
    QListView* List = Completions()->List();
    const int Row = List->model()->rowCount() - 1;
    QCOMPARE(Rows().at(Row), QStringLiteral("nave rosa"));
    const QRect Rect = List->visualRect(List->model()->index(Row, 0));
    QHelpEvent Help(QEvent::ToolTip, Rect.center(), List->viewport()->mapToGlobal(Rect.center()));
    QApplication::sendEvent(List->viewport(), &Help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Anche: vena rosa, nave orsa"));
    QToolTip::hideText();

    List->setCurrentIndex(List->model()->index(Row, 0));
    ContextMenuOnCurrentRow();
    ChooseInMenu(OpenMenu(), QStringLiteral("Altre &grafie"), QStringLiteral("nave orsa"));
    QTRY_VERIFY(!Completions()->isVisible());
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("nave orsa"));
}

void CompletionTest::NamesSwitchLeavesOutNames()
{
    OpenOnSpellings(QStringLiteral("rosa"));
    QVERIFY2(Spellings().contains(QStringLiteral("Neva")), qPrintable(Spellings().join(u'|')));
    QSignalSpy Ended(Jobs(), &TAnagramJobs::searchEnded);
    Child<QCheckBox>("chkNames")->setChecked(false);
    QTRY_COMPARE(Ended.size(), 1);
    QVERIFY(!Spellings().isEmpty());
    QVERIFY2(!Spellings().contains(QStringLiteral("Neva")), qPrintable(Spellings().join(u'|')));
    QCOMPARE(QApplication::focusWidget(), Completions()->List());
}

void CompletionTest::ExcludedWordLeavesTheRowsAtOnce_data()
{
    QTest::addColumn<QString>("Attempt");
    QTest::addColumn<bool>("ByMenu");
    // One word in the row: Del takes it at once.
    QTest::newRow("one word, Del") << QStringLiteral("rosa") << false;
    QTest::newRow("one word, menu") << QStringLiteral("rosa") << true;
    // Two: which one is asked.
    QTest::newRow("two words, Del") << QString() << false;
    QTest::newRow("two words, menu") << QString() << true;
}

// The word goes from every row and tooltip before anything else happens,
// stays out of the new search, and is kept out in the personal list.
void CompletionTest::ExcludedWordLeavesTheRowsAtOnce()
{
    QFETCH(QString, Attempt);
    QFETCH(bool, ByMenu);
    OpenOnSpellings(Attempt);
    QListView* List = Completions()->List();
    const QStringList Words = Rows().at(0).split(u' ');
    const QString Word = Words.back();
    QStringList Left;
    for (const QString& Line : Spellings())
        if (!Line.split(u' ').contains(Word, Qt::CaseInsensitive))
            Left.append(Line);
    Left.sort();
    QVERIFY(!Left.isEmpty());
    const auto SpellingsLeft = [this] {
        QStringList All = Spellings();
        All.sort();
        return All;
    };
    QSignalSpy Ended(Jobs(), &TAnagramJobs::searchEnded);
    if (ByMenu) {
        ContextMenuOnCurrentRow();
        if (Words.size() == 1)
            ChooseInMenu(OpenMenu(), QString(), QStringLiteral("&Escludi la parola"));
        else
            ChooseInMenu(OpenMenu(), QStringLiteral("&Escludi la parola"), Word);
    } else {
        QTest::keyClick(List, Qt::Key_Delete);
        if (Words.size() > 1)
            ChooseInMenu(OpenMenu(), QString(), Word);
        else
            QCOMPARE(OpenMenu(), nullptr);
    }
    QCOMPARE(SpellingsLeft(), Left);
    QFile Personal(File(".verbanto/parole.txt"));
    QVERIFY(Personal.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(Personal.readAll()).split(u'\n', Qt::SkipEmptyParts),
             QStringList{u'-' + Word});
    QTRY_COMPARE(Ended.size(), 1);
    QCOMPARE(SpellingsLeft(), Left);
    QCOMPARE(QApplication::focusWidget(), List);
}

// A word required from a row stands first in every row, and in the field
// that says so; emptying the field gives every completion again.
void CompletionTest::RequiredWordIsInEveryRow()
{
    OpenOnSpellings();
    const QStringList All = Rows();
    const QString Word = All.at(0).split(u' ').back();
    QSignalSpy Ended(Jobs(), &TAnagramJobs::searchEnded);
    ContextMenuOnCurrentRow();
    ChooseInMenu(OpenMenu(), QStringLiteral("&Richiedi la parola"), Word);
    auto* Contain = Child<QLineEdit>("edtContain");
    QCOMPARE(Contain->text(), Word);
    QTRY_COMPARE(Ended.size(), 1);
    QVERIFY(!Rows().isEmpty());
    for (const QString& Line : Spellings())
        QVERIFY2(Line.startsWith(Word + u' '), qPrintable(Line));
    QCOMPARE(QApplication::focusWidget(), Completions()->List());
    Contain->clear();
    QTRY_COMPARE(Ended.size(), 2);
    QCOMPARE(Rows(), All);
}

// Enter in the field asks for its words, and inserts nothing.
void CompletionTest::EnterInTheRequiredWordsAsksAgain()
{
    OpenOnSpellings();
    QSignalSpy Ended(Jobs(), &TAnagramJobs::searchEnded);
    auto* Contain = Child<QLineEdit>("edtContain");
    Contain->setFocus();
    QTest::keyClicks(Contain, QStringLiteral("vaso"));
    QTest::keyClick(Contain, Qt::Key_Return);
    QVERIFY(Completions()->isVisible());
    QTRY_COMPARE(Ended.size(), 1);
    QCOMPARE(Rows(), QStringList{QStringLiteral("vaso nera")});
    QCOMPARE(Tabs()->Count(), 1);
}

// After the list has been searched anew, the keyboard is still in it and
// Enter inserts the row chosen there.
void CompletionTest::EnterAfterARestartInsertsTheChosenRow()
{
    OpenOnSpellings();
    QListView* List = Completions()->List();
    QTest::keyClick(List, Qt::Key_Down);
    QSignalSpy Ended(Jobs(), &TAnagramJobs::searchEnded);
    QTest::keyClick(List, Qt::Key_Delete);
    ChooseInMenu(OpenMenu(), QString(), Rows().at(List->currentIndex().row()).split(u' ').front());
    QTRY_COMPARE(Ended.size(), 1);
    QCOMPARE(QApplication::focusWidget(), List);
    QTest::keyClick(List, Qt::Key_Down);
    const int Row = List->currentIndex().row();
    QVERIFY(Row > 0);
    const QString Chosen = Rows().at(Row);
    QTest::keyClick(List, Qt::Key_Return);
    QTRY_VERIFY(!Completions()->isVisible());
    QCOMPARE(Editor()->toPlainText(), Chosen);
}

void CompletionTest::ReopenedListHasTheFocusOnItsRows_data()
{
    QTest::addColumn<QString>("Field");
    QTest::newRow("minimum length") << QStringLiteral("spnMinLength");
    QTest::newRow("most words") << QStringLiteral("spnMaxWords");
}

// A field used last time keeps no hold on the keys: Down and Enter reach
// the rows, and Enter inserts the row chosen.
void CompletionTest::ReopenedListHasTheFocusOnItsRows()
{
    QFETCH(QString, Field);
    OpenOnSpellings();
    auto* Box = Completions()->findChild<QSpinBox*>(Field);
    QVERIFY(Box);
    const int Value = Box->value();
    Box->setFocus();
    QTest::keyClick(Box, Qt::Key_Up);
    QTest::keyClick(Box, Qt::Key_Down);
    QCOMPARE(Box->value(), Value);
    QTest::keyClick(Box, Qt::Key_Escape);
    QTRY_VERIFY(!Completions()->isVisible());
    // As a window manager does.
    FWindow->activateWindow();
    QTRY_VERIFY(FWindow->isActiveWindow());
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(CompletionCount().contains(QStringLiteral("completament")));
    QListView* List = Completions()->List();
    QCOMPARE(QApplication::focusWidget(), List);
    QVERIFY(List->selectionModel()->isSelected(List->currentIndex()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(Box->value(), Value);
    QCOMPARE(List->currentIndex().row(), 1);
    QVERIFY(List->selectionModel()->isSelected(List->currentIndex()));
    const QString Chosen = Rows().at(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!Completions()->isVisible());
    QCOMPARE(Editor()->toPlainText(), Chosen);
}

void CompletionTest::AWordBeingTypedIsNotADeadEnd_data()
{
    QTest::addColumn<QString>("Sentence");
    QTest::addColumn<QString>("Attempt");
    QTest::newRow("two words") << QStringLiteral("caro casa") << QStringLiteral("casa caro");
    QTest::newRow("three words") << QStringLiteral("roma tema arco")
                                 << QStringLiteral("ramo tema arco");
}

// Letter by letter, each answer waited for: the letters left can always
// end the word being typed and finish the rest, so none is a dead end.
void CompletionTest::AWordBeingTypedIsNotADeadEnd()
{
    QFETCH(QString, Sentence);
    QFETCH(QString, Attempt);
    StartOnWordList(FixtureList);
    WaitLoaded();
    Type(this->Sentence(), Sentence);
    Editor()->setFocus();
    for (qsizetype I = 0; I + 1 < Attempt.size(); ++I) {
        QSignalSpy Answered(PanelJobs(), &TAnagramJobs::finishable);
        QTest::keyClick(Editor(), Attempt.at(I).toLatin1());
        QTRY_VERIFY(!Answered.isEmpty() && !Answered.last().at(1).toBool());
        QVERIFY2(Finishable().startsWith(QStringLiteral("Completabile: ")),
                 qPrintable(Attempt.left(I + 1) + QStringLiteral(": ") + Finishable()));
        QCOMPARE(RedPixels(Child<TElidedLabel>("lblFinishable")), 0);
    }
}

void CompletionTest::ADeadEndSaysWhy_data()
{
    QTest::addColumn<QString>("Sentence");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("Q, no U") << QStringLiteral("caro casa q")
                             << QStringLiteral("Non completabile: resta una Q senza U");
    QTest::newRow("Z") << QStringLiteral("caro casa za")
                       << QStringLiteral("Non completabile: nessuna parola usa la Z rimasta");
    QTest::newRow("consonants") << QStringLiteral("caro casa rt")
                                << QStringLiteral("Non completabile: restano solo consonanti");
}

void CompletionTest::ADeadEndSaysWhy()
{
    QFETCH(QString, Sentence);
    QFETCH(QString, Expected);
    StartOnWordList(FixtureList);
    WaitLoaded();
    Type(this->Sentence(), Sentence);
    TypeAttempt(QStringLiteral("casa caro "));
    QTRY_COMPARE(Finishable(), Expected);
    QVERIFY(RedPixels(Child<TElidedLabel>("lblFinishable")) > 20);
}

VERBANTO_QTEST_MAIN(CompletionTest)
#include "completion_test.moc"
