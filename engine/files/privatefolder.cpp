// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/privatefolder.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

std::optional<fs::path> UserCacheFolderName()
{
    const char* Cache = std::getenv("XDG_CACHE_HOME");
    // A relative or empty XDG_CACHE_HOME is passed over for HOME, so XDG_CACHE_HOME=cache with
    // HOME=/home/u gives /home/u/.cache/verbanto.
    if (Cache && Cache[0] == '/')
        return fs::path(Cache) / "verbanto";
    const char* Home = std::getenv("HOME");
    if (!Home || Home[0] != '/')
        return std::nullopt;
    return fs::path(Home) / ".cache" / "verbanto";
}

std::optional<fs::path> PrivateCacheFolder(bool AbCreate)
{
    const std::optional<fs::path> Folder = UserCacheFolderName();
    // Without AbCreate nothing is made: a missing folder fails lstat in IsPrivateFolder, so the
    // result is nothing.
    if (!Folder || !(AbCreate ? MakePrivateFolder(*Folder) : IsPrivateFolder(*Folder)))
        return std::nullopt;
    return Folder;
}

bool IsPrivateFolder(const fs::path& AFolder)
{
    struct stat Info;
    // lstat, not stat, so a link to a folder is judged as the link itself and fails S_ISDIR.
    return ::lstat(AFolder.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode) && IsOwnAndPrivate(Info);
}

bool MakePrivateFolder(const fs::path& AFolder)
{
    // A cache folder of the user's that is missing too (~/.cache) is made
    // private as well; deeper parents are left as the umask makes them.
    const fs::path Parent = AFolder.parent_path();
    if (::mkdir(Parent.c_str(), 0700) != 0 && errno == ENOENT) {
        std::error_code Ignored;
        fs::create_directories(Parent, Ignored);
    }
    ::mkdir(AFolder.c_str(), 0700);
    return IsPrivateFolder(AFolder);
}

bool IsOwnAndPrivate(const struct stat& AInfo)
{
    // Only write bits count, so 0755 passes and 0775 fails.
    return AInfo.st_uid == ::geteuid() && (AInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
