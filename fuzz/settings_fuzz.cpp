// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings file reader, through a real file as
// the program reads it, and writes back what it read.
#include "inputfile.h"
#include "settingsreadcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const std::string Path = InputFile(AData, ASize);
    const std::string Problem = SettingsReadCheck::Problem(
        Path, std::string_view(reinterpret_cast<const char*>(AData), ASize));
    if (!Problem.empty()) {
        std::fprintf(stderr, "%s\n", Problem.c_str());
        std::abort();
    }
    return 0;
}
