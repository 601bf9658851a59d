// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the personal list as a file the user kept, then
// appends to it as the program does and reads it back.
#include "listchecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// In memory where there is a file system there, as every append syncs.
std::string ListPath()
{
    std::string Template = access("/dev/shm", W_OK) == 0 ? "/dev/shm/verbanto-fuzz-XXXXXX"
                                                         : "/tmp/verbanto-fuzz-XXXXXX";
    if (!mkdtemp(Template.data()))
        std::abort();
    return Template + "/parole.txt";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    static const std::string Path = ListPath();
    std::string Failed;
    try {
        Failed = listchecks::CheckPersonalList({reinterpret_cast<const char*>(AData), ASize}, Path);
    } catch (const EFileError& Error) {
        Failed = Error.what();
    }
    if (!Failed.empty()) {
        std::fprintf(stderr, "%s\n", Failed.c_str());
        std::abort();
    }
    return 0;
}
