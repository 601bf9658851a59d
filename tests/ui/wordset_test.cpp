// SPDX-License-Identifier: GPL-3.0-or-later
#include "config.h"
#include "environment.h"
#include "failingallocations.h"
#include "letters/tally.h"
#include "qttestmain.h"
#include "settings/settingsfolder.h"
#include "tempfolder.h"
#include "words/lexicon.h"
#include "words/lexiconcache.h"
#include "words/wordset.h"

#include <QSignalSpy>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

const std::string Names = VERBANTO_WORDS_DIR "/sigle.txt";

bool HasWord(const TLexicon& ALexicon, const std::u16string& AWord)
{
    TWordQuery Query;
    Query.Remainder = TallyOf(AWord);
    const TWordMatches Matches = ALexicon.Find(Query);
    return std::find(Matches.Words.begin(), Matches.Words.end(), AWord) != Matches.Words.end();
}

} // namespace

// The word set on settings of its own, in a folder without a personal list.
class WordSetTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ANamedListTakesTheLanguagesOneLetterWords_data();
    void ANamedListTakesTheLanguagesOneLetterWords();
    void EnglishReadsTheSystemsEnglishList();
    void AnotherLanguageReadsTheWordsAgain();
    void RunningOutOfMemoryNamesTheList();
    void AnAddedPersonalWordIsCachedWithTheWords();

private:
    void WriteSettings(const std::string& AText) const
    {
        WriteBytes(FFolder->File("verbanto.ini"), AText);
    }
    // The words of a set whose reading was asked for, once they are read.
    static std::shared_ptr<const TLexicon> Loaded(TWordSet& AWords)
    {
        QSignalSpy Read(&AWords, &TWordSet::lexiconChanged);
        AWords.Load();
        if (!Read.wait(60000))
            return nullptr;
        return AWords.Lexicon();
    }
    QString SettingsFile() const { return QString::fromStdString(FFolder->File("verbanto.ini")); }

    std::unique_ptr<TTempFolder> FFolder;
    std::unique_ptr<TEnvironment> FXdg;
};

void WordSetTest::init()
{
    FFolder = std::make_unique<TTempFolder>();
    FXdg = std::make_unique<TEnvironment>("XDG_CONFIG_HOME", FFolder->Path().c_str());
}

void WordSetTest::cleanup()
{
    FXdg.reset();
    FFolder.reset();
}

// The list of names and acronyms keeps 6 words; Italian adds a, e, è and o
// ("i" is the list's "I"). The list named stays the list in either language,
// whatever the system's list.
void WordSetTest::ANamedListTakesTheLanguagesOneLetterWords_data()
{
    QTest::addColumn<QByteArray>("Language");
    QTest::addColumn<int>("Words");
    QTest::newRow("Italian by default") << QByteArray() << 10;
    QTest::newRow("Italian") << QByteArray("LINGUA=it\n") << 10;
    QTest::newRow("English") << QByteArray("LINGUA=en\n") << 6;
}

void WordSetTest::ANamedListTakesTheLanguagesOneLetterWords()
{
    QFETCH(QByteArray, Language);
    QFETCH(int, Words);
    WriteSettings("[MAIN]\nWORDLIST=" + Names + "\n" + Language.toStdString());
    const TConfig Settings(SettingsFile());
    TWordSet Set(Settings, VERBANTO_WORDS_DIR "/italiano-crlf.txt");
    const std::shared_ptr<const TLexicon> Lexicon = Loaded(Set);
    QVERIFY(Lexicon);
    QCOMPARE(Lexicon->WordCount(), static_cast<std::size_t>(Words));
    QVERIFY(HasWord(*Lexicon, u"McCarthy"));
    QVERIFY(!HasWord(*Lexicon, u"CD"));
}

void WordSetTest::EnglishReadsTheSystemsEnglishList()
{
    if (!std::filesystem::exists(SystemWordListFor(TLanguage::lgEnglish)))
        QSKIP("no English list (Debian package wamerican or wbritish)");
    WriteSettings("[MAIN]\nLINGUA=en\n");
    const TConfig Settings(SettingsFile());
    TWordSet Set(Settings);
    const std::shared_ptr<const TLexicon> Lexicon = Loaded(Set);
    QVERIFY(Lexicon);
    QVERIFY(Lexicon->WordCount() > 50000);
    // The list has "A" and "I" before the letters "a" and "i".
    for (const char16_t* Word : {u"cat", u"Santa", u"a", u"i"})
        QVERIFY(HasWord(*Lexicon, Word));
    for (const char16_t* Word : {u"NASA", u"AC", u"A", u"casa", u"è"})
        QVERIFY(!HasWord(*Lexicon, Word));
}

// Confirming another language in the options reads the words again.
void WordSetTest::AnotherLanguageReadsTheWordsAgain()
{
    WriteSettings("[MAIN]\nWORDLIST=" + Names + "\n");
    TConfig Settings(SettingsFile());
    TWordSet Set(Settings);
    QCOMPARE(Loaded(Set)->WordCount(), 10u);
    QSignalSpy Read(&Set, &TWordSet::lexiconChanged);
    TConfigOptions Options = Settings.Options();
    Options.Language = TLanguage::lgEnglish;
    Settings.StoreOptions(Options);
    QVERIFY(Read.wait(60000));
    QCOMPARE(Set.Lexicon()->WordCount(), 6u);
}

// A list too large for the memory there is: the user learns which list it
// is and what to do, in the window's language.
void WordSetTest::RunningOutOfMemoryNamesTheList()
{
    const std::string List = FFolder->File("grande.txt");
    std::string Words;
    while (Words.size() < 2'000'000)
        Words += "casa\n";
    WriteBytes(List, Words);
    WriteSettings("[MAIN]\nWORDLIST=" + List + "\n");
    const TConfig Settings(SettingsFile());
    TWordSet Set(Settings);
    QSignalSpy Failed(&Set, &TWordSet::failed);
    {
        const TFailingAllocations Failing(TFailingAllocations::TOfAtLeast{1'000'000});
        QVERIFY(!Loaded(Set));
        QVERIFY(Failing.Failed());
    }
    QCOMPARE(Failed.count(), 1);
    QCOMPARE(Failed[0][0].toString(),
             QStringLiteral("Memoria insufficiente per leggere la lista di parole \"%1\": "
                            "sceglierne una più piccola nelle opzioni, o chiudere altri "
                            "programmi e riprovare.")
                 .arg(QString::fromStdString(List)));
    // With memory enough again, the same list is read.
    Set.LoadOrRetry();
    QVERIFY(QTest::qWaitFor([&] { return Set.Lexicon() != nullptr; }, 60000));
}

// The words read again once a personal word is added are cached anew, on the
// worker: the next set that reads them maps the file as it was left.
void WordSetTest::AnAddedPersonalWordIsCachedWithTheWords()
{
    const std::string CacheHome = FFolder->File("cache");
    const TEnvironment Cache("XDG_CACHE_HOME", CacheHome.c_str());
    WriteSettings("[MAIN]\nWORDLIST=" + Names + "\n");
    const TConfig Settings(SettingsFile());
    {
        TWordSet Set(Settings);
        QVERIFY(Loaded(Set));
        QSignalSpy Read(&Set, &TWordSet::lexiconChanged);
        QVERIFY(Set.AddPersonalWord(u"zuppa"));
        QVERIFY(Read.wait(60000));
        QVERIFY(HasWord(*Set.Lexicon(), u"zuppa"));
        // The words come before the cache is written; the set's worker
        // finishes that before the set is gone.
    }

    const std::string File = LexiconCachePath(
        TLexiconSources::OwnWordSet(Names, PersonalWordListPath(), TLanguage::lgItalian),
        CacheHome + "/verbanto");
    struct stat Written;
    QCOMPARE(::stat(File.c_str(), &Written), 0);
    TWordSet Again(Settings);
    const std::shared_ptr<const TLexicon> Lexicon = Loaded(Again);
    QVERIFY(Lexicon && HasWord(*Lexicon, u"zuppa"));
    struct stat Mapped;
    QCOMPARE(::stat(File.c_str(), &Mapped), 0);
    QCOMPARE(Mapped.st_ino, Written.st_ino);
}

VERBANTO_QTEST_MAIN(WordSetTest)
#include "wordset_test.moc"
