// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Keeps the first rows varied: among the first FirstRows rows given, no
// first word found (the longest) stands in more than SameFirstWord. A row
// that would break this is held, and comes after the first FirstRows rows,
// or when the search ends, whichever is first, in the order it came. When
// MostHeld rows wait, the search gives up looking for others: among many
// rows that score alike, the others may be a very long search away.
class TAnagramVariety
{
public:
    static constexpr std::size_t FirstRows = 20;
    static constexpr std::size_t SameFirstWord = 3;
    static constexpr std::size_t MostHeld = 5000;

    // AFirstWord: where the words found start in a row.
    explicit TAnagramVariety(std::size_t AFirstWord) : FFirstWord(AFirstWord) {}

    // Whether ARow may be given now, as the next row; when not, it is
    // taken and held.
    bool Admit(TAnagramResult& ARow);
    // The rows held, to be given now, in order.
    std::vector<TAnagramResult> Release();
    bool Holding() const { return !FHeld.empty(); }
    // Whether what is held may come now: the first rows are all given, or
    // too many wait.
    bool Settled() const { return FGiven >= FirstRows || FHeld.size() >= MostHeld; }

private:
    std::size_t FFirstWord;
    std::size_t FGiven = 0;
    std::map<std::u16string, std::size_t> FFirstWords;
    std::vector<TAnagramResult> FHeld;
};
