// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/fileops.h"

#include <string>
#include <string_view>

// Replaces the file with AData so that either the old or the new content
// survives any failure or crash: the new content goes to a file without a
// name in the same folder (or, where the file system has none, to a short
// hidden temporary name), is synced, named and renamed over the target, then
// the folder is synced. A failed save leaves no temporary file behind; one
// killed between naming its file and the rename leaves it to the next save
// or reading in that folder, which removes it.
//
// A symbolic link is written through and kept; the target's permission bits
// and owner are kept; a new file gets 0666 less the umask. Only a regular
// file or no file is replaced, and only when the caller may write to it.
//
// Where a rename would change what the file is, the file is written in
// place instead: when it has more than one hard link, when the new file
// could not be given the old one's owner and group, or when the folder
// refuses new files but the file itself is writable. Such a save first
// keeps a complete, synced copy of the new content (TOverwriteCopy), then
// writes over the old bytes, sets the length and syncs; a save that cannot
// make the copy changes nothing and fails. So a failure or crash leaves the
// old content, the new content, or the copy from which the next reading
// (RestoreInterruptedSave) puts the new content in.
//
// The copy lies in the user's private cache folder; where there is none, a
// save in place fails and changes nothing (see TOverwriteCopy).
//
// For documents, the settings and the files the program keeps for the user.
// Throws EFCreateError naming APath.
void WriteFileAtomically(const std::string& APath, std::string_view AData,
                         TFileOps& AOps = TFileOps::System());

// Replaces the file with AData only as a whole, never in place: by the
// rename of WriteFileAtomically, also where that splits a hard link (the
// other names keep the old content) or where the new file cannot have the
// old one's owner and group (it is then the caller's, with only the
// permission bits both allow). A folder that refuses new files fails the
// replacement and changes nothing. So a failure or crash leaves the old file
// or the new one, whole, and no copy to apply; a kill in the moment between
// naming the new file and the rename leaves a hidden temporary file, which
// the next save or reading in that folder removes.
//
// For what is never read back as a document: exports, which a program
// other than ours may be reading, and caches that others have mapped.
// Throws EFCreateError naming APath.
void ReplaceFileWhole(const std::string& APath, std::string_view AData,
                      TFileOps& AOps = TFileOps::System());

// To be called before a file that may have been saved in place is read:
// finishes a save in place of APath that was cut short, from its copy.
// True when it did, so that the user is told. Throws EFOpenError naming
// APath when the file needs it but cannot be written.
bool RestoreInterruptedSave(const std::string& APath);
