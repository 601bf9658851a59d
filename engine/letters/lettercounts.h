// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

// The letters of a word or of what is left of a sentence, as the word
// searches scan them by the million: a count per letter A to Z (index 0 for
// A) in a byte, padded to 32 so that comparing two is one vector operation.
// The functions are inline for the same reason.
using TLetterCounts = std::array<uint8_t, 32>;

// The most of one letter a count holds.
inline constexpr int32_t MaxLetterCount = std::numeric_limits<uint8_t>::max();

// The counts of a tally; counts below zero are taken as zero, counts above
// MaxLetterCount as MaxLetterCount. Where a count cut short would give a
// wrong answer, CountsHold says so first.
inline TLetterCounts CountsOf(const TLetters& ALetters)
{
    TLetterCounts Counts{};
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Counts[L - u'A'] =
            static_cast<uint8_t>(std::clamp<int32_t>(ALetters[L], 0, MaxLetterCount));
    return Counts;
}

// Whether CountsOf gives every count of ALetters as it is.
inline bool CountsHold(const TLetters& ALetters)
{
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        if (ALetters[L] > MaxLetterCount)
            return false;
    return true;
}

// Bit I set when letter I occurs: most sets of counts that do not fit one
// another are told apart by their masks alone. Indexing a large list asks
// for a mask per word, so eight counts are taken at a time: a byte's high
// bit is set where its count is not zero, then the eight high bits are
// gathered into one byte by a multiplication.
inline uint32_t MaskOf(const TLetterCounts& ACounts)
{
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
    constexpr uint64_t HighBits = 0x8080808080808080u;
    constexpr uint64_t Gather = 0x0102040810204080u;
    uint32_t Mask = 0;
    for (std::size_t Part = 0; Part < ACounts.size() / sizeof(uint64_t); ++Part) {
        uint64_t Counts;
        std::memcpy(&Counts, ACounts.data() + Part * sizeof Counts, sizeof Counts);
        const uint64_t NonZero = (((Counts & Low7) + Low7) | Counts) & HighBits;
        Mask |= static_cast<uint32_t>(((NonZero >> 7) * Gather) >> 56) << (8 * Part);
    }
    return Mask & ((1u << LetterCount) - 1);
}

// Whether APart takes no letter more often than AWhole holds it.
inline bool CountsWithin(const TLetterCounts& APart, const TLetterCounts& AWhole)
{
    // max(a, b) == b exactly when a <= b; without branches or an early exit
    // the loop compiles to a few vector instructions.
    uint8_t Over = 0;
    for (std::size_t I = 0; I < APart.size(); ++I)
        Over |= static_cast<uint8_t>(std::max(APart[I], AWhole[I]) ^ AWhole[I]);
    return Over == 0;
}

inline bool CountsEmpty(const TLetterCounts& ACounts)
{
    uint8_t Any = 0;
    for (const uint8_t Count : ACounts)
        Any |= Count;
    return Any == 0;
}

inline uint32_t CountsTotal(const TLetterCounts& ACounts)
{
    return std::accumulate(ACounts.begin(), ACounts.end(), 0u);
}

// AWhole less APart, which must lie within it.
inline TLetterCounts CountsMinus(const TLetterCounts& AWhole, const TLetterCounts& APart)
{
    // The result may be built where an argument lies (R = CountsMinus(R, P)):
    // read from copies, the loop is two vector subtractions instead of 32
    // bytes one by one.
    const TLetterCounts Whole = AWhole;
    const TLetterCounts Part = APart;
    TLetterCounts Rest;
    for (std::size_t I = 0; I < Rest.size(); ++I)
        Rest[I] = static_cast<uint8_t>(Whole[I] - Part[I]);
    return Rest;
}
