// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/privatefolder.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> CacheFolderName()
{
    const char* Cache = std::getenv("XDG_CACHE_HOME");
    if (Cache && Cache[0] == '/')
        return fs::path(Cache) / "verbanto";
    const char* Home = std::getenv("HOME");
    if (!Home || Home[0] != '/')
        return std::nullopt;
    return fs::path(Home) / ".cache" / "verbanto";
}

bool MakeFolder(const fs::path& AFolder)
{
    for (const fs::path& Folder : {AFolder.parent_path(), AFolder})
        if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return true;
}

} // namespace

std::optional<fs::path> PrivateCacheFolder(bool AbCreate)
{
    const std::optional<fs::path> Folder = CacheFolderName();
    if (!Folder || (AbCreate && !MakeFolder(*Folder)))
        return std::nullopt;
    struct stat Info;
    if (::lstat(Folder->c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode) || !IsOwnAndPrivate(Info))
        return std::nullopt;
    return Folder;
}

bool IsOwnAndPrivate(const struct stat& AInfo)
{
    return AInfo.st_uid == ::geteuid() && (AInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
