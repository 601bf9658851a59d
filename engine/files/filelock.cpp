// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds PollInterval{5};

// The real file, so that copies reaching it through different links or
// relative names share one lock.
fs::path RealPath(const std::string& APath)
{
    std::error_code Error;
    const fs::path Real = fs::weakly_canonical(APath, Error);
    return Error ? fs::path(APath) : Real;
}

int OpenLockFile(const std::string& APath)
{
    const std::string LockPath = TFileLock::LockFilePath(APath);
    int Fd = ::open(LockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // flock() needs no write access, so a lock file that has become
    // read-only still serves.
    if (Fd < 0)
        Fd = ::open(LockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0)
        Fd = ::open(RealPath(APath).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return Fd;
}

} // namespace

std::string TFileLock::LockFilePath(const std::string& APath)
{
    const fs::path Real = RealPath(APath);
    return (Real.parent_path() / ("." + Real.filename().string() + ".lock")).string();
}

TFileLock::TFileLock(const std::string& APath, std::chrono::milliseconds AWait)
    : FFd(OpenLockFile(APath))
{
    if (FFd.Get() < 0)
        return;
    const auto Deadline = std::chrono::steady_clock::now() + AWait;
    while (::flock(FFd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // A file system without locks cannot keep copies apart; the write
        // goes ahead as it always did.
        if (errno != EWOULDBLOCK)
            return;
        if (std::chrono::steady_clock::now() >= Deadline)
            throw EFileBusyError(APath);
        std::this_thread::sleep_for(PollInterval);
    }
}
