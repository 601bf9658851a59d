// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/textencoding.h"

#include <string>
#include <string_view>
#include <vector>

// How word lists are decoded and cut into lines. Lists come from anywhere:
// other editors, other systems, damaged disks; documents and settings have
// readers of their own that these rules must not reach.

// The encoding of a list: as DetectTextEncoding finds it, or UTF-16BE after
// its mark.
TTextEncoding DetectListEncoding(std::string_view ABytes);

// The whole text of a list, its mark dropped (see DecodeListLine).
std::u16string DecodeListText(std::string_view ABytes);

// The lines of ABody, the bytes after the mark of a list in AEncoding, each
// with its line end as the file holds it: LF, CR LF or CR alone. A UTF-16
// body of an odd number of bytes has a stray byte somewhere, after which
// every character stands one byte out of step; there line ends are looked
// for at every byte, so that the lines after it are still found.
std::vector<std::string_view> ListLines(std::string_view ABody, TTextEncoding AEncoding);

// The text of one line from ListLines. A UTF-16 line of an odd number of
// bytes holds the stray byte: it is left out where the rest reads best, that
// is where the most characters are found to be plain Latin ones.
std::u16string DecodeListLine(std::string_view ALine, TTextEncoding AEncoding);

// Whether AText holds a control character (C0, DEL or C1): no word does,
// and one that reached an attempt would be typed there unseen.
bool HoldsControl(std::u16string_view AText);
