// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <sys/stat.h>

// The user's own cache folder, $XDG_CACHE_HOME/verbanto (an absolute
// XDG_CACHE_HOME only), else ~/.cache/verbanto. What is kept there is
// trusted as the user's own, so the folder counts only when it is a real
// folder (not a link) of the effective user that neither the group nor
// others may write. With AbCreate a missing folder is made, readable by the
// user alone. Nothing when there is no such folder.
std::optional<std::filesystem::path> PrivateCacheFolder(bool AbCreate);

// A file or folder of the effective user that neither the group nor others
// may change.
bool IsOwnAndPrivate(const struct stat& AInfo);
