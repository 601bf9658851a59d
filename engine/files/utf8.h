// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr bool IsHighSurrogate(char16_t C)
{
    return C >= 0xD800 && C <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t C)
{
    return C >= 0xDC00 && C <= 0xDFFF;
}

// Strict UTF-8 decoding: overlong forms, encoded surrogates, code points
// above U+10FFFF and truncated sequences give no result.
std::optional<std::u16string> Utf8ToUtf16(std::string_view AText);

// Lenient UTF-8 decoding for text that claims to be UTF-8 but may be damaged:
// each longest ill-formed stretch that could still have begun a sequence
// becomes one U+FFFD, and decoding goes on after it.
std::u16string Utf8ToUtf16Replacing(std::string_view AText);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view AText);

// A file name's bytes as text: UTF-8 decoded, and each byte that is not
// part of valid UTF-8 as the lone surrogate U+DC00 + byte, which no decoded
// text holds. FileNameFromUtf16 gives the very bytes back, so a name that is
// not UTF-8 still opens its own file; for showing it, Utf16ToUtf8 followed
// by Utf8ToUtf16Replacing puts U+FFFD in place of those bytes.
std::u16string FileNameToUtf16(std::string_view ABytes);
// The bytes of such a text; a lone surrogate that stands for no byte
// becomes U+FFFD.
std::string FileNameFromUtf16(std::u16string_view AText);
