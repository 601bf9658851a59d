// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filecontent.h"

#include "files/filereading.h"
#include "files/hugepages.h"

namespace {

// A large file's memory starts on a huge page, so that a few faults fill
// it instead of one per 4 KiB page: the Italian list's 9 MiB cache read
// into memory just taken made some 2,300 faults, on huge pages some 300.
std::align_val_t AlignmentFor(std::size_t ASize)
{
    return ASize >= HugePageSize ? std::align_val_t{HugePageSize}
                                 : std::align_val_t{alignof(std::max_align_t)};
}

} // namespace

std::shared_ptr<const TFileContent> TFileContent::Read(int AFd, const std::string& APath)
{
    const std::size_t Size = RegularFileSize(AFd, APath);
    const std::align_val_t Alignment = AlignmentFor(Size);
    // Left unset: the read fills it, and setting it first would touch every
    // page once more.
    std::unique_ptr<std::byte[], TFree> Data(
        static_cast<std::byte*>(::operator new[](Size, Alignment)), TFree{Alignment});
    AdviseHugePages(Data.get(), Size);
    const std::size_t Filled = ReadInto(AFd, Data.get(), Size, APath);
    return std::shared_ptr<const TFileContent>(new TFileContent(std::move(Data), Filled));
}
