// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The whole content of a regular file, read at once into a buffer of the
// file's size. Anything else (a folder, a pipe, a device) is refused before
// a byte is read. Throws EFOpenError naming APath.
std::string ReadWholeFile(const std::string& APath);
// The same, but nothing when there is no file of that name (a settings file
// that was never written).
std::optional<std::string> ReadFileIfExists(const std::string& APath);
// The same for a file already open as AFd, named APath in errors.
std::string ReadOpenFile(int AFd, const std::string& APath);
// The size of the regular file open as AFd; anything else is refused, as
// ReadWholeFile does. Throws EFOpenError naming APath.
std::size_t RegularFileSize(int AFd, const std::string& APath);
// Reads from AFd into ABuffer until ASize bytes are there or the file ends;
// how many were read. Throws EFOpenError naming APath.
std::size_t ReadInto(int AFd, void* ABuffer, std::size_t ASize, const std::string& APath);

// A file as one read found it: its content, nothing when there was no file
// of that name, and the time of its last change.
struct TFileSnapshot
{
    std::string Path;
    std::optional<std::string> Bytes;
    // Nanoseconds since the epoch.
    long long ModifiedNs = 0;
};
