// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds a section, a key, a value and the bytes of a file to the INI writer
// and checks what it promises: the value reads back as written, and the
// other keys and sections are as they were.
#include "iniwritecheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const std::string Problem =
        IniWriteCheck::Problem(std::string_view(reinterpret_cast<const char*>(AData), ASize));
    if (!Problem.empty()) {
        std::fprintf(stderr, "%s\n", Problem.c_str());
        std::abort();
    }
    return 0;
}
