// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The fuzzer's input written to a file of its own, which the readers take as
// the program would: one file per process, written again for each input. In
// memory where the system has a tmpfs at /dev/shm: cutting and rewriting a
// file on a disk's file system takes most of the time of a run otherwise.
inline std::string InputFile(const uint8_t* AData, std::size_t ASize)
{
    static const std::string Path = [] {
        std::string Template = access("/dev/shm", W_OK) == 0 ? "/dev/shm/verbanto-fuzz-XXXXXX"
                                                             : "/tmp/verbanto-fuzz-XXXXXX";
        const int Fd = mkstemp(Template.data());
        if (Fd < 0)
            std::abort();
        close(Fd);
        return Template;
    }();
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    if (!File || std::fwrite(AData, 1, ASize, File) != ASize || std::fclose(File) != 0)
        std::abort();
    return Path;
}
