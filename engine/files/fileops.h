// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <sys/types.h>

// The system calls that saving makes and that can fail part way; tests
// replace them to make a write fall short, to refuse unnamed files or to
// stop a save at a chosen point.
class TFileOps
{
public:
    virtual ~TFileOps() = default;
    virtual ssize_t Write(int AFd, const char* AData, std::size_t ASize);
    virtual int Truncate(int AFd, off_t ASize);
    virtual int Sync(int AFd);
    // Opens a file without a name in AFolder (O_TMPFILE), to be named once
    // complete. Fails with EOPNOTSUPP, EISDIR or EINVAL where the system
    // cannot, and the save then uses a named temporary file.
    virtual int OpenUnnamed(const char* AFolder, mode_t AMode);

    static TFileOps& System();
};

// Writes all of AData at AFd's offset; 0 or the errno of the failure.
int WriteAll(TFileOps& AOps, int AFd, std::string_view AData);
// Syncs AFolder, so that names made or removed in it last; 0 or the errno.
int SyncFolder(TFileOps& AOps, const std::filesystem::path& AFolder);
// The folder that holds ATarget.
std::filesystem::path FolderOf(const std::filesystem::path& ATarget);
