// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the decision of which reader a file goes to, and
// opens the file as the program does, to see that both agree.
#include "documentlayoutcheck.h"
#include "inputfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const std::string Path = InputFile(AData, ASize);
    const std::string Problem = DocumentLayoutCheck::Problem(
        Path, std::string_view(reinterpret_cast<const char*>(AData), ASize));
    if (!Problem.empty()) {
        std::fprintf(stderr, "%s\n", Problem.c_str());
        std::abort();
    }
    return 0;
}
