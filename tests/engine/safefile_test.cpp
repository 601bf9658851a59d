// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"
#include "childprocess.h"
#include "environment.h"
#include "files/filedescriptor.h"
#include "files/fileerror.h"
#include "files/safefile.h"
#include "stoppingops.h"
#include "tempfolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The system's calls, except that files without a name can be refused, as
// on file systems without O_TMPFILE, so that the named fallback is taken.
class TTestOps : public TFileOps
{
public:
    explicit TTestOps(bool ANamedOnly) : FNamedOnly(ANamedOnly) {}

    int OpenUnnamed(const char* AFolder, mode_t AMode) override
    {
        if (!FNamedOnly)
            return TFileOps::OpenUnnamed(AFolder, AMode);
        errno = EOPNOTSUPP;
        return -1;
    }

private:
    bool FNamedOnly;
};

// Lets the first AAllowed bytes through, then fails as a full disk does.
class TFailingOps : public TTestOps
{
public:
    TFailingOps(bool ANamedOnly, std::size_t AAllowed, bool AFailSync = false)
        : TTestOps(ANamedOnly), FLeft(AAllowed), FFailSync(AFailSync)
    {}

    ssize_t Write(int AFd, const char* AData, std::size_t ASize) override
    {
        if (FLeft == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t Size = std::min(ASize, FLeft);
        FLeft -= Size;
        return TTestOps::Write(AFd, AData, Size);
    }

    int Sync(int AFd) override
    {
        if (FFailSync) {
            errno = EIO;
            return -1;
        }
        return TTestOps::Sync(AFd);
    }

private:
    std::size_t FLeft;
    bool FFailSync;
};

// Notes what the folder holds when the first bytes are written.
class TWatchingOps : public TTestOps
{
public:
    TWatchingOps(bool ANamedOnly, fs::path AFolder)
        : TTestOps(ANamedOnly), FFolder(std::move(AFolder))
    {}

    ssize_t Write(int AFd, const char* AData, std::size_t ASize) override
    {
        if (!WhileWriting)
            WhileWriting = Entries(FFolder);
        return TTestOps::Write(AFd, AData, ASize);
    }

    static std::set<std::string> Entries(const fs::path& AFolder)
    {
        std::set<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(AFolder))
            Names.insert(Entry.path().filename().string());
        return Names;
    }

    std::optional<std::set<std::string>> WhileWriting;

private:
    fs::path FFolder;
};

constexpr gid_t SharedGid = 4242;

struct stat StatOf(const std::string& APath)
{
    struct stat Info = {};
    EXPECT_EQ(::stat(APath.c_str(), &Info), 0) << APath;
    return Info;
}

ino_t Inode(const std::string& APath)
{
    return StatOf(APath).st_ino;
}

std::u16string LoadedSentence(const std::string& APath)
{
    TAnagramEngine Reader;
    Reader.Load(APath);
    return Reader.Sentence();
}

// Every case runs with a file without a name and with the named fallback.
class SafeSaveTest : public testing::TestWithParam<bool>
{
protected:
    SafeSaveTest()
        : CacheHome("XDG_CACHE_HOME", Cache.Path().c_str()), Path(Folder.File("doc.vbf")),
          Ops(NamedOnly())
    {
        Engine.SetSentence(u"Roma");
        Engine.SetCurrentAnagramString(u"amor");
        Engine.Save(Path);
        OldBytes = ReadBytes(Path);
        // Something worth saving, and large enough to need several writes.
        Engine.SetSentence(std::u16string(100000, u'x'));
    }

    static bool NamedOnly() { return GetParam(); }

    void ExpectOldDocumentIntact()
    {
        EXPECT_EQ(ReadBytes(Path), OldBytes);
        EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf") << "a temporary file was left behind";
        EXPECT_TRUE(Engine.Changed());
        TAnagramEngine Reader;
        Reader.Load(Path);
        EXPECT_EQ(Reader.Sentence(), u"Roma");
    }

    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome;
    std::string Path;
    TTestOps Ops;
    TAnagramEngine Engine;
    std::string OldBytes;
};

TEST_P(SafeSaveTest, AWriteThatStopsPartWayKeepsTheOldFile)
{
    for (std::size_t Allowed :
         {std::size_t{0}, std::size_t{1}, std::size_t{62}, std::size_t{200007}}) {
        SCOPED_TRACE(Allowed);
        TFailingOps Failing(NamedOnly(), Allowed);
        try {
            Engine.Save(Path, Failing);
            FAIL() << "saved";
        } catch (const EFCreateError& Error) {
            EXPECT_EQ(std::string(Error.what()),
                      "Cannot create file \"" + Path + "\". No space left on device");
        }
        ExpectOldDocumentIntact();
    }
}

TEST_P(SafeSaveTest, ASyncThatFailsKeepsTheOldFile)
{
    TFailingOps Failing(NamedOnly(), SIZE_MAX, true);
    EXPECT_THROW(Engine.Save(Path, Failing), EFCreateError);
    ExpectOldDocumentIntact();
}

// Root ignores permission bits, so the folder is made immutable instead.
TEST_P(SafeSaveTest, AFolderThatRefusesNewFilesIsWrittenInPlace)
{
    const ino_t Before = Inode(Path);
    TImmutableFolder Locked(Folder.Path());
    if (!Locked.Active())
        GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    Engine.Save(Path, Ops);
    EXPECT_EQ(Inode(Path), Before);
    EXPECT_EQ(LoadedSentence(Path).size(), 100000u);
    EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf");
    EXPECT_FALSE(Engine.Changed());
}

TEST_P(SafeSaveTest, AFullDiskKeepsTheOldFile)
{
    const fs::path Mount = Folder.Path() / "small";
    fs::create_directory(Mount);
    TSmallFileSystem Small(Mount, "64k");
    if (!Small.Active())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const std::string SmallPath = (Mount / "doc.vbf").string();
    TAnagramEngine Little;
    Little.Save(SmallPath);
    const std::string Before = ReadBytes(SmallPath);

    EXPECT_THROW(Engine.Save(SmallPath, Ops), EFCreateError);
    EXPECT_EQ(ReadBytes(SmallPath), Before);
    EXPECT_EQ(ListFolder(Mount), "doc.vbf");
    EXPECT_TRUE(Engine.Changed());
}

TEST_P(SafeSaveTest, KeepsPermissionBits)
{
    ASSERT_EQ(::chmod(Path.c_str(), 0640), 0);
    Engine.Save(Path, Ops);
    struct stat Info;
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    EXPECT_FALSE(Engine.Changed());
}

TEST_P(SafeSaveTest, NewFilesFollowTheUmask)
{
    const mode_t Old = ::umask(022);
    const std::string Fresh = Folder.File("fresh.vbf");
    Engine.Save(Fresh, Ops);
    ::umask(Old);
    struct stat Info;
    ASSERT_EQ(::stat(Fresh.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0644u);
}

TEST_P(SafeSaveTest, WritesThroughASymbolicLinkAndKeepsIt)
{
    fs::create_directory(Folder.Path() / "real");
    const fs::path Target = Folder.Path() / "real" / "doc.vbf";
    fs::rename(Path, Target);
    fs::create_symlink("real/doc.vbf", Path);

    Engine.Save(Path, Ops);
    EXPECT_TRUE(fs::is_symlink(Path));
    EXPECT_EQ(ListFolder(Folder.Path() / "real"), "doc.vbf");
    TAnagramEngine Reader;
    Reader.Load(Target.string());
    EXPECT_EQ(Reader.Sentence().size(), 100000u);
}

TEST_P(SafeSaveTest, EveryHardLinkSeesTheNewContent)
{
    const std::string Other = Folder.File("other.vbf");
    fs::create_hard_link(Path, Other);
    const ino_t Before = Inode(Path);

    Engine.Save(Path, Ops);
    EXPECT_EQ(Inode(Path), Before);
    EXPECT_EQ(Inode(Other), Before);
    EXPECT_EQ(LoadedSentence(Other).size(), 100000u);
    EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf other.vbf");
}

// A rename stays the way whenever the new file can have the old one's owner.
TEST_P(SafeSaveTest, RootKeepsAnotherUsersOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    ASSERT_EQ(::chown(Path.c_str(), OrdinaryUid, SharedGid), 0);
    const ino_t Before = Inode(Path);

    Engine.Save(Path, Ops);
    const struct stat After = StatOf(Path);
    EXPECT_EQ(After.st_uid, OrdinaryUid);
    EXPECT_EQ(After.st_gid, SharedGid);
    EXPECT_NE(After.st_ino, Before);
}

TEST_P(SafeSaveTest, NamesAsLongAsTheSystemAllows)
{
    const std::string Name = std::string(251, 'n') + ".vbf";
    const std::string Long = Folder.File(Name);
    Engine.Save(Long, Ops);
    Engine.SetSentence(u"Roma");
    Engine.Save(Long, Ops);
    EXPECT_EQ(LoadedSentence(Long), u"Roma");
    EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf " + Name);
}

// On the disk and on a tmpfs, over an old file and as a new one.
TEST_P(SafeSaveTest, OnlyTheNamedFallbackShowsATemporaryNameWhileWriting)
{
    const fs::path Mount = Folder.Path() / "small";
    fs::create_directory(Mount);
    TSmallFileSystem Small(Mount, "1m");
    std::vector<fs::path> Places = {Folder.Path()};
    if (Small.Active())
        Places.push_back(Mount);
    Engine.SetSentence(u"Roma");
    for (const fs::path& Where : Places) {
        SCOPED_TRACE(Where);
        const std::set<std::string> Before = TWatchingOps::Entries(Where);
        TWatchingOps Watching(NamedOnly(), Where);
        Engine.Save((Where / "doc.vbf").string(), Watching);

        ASSERT_TRUE(Watching.WhileWriting);
        std::set<std::string> Extra;
        for (const std::string& Name : *Watching.WhileWriting)
            if (!Before.count(Name))
                Extra.insert(Name);
        if (NamedOnly()) {
            ASSERT_EQ(Extra.size(), 1u);
            EXPECT_EQ(Extra.begin()->front(), '.') << "the temporary file is not hidden";
        } else {
            EXPECT_TRUE(Extra.empty());
        }
        std::set<std::string> Expected = Before;
        Expected.insert("doc.vbf");
        EXPECT_EQ(TWatchingOps::Entries(Where), Expected);
        EXPECT_EQ(LoadedSentence((Where / "doc.vbf").string()), u"Roma");
    }
    if (!Small.Active())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; only the disk was tried";
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SafeSaveTest, testing::Bool(), [](const auto& Info) {
    return std::string(Info.param ? "NamedFallback" : "Unnamed");
});

// The save made by the ordinary user: by the real program, or, to take the
// named fallback, by a child process that becomes that user.
TProgramResult SaveAsOrdinaryUser(const std::string& APath, bool ANamedOnly,
                                  const std::vector<gid_t>& AGroups = {})
{
    if (!ANamedOnly)
        return RunProgram(AsOrdinaryUser(
            {VERBANTO_CLI, "new", APath, "--sentence", "Roma nuova", "--attempt", "Mario nuovo"},
            AGroups));
    return RunInChild([&] {
        if (!BecomeOrdinaryUser(AGroups))
            return 3;
        TTestOps Ops(true);
        TAnagramEngine Engine;
        Engine.SetSentence(u"Roma nuova");
        try {
            Engine.Save(APath, Ops);
            return 0;
        } catch (const EFileError& Error) {
            std::cerr << Error.what() << '\n';
            return 1;
        }
    });
}

// How the program failed, or "" when it succeeded.
std::string Failure(const TProgramResult& AResult)
{
    if (AResult.ExitStatus == 0)
        return "";
    std::string Text = AResult.Errors;
    const std::string Prefix = "verbanto-cli: ";
    if (Text.starts_with(Prefix))
        Text.erase(0, Prefix.size());
    if (!Text.empty() && Text.back() == '\n')
        Text.pop_back();
    return "exit status " + std::to_string(AResult.ExitStatus) + ": " + Text;
}

// What a refused save must leave as it was: the entry, what it leads to
// and, for a regular file, its bytes.
std::string Describe(const std::string& APath)
{
    struct stat Entry;
    if (::lstat(APath.c_str(), &Entry) != 0)
        return "missing";
    std::string Text =
        "mode " + std::to_string(Entry.st_mode) + " inode " + std::to_string(Entry.st_ino);
    struct stat Target;
    if (S_ISLNK(Entry.st_mode) && ::stat(APath.c_str(), &Target) == 0)
        Text += " leads to mode " + std::to_string(Target.st_mode) + " inode " +
                std::to_string(Target.st_ino) + " device " + std::to_string(Target.st_rdev);
    if (S_ISREG(Entry.st_mode))
        Text += " bytes " + std::to_string(std::hash<std::string>{}(ReadBytes(APath)));
    return Text;
}

void MakeDocument(const std::string& APath)
{
    TAnagramEngine Engine;
    Engine.SetSentence(u"Roma");
    Engine.Save(APath);
}

struct TRefusalCase
{
    const char* Name;
    std::function<void(const fs::path& AFolder)> Prepare; // makes AFolder/doc.vbf
    const char* Reason;
    bool OrdinaryUser;
    bool ImmutableFile;
};

void PrintTo(const TRefusalCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class SaveRefusalTest : public testing::TestWithParam<TRefusalCase>
{
};

// The folder would take a new file each time; the entry itself refuses.
TEST_P(SaveRefusalTest, LeavesTheEntryAsItWas)
{
    const TRefusalCase& Case = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "making device nodes and giving files away needs root";
    if (Case.OrdinaryUser && !CanRunAsOrdinaryUser(VERBANTO_CLI))
        GTEST_SKIP() << "running the program as an ordinary user needs root, setpriv and a build "
                        "it can reach";
    TTempFolder Folder;
    ASSERT_EQ(::chown(Folder.Path().c_str(), OrdinaryUid, OrdinaryGid), 0);
    ASSERT_EQ(::chmod(Folder.Path().c_str(), 0755), 0);
    Case.Prepare(Folder.Path());
    const std::string Path = Folder.File("doc.vbf");
    std::optional<TImmutableFolder> Locked; // chattr +i works on files, too
    if (Case.ImmutableFile) {
        Locked.emplace(Path);
        if (!Locked->Active())
            GTEST_SKIP() << "chattr +i is not available on " << Path;
    }
    const std::string Before = Describe(Path);
    const std::string Listing = ListFolder(Folder.Path());

    std::string Message;
    if (Case.OrdinaryUser) {
        Message = Failure(SaveAsOrdinaryUser(Path, false));
    } else {
        TAnagramEngine Engine;
        Engine.SetSentence(u"Roma nuova");
        try {
            Engine.Save(Path);
        } catch (const EFCreateError& Error) {
            Message = Error.what();
        }
        EXPECT_TRUE(Engine.Changed());
    }
    EXPECT_EQ(Message, std::string(Case.OrdinaryUser ? "exit status 1: " : "") +
                           "Cannot create file \"" + Path + "\". " + Case.Reason);
    EXPECT_EQ(Describe(Path), Before);
    EXPECT_EQ(ListFolder(Folder.Path()), Listing);
}

void MakeFifo(const fs::path& APath)
{
    ASSERT_EQ(::mkfifo(APath.c_str(), 0666), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SaveRefusalTest,
    testing::Values(
        TRefusalCase{"OwnReadOnlyFile",
                     [](const fs::path& AFolder) {
                         const std::string Path = (AFolder / "doc.vbf").string();
                         MakeDocument(Path);
                         ASSERT_EQ(::chown(Path.c_str(), OrdinaryUid, OrdinaryGid), 0);
                         ASSERT_EQ(::chmod(Path.c_str(), 0444), 0);
                     },
                     "Permission denied", true, false},
        TRefusalCase{"ImmutableFile",
                     [](const fs::path& AFolder) { MakeDocument((AFolder / "doc.vbf").string()); },
                     "Operation not permitted", false, true},
        TRefusalCase{"Fifo", [](const fs::path& AFolder) { MakeFifo(AFolder / "doc.vbf"); },
                     "Operation not supported", false, false},
        TRefusalCase{"FifoThroughLink",
                     [](const fs::path& AFolder) {
                         MakeFifo(AFolder / "pipe");
                         fs::create_symlink("pipe", AFolder / "doc.vbf");
                     },
                     "Operation not supported", false, false},
        // A node of the null device of our own, so that a fault cannot
        // replace the system's.
        TRefusalCase{"DeviceThroughLink",
                     [](const fs::path& AFolder) {
                         ASSERT_EQ(
                             ::mknod((AFolder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                         fs::create_symlink("null", AFolder / "doc.vbf");
                     },
                     "Operation not supported", false, false},
        TRefusalCase{"Folder",
                     [](const fs::path& AFolder) { fs::create_directory(AFolder / "doc.vbf"); },
                     "Is a directory", false, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TUserSaveCase
{
    const char* Name;
    uid_t FolderUid;
    gid_t FolderGid;
    mode_t FolderMode;
    uid_t FileUid;
    gid_t FileGid;
    mode_t FileMode;
    bool InSharedGroup;
    bool InPlace;
};

void PrintTo(const TUserSaveCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class OrdinaryUserSaveTest : public testing::TestWithParam<TUserSaveCase>
{
};

// The file keeps its owner, group and mode; it is replaced by a rename
// unless that would change what the file is.
TEST_P(OrdinaryUserSaveTest, KeepsWhatTheFileIs)
{
    const TUserSaveCase& Case = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to another user needs root";
    // A clone in a folder the ordinary user cannot enter still tests the
    // save through a child process that becomes that user.
    const bool ProgramReachable = CanRunAsOrdinaryUser(VERBANTO_CLI);
    if (!ProgramReachable)
        std::cerr << "the program is out of the ordinary user's reach: only the child saves\n";
    for (const bool NamedOnly : {false, true}) {
        if (!NamedOnly && !ProgramReachable)
            continue;
        SCOPED_TRACE(NamedOnly ? "named fallback" : "the program");
        TTempFolder Folder;
        // Where the copy goes when the folder refuses new files.
        TTempFolder Cache;
        ASSERT_EQ(::chown(Cache.Path().c_str(), OrdinaryUid, OrdinaryGid), 0);
        const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
        const std::string Path = Folder.File("doc.vbf");
        MakeDocument(Path);
        ASSERT_EQ(::chown(Path.c_str(), Case.FileUid, Case.FileGid), 0);
        ASSERT_EQ(::chmod(Path.c_str(), Case.FileMode), 0);
        ASSERT_EQ(::chown(Folder.Path().c_str(), Case.FolderUid, Case.FolderGid), 0);
        ASSERT_EQ(::chmod(Folder.Path().c_str(), Case.FolderMode), 0);
        const ino_t Before = Inode(Path);

        const std::vector<gid_t> Groups =
            Case.InSharedGroup ? std::vector<gid_t>{SharedGid} : std::vector<gid_t>{};
        EXPECT_EQ(Failure(SaveAsOrdinaryUser(Path, NamedOnly, Groups)), "");
        const struct stat After = StatOf(Path);
        EXPECT_EQ(After.st_uid, Case.FileUid);
        EXPECT_EQ(After.st_gid, Case.FileGid);
        EXPECT_EQ(After.st_mode & 07777, Case.FileMode);
        EXPECT_EQ(After.st_ino == Before, Case.InPlace);
        EXPECT_EQ(LoadedSentence(Path), u"Roma nuova");
        EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OrdinaryUserSaveTest,
    testing::Values(TUserSaveCase{"OwnFileInOwnFolder", OrdinaryUid, OrdinaryGid, 0755, OrdinaryUid,
                                  OrdinaryGid, 0644, false, false},
                    TUserSaveCase{"GroupMemberOnRootsFile", 0, SharedGid, 0775, 0, SharedGid, 0664,
                                  true, true},
                    TUserSaveCase{"FolderRefusesNewFiles", 0, 0, 0755, OrdinaryUid, OrdinaryGid,
                                  0644, false, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Waits until APid has a file open in AFolder other than ASource, which is
// the save under way; false when it ended first (an ended process has no
// open files).
bool WaitUntilSaving(pid_t APid, const fs::path& AFolder, const std::string& ASource)
{
    const fs::path Fds = "/proc/" + std::to_string(APid) + "/fd";
    const std::string Inside = AFolder.string() + "/";
    for (;;) {
        std::error_code Error;
        bool AnyOpen = false;
        for (fs::directory_iterator It(Fds, Error); !Error && It != fs::directory_iterator();
             It.increment(Error)) {
            AnyOpen = true;
            const std::string Target = fs::read_symlink(It->path(), Error).string();
            if (!Error && Target.starts_with(Inside) && Target != ASource)
                return true;
            Error.clear();
        }
        if (!AnyOpen)
            return false;
        ::usleep(100);
    }
}

std::string HiddenEntries(const fs::path& AFolder)
{
    if (!fs::exists(AFolder))
        return "";
    std::string Names;
    for (const auto& Entry : fs::recursive_directory_iterator(AFolder))
        if (Entry.is_regular_file())
            Names += Entry.path().filename().string() + " ";
    return Names;
}

// A document with a second hard link, so that it is saved in place, and
// saves of it that stop part way.
class InPlaceSaveFixture : public testing::Test
{
protected:
    InPlaceSaveFixture()
        : CacheHome("XDG_CACHE_HOME", Cache.Path().c_str()), Path(Folder.File("doc.vbf")),
          Link(Folder.File("link.vbf"))
    {
        MakeDocument(Path);
        OldBytes = ReadBytes(Path);
        fs::create_hard_link(Path, Link);
    }

    // Saves NewSentence in a child that ends before call AStopAt; whether
    // it ended there.
    bool SaveStoppingAt(int AStopAt)
    {
        const TProgramResult Result = RunInChild([&] {
            TStoppingOps Stopping(AStopAt);
            TAnagramEngine Engine;
            Engine.SetSentence(NewSentence);
            Engine.Save(Path, Stopping);
            return 0;
        });
        EXPECT_TRUE(Result.ExitStatus == 0 || Result.ExitStatus == TStoppingOps::StoppedStatus)
            << Result.ExitStatus << " " << Result.Errors;
        return Result.ExitStatus == TStoppingOps::StoppedStatus;
    }

    // The copy of a save in place, in the private cache folder; "" when
    // there is none.
    std::string SavedCopy() const
    {
        const fs::path Copies = Cache.Path() / "verbanto";
        if (!fs::exists(Copies))
            return "";
        for (const auto& Entry : fs::directory_iterator(Copies))
            if (Entry.path().filename().string().starts_with("copy-"))
                return Entry.path().string();
        return "";
    }

    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome;
    std::string Path;
    std::string Link;
    std::string OldBytes;
    const std::u16string NewSentence = std::u16string(20000, u'n');
};

// What a save in place leaves when it stops at each of its steps in turn,
// and what the next load then makes of it.
class InPlaceStopTest : public InPlaceSaveFixture, public testing::WithParamInterface<bool>
{
protected:
    static bool FolderRefusesNewFiles() { return GetParam(); }
};

TEST_P(InPlaceStopTest, LeavesTheOldOrTheNewDocumentAtEveryStep)
{
    std::optional<TImmutableFolder> Locked;
    if (FolderRefusesNewFiles()) {
        Locked.emplace(Folder.Path());
        if (!Locked->Active())
            GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    }
    int Step = 0;
    std::set<std::u16string> Seen;
    int RestoredCount = 0;
    for (; Step < 1000 && SaveStoppingAt(Step); ++Step) {
        SCOPED_TRACE(Step);
        TAnagramEngine Reader;
        bool Restored = false;
        Reader.OnDocumentRestored = [&](TAnagramEngine&, const std::string& AFileName) {
            EXPECT_EQ(AFileName, Link);
            Restored = true;
        };
        Reader.Load(Link);
        const std::u16string& Sentence = Reader.Sentence();
        ASSERT_TRUE(Sentence == u"Roma" || Sentence == NewSentence)
            << "a sentence of " << Sentence.size();
        EXPECT_TRUE(!Restored || Sentence == NewSentence);
        Seen.insert(Sentence);
        RestoredCount += Restored;
        EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf link.vbf");
        EXPECT_EQ(HiddenEntries(Cache.Path()), "");
        EXPECT_EQ(Inode(Link), Inode(Path));
        WriteBytes(Path, OldBytes);
    }
    EXPECT_LT(Step, 1000);
    EXPECT_EQ(Seen.size(), 2u) << "both the old and the new document were seen";
    EXPECT_GT(RestoredCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Places, InPlaceStopTest, testing::Bool(), [](const auto& Info) {
    return std::string(Info.param ? "FolderRefusesNewFiles" : "FolderTakesNewFiles");
});

struct TCopyDamage
{
    const char* Name;
    std::function<void(const std::string& ACopy, const std::string& ADocument)> Apply;
};

void PrintTo(const TCopyDamage& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class CopyCheckTest : public InPlaceSaveFixture, public testing::WithParamInterface<TCopyDamage>
{
};

// The copy is complete and the overwrite not begun; then the copy or the
// file changes. The copy is no longer the file's, and is not applied.
TEST_P(CopyCheckTest, IsAppliedOnlyWholeAndToItsOwnFile)
{
    // The copy first stands when the folder's sync is stopped; one step
    // later the document's own first write is.
    int Step = 0;
    while (SaveStoppingAt(Step) && SavedCopy().empty())
        ++Step;
    ASSERT_TRUE(SaveStoppingAt(Step + 1));
    const std::string Copy = SavedCopy();
    ASSERT_FALSE(Copy.empty());
    ASSERT_EQ(ReadBytes(Path), OldBytes);
    GetParam().Apply(Copy, Path);
    const std::string Expected = ReadBytes(Path);

    TAnagramEngine Reader;
    bool Restored = false;
    Reader.OnDocumentRestored = [&](TAnagramEngine&, const std::string&) { Restored = true; };
    Reader.Load(Path);
    EXPECT_FALSE(Restored);
    EXPECT_EQ(ReadBytes(Path), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CopyCheckTest,
    testing::Values(TCopyDamage{"CutShort",
                                [](const std::string& ACopy, const std::string&) {
                                    fs::resize_file(ACopy, fs::file_size(ACopy) - 1);
                                }},
                    TCopyDamage{"AByteChanged",
                                [](const std::string& ACopy, const std::string&) {
                                    std::string Bytes = ReadBytes(ACopy);
                                    Bytes[Bytes.size() / 2] ^= 1;
                                    WriteBytes(ACopy, Bytes);
                                }},
                    // Same name, another file: the one the copy was made for is gone.
                    TCopyDamage{"FileReplaced",
                                [](const std::string&, const std::string& ADocument) {
                                    const std::string Bytes = ReadBytes(ADocument);
                                    fs::remove(ADocument);
                                    WriteBytes(ADocument, Bytes);
                                }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TStrayCase
{
    const char* Name;
    std::function<void(const std::string& APath)> Next; // a save or a reading of APath
};

void PrintTo(const TStrayCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class StrayTemporaryTest : public testing::TestWithParam<TStrayCase>
{
};

// A save killed between naming its new file and the rename leaves that file
// under a hidden temporary name. The next save or reading in the folder
// removes it, but neither one that a save under way holds nor a name that
// is not of our making.
TEST_P(StrayTemporaryTest, GoesAtTheNextSaveOrReadingUnlessHeld)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("doc.vbf");
    MakeDocument(Path);
    WriteBytes(Folder.File(".verbanto-k1lled"), "a whole document");
    WriteBytes(Folder.File(".verbanto-h0ld3n"), "a save under way");
    WriteBytes(Folder.File(".verbanto-mine"), "the user's own");
    const TFd Held(::open(Folder.File(".verbanto-h0ld3n").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(Held.Get(), LOCK_EX), 0);

    GetParam().Next(Path);
    EXPECT_EQ(ListFolder(Folder.Path()), ".verbanto-h0ld3n .verbanto-mine doc.vbf");
    EXPECT_EQ(LoadedSentence(Path), u"Roma");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StrayTemporaryTest,
    testing::Values(TStrayCase{"Save", MakeDocument},
                    TStrayCase{"Reading", [](const std::string& APath) { LoadedSentence(APath); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// How many kills each case makes: a handful in the suite, more when a
// longer trial asks for them.
int KillRounds()
{
    const char* Asked = std::getenv("VERBANTO_KILL_ROUNDS");
    return Asked ? std::max(1, std::atoi(Asked)) : 6;
}

enum class TReading
{
    Old,
    New,
    Restored,
    Failed
};

// What a load of APath finds: "Roma", ANew, or ANew put in from a copy.
TReading ReadingOf(const std::string& APath, const std::u16string& ANew)
{
    try {
        TAnagramEngine Reader;
        bool Restored = false;
        Reader.OnDocumentRestored = [&](TAnagramEngine&, const std::string&) { Restored = true; };
        Reader.Load(APath);
        if (Reader.Sentence() == ANew)
            return Restored ? TReading::Restored : TReading::New;
        if (Reader.Sentence() == u"Roma" && !Restored)
            return TReading::Old;
        std::cerr << "a sentence of " << Reader.Sentence().size() << '\n';
    } catch (const EFileError& Error) {
        std::cerr << Error.what() << '\n';
    }
    return TReading::Failed;
}

struct TKillCase
{
    const char* Name;
    bool SecondHardLink;
    // The folder refuses the ordinary user new files, so that the program
    // writes the file in place and keeps its copy in the cache folder.
    bool ReadOnlyFolder;
};

void PrintTo(const TKillCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class KilledSaveTest : public testing::TestWithParam<TKillCase>
{
};

// Kills the real program at different points of saving a 20 MB document.
// The next load sees the old or the new document, and the folder holds
// nothing else once it was read.
TEST_P(KilledSaveTest, LeavesTheOldOrTheNewDocumentAndNothingElse)
{
    const TKillCase& Case = GetParam();
    if (Case.ReadOnlyFolder && !CanRunAsOrdinaryUser(VERBANTO_CLI))
        GTEST_SKIP() << "running the program as an ordinary user needs root, setpriv and a build "
                        "it can reach";
    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    const std::string Source = Folder.File("big.vbf");
    const std::string Target = Folder.File("out.vbf");
    const std::string Link = Folder.File("link.vbf");
    const std::u16string Big(10'000'000, u'x');
    TAnagramEngine Engine;
    Engine.SetSentence(Big);
    Engine.Save(Source);
    std::vector<std::string> Command = {VERBANTO_CLI, "convert", Source, Target};
    if (Case.ReadOnlyFolder) {
        ASSERT_EQ(::chmod(Folder.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(Source.c_str(), 0644), 0);
        ASSERT_EQ(::chown(Cache.Path().c_str(), OrdinaryUid, OrdinaryGid), 0);
        Command = AsOrdinaryUser(Command);
    }

    const auto Prepare = [&] {
        fs::remove(Link);
        MakeDocument(Target);
        if (Case.ReadOnlyFolder) {
            ASSERT_EQ(::chown(Target.c_str(), OrdinaryUid, OrdinaryGid), 0);
        }
        if (Case.SecondHardLink)
            fs::create_hard_link(Target, Link);
    };
    // One save left to finish tells how long saving takes here, so that the
    // kills fall all across it: the copy, the overwrite, the rename.
    Prepare();
    const pid_t Whole = StartProgram(Command);
    ASSERT_GT(Whole, 0);
    WaitUntilSaving(Whole, Folder.Path(), Source);
    const auto Began = std::chrono::steady_clock::now();
    ::waitpid(Whole, nullptr, 0);
    const auto Span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - Began);

    int Caught = 0;
    int Damaged = 0;
    int Restored = 0;
    const int Rounds = KillRounds();
    for (int Round = 0; Round < Rounds; ++Round) {
        SCOPED_TRACE(Round);
        Prepare();
        const pid_t Pid = StartProgram(Command);
        ASSERT_GT(Pid, 0);
        if (WaitUntilSaving(Pid, Folder.Path(), Source)) {
            ++Caught;
            ::usleep(static_cast<useconds_t>(Span.count() * Round / Rounds));
        }
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);

        // Read by the user who saved: only that user's copies are applied.
        const TProgramResult Read = RunInChild([&] {
            if (Case.ReadOnlyFolder && !BecomeOrdinaryUser())
                return int(TReading::Failed);
            return int(ReadingOf(Target, Big));
        });
        const bool Intact = Read.ExitStatus >= 0 && Read.ExitStatus < int(TReading::Failed);
        Damaged += !Intact;
        Restored += Read.ExitStatus == int(TReading::Restored);
        EXPECT_TRUE(Intact) << Read.Errors;
        if (Case.SecondHardLink) {
            EXPECT_EQ(Inode(Link), Inode(Target));
        }
        EXPECT_EQ(ListFolder(Folder.Path()),
                  Case.SecondHardLink ? "big.vbf link.vbf out.vbf" : "big.vbf out.vbf");
        const fs::path Copies = Cache.Path() / "verbanto";
        EXPECT_EQ(fs::exists(Copies) ? ListFolder(Copies) : "", "");
    }
    std::cout << Case.Name << ": " << Damaged << " of " << Rounds << " kills damaged the document, "
              << Caught << " caught while saving, " << Restored << " restored at the next load\n";
    if (Caught == 0)
        GTEST_SKIP() << "the program always finished before it could be killed";
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledSaveTest,
                         testing::Values(TKillCase{"Rename", false, false},
                                         TKillCase{"SecondHardLink", true, false},
                                         TKillCase{"ReadOnlyFolder", false, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

std::string Hex16(uint64_t AValue)
{
    char Text[17];
    std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(AValue));
    return Text;
}

// Where a save in place keeps its copy of APath, under ACacheHome.
fs::path CopyPlaceOf(const fs::path& ACacheHome, const std::string& APath)
{
    const struct stat Info = StatOf(APath);
    return ACacheHome / "verbanto" / ("copy-" + Hex16(Info.st_dev) + "-" + Hex16(Info.st_ino));
}

// Where earlier releases kept it, beside the file.
fs::path CopyBesideOf(const std::string& APath)
{
    return fs::path(APath).parent_path() / (".verbanto-copy-" + Hex16(Inode(APath)));
}

// A copy as anyone can make one who may look at the file: the layout that
// a save in place writes, every field computed from the file's status.
std::string ForgedCopy(const std::string& APath, std::string_view AData)
{
    const auto Number = [](uint64_t AValue) {
        std::string Bytes;
        for (int I = 0; I < 8; ++I, AValue >>= 8)
            Bytes += static_cast<char>(AValue & 0xFF);
        return Bytes;
    };
    struct statx Info;
    EXPECT_EQ(::statx(AT_FDCWD, APath.c_str(), 0, STATX_INO | STATX_BTIME, &Info), 0);
    const uint64_t Birth =
        Info.stx_mask & STATX_BTIME
            ? static_cast<uint64_t>(Info.stx_btime.tv_sec) * 1'000'000'000u + Info.stx_btime.tv_nsec
            : 0;
    const fs::path Path(APath);
    const std::string Name = (fs::canonical(Path.parent_path()) / Path.filename()).string();
    std::string Bytes = "VBNCOPY1" + Number(Info.stx_ino) + Number(Birth) + Number(Name.size()) +
                        Number(AData.size()) + Name + std::string(AData);
    uint64_t Sum = 14695981039346656037ull;
    for (const char C : Bytes) {
        Sum ^= static_cast<unsigned char>(C);
        Sum *= 1099511628211ull;
    }
    return Bytes + Number(Sum);
}

// Writes ABytes to APath as the ordinary user; whether it could.
bool WriteAsOrdinaryUser(const fs::path& APath, const std::string& ABytes)
{
    return RunInChild([&] {
               if (!BecomeOrdinaryUser())
                   return 3;
               WriteBytes(APath.string(), ABytes);
               return fs::exists(APath) ? 0 : 1;
           }).ExitStatus == 0;
}

struct TPlantCase
{
    const char* Name;
    // Puts ACopy, a sound copy of ADocument, where the case says; ACache
    // is the cache home.
    std::function<void(const std::string& ADocument, const std::string& ACopy,
                       const fs::path& ACache)>
        Plant;
    bool Applied;
};

void PrintTo(const TPlantCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class PlantedCopyTest : public testing::TestWithParam<TPlantCase>
{
};

// The document lies in a folder that everyone may add files to (a sticky
// one, as /tmp). A copy is written over the file with the reader's rights,
// so one that someone else could have put there is never applied.
TEST_P(PlantedCopyTest, IsAppliedOnlyFromTheUsersPrivateFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's files need root";
    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    ASSERT_EQ(::chmod(Folder.Path().c_str(), 01777), 0);
    const std::string Path = Folder.File("doc.vbf");
    MakeDocument(Path);
    const std::string Old = ReadBytes(Path);
    TAnagramEngine Other;
    Other.SetSentence(u"Scritto da altri");
    Other.Save(Cache.File("other.vbf"));
    const std::string Planted = ReadBytes(Cache.File("other.vbf"));
    fs::remove(Cache.File("other.vbf"));
    GetParam().Plant(Path, ForgedCopy(Path, Planted), Cache.Path());

    TAnagramEngine Reader;
    bool Restored = false;
    Reader.OnDocumentRestored = [&](TAnagramEngine&, const std::string&) { Restored = true; };
    Reader.Load(Path);
    EXPECT_EQ(Restored, GetParam().Applied);
    EXPECT_EQ(Reader.Sentence(), GetParam().Applied ? u"Scritto da altri" : u"Roma");
    EXPECT_EQ(ReadBytes(Path), GetParam().Applied ? Planted : Old);
}

void PlantInCache(const std::string& ADocument, const std::string& ACopy, const fs::path& ACache,
                  mode_t AFolderMode, mode_t ACopyMode, uid_t ACopyOwner)
{
    const fs::path Place = CopyPlaceOf(ACache, ADocument);
    fs::create_directory(Place.parent_path());
    ASSERT_EQ(::chmod(Place.parent_path().c_str(), AFolderMode), 0);
    WriteBytes(Place.string(), ACopy);
    ASSERT_EQ(::chmod(Place.c_str(), ACopyMode), 0);
    ASSERT_EQ(::chown(Place.c_str(), ACopyOwner, ACopyOwner), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlantedCopyTest,
    testing::Values(
        TPlantCase{"BesideByAnotherUser",
                   [](const std::string& ADocument, const std::string& ACopy, const fs::path&) {
                       ASSERT_TRUE(WriteAsOrdinaryUser(CopyBesideOf(ADocument), ACopy));
                   },
                   false},
        // As an earlier release left it: the user's own, but anyone could
        // have made one like it there.
        TPlantCase{"BesideByTheUser",
                   [](const std::string& ADocument, const std::string& ACopy, const fs::path&) {
                       WriteBytes(CopyBesideOf(ADocument).string(), ACopy);
                   },
                   false},
        TPlantCase{
            "InTheCacheByAnotherUser",
            [](const std::string& ADocument, const std::string& ACopy, const fs::path& ACache) {
                PlantInCache(ADocument, ACopy, ACache, 0700, 0600, OrdinaryUid);
            },
            false},
        TPlantCase{
            "InTheCacheWritableByTheGroup",
            [](const std::string& ADocument, const std::string& ACopy, const fs::path& ACache) {
                PlantInCache(ADocument, ACopy, ACache, 0700, 0620, 0);
            },
            false},
        TPlantCase{
            "InACacheFolderOthersMayWrite",
            [](const std::string& ADocument, const std::string& ACopy, const fs::path& ACache) {
                PlantInCache(ADocument, ACopy, ACache, 01777, 0600, 0);
            },
            false},
        TPlantCase{
            "InACacheFolderThatIsALink",
            [](const std::string& ADocument, const std::string& ACopy, const fs::path& ACache) {
                fs::create_directory(ACache / "elsewhere");
                ASSERT_EQ(::chmod((ACache / "elsewhere").c_str(), 0700), 0);
                fs::create_directory_symlink("elsewhere", ACache / "verbanto");
                const fs::path Place = CopyPlaceOf(ACache, ADocument);
                WriteBytes((ACache / "elsewhere" / Place.filename()).string(), ACopy);
                ASSERT_EQ(::chmod((ACache / "elsewhere" / Place.filename()).c_str(), 0600), 0);
            },
            false},
        // The same copy where only the user could have put it: the cases
        // above fail for their place alone.
        TPlantCase{
            "InThePrivateCacheFolder",
            [](const std::string& ADocument, const std::string& ACopy, const fs::path& ACache) {
                PlantInCache(ADocument, ACopy, ACache, 0700, 0600, 0);
            },
            true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class EarlierCopyTest : public testing::TestWithParam<bool>
{
};

// A copy that an earlier release left beside the file is never applied; a
// save of the file clears it away when it is the user's own, and leaves
// another user's alone. Through a save by rename and one in place.
TEST_P(EarlierCopyTest, GoesAtTheNextSaveWhenItIsTheUsersOwn)
{
    const bool OwnCopy = GetParam();
    if (!OwnCopy && ::geteuid() != 0)
        GTEST_SKIP() << "another user's files need root";
    for (const bool InPlace : {false, true}) {
        SCOPED_TRACE(InPlace ? "in place" : "by rename");
        TTempFolder Folder;
        TTempFolder Cache;
        const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
        const std::string Path = Folder.File("doc.vbf");
        MakeDocument(Path);
        if (InPlace)
            fs::create_hard_link(Path, Folder.File("link.vbf"));
        const fs::path Earlier = CopyBesideOf(Path);
        WriteBytes(Earlier.string(), ForgedCopy(Path, "old"));
        if (!OwnCopy) {
            ASSERT_EQ(::chown(Earlier.c_str(), OrdinaryUid, OrdinaryGid), 0);
        }

        TAnagramEngine Engine;
        Engine.SetSentence(u"Roma nuova");
        Engine.Save(Path);
        EXPECT_EQ(LoadedSentence(Path), u"Roma nuova");
        EXPECT_EQ(fs::exists(Earlier), !OwnCopy);
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, EarlierCopyTest, testing::Bool(), [](const auto& Info) {
    return std::string(Info.param ? "TheUsersOwn" : "AnotherUsers");
});

class CopyOfTheFileTest : public testing::TestWithParam<bool>
{
protected:
    static bool LaterSave() { return GetParam(); }
};

// A document with two names in two folders. A save in place through the
// first is killed at each of its steps. The copy is of the file, not of a
// name: a reading through the second name finds it and finishes the save;
// a save through the second name drops it, and a reading through either
// name then keeps that later save.
TEST_P(CopyOfTheFileTest, IsFoundAndDroppedThroughAnotherName)
{
    TTempFolder First;
    TTempFolder Second;
    TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    const std::string Name1 = First.File("doc.vbf");
    const std::string Name2 = Second.File("link.vbf");
    MakeDocument(Name1);
    const std::string Old = ReadBytes(Name1);
    fs::create_hard_link(Name1, Name2);
    const fs::path Copies = Cache.Path() / "verbanto";
    const std::u16string Killed(20000, u'k');

    int Step = 0;
    int KilledWithACopy = 0;
    int Restored = 0;
    for (;; ++Step) {
        SCOPED_TRACE(Step);
        ASSERT_LT(Step, 1000);
        WriteBytes(Name1, Old);
        const TProgramResult Save = RunInChild([&] {
            TStoppingOps Killing(Step, true);
            TAnagramEngine Engine;
            Engine.SetSentence(Killed);
            Engine.Save(Name1, Killing);
            return 0;
        });
        if (Save.ExitStatus == 0)
            break; // every step was tried
        ASSERT_EQ(Save.ExitStatus, -1) << Save.Errors;
        KilledWithACopy += fs::exists(Copies) && !ListFolder(Copies).empty();

        std::u16string Expected = u"Secondo";
        if (LaterSave()) {
            TAnagramEngine Later;
            Later.SetSentence(Expected);
            Later.Save(Name2);
        } else {
            const TReading Reading = ReadingOf(Name2, Killed);
            ASSERT_NE(Reading, TReading::Failed);
            Restored += Reading == TReading::Restored;
            Expected = Reading == TReading::Old ? u"Roma" : Killed;
        }
        for (const std::string& Name : {Name1, Name2}) {
            const std::u16string Sentence = LoadedSentence(Name);
            EXPECT_TRUE(Sentence == Expected) << Name << ": a sentence of " << Sentence.size();
        }
        EXPECT_EQ(Inode(Name1), Inode(Name2));
        EXPECT_EQ(ListFolder(First.Path()), "doc.vbf");
        EXPECT_EQ(ListFolder(Second.Path()), "link.vbf");
        EXPECT_EQ(fs::exists(Copies) ? ListFolder(Copies) : "", "");
    }
    EXPECT_GT(KilledWithACopy, 0);
    EXPECT_TRUE(LaterSave() || Restored > 0);
}

INSTANTIATE_TEST_SUITE_P(Next, CopyOfTheFileTest, testing::Bool(), [](const auto& Info) {
    return std::string(Info.param ? "ALaterSave" : "AReading");
});

struct TNoFolderCase
{
    const char* Name;
    // Makes what stands at ACache/verbanto.
    std::function<void(const fs::path& ACache)> Prepare;
};

void PrintTo(const TNoFolderCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class NoPrivateFolderTest : public testing::TestWithParam<TNoFolderCase>
{
};

// Without a folder that only the user can write, a save in place has no
// safe place for its copy: it changes nothing and says why.
TEST_P(NoPrivateFolderTest, FailsASaveInPlaceAndChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folder needs root";
    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    GetParam().Prepare(Cache.Path());
    const std::string CacheListing = HiddenEntries(Cache.Path());
    const std::string Path = Folder.File("doc.vbf");
    MakeDocument(Path);
    fs::create_hard_link(Path, Folder.File("link.vbf"));
    const std::string Old = ReadBytes(Path);

    TAnagramEngine Engine;
    Engine.SetSentence(u"Roma nuova");
    try {
        Engine.Save(Path);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot create file \"" + Path +
                      "\". A save in place first keeps a copy in a folder only you can write, "
                      "$XDG_CACHE_HOME/verbanto or ~/.cache/verbanto, and there is none: it is "
                      "missing and cannot be made, or others may write to it");
    }
    EXPECT_TRUE(Engine.Changed());
    EXPECT_EQ(ReadBytes(Path), Old);
    EXPECT_EQ(ListFolder(Folder.Path()), "doc.vbf link.vbf");
    EXPECT_EQ(HiddenEntries(Cache.Path()), CacheListing);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NoPrivateFolderTest,
    testing::Values(TNoFolderCase{"AFileInItsPlace",
                                  [](const fs::path& ACache) {
                                      WriteBytes((ACache / "verbanto").string(), "x");
                                  }},
                    TNoFolderCase{"TheGroupMayWrite",
                                  [](const fs::path& ACache) {
                                      fs::create_directory(ACache / "verbanto");
                                      ASSERT_EQ(::chmod((ACache / "verbanto").c_str(), 0770), 0);
                                  }},
                    TNoFolderCase{"AnotherUsers",
                                  [](const fs::path& ACache) {
                                      fs::create_directory(ACache / "verbanto");
                                      ASSERT_EQ(::chown((ACache / "verbanto").c_str(), OrdinaryUid,
                                                        OrdinaryGid),
                                                0);
                                  }},
                    TNoFolderCase{"ALink",
                                  [](const fs::path& ACache) {
                                      fs::create_directory(ACache / "elsewhere");
                                      fs::create_directory_symlink("elsewhere",
                                                                   ACache / "verbanto");
                                  }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// An export over a file with a second hard link, killed at each of its
// steps: the exported name holds the old text or the new one, whole, the
// other name keeps the old one, and nothing else is left.
TEST(WholeReplacementTest, AKilledExportLeavesTheOldFileOrTheNewWhole)
{
    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    const std::string Path = Folder.File("anagrammi.txt");
    const std::string Link = Folder.File("copia.txt");
    // Shorter than the old text, so that a cut shows the old tail.
    const std::string Old(30000, 'o');
    const std::string New(20000, 'n');
    std::set<std::string> Seen;
    int Step = 0;
    for (;; ++Step) {
        SCOPED_TRACE(Step);
        ASSERT_LT(Step, 1000);
        fs::remove(Path);
        fs::remove(Link);
        WriteBytes(Path, Old);
        fs::create_hard_link(Path, Link);
        const TProgramResult Killed = RunInChild([&] {
            TStoppingOps Killing(Step, true);
            ReplaceFileWhole(Path, New, Killing);
            return 0;
        });
        const std::string Bytes = ReadBytes(Path);
        ASSERT_TRUE(Bytes == Old || Bytes == New) << Bytes.size() << " bytes";
        Seen.insert(Bytes);
        EXPECT_EQ(ReadBytes(Link), Old);
        EXPECT_EQ(ListFolder(Folder.Path()), "anagrammi.txt copia.txt");
        EXPECT_EQ(HiddenEntries(Cache.Path()), "");
        if (Killed.ExitStatus == 0)
            break;
        ASSERT_EQ(Killed.ExitStatus, -1) << Killed.Errors;
    }
    EXPECT_EQ(Seen.size(), 2u) << "both the old and the new text were seen";
}

// The new file cannot have the old one's group: it takes the user's own,
// with no permission for the group, and is not written in place.
TEST(WholeReplacementTest, AGroupThatCannotBeKeptIsLeftBehind)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another group's file needs root";
    TTempFolder Folder;
    ASSERT_EQ(::chown(Folder.Path().c_str(), OrdinaryUid, OrdinaryGid), 0);
    const std::string Path = Folder.File("anagrammi.txt");
    WriteBytes(Path, "old");
    ASSERT_EQ(::chown(Path.c_str(), OrdinaryUid, SharedGid), 0);
    ASSERT_EQ(::chmod(Path.c_str(), 0664), 0);
    const ino_t Before = Inode(Path);

    const TProgramResult Result = RunInChild([&] {
        if (!BecomeOrdinaryUser())
            return 3;
        ::umask(022);
        ReplaceFileWhole(Path, "new");
        return 0;
    });
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Errors;
    const struct stat After = StatOf(Path);
    EXPECT_NE(After.st_ino, Before);
    EXPECT_EQ(After.st_uid, OrdinaryUid);
    EXPECT_EQ(After.st_gid, OrdinaryGid);
    EXPECT_EQ(After.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadBytes(Path), "new");
    EXPECT_EQ(ListFolder(Folder.Path()), "anagrammi.txt");
}

// Root ignores permission bits, so the folder is made immutable instead.
TEST(WholeReplacementTest, AFolderThatRefusesNewFilesFailsAndChangesNothing)
{
    TTempFolder Folder;
    TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    const std::string Path = Folder.File("anagrammi.txt");
    WriteBytes(Path, "old");
    TImmutableFolder Locked(Folder.Path());
    if (!Locked.Active())
        GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    try {
        ReplaceFileWhole(Path, "new");
        ADD_FAILURE() << "replaced";
    } catch (const EFCreateError& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot create file \"" + Path + "\". Operation not permitted");
    }
    EXPECT_EQ(ReadBytes(Path), "old");
    EXPECT_EQ(ListFolder(Folder.Path()), "anagrammi.txt");
    EXPECT_EQ(HiddenEntries(Cache.Path()), "");
}

} // namespace
