// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <span>

// A whole file mapped read-only into memory, unmapped when the last holder
// lets go: what is read from it stays valid as long as it is held.
class TMappedFile
{
public:
    // Maps the regular file open as AFd, of ASize bytes; null when it cannot
    // be mapped (nothing to map in an empty file).
    static std::shared_ptr<const TMappedFile> Map(int AFd, std::size_t ASize);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::span<const std::byte> Bytes() const { return {FData, FSize}; }

private:
    TMappedFile(const std::byte* AData, std::size_t ASize) : FData(AData), FSize(ASize) {}

    const std::byte* FData;
    std::size_t FSize;
};
