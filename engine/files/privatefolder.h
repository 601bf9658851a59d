// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <sys/stat.h>

// Where the program keeps what it makes for the user: $XDG_CACHE_HOME/verbanto
// (an absolute XDG_CACHE_HOME only), else ~/.cache/verbanto; nothing when
// neither variable names a place.
std::optional<std::filesystem::path> UserCacheFolderName();

// That folder when it is private (IsPrivateFolder); with AbCreate a missing
// one is made first (MakePrivateFolder). Nothing when there is no such folder.
std::optional<std::filesystem::path> PrivateCacheFolder(bool AbCreate);

// What is kept in AFolder is trusted as the user's own, so it counts only as
// a real folder (not a link) of the effective user that neither the group
// nor others may write.
bool IsPrivateFolder(const std::filesystem::path& AFolder);
// Makes AFolder, readable by the user alone, when it is missing, with its
// parents; whether it then is a private folder.
bool MakePrivateFolder(const std::filesystem::path& AFolder);

// A file or folder of the effective user that neither the group nor others
// may change.
bool IsOwnAndPrivate(const struct stat& AInfo);
