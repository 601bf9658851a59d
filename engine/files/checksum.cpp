// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/checksum.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint64_t Prime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr uint64_t Prime3 = 0x165667B19E3779F9u;
constexpr uint64_t Prime4 = 0x85EBCA77C2B2AE63u;

// memcpy allows unaligned reads; the value follows the host's byte order, so the same bytes give
// different sums on little- and big-endian machines.
uint64_t Load(const unsigned char* ABytes)
{
    uint64_t Value;
    std::memcpy(&Value, ABytes, sizeof Value);
    return Value;
}

// Each round mixes one 64-bit word into an accumulator by multiply, rotate and multiply; all
// arithmetic wraps modulo 2^64.
uint64_t Round(uint64_t AAccumulator, uint64_t AInput)
{
    return std::rotl(AAccumulator + AInput * Prime2, 31) * Prime1;
}

} // namespace

uint64_t ChecksumBytes(const void* AData, std::size_t ASize)
{
    const auto* Bytes = static_cast<const unsigned char*>(AData);
    // The four lanes take 32-byte blocks, eight bytes per lane. 0 - Prime1 wraps, which is
    // well-defined for unsigned values.
    std::array<uint64_t, 4> Lanes{Prime1 + Prime2, Prime2, 0, 0 - Prime1};
    std::size_t I = 0;
    for (; I + 32 <= ASize; I += 32)
        for (std::size_t L = 0; L < Lanes.size(); ++L)
            Lanes[L] = Round(Lanes[L], Load(Bytes + I + 8 * L));
    // The lanes are merged even when no full block was read, so short inputs hash from their
    // starting values.
    uint64_t Hash = std::rotl(Lanes[0], 1) + std::rotl(Lanes[1], 7) + std::rotl(Lanes[2], 12) +
                    std::rotl(Lanes[3], 18);
    for (const uint64_t Lane : Lanes)
        Hash = (Hash ^ Round(0, Lane)) * Prime1 + Prime4;
    // Adding the length separates inputs whose tails would otherwise mix the same way; 40 bytes,
    // for example, are one block, one 8-byte word and no single bytes.
    Hash += ASize;
    for (; I + 8 <= ASize; I += 8)
        Hash = std::rotl(Hash ^ Round(0, Load(Bytes + I)), 27) * Prime1 + Prime4;
    // The last bytes below eight go in one at a time; a 5-byte input goes through this loop only.
    for (; I < ASize; ++I)
        Hash = std::rotl(Hash ^ Bytes[I] * Prime3, 11) * Prime1;
    // These final shifts and multiplies spread every input bit over the whole result.
    Hash ^= Hash >> 33;
    Hash *= Prime2;
    Hash ^= Hash >> 29;
    Hash *= Prime3;
    return Hash ^ Hash >> 32;
}
