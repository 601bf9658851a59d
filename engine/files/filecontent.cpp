// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filecontent.h"

#include "files/filereading.h"
#include "files/hugepages.h"

std::shared_ptr<const TFileContent> TFileContent::Read(int AFd, const std::string& APath)
{
    const std::size_t Size = RegularFileSize(AFd, APath);
    // Left unset: the read fills it, and setting it first would touch every
    // page of a large file once more.
    auto Data = std::make_unique_for_overwrite<std::max_align_t[]>(
        (Size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    AdviseHugePages(Data.get(), Size);
    const std::size_t Filled = ReadInto(AFd, Data.get(), Size, APath);
    return std::shared_ptr<const TFileContent>(new TFileContent(std::move(Data), Filled));
}
