// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/textencoding.h"

#include "files/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Marks are tested with starts_with, so a text that is only a mark is detected as marked and
// decodes to nothing.
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// 0x80..0x9F; the five bytes Windows-1252 leaves undefined keep their own
// value, as the Windows conversion does.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::u16string DecodeUtf16(std::string_view ABytes, bool bBigEndian)
{
    std::u16string Out;
    Out.reserve(ABytes.size() / 2);
    // The offset of the low byte in each pair: bytes 41 00 read as little-endian and 00 41 read as
    // big-endian both give U+0041.
    const std::size_t LowByte = bBigEndian ? 1 : 0;
    // I + 1 < size stops before an odd last byte, which is dropped.
    for (std::size_t I = 0; I + 1 < ABytes.size(); I += 2) {
        const auto Low = static_cast<unsigned char>(ABytes[I + LowByte]);
        const auto High = static_cast<unsigned char>(ABytes[I + 1 - LowByte]);
        Out.push_back(static_cast<char16_t>(Low | (High << 8)));
    }
    return Out;
}

std::u16string DecodeWindows1252(std::string_view ABytes)
{
    std::u16string Out;
    Out.reserve(ABytes.size());
    for (const char C : ABytes) {
        const auto B = static_cast<unsigned char>(C);
        // Bytes below 0x80 and from 0xA0 keep their value as the code point; only 0x80..0x9F go
        // through the table, so 0x80 gives U+20AC.
        Out.push_back(B >= 0x80 && B <= 0x9F ? Windows1252High[B - 0x80] : char16_t{B});
    }
    return Out;
}

std::string EncodeUtf16(std::u16string_view AText, bool bBigEndian)
{
    std::string Out;
    Out.reserve(AText.size() * 2);
    for (const char16_t C : AText) {
        // Every code unit, surrogates included, becomes two bytes, so the result is always twice
        // as long as AText.
        const auto Low = static_cast<char>(C & 0xFF);
        const auto High = static_cast<char>(C >> 8);
        Out.push_back(bBigEndian ? High : Low);
        Out.push_back(bBigEndian ? Low : High);
    }
    return Out;
}

std::optional<char> Windows1252Byte(char16_t C)
{
    // The inverse of DecodeWindows1252: U+20AC is found at index 0 and gives 0x80, while U+0080,
    // absent from the table, has no byte.
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return static_cast<char>(C);
    const auto Found = std::find(Windows1252High.begin(), Windows1252High.end(), C);
    if (Found == Windows1252High.end())
        return std::nullopt;
    return static_cast<char>(0x80 + (Found - Windows1252High.begin()));
}

char EncodeWindows1252(char16_t C)
{
    return Windows1252Byte(C).value_or('?');
}

std::string EncodeWindows1252(std::u16string_view AText)
{
    std::string Out;
    Out.reserve(AText.size());
    for (const char16_t C : AText)
        Out.push_back(EncodeWindows1252(C));
    return Out;
}

} // namespace

TTextEncoding DetectTextEncoding(std::string_view ABytes)
{
    // UTF-16BE is never returned here; text without a UTF-16LE or UTF-8 mark is UTF-8 only when
    // every byte decodes, so one ill-formed byte makes the whole text Windows-1252.
    if (ABytes.starts_with(Utf16LeMark))
        return TTextEncoding::teUtf16Le;
    if (ABytes.starts_with(Utf8Mark))
        return TTextEncoding::teUtf8Marked;
    return Utf8ToUtf16(ABytes) ? TTextEncoding::teUtf8 : TTextEncoding::teWindows1252;
}

std::string_view ByteOrderMark(TTextEncoding AEncoding)
{
    switch (AEncoding) {
    case TTextEncoding::teUtf16Le:
        return Utf16LeMark;
    case TTextEncoding::teUtf16Be:
        return Utf16BeMark;
    case TTextEncoding::teUtf8Marked:
        return Utf8Mark;
    default:
        return {};
    }
}

std::u16string DecodeText(std::string_view ABytes)
{
    // Unmarked UTF-8 is learnt by decoding it; that decoding is the result,
    // so a large list is not decoded twice.
    if (!ABytes.starts_with(Utf16LeMark) && !ABytes.starts_with(Utf8Mark))
        if (std::optional<std::u16string> Decoded = Utf8ToUtf16(ABytes))
            return std::move(*Decoded);
    // Reached for marked text or for bytes that failed as UTF-8, so the detection ends in the
    // mark's encoding or in Windows-1252.
    const TTextEncoding Encoding = DetectTextEncoding(ABytes);
    return DecodeTextAs(ABytes.substr(ByteOrderMark(Encoding).size()), Encoding);
}

std::u16string DecodeTextAs(std::string_view ABytes, TTextEncoding AEncoding)
{
    switch (AEncoding) {
    case TTextEncoding::teUtf16Le:
    case TTextEncoding::teUtf16Be:
        return DecodeUtf16(ABytes, AEncoding == TTextEncoding::teUtf16Be);
    case TTextEncoding::teWindows1252:
        return DecodeWindows1252(ABytes);
    // Both UTF-8 cases land here and decode without failing, with U+FFFD in place of each
    // ill-formed stretch.
    default:
        return Utf8ToUtf16Replacing(ABytes);
    }
}

std::string EncodeTextAs(std::u16string_view AText, TTextEncoding AEncoding)
{
    switch (AEncoding) {
    case TTextEncoding::teUtf16Le:
    case TTextEncoding::teUtf16Be:
        return EncodeUtf16(AText, AEncoding == TTextEncoding::teUtf16Be);
    case TTextEncoding::teWindows1252:
        return EncodeWindows1252(AText);
    default:
        return Utf16ToUtf8(AText);
    }
}

bool CanEncodeTextAs(std::u16string_view AText, TTextEncoding AEncoding)
{
    if (AEncoding == TTextEncoding::teWindows1252)
        return std::all_of(AText.begin(), AText.end(),
                           [](char16_t C) { return Windows1252Byte(C).has_value(); });
    // UTF-16 keeps even a lone surrogate; UTF-8 only a paired one.
    if (AEncoding == TTextEncoding::teUtf16Le)
        return true;
    // A lone surrogate becomes U+FFFD on encoding, so the round trip differs and the answer is
    // false; text with only paired surrogates comes back equal.
    return Utf8ToUtf16(Utf16ToUtf8(AText)) == std::u16string(AText);
}

namespace {

constexpr std::string_view LineBreakBytes = "\r\n";

// Calls AOnLine with each line of a byte-wide text and the line break that
// follows it, if any.
template <typename TOnLine> void ForEachLine(std::string_view ABytes, TOnLine AOnLine)
{
    // Start <= size lets an empty text, or one ending in a break, give a last empty line with an
    // empty break.
    for (std::size_t Start = 0; Start <= ABytes.size();) {
        const std::size_t End =
            std::min(ABytes.find_first_of(LineBreakBytes, Start), ABytes.size());
        // For "a\r\nb": End=1 and Next=3, giving "a" with "\r\n"; then Start=3, End=4 equals the
        // size, Next is clamped to 4, and "b" with an empty break ends the loop. A lone \r or \n
        // is a one-byte break.
        const std::size_t Next =
            std::min(End + (ABytes.substr(End).starts_with("\r\n") ? 2 : 1), ABytes.size());
        AOnLine(ABytes.substr(Start, End - Start), ABytes.substr(End, Next - End));
        if (End == ABytes.size())
            return;
        Start = Next;
    }
}

bool IsAscii(std::string_view ABytes)
{
    return std::all_of(ABytes.begin(), ABytes.end(),
                       [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

bool IsUtf8(TTextEncoding AEncoding)
{
    return AEncoding == TTextEncoding::teUtf8 || AEncoding == TTextEncoding::teUtf8Marked;
}

} // namespace

TTextEncoding DetectLineEncoding(std::string_view ABytes)
{
    const TTextEncoding Whole = DetectTextEncoding(ABytes);
    if (Whole != TTextEncoding::teWindows1252)
        return Whole;
    bool bUtf8BeyondAscii = false;
    ForEachLine(ABytes, [&](std::string_view ALine, std::string_view) {
        // Lines of pure ASCII prove nothing, being the same in both encodings; one decodable line
        // with a byte from 0x80 makes the whole file UTF-8, and || skips further decoding once it
        // is found.
        bUtf8BeyondAscii = bUtf8BeyondAscii || (!IsAscii(ALine) && Utf8ToUtf16(ALine));
    });
    return bUtf8BeyondAscii ? TTextEncoding::teUtf8 : TTextEncoding::teWindows1252;
}

bool IsStrayLine(std::string_view ALine, TTextEncoding AEncoding)
{
    // Only UTF-8 files have stray lines; in UTF-16 or Windows-1252 every line is taken as it is.
    return IsUtf8(AEncoding) && !Utf8ToUtf16(ALine);
}

std::u16string DecodeLineAs(std::string_view ALine, TTextEncoding AEncoding)
{
    return DecodeTextAs(ALine,
                        IsStrayLine(ALine, AEncoding) ? TTextEncoding::teWindows1252 : AEncoding);
}

std::u16string DecodeLines(std::string_view ABytes)
{
    const TTextEncoding Encoding = DetectLineEncoding(ABytes);
    const std::string_view Body = ABytes.substr(ByteOrderMark(Encoding).size());
    // UTF-16 and Windows-1252 files need no check per line and are decoded whole.
    if (!IsUtf8(Encoding))
        return DecodeTextAs(Body, Encoding);
    std::u16string Text;
    Text.reserve(Body.size());
    ForEachLine(Body, [&](std::string_view ALine, std::string_view ABreak) {
        Text += DecodeLineAs(ALine, Encoding);
        // Each break is copied byte for byte, since \r and \n are the same code units in UTF-16,
        // so line ends stay as they were.
        Text.append(ABreak.begin(), ABreak.end());
    });
    return Text;
}
