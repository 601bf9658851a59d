// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/filedescriptor.h"
#include "files/fileops.h"

#include <filesystem>
#include <string>

// New content before it takes a file's place. It has no name until it is
// complete, so that a killed save leaves nothing behind; where the file
// system cannot do that, it has a short hidden name from the start. Whatever
// name it has is removed unless the file is committed.
//
// The file is locked (flock) from before it has a name until it is closed,
// so that a temporary file of our naming that nobody holds is known to be
// left over by a save that was killed.
class TTemporaryFile
{
public:
    TTemporaryFile(const std::filesystem::path& AFolder, TFileOps& AOps);
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    int OpenError() const { return FOpenError; }
    int Fd() const { return FFd.Get(); }

    // Names the written and synced file and renames it over ATarget; it
    // stays open, and locked, until Close. Returns 0 or the errno of the
    // failure.
    int Commit(const std::filesystem::path& ATarget);
    // Closing can report a late write error; 0 or the errno.
    int Close();

private:
    int Open(TFileOps& AOps);
    int Link();

    std::filesystem::path FFolder;
    std::string FName;
    TFd FFd;
    int FOpenError;
};

// Removes the temporary files of our naming in AFolder that no save holds:
// those of a save killed after its file was named and before the rename.
// Whatever cannot be removed stays; nothing is reported.
void RemoveStaleTemporaries(const std::filesystem::path& AFolder);
