// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TLexicon;
class TFileContent;

// How a lexicon is laid out in a file that is read whole and searched as it
// lies in memory: a header, the key it was built for, then its arrays as they are in
// memory, and a checksum of all that before it as the last eight bytes.
// The header records the byte order and the sizes of what is stored, so
// that a file from another machine or another layout is refused.
class TLexiconImage
{
public:
    // Raised by hand whenever what is stored, or how, changes.
    static constexpr uint32_t LayoutVersion = 1;

    // The bytes of a file holding ALexicon for AKey.
    static std::string Write(const TLexicon& ALexicon, std::string_view AKey);
    // The lexicon that AFile holds for exactly AKey, viewing its content in
    // place, which it keeps; null when the file holds another key, another
    // layout, or is not whole and sound. Every offset in it is checked, so
    // that no file makes a search read outside it.
    static std::shared_ptr<const TLexicon> Read(std::shared_ptr<const TFileContent> AFile,
                                                std::string_view AKey);
};
