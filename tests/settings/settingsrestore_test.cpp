// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "config.h"
#include "environment.h"
#include "files/inifile.h"
#include "files/safefile.h"
#include "stoppingops.h"
#include "tempfolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A settings file with a second hard link, so that it is written in place,
// and large enough that a kill falls inside a write.
class SettingsInPlaceTest : public testing::Test
{
protected:
    SettingsInPlaceTest()
        : CacheHome("XDG_CACHE_HOME", Cache.Path().c_str()), Path(Folder.File("verbanto.ini")),
          FileName(QString::fromStdString(Path))
    {
        for (int Line = 0; Line < 40000; ++Line)
            Initial += "; a note kept by the user, line " + std::to_string(Line) + "\n";
        Initial += "[MAIN]\nCOLORVOWELS=1\n";
        WriteBytes(Path, Initial);
        fs::create_hard_link(Path, Folder.File("link.ini"));
    }

    // The file as it is after the window keys, as far as they are not 0,
    // were written over the initial one.
    std::string Expected(const TConfig& AConfig) const
    {
        std::string Text = Initial;
        for (const auto& [Key, Value] : {std::pair{u"FORMWIDTH", AConfig.FormWidth()},
                                         std::pair{u"FORMHEIGHT", AConfig.FormHeight()},
                                         std::pair{u"SPLITTER", AConfig.Splitter()}})
            if (Value != 0)
                Text = WriteIniString(Text, u"MAIN", Key, QString::number(Value).toStdU16String());
        return Text;
    }

    // Whether reading restored the file.
    bool ExpectIntact()
    {
        const TConfig Reader(FileName);
        EXPECT_TRUE(Reader.RestoredFile().isEmpty() || Reader.RestoredFile() == FileName);
        EXPECT_EQ(Reader.ColorVowels(), 1);
        EXPECT_EQ(ReadBytes(Path), Expected(Reader))
            << "the file holds " << fs::file_size(Path) << " bytes";
        // The lock file stays once a write has made it.
        std::string Listed = ListFolder(Folder.Path());
        if (Listed.starts_with(".verbanto.ini.lock "))
            Listed.erase(0, std::string_view(".verbanto.ini.lock ").size());
        EXPECT_EQ(Listed, "link.ini verbanto.ini");
        EXPECT_EQ(fs::hard_link_count(Path), 2u);
        return !Reader.RestoredFile().isEmpty();
    }

    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome;
    std::string Path;
    QString FileName;
    std::string Initial;
};

// Waits until AHappened() holds; false when APid ended first, or when it
// never happens, as with a writer that makes no copy.
template <typename TCheck> bool WaitWhileRunning(pid_t APid, TCheck AHappened)
{
    for (int Look = 0; Look < 20000; ++Look) {
        if (AHappened())
            return true;
        if (::waitpid(APid, nullptr, WNOHANG) != 0)
            return false;
        ::usleep(100);
    }
    return false;
}

int KillRounds()
{
    const char* Asked = std::getenv("VERBANTO_KILL_ROUNDS");
    return Asked ? std::max(1, std::atoi(Asked)) : 6;
}

// A running copy writes the window keys again and again, and is killed.
TEST_F(SettingsInPlaceTest, AKilledWriteLeavesTheOldOrTheNewSettings)
{
    int Damaged = 0;
    int Restored = 0;
    const int Rounds = KillRounds();
    for (int Round = 0; Round < Rounds; ++Round) {
        SCOPED_TRACE(Round);
        WriteBytes(Path, Initial);
        const pid_t Pid = ::fork();
        if (Pid == 0) {
            TConfig Writer(FileName);
            for (int32_t Value = 1;; ++Value) {
                Writer.SetFormWidth(Value);
                Writer.SetFormHeight(Value);
                Writer.SetSplitter(Value);
                Writer.SaveForm();
            }
        }
        ASSERT_GT(Pid, 0);
        // Half the kills fall anywhere after the first write, half while a
        // copy stands, which is while the file is overwritten.
        struct stat Before;
        ASSERT_EQ(::stat(Path.c_str(), &Before), 0);
        const bool Overwriting = Round % 2 == 1;
        const bool Waited = WaitWhileRunning(Pid, [&] {
            if (Overwriting) {
                std::error_code Gone;
                for (fs::directory_iterator It(Cache.Path() / "verbanto", Gone);
                     !Gone && It != fs::directory_iterator(); It.increment(Gone))
                    if (It->path().filename().string().starts_with("copy-"))
                        return true;
                return false;
            }
            struct stat Now;
            return ::stat(Path.c_str(), &Now) == 0 &&
                   (Now.st_mtim.tv_sec != Before.st_mtim.tv_sec ||
                    Now.st_mtim.tv_nsec != Before.st_mtim.tv_nsec);
        });
        if (Waited)
            ::usleep(static_cast<useconds_t>(Round / 2 % 5) * (Overwriting ? 500 : 4000));
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
        const int Failures = testing::Test::HasFailure();
        Restored += ExpectIntact();
        Damaged += testing::Test::HasFailure() != Failures;
    }
    std::cout << "Settings: " << Damaged << " of " << Rounds << " kills damaged the file, "
              << Restored << " restored at the next reading\n";
}

// The write stopped after its copy was made and the file half written:
// reading puts the new settings in and says so.
TEST_F(SettingsInPlaceTest, ReadingFinishesAWriteCutShortAndSaysSo)
{
    // Shorter, so that a file cut part way holds the old file's tail.
    const std::string New = "[MAIN]\nCOLORVOWELS=1\nFORMWIDTH=640\n";
    bool Cut = false;
    for (int Step = 0; !Cut; ++Step) {
        ASSERT_LT(Step, 1000) << "the file was never cut";
        WriteBytes(Path, Initial);
        const TProgramResult Result = RunInChild([&] {
            TStoppingOps Stopping(Step);
            WriteFileAtomically(Path, New, Stopping);
            return 0;
        });
        ASSERT_EQ(Result.ExitStatus, TStoppingOps::StoppedStatus) << Result.Errors;
        const std::string Bytes = ReadBytes(Path);
        Cut = Bytes != Initial && Bytes != New;
    }
    const TConfig Reader(FileName);
    EXPECT_EQ(Reader.RestoredFile(), FileName);
    EXPECT_EQ(Reader.FormWidth(), 640);
    EXPECT_EQ(ReadBytes(Path), New);
    EXPECT_EQ(ListFolder(Folder.Path()), "link.ini verbanto.ini");

    const TConfig Again(FileName);
    EXPECT_TRUE(Again.RestoredFile().isEmpty());
}

} // namespace
