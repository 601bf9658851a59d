// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"
#include "environment.h"
#include "formmainfixture.h"
#include "layoutcheck.h"
#include "qttestmain.h"
#include "words/wordpanel.h"
#include "words/lexicon.h"
#include "words/wordlist.h"
#include "words/wordsearch.h"
#include "words/wordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextBlock>
#include <QThread>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString WordsDir = QStringLiteral(VERBANTO_WORDS_DIR);
const QString FixtureList = WordsDir + QStringLiteral("/italiano-crlf.txt");

QString Utf8(const char* AText)
{
    return QString::fromUtf8(AText);
}

TLetters Letters(std::u16string_view AUpper)
{
    TLetters Result;
    for (char16_t L : AUpper)
        ++Result[L];
    return Result;
}

} // namespace

// The panel in the real window, on the fixture word list named by the
// settings' WORDLIST key.
class WordPanelTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void CountAndVowelTexts_data();
    void CountAndVowelTexts();
    void SaysItIsLoadingUntilTheWordsAreThere();
    void WithoutASettingTheSystemsListIsRead();
    void FollowsTheSentenceAndTheAttempt();
    void LettersInExcessDoNotHideTheRest();
    void FollowsTabsNewAndOpen();
    void ChosenWordIsTypedWithBlanks_data();
    void ChosenWordIsTypedWithBlanks();
    void AltPSelectsTheBestWord();
    void FilterAndAlphabeticalOrder();
    void FilterTakesPatternsAndSpellings();
    void TheThreeOrdersAreOffered();
    void F9HidesAndShowsAndIsKept();
    void WidthIsKept();
    void UnreadableListIsReportedOnce();
    void ACacheFileChangedUnderTheWindowIsNoHarm_data();
    void ACacheFileChangedUnderTheWindowIsNoHarm();
    void AHiddenPanelReadsNothing();
    void AnotherListInTheOptionsIsRead();
    void OnlyTheLatestQuestionIsAnswered();
    void AnAnswerOvertakenIsNotShown();
    void PersonalWordsAreAddedAndExcluded();
    void PersonalListWriteFailureIsReported();
    void PanelFitsBesideTheEditorAtTheMinimumSize();
    void InsertedWordClearsTheFilter_data();
    void InsertedWordClearsTheFilter();
    void NewLettersShowTheTopOfTheList();

private:
    void StartOn(const QString& AList = FixtureList);
    // The fixture list, longest first, with the 8 words of "caro" shown.
    void StartOnCaro();
    QLineEdit* WordFilter() const { return Child<QLineEdit>("edtWordFilter"); }
    void WaitLoaded();
    // Longer words first, whatever their frequencies: what these cases check.
    void ByLength() const { Order()->setCurrentText(QStringLiteral("Per lunghezza")); }
    TWordPanel* Panel() const { return Child<TWordPanel>("panWords"); }
    QString Count() const { return Child<QLabel>("lblWordCount")->text(); }
    QComboBox* Order() const { return Child<QComboBox>("cbWordOrder"); }
    QStringList Words() const;
    QString FirstWord() const { return Words().value(0); }
    QModelIndex IndexOf(const QString& AWord) const;
    // Puts AWord in the editor as the user does: Enter on its row, or a
    // double-click after a click.
    void Choose(const QString& AWord, bool ADoubleClick) const;
    QString PersonalList() const { return File(".verbanto/parole.txt"); }
};

void WordPanelTest::init()
{
    Begin();
}

void WordPanelTest::cleanup()
{
    End();
}

void WordPanelTest::StartOn(const QString& AList)
{
    StartOnWordList(AList);
}

void WordPanelTest::StartOnCaro()
{
    StartOn();
    WaitLoaded();
    ByLength();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
}

void WordPanelTest::WaitLoaded()
{
    QTRY_VERIFY(Count().endsWith(QStringLiteral("parole")) ||
                Count().endsWith(QStringLiteral("parola")));
}

QStringList WordPanelTest::Words() const
{
    QStringList Result;
    const QAbstractItemModel* Model = Panel()->List()->model();
    for (int Row = 0; Row < Model->rowCount(); ++Row)
        Result.append(Model->index(Row, 0).data().toString());
    return Result;
}

QModelIndex WordPanelTest::IndexOf(const QString& AWord) const
{
    const QAbstractItemModel* Model = Panel()->List()->model();
    for (int Row = 0; Row < Model->rowCount(); ++Row)
        if (Model->index(Row, 0).data().toString() == AWord)
            return Model->index(Row, 0);
    return {};
}

void WordPanelTest::Choose(const QString& AWord, bool ADoubleClick) const
{
    QListView* List = Panel()->List();
    const QModelIndex Index = IndexOf(AWord);
    if (ADoubleClick) {
        List->scrollTo(Index);
        const QPoint Where = List->visualRect(Index).center();
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Where);
        QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, Where);
    } else {
        List->setFocus();
        List->setCurrentIndex(Index);
        QTest::keyClick(List, Qt::Key_Return);
    }
}

void WordPanelTest::CountAndVowelTexts_data()
{
    QTest::addColumn<int>("Count");
    QTest::addColumn<QString>("CountText");
    QTest::newRow("none") << 0 << QStringLiteral("0 parole");
    QTest::newRow("one") << 1 << QStringLiteral("1 parola");
    QTest::newRow("two") << 2 << QStringLiteral("2 parole");
    QTest::newRow("thousands") << 1234 << QStringLiteral("1.234 parole");
    QTest::newRow("millions") << 1234567 << QStringLiteral("1.234.567 parole");
}

void WordPanelTest::CountAndVowelTexts()
{
    QFETCH(int, Count);
    QFETCH(QString, CountText);
    QCOMPARE(TWordPanel::CountText(static_cast<std::size_t>(Count)), CountText);
    // The vowel line: none left has no share; before the list is read there
    // is no average to show.
    QCOMPARE(TWordPanel::VowelText(TLetters(), 45), Utf8("Vocali: \xE2\x80\x93 (media 45%)"));
    QCOMPARE(TWordPanel::VowelText(Letters(u"AEIRST"), -1), QStringLiteral("Vocali: 50%"));
    QCOMPARE(TWordPanel::VowelText(Letters(u"AERST"), 45),
             QStringLiteral("Vocali: 40% (media 45%)"));
}

void WordPanelTest::SaysItIsLoadingUntilTheWordsAreThere()
{
    QSettings(SettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("MAIN/WORDLIST"), FixtureList);
    FConfig = std::make_unique<TConfig>(SettingsFile());
    FWindow = std::make_unique<TFormMain>(*FConfig, *FDialogs, QString(), nullptr, FSystemWordList);
    FWindow->show();
    // The words are asked for once the event loop runs again, with the
    // window on the screen.
    QCOMPARE(Count(), Utf8("Caricamento delle parole\xE2\x80\xA6"));
    QCOMPARE(Words().size(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QTRY_COMPARE(Count(), QStringLiteral("0 parole"));
    QVERIFY(Child<QLabel>("lblVowelShare")->text().contains(QStringLiteral("media")));
}

// The one test that reads the system's list, the program's own default.
void WordPanelTest::WithoutASettingTheSystemsListIsRead()
{
    if (!QFile::exists(QString::fromUtf8(SystemWordListPath)))
        QSKIP("no /usr/share/dict/italian (Debian package witalian)");
    FSystemWordList = SystemWordListPath;
    Start();
    Type(Sentence(), QStringLiteral("Nel mezzo del cammin"));
    QTRY_VERIFY_WITH_TIMEOUT(Count().endsWith(QStringLiteral("parole")), 60000);
    // Far more than the small lists hold.
    QVERIFY(Words().contains(QStringLiteral("cammino")));
    QVERIFY(Words().size() > 100);
}

void WordPanelTest::FollowsTheSentenceAndTheAttempt()
{
    StartOn();
    WaitLoaded();
    ByLength();
    Type(Sentence(), QStringLiteral("Caro"));
    // CARO, ARCO, ORCA, ROCA, OCA, CA and the one-letter A and O; among
    // words of one length and letters, A to Z.
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QCOMPARE(Words(),
             (QStringList{QStringLiteral("arco"), QStringLiteral("caro"), QStringLiteral("orca"),
                          QStringLiteral("roca"), QStringLiteral("oca"), QStringLiteral("ca"),
                          QStringLiteral("a"), QStringLiteral("o")}));
    QCOMPARE(Child<QLabel>("lblVowelShare")->text().left(11), QStringLiteral("Vocali: 50%"));
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("oc"));
    QTRY_COMPARE(Count(), QStringLiteral("1 parola"));
    QCOMPARE(FirstWord(), QStringLiteral("a"));
    Type(Editor(), QStringLiteral("ar"));
    QTRY_COMPARE(Count(), QStringLiteral("0 parole"));
    QCOMPARE(Child<QLabel>("lblVowelShare")->text().left(9), Utf8("Vocali: \xE2\x80\x93"));
    // A longer sentence brings more words.
    Sentence()->moveCursor(QTextCursor::End);
    Type(Sentence(), QStringLiteral(" e"));
    QTRY_COMPARE(Count(), QStringLiteral("2 parole"));
    QCOMPARE(Words(), (QStringList{QStringLiteral("e"), Utf8("\xC3\xA8")}));
}

void WordPanelTest::LettersInExcessDoNotHideTheRest()
{
    StartOn();
    WaitLoaded();
    ByLength();
    Type(Sentence(), QStringLiteral("caro"));
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("zzo"));
    // C A R are left: CA and A fit, whatever the Zs owe.
    QTRY_COMPARE(Count(), QStringLiteral("2 parole"));
    QCOMPARE(Words(), (QStringList{QStringLiteral("ca"), QStringLiteral("a")}));
}

void WordPanelTest::FollowsTabsNewAndOpen()
{
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro"));
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("oc"));
    QTRY_COMPARE(Count(), QStringLiteral("1 parola"));
    ClickNewTab();
    QCOMPARE(Tabs()->ActiveIndex(), 1);
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    Tabs()->Step(-1);
    QTRY_COMPARE(Count(), QStringLiteral("1 parola"));

    TAnagramEngine Document;
    Document.SetSentence(u"roma");
    Document.SetCurrentAnagramString(u"o");
    Document.Save(File("roma.vbf").toStdString());
    FDialogs->Answers = {true, true};
    Action("mnuNew")->trigger();
    QTRY_COMPARE(Count(), QStringLiteral("0 parole"));
    FDialogs->Files.push_back(File("roma.vbf"));
    Action("mnuOpen")->trigger();
    // R M A left: no word of the list but A.
    QTRY_COMPARE(Count(), QStringLiteral("1 parola"));
    QCOMPARE(FirstWord(), QStringLiteral("a"));
}

void WordPanelTest::ChosenWordIsTypedWithBlanks_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("SelStart");
    QTest::addColumn<int>("SelLength");
    QTest::addColumn<QString>("Word");
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<bool>("DoubleClick");
    const auto Row = [](const char* AName, const char* AText, int AStart, int ALength,
                        const char* AWord, const char* AExpected) {
        for (const bool Double : {false, true})
            QTest::addRow("%s, %s", AName, Double ? "double-click" : "Enter")
                << Utf8(AText) << AStart << ALength << Utf8(AWord) << Utf8(AExpected) << Double;
    };
    Row("empty", "", 0, 0, "casa", "casa");
    Row("at the start", "roma", 0, 0, "casa", "casa roma");
    Row("at the end", "roma", 4, 0, "casa", "roma casa");
    Row("inside a word", "roma", 2, 0, "casa", "ro casa ma");
    Row("after a blank", "roma ", 5, 0, "casa", "roma casa");
    Row("between blanks", "roma  arco", 5, 0, "casa", "roma casa arco");
    Row("before a line break", "roma\narco", 4, 0, "casa", "roma casa\narco");
    Row("after a line break", "roma\narco", 5, 0, "casa", "roma\ncasa arco");
    Row("after an apostrophe", "dell'", 5, 0, "arte", "dell'arte");
    Row("in place of a selection", "roma arco", 5, 4, "casa", "roma casa");
    Row("selection inside a word", "romarco", 2, 3, "casa", "ro casa co");
}

void WordPanelTest::ChosenWordIsTypedWithBlanks()
{
    QFETCH(QString, Text);
    QFETCH(int, SelStart);
    QFETCH(int, SelLength);
    QFETCH(QString, Word);
    QFETCH(QString, Expected);
    QFETCH(bool, DoubleClick);
    StartOn();
    WaitLoaded();
    Sentence()->setPlainText(QStringLiteral("casa casa roma roma arco arco della arte"));
    Editor()->setPlainText(Text);
    QTextCursor Cursor = Editor()->textCursor();
    Cursor.setPosition(SelStart);
    Cursor.setPosition(SelStart + SelLength, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    QTRY_VERIFY(IndexOf(Word).isValid());

    Choose(Word, DoubleClick);
    QCOMPARE(Editor()->toPlainText(), Expected);
    QCOMPARE(QString::fromStdU16String(Engine().CurrentAnagramString()),
             QString(Expected).replace(u'\n', QStringLiteral("\r\n")));
    QCOMPARE(FDialogs->Beeps, 0);
    QTRY_VERIFY(Editor()->hasFocus());
    // The caret follows what was put in, as after typing it.
    QCOMPARE(Editor()->textCursor().position(),
             Expected.size() - (Text.size() - SelStart - SelLength));
    QCOMPARE(Tabs()->TabCaption(0).mid(4), QString(Expected).replace(u'\n', u' ').simplified());
    // One step to undo.
    Editor()->undo();
    QCOMPARE(Editor()->toPlainText(), Text);
}

void WordPanelTest::AltPSelectsTheBestWord()
{
    StartOn();
    WaitLoaded();
    ByLength();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QListView* List = Panel()->List();
    List->setCurrentIndex(IndexOf(QStringLiteral("oca")));
    Editor()->setFocus();
    QTest::keyClick(FWindow.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(List->hasFocus());
    QCOMPARE(List->currentIndex().row(), 0);
    QCOMPARE(Panel()->CurrentWord(), QStringLiteral("arco"));
    QVERIFY(List->selectionModel()->isSelected(List->currentIndex()));
}

void WordPanelTest::FilterAndAlphabeticalOrder()
{
    StartOnCaro();
    QLineEdit* Filter = WordFilter();
    Type(Filter, QStringLiteral("ac"));
    QTRY_COMPARE(Count(), QStringLiteral("6 parole"));
    QCOMPARE(Words().last(), QStringLiteral("ca"));
    // Letters that are not free leave nothing.
    Type(Filter, QStringLiteral("c"));
    QTRY_COMPARE(Count(), QStringLiteral("0 parole"));
    Filter->clear();
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));

    Order()->setCurrentText(QStringLiteral("Ordine alfabetico"));
    QTRY_COMPARE(FirstWord(), QStringLiteral("a"));
    QCOMPARE(Words(),
             (QStringList{QStringLiteral("a"), QStringLiteral("arco"), QStringLiteral("ca"),
                          QStringLiteral("caro"), QStringLiteral("o"), QStringLiteral("oca"),
                          QStringLiteral("orca"), QStringLiteral("roca")}));
    // The order holds as the letters change.
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("r"));
    QTRY_COMPARE(Count(), QStringLiteral("4 parole"));
    QCOMPARE(Words(), (QStringList{QStringLiteral("a"), QStringLiteral("ca"), QStringLiteral("o"),
                                   QStringLiteral("oca")}));
}

// Typed as the user types: the list follows the pattern, then the spelling
// in a quote not yet closed.
void WordPanelTest::FilterTakesPatternsAndSpellings()
{
    StartOnCaro();
    QLineEdit* Filter = WordFilter();
    Type(Filter, QStringLiteral("*CA"));
    QTRY_COMPARE(Count(), QStringLiteral("4 parole"));
    QCOMPARE(Words(), (QStringList{QStringLiteral("orca"), QStringLiteral("roca"),
                                   QStringLiteral("oca"), QStringLiteral("ca")}));

    Filter->clear();
    Sentence()->clear();
    Type(Sentence(), Utf8("tema tè"));
    Type(Filter, Utf8("\"è"));
    QTRY_COMPARE(Count(), QStringLiteral("3 parole"));
    QCOMPARE(Words(), (QStringList{Utf8("mèta"), Utf8("tè"), Utf8("è")}));
}

// Words scored as a frequency list would: "canto" common, "amo" commoner
// but short, "cantavamo" and "tana" rare. Each order puts another first.
void WordPanelTest::TheThreeOrdersAreOffered()
{
    StartOn();
    WaitLoaded();
    QComboBox* Combo = Order();
    QCOMPARE(Combo->count(), 3);
    QCOMPARE(Combo->itemText(0), Utf8("Più utili"));
    QCOMPARE(Combo->itemText(1), QStringLiteral("Per lunghezza"));
    QCOMPARE(Combo->itemText(2), QStringLiteral("Ordine alfabetico"));
    QCOMPARE(Combo->currentIndex(), 0);
    QVERIFY(!Combo->accessibleName().isEmpty());
    QCOMPARE(Child<QLabel>("lblWordOrder")->buddy(), Combo);

    emit FWindow->findChild<TWordSet*>()->lexiconChanged(
        std::make_shared<const TLexicon>(std::vector<TWord>{{u"cantavamo", false, -1182},
                                                            {u"canto", false, -391},
                                                            {u"tana", false, -1000},
                                                            {u"amo", false, -300}}));
    Type(Sentence(), QStringLiteral("cantavamo"));
    QTRY_COMPARE(Words(), (QStringList{QStringLiteral("canto"), QStringLiteral("amo"),
                                       QStringLiteral("cantavamo"), QStringLiteral("tana")}));
    // Alt+D, then the arrow keys, as without a mouse.
    Editor()->setFocus();
    QTest::keyClick(FWindow.get(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(Combo->hasFocus());
    QTest::keyClick(Combo, Qt::Key_Down);
    QCOMPARE(Combo->currentText(), QStringLiteral("Per lunghezza"));
    QTRY_COMPARE(Words(), (QStringList{QStringLiteral("cantavamo"), QStringLiteral("canto"),
                                       QStringLiteral("tana"), QStringLiteral("amo")}));
    QTest::keyClick(Combo, Qt::Key_Down);
    QTRY_COMPARE(Words(), (QStringList{QStringLiteral("amo"), QStringLiteral("cantavamo"),
                                       QStringLiteral("canto"), QStringLiteral("tana")}));
    QTest::keyClick(Combo, Qt::Key_Home);
    QTRY_COMPARE(Words().value(0), QStringLiteral("canto"));
}

void WordPanelTest::F9HidesAndShowsAndIsKept()
{
    StartOn();
    WaitLoaded();
    QAction* Toggle = Action("mnuWordPanel");
    QVERIFY(Toggle->isCheckable());
    QVERIFY(Toggle->isChecked());
    QVERIFY(Panel()->isVisible());
    const int Width = Panel()->width();
    Toggle->trigger();
    QVERIFY(!Panel()->isVisible());
    QVERIFY(!Toggle->isChecked());
    {
        const QSettings Settings(SettingsFile(), QSettings::IniFormat);
        QCOMPARE(Settings.value(QStringLiteral("MAIN/WORDPANEL")).toInt(), 0);
        QCOMPARE(Settings.value(QStringLiteral("MAIN/WORDPANELWIDTH")).toInt(), Width);
    }
    // Hidden, it still follows: what it shows again is the current attempt's.
    Type(Sentence(), QStringLiteral("caro"));
    Toggle->trigger();
    QVERIFY(Panel()->isVisible());
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QCOMPARE(Panel()->width(), Width);
    QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat)
                 .value(QStringLiteral("MAIN/WORDPANEL"))
                 .toInt(),
             1);

    // A window started with the panel hidden shows it hidden.
    Toggle->trigger();
    FDialogs->Answers = {true};
    QVERIFY(FWindow->close());
    Start();
    QVERIFY(!Panel()->isVisible());
    QVERIFY(!Action("mnuWordPanel")->isChecked());
}

void WordPanelTest::WidthIsKept()
{
    QSettings(SettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("MAIN/WORDPANELWIDTH"), 320);
    StartOn();
    QCOMPARE(Panel()->width(), 320);
    auto* Split = Child<QSplitter>("splitWords");
    const QList<int> Sizes = Split->sizes();
    Split->setSizes({Sizes[0] + Sizes[1] - 280, 280});
    QCOMPARE(Panel()->width(), 280);
    // A wider window widens the editor only.
    FWindow->resize(FWindow->width() + 100, FWindow->height());
    QTRY_COMPARE(Split->sizes().at(0), Sizes[0] + 40 + 100);
    QCOMPARE(Panel()->width(), 280);
    QVERIFY(FWindow->close());
    QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat)
                 .value(QStringLiteral("MAIN/WORDPANELWIDTH"))
                 .toInt(),
             280);
    Start();
    QCOMPARE(Panel()->width(), 280);
}

void WordPanelTest::UnreadableListIsReportedOnce()
{
    StartOn(File("missing.txt"));
    QTRY_COMPARE(Count(), QStringLiteral("Nessun elenco di parole"));
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY2(FDialogs->Errors.at(0).contains(File("missing.txt")),
             qPrintable(FDialogs->Errors.at(0)));
    Type(Sentence(), QStringLiteral("caro"));
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("c"));
    QCoreApplication::processEvents();
    QCOMPARE(Count(), QStringLiteral("Nessun elenco di parole"));
    QCOMPARE(Words().size(), 0);
    QCOMPARE(FDialogs->Errors.size(), 1);
    // The rest of the window is as it always is.
    QCOMPARE(Board()->CountLabel(0)->text(), QStringLiteral("1"));
}

// The words read from the cache stay the window's own whatever becomes of
// the file: the next keystrokes are answered, the document is kept.
void WordPanelTest::ACacheFileChangedUnderTheWindowIsNoHarm_data()
{
    QTest::addColumn<bool>("bCut");
    QTest::newRow("cut") << true;
    QTest::newRow("zeroed in place") << false;
}

void WordPanelTest::ACacheFileChangedUnderTheWindowIsNoHarm()
{
    QFETCH(bool, bCut);
    const std::filesystem::path Cache = FFolder->Path() / "cache";
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.c_str());
    const auto CacheFiles = [&Cache] {
        std::vector<std::filesystem::path> Files;
        std::error_code Error;
        for (const auto& Entry : std::filesystem::directory_iterator(Cache / "verbanto", Error))
            if (Entry.path().extension() == ".cache")
                Files.push_back(Entry.path());
        return Files;
    };
    // The first window builds and writes the cache, the second reads it.
    StartOn();
    WaitLoaded();
    QTRY_COMPARE(CacheFiles().size(), std::size_t{1});
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));

    const std::filesystem::path File = CacheFiles().at(0);
    const auto Size = static_cast<off_t>(std::filesystem::file_size(File));
    if (bCut) {
        QCOMPARE(::truncate(File.c_str(), 0), 0);
    } else {
        const int Fd = ::open(File.c_str(), O_WRONLY);
        QVERIFY(Fd >= 0);
        const std::string Zeros(static_cast<std::size_t>(Size), '\0');
        QCOMPARE(::pwrite(Fd, Zeros.data(), Zeros.size(), 0), static_cast<ssize_t>(Size));
        ::close(Fd);
    }
    // Each keystroke searches the words anew.
    QTest::keyClick(Sentence(), Qt::Key_Backspace);
    QTRY_VERIFY(Count() != QStringLiteral("8 parole"));
    Type(Sentence(), QStringLiteral("o"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("ca"));
    QTRY_VERIFY(Count() != QStringLiteral("8 parole"));
    QCOMPARE(Engine().GetAnagram(0).Anagram(), std::u16string(u"ca"));
}

// The words are read when the panel or the completion list needs them.
void WordPanelTest::AHiddenPanelReadsNothing()
{
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("MAIN/WORDPANEL"), 0);
    StartOn(File("missing.txt"));
    QTest::qWait(200);
    QCOMPARE(FDialogs->Errors.size(), 0);
    Action("mnuWordPanel")->trigger();
    QTRY_COMPARE(FDialogs->Errors.size(), 1);
    QCOMPARE(Count(), QStringLiteral("Nessun elenco di parole"));
}

// Accepted options that name another list have it read at once; the words
// shown meanwhile stay. Options that keep the list read nothing again.
void WordPanelTest::AnotherListInTheOptionsIsRead()
{
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    const QString Other = File("altra.txt");
    WriteBytes(Other.toStdString(), "arco\n");
    QSignalSpy Read(FWindow->findChild<TWordSet*>(), &TWordSet::lexiconChanged);
    TConfigOptions Options = FConfig->Options();
    Options.WordList = Other;
    FConfig->StoreOptions(Options);
    QCOMPARE(Count(), QStringLiteral("8 parole"));
    // ARCO and the one-letter A and O.
    QTRY_COMPARE(Count(), QStringLiteral("3 parole"));
    Options.FontSize = 2;
    FConfig->StoreOptions(Options);
    QTest::qWait(200);
    QCOMPARE(Read.size(), 1);
    QVERIFY(FDialogs->Errors.isEmpty());
}

// Every keystroke posts a question; the answers that come back while
// newer questions stand are not shown: only the last keystroke's is.
void WordPanelTest::OnlyTheLatestQuestionIsAnswered()
{
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro casa"));
    QTRY_COMPARE(Count(), QStringLiteral("10 parole"));
    QSignalSpy Shown(Panel()->findChild<TWordSearch*>(), &TWordSearch::found);
    Editor()->setFocus();
    Type(Editor(), QStringLiteral("casa"));
    QCOMPARE(Count(), QStringLiteral("10 parole"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QCOMPARE(Shown.size(), 1);
}

// An answer that arrives after a newer question was posted is dropped.
void WordPanelTest::AnAnswerOvertakenIsNotShown()
{
    TWordSearch Search;
    QSignalSpy Found(&Search, &TWordSearch::found);
    Search.SetLexicon(
        std::make_shared<const TLexicon>(DefaultWordList(FixtureList.toStdString(), {}).Words()));
    Search.Search(u"caro", Letters(u"ACOR"), u"", TWordOrder::Useful);
    // The first answer is on its way, not yet taken in.
    QThread::msleep(200);
    Search.Search(u"caro", Letters(u"A"), u"", TWordOrder::Useful);
    QTRY_COMPARE(Found.size(), 1);
    const auto Matches = Found.at(0).at(0).value<TWordMatches>();
    QCOMPARE(Matches.Count, 1u);
    QCoreApplication::processEvents();
    QCOMPARE(Found.size(), 1);
}

void WordPanelTest::PersonalWordsAreAddedAndExcluded()
{
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QAction* Add = Action("mnuAddPersonalWord");
    QCOMPARE(Add->text(), QStringLiteral("Aggiungi alle parole personali"));
    Editor()->setPlainText(QStringLiteral(" Cora, "));
    Editor()->selectAll();
    QVERIFY(Add->isEnabled());
    Editor()->moveCursor(QTextCursor::End);
    QVERIFY(!Add->isEnabled());
    QTextCursor Cursor = Editor()->textCursor();
    Cursor.setPosition(5);
    Cursor.setPosition(7, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(Cursor);
    QVERIFY(!Add->isEnabled()); // ", " holds no letter
    Editor()->selectAll();
    Add->trigger();
    QCOMPARE(QString::fromStdString(ReadBytes(PersonalList().toStdString())),
             QStringLiteral("Cora\n"));
    Editor()->clear();
    // The user's own word ranks before the list's words of its rank.
    QTRY_COMPARE(Count(), QStringLiteral("9 parole"));
    QCOMPARE(FirstWord(), QStringLiteral("Cora"));

    QAction* Exclude = Action("mnuExcludeWord");
    QCOMPARE(Exclude->text(), QStringLiteral("Escludi dalle parole"));
    QVERIFY(!Exclude->isEnabled());
    Panel()->List()->setCurrentIndex(IndexOf(QStringLiteral("orca")));
    QVERIFY(Exclude->isEnabled());
    Exclude->trigger();
    QCOMPARE(QString::fromStdString(ReadBytes(PersonalList().toStdString())),
             QStringLiteral("Cora\n-orca\n"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QVERIFY(!Words().contains(QStringLiteral("orca")));
    QVERIFY(FDialogs->Errors.isEmpty());
}

void WordPanelTest::PersonalListWriteFailureIsReported()
{
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    std::filesystem::create_directories(File(".verbanto").toStdString());
    TImmutableFolder Locked(File(".verbanto").toStdString());
    if (!Locked.Active())
        QSKIP("chattr +i is not available here");
    Panel()->List()->setCurrentIndex(IndexOf(QStringLiteral("orca")));
    Action("mnuExcludeWord")->trigger();
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY2(FDialogs->Errors.at(0).contains(PersonalList()), qPrintable(FDialogs->Errors.at(0)));
    QVERIFY(!QFile::exists(PersonalList()));
    QCoreApplication::processEvents();
    QCOMPARE(Count(), QStringLiteral("8 parole"));
}

void WordPanelTest::PanelFitsBesideTheEditorAtTheMinimumSize()
{
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    FWindow->resize(1, 1);
    QTRY_COMPARE(FWindow->size(), FWindow->minimumSize());
    QVERIFY(FWindow->minimumWidth() <= 800);
    QCOMPARE(LayoutFault(*FWindow), QString());
    // Side by side within the page, the editor whole.
    const QRect Editor = this->Editor()->geometry().translated(
        this->Editor()->parentWidget()->mapTo(FWindow.get(), QPoint()));
    const QRect Words =
        Panel()->geometry().translated(Panel()->parentWidget()->mapTo(FWindow.get(), QPoint()));
    QVERIFY(Editor.right() < Words.left());
    QVERIFY(Words.right() < FWindow->width());
    QVERIFY(Panel()->List()->height() >= 2 * Panel()->List()->sizeHintForRow(0));
}

void WordPanelTest::InsertedWordClearsTheFilter_data()
{
    QTest::addColumn<bool>("DoubleClick");
    QTest::newRow("Enter") << false;
    QTest::newRow("double-click") << true;
}

// The filter found the word; left on, it would hide every word of the
// letters left.
void WordPanelTest::InsertedWordClearsTheFilter()
{
    QFETCH(bool, DoubleClick);
    StartOn();
    WaitLoaded();
    Type(Sentence(), QStringLiteral("caro casa"));
    auto* Filter = Child<QLineEdit>("edtWordFilter");
    Type(Filter, QStringLiteral("cs"));
    QTRY_VERIFY(IndexOf(QStringLiteral("casa")).isValid());
    QTRY_COMPARE(Count(), QStringLiteral("2 parole"));
    Choose(QStringLiteral("casa"), DoubleClick);
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("casa"));
    QCOMPARE(Filter->text(), QString());
    // The words of the letters left, A C O R, all of them.
    QTRY_COMPARE(Count(), QStringLiteral("8 parole"));
    QVERIFY(IndexOf(QStringLiteral("arco")).isValid());
}

// Many words of two letters, every one of them fitting the sentence twice
// over: the list scrolls, and a letter typed changes the letters left but
// not the words.
void WordPanelTest::NewLettersShowTheTopOfTheList()
{
    const QString Path = File("coppie.txt");
    QFile List(Path);
    QVERIFY(List.open(QIODevice::WriteOnly));
    const QString Vowels = QStringLiteral("aeiou");
    const QString Consonants = QStringLiteral("bcdlmnrst");
    for (QChar V : Vowels)
        for (QChar C : Consonants)
            List.write((QString(V) + C + u'\n' + C + V + u'\n').toUtf8());
    List.close();
    StartOn(Path);
    WaitLoaded();
    Type(Sentence(), Vowels + Consonants + Vowels + Consonants);
    QTRY_VERIFY(Words().size() >= 90);
    const QString Before = Count();
    QListView* View = Panel()->List();
    QScrollBar* Bar = View->verticalScrollBar();
    QTRY_VERIFY(Bar->maximum() > 0);
    Bar->setValue(Bar->maximum());
    QVERIFY(View->indexAt(QPoint(1, 1)).row() > 0);
    QSignalSpy Shown(Panel()->findChild<TWordSearch*>(), &TWordSearch::found);
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_B);
    QTRY_COMPARE(Shown.size(), 1);
    QCOMPARE(Count(), Before);
    QCOMPARE(View->indexAt(QPoint(1, 1)).row(), 0);
}

VERBANTO_QTEST_MAIN(WordPanelTest)
#include "wordpanel_test.moc"
