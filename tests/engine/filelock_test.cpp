// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filedescriptor.h"
#include "files/filelock.h"
#include "tempfolder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace {

using namespace std::chrono_literals;

// Whether another open of APath could take a lock on it now.
bool Lockable(const std::string& APath)
{
    const TFd Fd(::open(APath.c_str(), O_RDONLY | O_CLOEXEC));
    return Fd.Get() >= 0 && ::flock(Fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

// Locks taken on separate opens exclude each other, within one process too.
TEST(FileLockTest, AHeldLockMakesTheNextWriterGiveUpNamingTheFile)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("verbanto.ini");
    {
        const TFileLock Held(Path);
        try {
            TFileLock Second(Path, 20ms);
            FAIL() << "locked twice";
        } catch (const EFileBusyError& Error) {
            EXPECT_EQ(std::string(Error.what()),
                      "Cannot create file \"" + Path + "\". " + EFileBusyError::Reason);
        }
    }
    EXPECT_NO_THROW((TFileLock{Path, 20ms})) << "released with its holder";
}

// Copies that reach the file through a link, or by another name, share the
// lock of the real file.
TEST(FileLockTest, TheLockFileLiesBesideTheRealFile)
{
    TTempFolder Folder;
    std::filesystem::create_directory(Folder.Path() / "real");
    WriteBytes(Folder.File("real/parole.txt"), "arco\n");
    std::filesystem::create_symlink("real/parole.txt", Folder.Path() / "link.txt");
    const std::string Beside = Folder.File("real/.parole.txt.lock");
    EXPECT_EQ(TFileLock::LockFilePath(Folder.File("link.txt")), Beside);
    EXPECT_EQ(TFileLock::LockFilePath(Folder.File("real/../real/parole.txt")), Beside);
    const TFileLock Held(Folder.File("link.txt"));
    EXPECT_TRUE(std::filesystem::exists(Beside));
    EXPECT_FALSE(Lockable(Beside));
}

// There a save writes the file in place, so the file itself can carry the
// lock; and a lock file made before is still used.
TEST(FileLockTest, AFolderThatRefusesNewFilesLocksTheFileItself)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("verbanto.ini");
    const std::string Other = Folder.File("parole.txt");
    WriteBytes(Path, "[MAIN]\n");
    WriteBytes(Other, "arco\n");
    {
        const TFileLock Before(Other);
    }
    TImmutableFolder Locked(Folder.Path());
    if (!Locked.Active())
        GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    {
        const TFileLock Held(Path);
        EXPECT_FALSE(std::filesystem::exists(TFileLock::LockFilePath(Path)));
        EXPECT_FALSE(Lockable(Path));
        EXPECT_THROW((TFileLock{Path, 20ms}), EFileBusyError);
    }
    const TFileLock Held(Other);
    EXPECT_FALSE(Lockable(TFileLock::LockFilePath(Other)));
    EXPECT_TRUE(Lockable(Other));
}

} // namespace
