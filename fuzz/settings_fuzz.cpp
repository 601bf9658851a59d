// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings file reader, through a real file as
// the program reads it, and writes back what it read.
#include "settingsreadcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string InputPath()
{
    std::string Template = "/tmp/verbanto-fuzz-XXXXXX";
    const int Fd = mkstemp(Template.data());
    if (Fd < 0)
        std::abort();
    close(Fd);
    return Template;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    static const std::string Path = InputPath();
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    if (!File || std::fwrite(AData, 1, ASize, File) != ASize || std::fclose(File) != 0)
        std::abort();
    const std::string Problem = SettingsReadCheck::Problem(
        Path, std::string_view(reinterpret_cast<const char*>(AData), ASize));
    if (!Problem.empty()) {
        std::fprintf(stderr, "%s\n", Problem.c_str());
        std::abort();
    }
    return 0;
}
