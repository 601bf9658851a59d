// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// AText without the blanks at either end. Blanks are every code up to 32:
// spaces, tabs, line breaks (the CR of CR LF too) and the other control
// characters; the no-break space is no blank. A text is blank when nothing
// is left. Inline, since a word list trims every one of its lines.
inline constexpr std::u16string_view TrimBlanks(std::u16string_view AText)
{
    while (!AText.empty() && AText.front() <= u' ')
        AText.remove_prefix(1);
    while (!AText.empty() && AText.back() <= u' ')
        AText.remove_suffix(1);
    return AText;
}
