// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagramvariety.h"

#include <algorithm>

bool TAnagramVariety::Admit(TAnagramResult& ARow)
{
    if (Settled())
        return true;
    if (ARow.Words.size() > FFirstWord) {
        std::size_t& Seen = FFirstWords[ARow.Words[FFirstWord]];
        if (Seen == SameFirstWord) {
            FHeld.push_back(std::move(ARow));
            return false;
        }
        ++Seen;
    }
    ++FGiven;
    return true;
}

std::vector<TAnagramResult> TAnagramVariety::Release()
{
    std::vector<TAnagramResult> Held;
    Held.swap(FHeld);
    FGiven = std::max(FGiven, FirstRows);
    return Held;
}
