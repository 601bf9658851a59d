// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/hugepages.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseHugePages(const void* AData, std::size_t ASize)
{
    const auto Start = reinterpret_cast<std::uintptr_t>(AData);
    // The start is rounded up and the end down to whole huge pages. For example, 4 MiB from 1 MiB
    // advises only 2 MiB to 4 MiB.
    const std::uintptr_t Begin = (Start + HugePageSize - 1) & ~(HugePageSize - 1);
    const std::uintptr_t End = (Start + ASize) & ~(HugePageSize - 1);
    if (End > Begin)
        ::madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
}
