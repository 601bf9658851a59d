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
// The copy lies beside the file, or, when the folder refuses new files, in
// the user's cache folder ($XDG_CACHE_HOME/verbanto, by default
// ~/.cache/verbanto), under a hidden name made from the file's inode, so
// that each of its hard links finds it. It records the file's full path,
// inode and birth time, and is applied to no other file; it ends with a
// checksum, and one that does not match is ignored. The save holds the copy locked (flock) while it
// overwrites, so that no reader takes a save under way for one cut short.
class TOverwriteCopy
{
public:
    // Makes the copy of AData for ATarget, described by ATargetInfo, and
    // drops any older copy of it. Throws EFCreateError naming APath.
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
// Drops the copies of ATarget as AInfo describes it, a file that a save has
// just replaced as a whole, or is about to.
void ForgetCopies(const std::filesystem::path& ATarget, const struct stat& AInfo);
