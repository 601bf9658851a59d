// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safefile.h"

#include "files/filedescriptor.h"
#include "files/fileerror.h"
#include "files/overwritecopy.h"
#include "files/temporaryfile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinkDepth = 40;

// Follows symbolic links so that the save replaces the file a link points
// to and leaves the link itself in place.
fs::path ResolveLinks(const std::string& APath)
{
    fs::path Path(APath);
    for (int Depth = 0; Depth < MaxLinkDepth; ++Depth) {
        std::error_code Error;
        if (!fs::is_symlink(Path, Error))
            return Path;
        const fs::path Target = fs::read_symlink(Path, Error);
        if (Error)
            return Path;
        Path = Target.is_absolute() ? Target : Path.parent_path() / Target;
    }
    throw EFCreateError(APath, ELOOP);
}

// Only root may give a file away, and anyone else only to his own groups;
// a file system without owners refuses even that but shows the same owner
// on every file. So what the new file holds after trying tells whether it
// can stand in for the old one.
bool TakeOwnerAndMode(int AFd, const struct stat& AOld)
{
    struct stat New;
    if (::fchown(AFd, AOld.st_uid, AOld.st_gid) != 0 &&
        (::fstat(AFd, &New) != 0 || New.st_uid != AOld.st_uid || New.st_gid != AOld.st_gid))
        return false;
    // After fchown, which clears the set-id bits.
    ::fchmod(AFd, AOld.st_mode & 07777);
    return true;
}

int WriteAndSync(TFileOps& AOps, int AFd, std::string_view AData)
{
    const int Error = WriteAll(AOps, AFd, AData);
    if (Error != 0)
        return Error;
    return AOps.Sync(AFd) == 0 ? 0 : errno;
}

// Saves through a new file renamed over the target. Returns false, having
// changed nothing, when the new file cannot take the place of AOld.
bool ReplaceByRename(const std::string& APath, const fs::path& ATarget, const struct stat* AOld,
                     std::string_view AData, TFileOps& AOps)
{
    RemoveStaleTemporaries(FolderOf(ATarget));
    TTemporaryFile Temp(FolderOf(ATarget), AOps);
    if (const int Error = Temp.OpenError(); Error != 0) {
        // The folder refuses new files, but the file itself may be writable.
        if (AOld && (Error == EACCES || Error == EPERM))
            return false;
        throw EFCreateError(APath, Error);
    }
    if (AOld && !TakeOwnerAndMode(Temp.Fd(), *AOld))
        return false;
    int Error = WriteAndSync(AOps, Temp.Fd(), AData);
    if (Error == 0)
        Error = Temp.Commit(ATarget);
    if (Error == 0)
        Error = Temp.Close();
    // A folder that cannot be synced still counts as a failed save, so the
    // document stays marked as changed.
    if (Error == 0)
        Error = SyncFolder(AOps, FolderOf(ATarget));
    if (Error != 0)
        throw EFCreateError(APath, Error);
    // A copy of an earlier save in place is of a file that is gone.
    if (AOld)
        ForgetCopies(ATarget, *AOld);
    return true;
}

void WriteInPlace(const std::string& APath, const fs::path& ATarget, std::string_view AData,
                  TFileOps& AOps)
{
    // Not blocking, in case a FIFO has taken the file's place meanwhile.
    TFd Fd(::open(ATarget.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat Info;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Info) != 0)
        throw EFCreateError(APath, errno);
    if (!S_ISREG(Info.st_mode))
        throw EFCreateError(APath, EOPNOTSUPP);
    // A disk too full for the new content is found before an old byte goes.
    if (!AData.empty() &&
        ::fallocate(Fd.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(AData.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        throw EFCreateError(APath, errno);
    TOverwriteCopy Copy(APath, ATarget, Info, AData, AOps);
    int Error = Overwrite(AOps, Fd.Get(), AData);
    if (Fd.Close() != 0 && Error == 0)
        Error = errno;
    // Should the overwrite fail, the copy stays for the next reading.
    if (Error != 0)
        throw EFCreateError(APath, Error);
    Copy.Discard();
}

} // namespace

void WriteFileAtomically(const std::string& APath, std::string_view AData, TFileOps& AOps)
{
    const fs::path Target = ResolveLinks(APath);
    struct stat Old;
    if (::lstat(Target.c_str(), &Old) != 0) {
        if (errno != ENOENT)
            throw EFCreateError(APath, errno);
        ReplaceByRename(APath, Target, nullptr, AData, AOps);
        return;
    }
    // A rename would put a regular file in the place of a FIFO, a device or
    // a folder, and writing into those could block or reach hardware.
    if (!S_ISREG(Old.st_mode))
        throw EFCreateError(APath, S_ISDIR(Old.st_mode) ? EISDIR : EOPNOTSUPP);
    // A rename ignores the file's own permission; root passes, as it would
    // when writing.
    if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError(APath, errno);
    // A rename would split hard links into separate files.
    if (Old.st_nlink > 1 || !ReplaceByRename(APath, Target, &Old, AData, AOps))
        WriteInPlace(APath, Target, AData, AOps);
}

bool RestoreInterruptedSave(const std::string& APath)
{
    fs::path Target;
    try {
        Target = ResolveLinks(APath);
    } catch (const EFileError&) {
        return false; // reading it fails the same way
    }
    return RestoreFromCopy(APath, Target);
}
