// SPDX-License-Identifier: GPL-3.0-or-later
// The cache file cut, rewritten or replaced while a process that read it is
// still answering: a long-lived one (as the window) and verbanto-cli words
// --each-line, fed its attempts through a pipe.
#include "childprocess.h"
#include "environment.h"
#include "files/utf8.h"
#include "letters/normalize.h"
#include "letters/tally.h"
#include "tempfolder.h"
#include "words/lexicon.h"
#include "words/lexiconcache.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string WordsDir = VERBANTO_WORDS_DIR;
const std::u16string Sentence = u"Roma capitale dell'arte";

// The words that fit the sentence less each attempt, in every order.
std::string WordsOf(const TLexicon& ALexicon)
{
    std::string Answers;
    const TSentenceView View(ALexicon, TallyOf(Sentence));
    for (const std::u16string_view Attempt : {u"", u"arte", u"Roma"}) {
        TLetters Remainder = TallyOf(Sentence);
        CountLetters(Attempt, -1, Remainder);
        for (const TWordOrder Order :
             {TWordOrder::Useful, TWordOrder::ByLength, TWordOrder::Alphabetical}) {
            TWordQuery Query;
            Query.Remainder = Remainder;
            Query.Order = Order;
            const TWordMatches Matches = View.Find(Query);
            Answers += std::to_string(Matches.Count) + ":";
            for (const std::u16string& Word : Matches.Words)
                Answers += Utf16ToUtf8(Word) + " ";
            Answers += "\n";
        }
    }
    return Answers;
}

// verbanto-cli words --each-line, asked one attempt at a time.
class TWordsProcess
{
public:
    explicit TWordsProcess(const std::vector<std::string>& AArgv)
    {
        // A process that died must fail the test, not end it on a write.
        std::signal(SIGPIPE, SIG_IGN);
        int In[2];
        int Out[2];
        if (::pipe2(In, O_CLOEXEC) != 0 || ::pipe2(Out, O_CLOEXEC) != 0)
            return;
        FPid = ::fork();
        if (FPid == 0) {
            ::dup2(In[0], STDIN_FILENO);
            ::dup2(Out[1], STDOUT_FILENO);
            std::vector<char*> Argv;
            for (const std::string& Arg : AArgv)
                Argv.push_back(const_cast<char*>(Arg.c_str()));
            Argv.push_back(nullptr);
            ::execv(Argv[0], Argv.data());
            ::_exit(127);
        }
        ::close(In[0]);
        ::close(Out[1]);
        FInput = In[1];
        FOutput = Out[0];
    }
    ~TWordsProcess() { Finish(); }
    TWordsProcess(const TWordsProcess&) = delete;
    TWordsProcess& operator=(const TWordsProcess&) = delete;

    // Its answer to AAttempt: one line, cut short when the process ends.
    std::string Ask(const std::string& AAttempt)
    {
        const std::string Line = AAttempt + "\n";
        if (::write(FInput, Line.data(), Line.size()) != static_cast<ssize_t>(Line.size()))
            return "(no input taken)";
        std::string Answer;
        char C;
        pollfd Poll{FOutput, POLLIN, 0};
        while (::poll(&Poll, 1, 30'000) == 1 && ::read(FOutput, &C, 1) == 1 && C != '\n')
            Answer += C;
        return Answer;
    }

    // Closes its input and waits for it: how it ended, as a text.
    std::string Finish()
    {
        if (FPid <= 0)
            return "not started";
        ::close(FInput);
        ::close(FOutput);
        int Status = 0;
        ::waitpid(std::exchange(FPid, 0), &Status, 0);
        if (WIFSIGNALED(Status))
            return std::string("killed by ") + ::strsignal(WTERMSIG(Status));
        return "exit " + std::to_string(WEXITSTATUS(Status));
    }

private:
    pid_t FPid = 0;
    int FInput = -1;
    int FOutput = -1;
};

// What is done to the cache file while it is in use; AOther holds the
// bytes of the cache of another list.
struct TInUseCase
{
    const char* Name;
    std::function<void(const std::string& AFile, const std::string& AOther)> Change;

    friend void PrintTo(const TInUseCase& C, std::ostream* Os) { *Os << C.Name; }
};

void Cut(const std::string& AFile, off_t ASize)
{
    ASSERT_EQ(::truncate(AFile.c_str(), ASize), 0);
}

// AOther written over the file's own bytes, as an editor or a careless
// copy does, the rest cut off.
void RewriteInPlace(const std::string& AFile, const std::string& AOther)
{
    const int Fd = ::open(AFile.c_str(), O_WRONLY);
    ASSERT_GE(Fd, 0);
    EXPECT_EQ(::pwrite(Fd, AOther.data(), AOther.size(), 0), static_cast<ssize_t>(AOther.size()));
    EXPECT_EQ(::ftruncate(Fd, static_cast<off_t>(AOther.size())), 0);
    ::close(Fd);
}

void Replace(const std::string& AFile, const std::string& AOther)
{
    WriteBytes(AFile + ".new", AOther);
    std::filesystem::rename(AFile + ".new", AFile);
}

class LexiconCacheInUseTest : public testing::TestWithParam<TInUseCase>
{
protected:
    LexiconCacheInUseTest()
    {
        std::filesystem::copy_file(WordsDir + "/italiano-crlf.txt", List);
        const TLexiconSources Other =
            TLexiconSources::NamedLists({WordsDir + "/grafie.txt"}, TLanguage::lgItalian);
        LoadLexicon(Other, Folder.File("other"));
        OtherCache = ReadBytes(LexiconCachePath(Other, Folder.File("other")));
    }

    void Change() const { GetParam().Change(CacheFile, OtherCache); }

    TTempFolder Folder;
    const std::string List = Folder.File("lista.txt");
    const TLexiconSources Sources = TLexiconSources::NamedLists({List}, TLanguage::lgItalian);
    const std::string Cache = Folder.File("cache/verbanto");
    const std::string CacheFile = LexiconCachePath(Sources, Cache);
    std::string OtherCache;
};

// As the window does: the words read once, then searched at each keystroke.
TEST_P(LexiconCacheInUseTest, ALongLivedProcessKeepsAnswering)
{
    const std::string Right = WordsOf(*BuildLexicon(Sources));
    LoadLexicon(Sources, Cache);
    const TProgramResult Result = RunInChild([&] {
        const std::shared_ptr<const TLexicon> Lexicon = LoadLexicon(Sources, Cache);
        if (WordsOf(*Lexicon) != Right)
            return 2;
        Change();
        return WordsOf(*Lexicon) == Right ? 0 : 1;
    });
    EXPECT_EQ(Result.ExitStatus, 0) << "-1: killed, 1: wrong answers, 2: wrong from the start";
}

TEST_P(LexiconCacheInUseTest, WordsEachLineKeepsAnswering)
{
    const std::string Home = Folder.File("cache");
    std::vector<std::string> Argv{
        VERBANTO_CLI, "words", "--each-line",  "--limit", "500",
        "--language", "it",    "--dictionary", List,      Utf16ToUtf8(Sentence)};
    const TEnvironment CacheHome("XDG_CACHE_HOME", Home.c_str());
    const TEnvironment ConfigHome("XDG_CONFIG_HOME", Folder.File("config").c_str());
    std::vector<std::string> Uncached = Argv;
    Uncached.insert(Uncached.begin() + 2, "--no-cache");
    TWordsProcess Fresh(Uncached);
    const std::string Right = Fresh.Ask("arte");
    ASSERT_EQ(Fresh.Finish(), "exit 0");
    ASSERT_NE(Right.find("\"count\":"), std::string::npos) << Right;

    TWordsProcess Warming(Argv);
    EXPECT_EQ(Warming.Ask("arte"), Right);
    ASSERT_EQ(Warming.Finish(), "exit 0");
    ASSERT_TRUE(std::filesystem::exists(CacheFile)) << "verbanto-cli keeps its cache elsewhere";

    TWordsProcess Words(Argv);
    EXPECT_EQ(Words.Ask("arte"), Right);
    Change();
    EXPECT_EQ(Words.Ask("arte"), Right);
    EXPECT_EQ(Words.Ask("arte"), Right);
    EXPECT_EQ(Words.Finish(), "exit 0");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LexiconCacheInUseTest,
    testing::Values(TInUseCase{"CutToNothing",
                               [](const std::string& F, const std::string&) { Cut(F, 0); }},
                    TInUseCase{"CutInHalf",
                               [](const std::string& F, const std::string&) {
                                   Cut(F, static_cast<off_t>(std::filesystem::file_size(F) / 2));
                               }},
                    TInUseCase{"RewrittenInPlace", RewriteInPlace},
                    TInUseCase{"Replaced", Replace}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

} // namespace
