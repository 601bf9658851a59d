// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/filedescriptor.h"
#include "files/fileerror.h"

#include <chrono>
#include <string>

// Another running copy held a file's lock for longer than we wait.
class EFileBusyError : public EFCreateError
{
public:
    static constexpr const char* Reason = "Another running copy of the program is writing it.";

    explicit EFileBusyError(const std::string& APath) : EFCreateError(APath, Reason) {}
};

// One writer at a time for a file that running copies of the program read,
// change and write back (the settings, the personal list): without it, two
// copies that read the same old content each write back their own change
// only, and one of them is lost. Every such change holds the lock from its
// read to the end of its write.
//
// The lock is an advisory flock() on a hidden file beside the file, found
// through its symbolic links: ".NAME.lock". The lock file is never removed,
// since a copy could still be waiting on the one removed. Where the folder
// refuses new files and no lock file is there yet, the file itself is locked
// instead: in such a folder a save cannot rename a new file over it but
// writes it in place, so every copy locks the same file. Where there is not
// even that file, nobody can create it, and there is nothing to keep apart.
class TFileLock
{
public:
    // Long enough for another copy's write on a slow disk, short enough
    // that a copy stuck while holding the lock does not freeze this one.
    static constexpr std::chrono::milliseconds DefaultWait{5000};

    // Waits up to AWait for the lock of the file APath. Throws
    // EFileBusyError naming APath when it stays held.
    explicit TFileLock(const std::string& APath, std::chrono::milliseconds AWait = DefaultWait);
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // The lock file of APath.
    static std::string LockFilePath(const std::string& APath);

private:
    TFd FFd;
};
