// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The count of entries of ABytes when they are the text of an INI file as
// older releases wrote their documents, and nothing otherwise. Such a text
// is in an encoding the legacy reader decodes, every byte decoded and none
// of them NUL, and each of its lines is blank, a comment (";" or "#"), a
// "[section]" header or a "key=value" entry under a header; an empty file
// is one. Any other bytes would be read as a document with nothing in it,
// and saved over as one.
std::optional<std::size_t> IniTextEntries(std::string_view ABytes);
