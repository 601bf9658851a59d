// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/mappedfile.h"

#include <sys/mman.h>

std::shared_ptr<const TMappedFile> TMappedFile::Map(int AFd, std::size_t ASize)
{
    // mmap refuses a zero length, so an empty file gives null, the same as a failed mapping.
    if (ASize == 0)
        return nullptr;
    void* Data = ::mmap(nullptr, ASize, PROT_READ, MAP_PRIVATE, AFd, 0);
    if (Data == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<const TMappedFile>(
        new TMappedFile(static_cast<const std::byte*>(Data), ASize));
}

// Runs only when the last shared_ptr holder lets go, so spans taken from Bytes() stay valid until
// then.
TMappedFile::~TMappedFile()
{
    ::munmap(const_cast<std::byte*>(FData), FSize);
}
