// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Whether ABytes are the text of an INI file as older releases wrote their
// documents: in an encoding the legacy reader decodes, every byte decoded
// and none of them NUL, and every line blank, a comment (";" or "#"), a
// "[section]" header or a "key=value" entry under a header. An empty file
// is such a text. Anything else would be read as a document with nothing in
// it, and saved over as one. Gives the count of entries of such a text, and
// nothing for any other bytes.
std::optional<std::size_t> IniTextEntries(std::string_view ABytes);
