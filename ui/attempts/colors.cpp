// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/colors.h"

// asComplete maps to the Exact colour; asEmpty, and any value not listed, falls through to
// ButtonFaceColor.
TColor StatusColor(TAnagramStatus AStatus, const TTabColors& AColors)
{
    switch (AStatus) {
    case TAnagramStatus::asIncomplete:
        return AColors.Incomplete;
    case TAnagramStatus::asComplete:
        return AColors.Exact;
    case TAnagramStatus::asExcess:
        return AColors.Excess;
    case TAnagramStatus::asEmpty:
        break;
    }
    return ButtonFaceColor;
}
