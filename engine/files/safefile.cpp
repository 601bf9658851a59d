// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safefile.h"

#include "files/filedescriptor.h"
#include "files/fileerror.h"
#include "files/overwritecopy.h"
#include "files/temporaryfile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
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

// A new file that cannot keep the old one's owner or group keeps only the
// permission bits that both its own default and the old file allow, and
// none for a group other than the old one, so that replacing a file opens
// it to no one new.
void NarrowMode(int AFd, const struct stat& AOld)
{
    struct stat New;
    if (::fstat(AFd, &New) == 0)
        ::fchmod(AFd, AOld.st_mode & New.st_mode & (New.st_gid == AOld.st_gid ? 0777 : 0707));
}

int WriteAndSync(TFileOps& AOps, int AFd, std::string_view AData)
{
    const int Error = WriteAll(AOps, AFd, AData);
    if (Error != 0)
        return Error;
    return AOps.Sync(AFd) == 0 ? 0 : errno;
}

// Saves through a new file renamed over the target. Returns false, having
// changed nothing, when the new file cannot take the place of AOld, unless
// AbWhole asks for the new file all the same.
bool ReplaceByRename(const std::string& APath, const fs::path& ATarget, const struct stat* AOld,
                     std::string_view AData, TFileOps& AOps, bool AbWhole)
{
    RemoveStaleTemporaries(FolderOf(ATarget));
    TTemporaryFile Temp(FolderOf(ATarget), AOps);
    if (const int Error = Temp.OpenError(); Error != 0) {
        // The folder refuses new files, but the file itself may be writable.
        if (AOld && !AbWhole && (Error == EACCES || Error == EPERM))
            return false;
        throw EFCreateError(APath, Error);
    }
    if (AOld && !TakeOwnerAndMode(Temp.Fd(), *AOld)) {
        if (!AbWhole)
            return false;
        NarrowMode(Temp.Fd(), *AOld);
    }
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
    // A copy of an earlier save in place is of a file that is gone, unless
    // another hard link still holds it.
    if (AOld && AOld->st_nlink == 1)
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

// The regular file at ATarget that a save may replace, or nothing when
// there is none yet; throws EFCreateError naming APath for anything else.
std::optional<struct stat> ReplaceableFile(const std::string& APath, const fs::path& ATarget)
{
    struct stat Old;
    if (::lstat(ATarget.c_str(), &Old) != 0) {
        if (errno != ENOENT)
            throw EFCreateError(APath, errno);
        return std::nullopt;
    }
    // A rename would put a regular file in the place of a FIFO, a device or
    // a folder, and writing into those could block or reach hardware.
    if (!S_ISREG(Old.st_mode))
        throw EFCreateError(APath, S_ISDIR(Old.st_mode) ? EISDIR : EOPNOTSUPP);
    // A rename ignores the file's own permission; root passes, as it would
    // when writing.
    if (::faccessat(AT_FDCWD, ATarget.c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError(APath, errno);
    return Old;
}

} // namespace

void WriteFileAtomically(const std::string& APath, std::string_view AData, TFileOps& AOps)
{
    const fs::path Target = ResolveLinks(APath);
    const std::optional<struct stat> Old = ReplaceableFile(APath, Target);
    if (!Old) {
        ReplaceByRename(APath, Target, nullptr, AData, AOps, false);
        return;
    }
    // A rename would split hard links into separate files.
    if (Old->st_nlink > 1 || !ReplaceByRename(APath, Target, &*Old, AData, AOps, false))
        WriteInPlace(APath, Target, AData, AOps);
}

void ReplaceFileWhole(const std::string& APath, std::string_view AData, TFileOps& AOps)
{
    const fs::path Target = ResolveLinks(APath);
    const std::optional<struct stat> Old = ReplaceableFile(APath, Target);
    ReplaceByRename(APath, Target, Old ? &*Old : nullptr, AData, AOps, true);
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
