// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/fileops.h"
#include "files/temporaryfile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

// A save in place cannot be atomic, so before the first old byte is
// overwritten a complete copy of the new bytes is made, synced and named,
// and it goes only once the overwrite is synced. A copy that is found means
// an overwrite that did not finish: the next reading of the file puts the
// copy's bytes in (RestoreFromCopy).
//
// The copy is applied with the rights of whoever reads the file, so it
// lies only where no one else can put one: in the user's private cache
// folder (PrivateCacheFolder), never beside the file. It is named after the
// file's device and inode, so that a save or a reading through any of its
// hard links finds it, and it records the file's inode and birth time, so
// that it is applied to no later file that took the inode number. It is
// applied only when it is a regular file of the reader's own that no one
// else may write, and whole: it ends with a checksum, and one that does not
// match is ignored. The save holds the copy locked (flock) while it
// overwrites, so that no reader takes a save under way for one cut short.
class TOverwriteCopy
{
public:
    // Makes the copy of AData for ATarget, described by ATargetInfo, and
    // drops any older copy of it. Throws EFCreateError naming APath, also
    // when the user has no private cache folder.
    TOverwriteCopy(const std::string& APath, const std::filesystem::path& ATarget,
                   const struct stat& ATargetInfo, std::string_view AData, TFileOps& AOps);
    TOverwriteCopy(const TOverwriteCopy&) = delete;
    TOverwriteCopy& operator=(const TOverwriteCopy&) = delete;

    // The overwrite is synced: the copy is no longer needed.
    void Discard();

private:
    std::filesystem::path FPlace;
    std::unique_ptr<TTemporaryFile> FFile;
};

// Writes AData over the open file AFd from its start, then cuts the file to
// that length and syncs it; never empties it first. 0 or the errno.
int Overwrite(TFileOps& AOps, int AFd, std::string_view AData);

// Finishes the save in place of ATarget, a regular file, that a copy shows
// was cut short: true when its bytes were put in. A copy whose bytes the
// file holds already is only removed. Throws EFOpenError naming APath when
// the file cannot be read or written.
bool RestoreFromCopy(const std::string& APath, const std::filesystem::path& ATarget);
// Drops the copy of ATarget as AInfo describes it, a file that a save has
// just replaced as a whole, or is about to; also one that an earlier
// release left beside it, when it is the user's own.
void ForgetCopies(const std::filesystem::path& ATarget, const struct stat& AInfo);
