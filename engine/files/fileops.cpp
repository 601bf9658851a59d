// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileops.h"

#include "files/filedescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

ssize_t TFileOps::Write(int AFd, const char* AData, std::size_t ASize)
{
    return ::write(AFd, AData, ASize);
}

int TFileOps::Truncate(int AFd, off_t ASize)
{
    return ::ftruncate(AFd, ASize);
}

int TFileOps::Sync(int AFd)
{
    return ::fsync(AFd);
}

int TFileOps::OpenUnnamed(const char* AFolder, mode_t AMode)
{
    // The file is named through /proc/self/fd, so without /proc it could
    // never be named.
    static const bool ProcMounted = ::access("/proc/self/fd", X_OK) == 0;
    if (!ProcMounted) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(AFolder, O_TMPFILE | O_WRONLY | O_CLOEXEC, AMode);
}

TFileOps& TFileOps::System()
{
    static TFileOps Ops;
    return Ops;
}

int WriteAll(TFileOps& AOps, int AFd, std::string_view AData)
{
    while (!AData.empty()) {
        const ssize_t Written = AOps.Write(AFd, AData.data(), AData.size());
        // A short write only drops the bytes written: 4 of 10 written leaves 6 for the next call.
        // A write that returns 0 is reported as ENOSPC, so the loop cannot spin forever.
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return Written == 0 ? ENOSPC : errno;
        AData.remove_prefix(static_cast<std::size_t>(Written));
    }
    return 0;
}

int SyncFolder(TFileOps& AOps, const std::filesystem::path& AFolder)
{
    TFd Fd(::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Fd.Get() < 0)
        return errno;
    // errno is read into the return value before TFd closes the descriptor, so the close cannot
    // change it.
    return AOps.Sync(Fd.Get()) == 0 ? 0 : errno;
}

std::filesystem::path FolderOf(const std::filesystem::path& ATarget)
{
    // A bare name such as "a" has an empty parent, which names no folder to open.
    return ATarget.has_parent_path() ? ATarget.parent_path() : std::filesystem::path(".");
}
