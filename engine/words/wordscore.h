// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// How common a word is: the natural log of its frequency relative to the
// commonest word, in hundredths. 0 for the commonest, below 0 for the rest,
// never above, so that adding a word never raises a sum of scores.
using TWordScore = int32_t;
