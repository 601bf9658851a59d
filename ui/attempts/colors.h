// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config.h"
#include "letters/letters.h"
#include "qcolor.h"

// The tab colour of an attempt's status among the chosen ones, as stored
// colours; an empty attempt keeps the control's face.
inline constexpr TColor ButtonFaceColor = static_cast<TColor>(0xFF00000F);
TColor StatusColor(TAnagramStatus AStatus, const TTabColors& AColors);
