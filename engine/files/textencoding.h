// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The encodings of the text files that older releases and other editors
// leave behind.
enum class TTextEncoding
{
    teUtf16Le,     // after the mark FF FE
    teUtf16Be,     // after the mark FE FF; only word lists are read so
    teUtf8Marked,  // after the mark EF BB BF; damaged bytes are tolerated
    teUtf8,        // no mark, valid UTF-8 throughout
    teWindows1252, // no mark, anything else
};

// Which of the encodings above ABytes are in, UTF-16BE left out: documents
// and settings never held it, and FE FF there has always been two letters.
TTextEncoding DetectTextEncoding(std::string_view ABytes);
// The byte-order mark that starts a text in AEncoding; empty when it has none.
std::string_view ByteOrderMark(TTextEncoding AEncoding);

// Decodes the bytes of a text file written by an older release, which may be
// UTF-16LE or UTF-8 after a byte-order mark, UTF-8 without one, or the
// Windows-1252 of the machine that wrote it. The byte-order mark is dropped.
std::u16string DecodeText(std::string_view ABytes);
// Decodes bytes that follow the mark, if any, of a text in AEncoding.
std::u16string DecodeTextAs(std::string_view ABytes, TTextEncoding AEncoding);
// The bytes of AText in AEncoding, without a mark. Windows-1252 has no room
// for most characters; each of those becomes '?'.
std::string EncodeTextAs(std::u16string_view AText, TTextEncoding AEncoding);
// Whether EncodeTextAs writes every character of AText as itself.
bool CanEncodeTextAs(std::u16string_view AText, TTextEncoding AEncoding);

// Settings files are read line by line, so that a line that a hand edit
// left in another encoding changes nothing but itself. A file with a mark
// is in the mark's encoding. One without is UTF-8 when it is UTF-8
// throughout or has a line of UTF-8 beyond ASCII; otherwise it is the
// Windows-1252 that older releases wrote. In a UTF-8 file, with or without
// the mark, a line that is not valid UTF-8 is a stray line, read on its own
// as Windows-1252.
TTextEncoding DetectLineEncoding(std::string_view ABytes);
// Whether ALine, one line of a file in AEncoding without its line break, is
// a stray line of it.
bool IsStrayLine(std::string_view ALine, TTextEncoding AEncoding);
// Decodes such a line.
std::u16string DecodeLineAs(std::string_view ALine, TTextEncoding AEncoding);
// Decodes a whole settings file so, the mark dropped.
std::u16string DecodeLines(std::string_view ABytes);
