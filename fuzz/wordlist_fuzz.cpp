// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the word list reader, as a list and as a
// personal list.
#include "listchecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const std::string Failed =
        listchecks::CheckWordList({reinterpret_cast<const char*>(AData), ASize});
    if (!Failed.empty()) {
        std::fprintf(stderr, "%s\n", Failed.c_str());
        std::abort();
    }
    return 0;
}
