// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/temporaryfile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MaxNameAttempts = 100;
constexpr std::string_view Prefix = ".verbanto-";
constexpr std::string_view Symbols = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t SymbolCount = 6;

// Short and of fixed length, so that a target whose name is as long as the
// system allows still leaves room for it.
std::string TemporaryName()
{
    thread_local std::mt19937 Random(std::random_device{}());
    std::string Name(Prefix);
    for (std::size_t I = 0; I < SymbolCount; ++I)
        Name += Symbols[Random() % Symbols.size()];
    return Name;
}

bool IsTemporaryName(std::string_view AName)
{
    return AName.size() == Prefix.size() + SymbolCount && AName.starts_with(Prefix) &&
           AName.substr(Prefix.size()).find_first_not_of(Symbols) == std::string_view::npos;
}

// Calls ACreate with fresh names in AFolder until one is free; ACreate
// returns a negative value and sets errno when it fails.
template <typename TCreate>
int CreateUnderFreeName(const fs::path& AFolder, std::string& AName, TCreate ACreate)
{
    for (int Attempt = 0; Attempt < MaxNameAttempts; ++Attempt) {
        const std::string Name = (AFolder / TemporaryName()).string();
        const int Result = ACreate(Name.c_str());
        if (Result >= 0)
            AName = Name;
        if (Result >= 0 || errno != EEXIST)
            return Result;
    }
    errno = EEXIST;
    return -1;
}

// A named file is open to others for a moment before it is locked; one who
// took it for stale meanwhile has removed it, and it is made anew.
int CreateLockedUnderFreeName(const fs::path& AFolder, std::string& AName)
{
    for (int Attempt = 0; Attempt < MaxNameAttempts; ++Attempt) {
        const int Fd = CreateUnderFreeName(AFolder, AName, [](const char* AName) {
            return ::open(AName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (Fd < 0)
            return Fd;
        if (::flock(Fd, LOCK_EX) != 0) {
            const int Error = errno;
            ::unlink(AName.c_str());
            ::close(Fd);
            AName.clear();
            errno = Error;
            return -1;
        }
        struct stat Info;
        if (::fstat(Fd, &Info) == 0 && Info.st_nlink > 0)
            return Fd;
        ::close(Fd);
        AName.clear();
    }
    errno = EEXIST;
    return -1;
}

} // namespace

TTemporaryFile::TTemporaryFile(const fs::path& AFolder, TFileOps& AOps)
    : FFolder(AFolder), FFd(Open(AOps)), FOpenError(FFd.Get() < 0 ? errno : 0)
{}

TTemporaryFile::~TTemporaryFile()
{
    if (!FName.empty())
        ::unlink(FName.c_str());
}

int TTemporaryFile::Commit(const fs::path& ATarget)
{
    int Error = FName.empty() ? Link() : 0;
    if (Error == 0 && ::rename(FName.c_str(), ATarget.c_str()) != 0)
        Error = errno;
    if (Error == 0)
        FName.clear();
    return Error;
}

int TTemporaryFile::Close()
{
    return FFd.Close() == 0 ? 0 : errno;
}

int TTemporaryFile::Open(TFileOps& AOps)
{
    const int Fd = AOps.OpenUnnamed(FFolder.c_str(), 0666);
    if (Fd >= 0) {
        // Locked before it has a name, so it is never seen unheld.
        if (::flock(Fd, LOCK_EX) == 0)
            return Fd;
        const int Error = errno;
        ::close(Fd);
        errno = Error;
        return -1;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return Fd;
    return CreateLockedUnderFreeName(FFolder, FName);
}

int TTemporaryFile::Link()
{
    const std::string Self = "/proc/self/fd/" + std::to_string(FFd.Get());
    const int Result = CreateUnderFreeName(FFolder, FName, [&Self](const char* AName) {
        return ::linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, AName, AT_SYMLINK_FOLLOW);
    });
    return Result == 0 ? 0 : errno;
}

void RemoveStaleTemporaries(const fs::path& AFolder)
{
    // Not a directory_iterator: it cannot report running out of memory.
    const std::unique_ptr<DIR, int (*)(DIR*)> Folder(::opendir(AFolder.c_str()), ::closedir);
    if (!Folder)
        return;
    const int FolderFd = ::dirfd(Folder.get());
    while (const dirent* Entry = ::readdir(Folder.get())) {
        if (!IsTemporaryName(Entry->d_name))
            continue;
        const TFd Fd(::openat(FolderFd, Entry->d_name,
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat Held;
        struct stat Named;
        // Held by nobody, and still the file of that name: a save that took
        // the name since would hold its file already.
        if (Fd.Get() >= 0 && ::flock(Fd.Get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(Fd.Get(), &Held) == 0 && S_ISREG(Held.st_mode) &&
            ::fstatat(FolderFd, Entry->d_name, &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
            Named.st_ino == Held.st_ino && Named.st_dev == Held.st_dev)
            ::unlinkat(FolderFd, Entry->d_name, 0);
    }
}
