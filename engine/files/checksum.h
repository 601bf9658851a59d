// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// A 64-bit checksum of a run of bytes, to tell a damaged or changed file
// from the one written: four independent lanes of 64-bit multiplies, so
// that a whole cache file is checked in well under a millisecond. Not a
// defence against someone forging a file, only against accidents.
uint64_t ChecksumBytes(const void* AData, std::size_t ASize);
