// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>

// The whole of a file read once into memory of its own, aligned for any
// plain type, so that arrays written to the file are read where they lie.
// Unlike a mapping, nothing done to the file afterwards reaches it: a file
// cut under a mapping kills the process at its next read of it, and one
// rewritten in place changes what it reads.
class TFileContent
{
public:
    // The regular file open as AFd, from where it stands to its end; named
    // APath in errors. Throws EFOpenError when it cannot be read.
    static std::shared_ptr<const TFileContent> Read(int AFd, const std::string& APath);

    std::span<const std::byte> Bytes() const { return {FData.get(), FSize}; }

private:
    struct TFree
    {
        std::align_val_t Alignment;
        void operator()(std::byte* AData) const { ::operator delete[](AData, Alignment); }
    };

    TFileContent(std::unique_ptr<std::byte[], TFree> AData, std::size_t ASize)
        : FData(std::move(AData)), FSize(ASize)
    {}

    std::unique_ptr<std::byte[], TFree> FData;
    std::size_t FSize;
};
