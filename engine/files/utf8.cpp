// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/utf8.h"

namespace {

constexpr char16_t Replacement = 0xFFFD;

struct TByteRange
{
    unsigned char Low;
    unsigned char High;
};

constexpr TByteRange Continuation{0x80, 0xBF};

struct TSequence
{
    std::size_t Length;
    char32_t Bits;     // payload of the lead byte
    TByteRange Second; // narrowed where the lead alone would allow overlong
                       // forms, surrogates or code points above U+10FFFF
};

std::optional<TSequence> LeadByte(unsigned char B)
{
    if (B < 0x80)
        return TSequence{1, B, Continuation};
    if (B >= 0xC2 && B <= 0xDF)
        return TSequence{2, B & 0x1Fu, Continuation};
    if (B == 0xE0)
        return TSequence{3, B & 0x0Fu, {0xA0, 0xBF}};
    if (B == 0xED)
        return TSequence{3, B & 0x0Fu, {0x80, 0x9F}};
    if (B >= 0xE1 && B <= 0xEF)
        return TSequence{3, B & 0x0Fu, Continuation};
    if (B == 0xF0)
        return TSequence{4, B & 0x07u, {0x90, 0xBF}};
    if (B == 0xF4)
        return TSequence{4, B & 0x07u, {0x80, 0x8F}};
    if (B >= 0xF1 && B <= 0xF3)
        return TSequence{4, B & 0x07u, Continuation};
    return std::nullopt;
}

// A well-formed sequence gives its code point; an ill-formed one gives none,
// and Length then counts the lead byte and the continuation bytes that still
// fitted, so that the caller skips exactly that stretch.
struct TDecoded
{
    std::optional<char32_t> CodePoint;
    std::size_t Length;
};

TDecoded DecodeOne(std::string_view AText)
{
    const auto Sequence = LeadByte(static_cast<unsigned char>(AText[0]));
    if (!Sequence)
        return {std::nullopt, 1};
    char32_t CodePoint = Sequence->Bits;
    for (std::size_t K = 1; K < Sequence->Length; ++K) {
        const TByteRange Range = K == 1 ? Sequence->Second : Continuation;
        if (K >= AText.size())
            return {std::nullopt, K};
        const auto B = static_cast<unsigned char>(AText[K]);
        if (B < Range.Low || B > Range.High)
            return {std::nullopt, K};
        CodePoint = (CodePoint << 6) | (B & 0x3Fu);
    }
    return {CodePoint, Sequence->Length};
}

char16_t* PutUtf16(char32_t CodePoint, char16_t* Out)
{
    if (CodePoint < 0x10000) {
        *Out++ = static_cast<char16_t>(CodePoint);
        return Out;
    }
    CodePoint -= 0x10000;
    *Out++ = static_cast<char16_t>(0xD800 + (CodePoint >> 10));
    *Out++ = static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF));
    return Out;
}

// Decodes into a buffer of the text's size, which no decoding outgrows: a
// sequence of N bytes gives at most N code units, an ill-formed stretch one.
// Runs of ASCII, most of any text, are copied without decoding. AOnIllFormed()
// returns whether to go on with a U+FFFD.
template <typename TOnIllFormed>
bool Decode(std::string_view AText, std::u16string& Out, TOnIllFormed AOnIllFormed)
{
    Out.resize(AText.size());
    char16_t* Next = Out.data();
    for (std::size_t I = 0; I < AText.size();) {
        if (const auto B = static_cast<unsigned char>(AText[I]); B < 0x80) {
            *Next++ = B;
            ++I;
            continue;
        }
        const TDecoded Decoded = DecodeOne(AText.substr(I));
        if (!Decoded.CodePoint && !AOnIllFormed())
            return false;
        Next = PutUtf16(Decoded.CodePoint.value_or(Replacement), Next);
        I += Decoded.Length;
    }
    Out.resize(static_cast<std::size_t>(Next - Out.data()));
    return true;
}

void AppendUtf8(char32_t CodePoint, std::string& Out)
{
    const auto Byte = [&](char32_t B) { Out.push_back(static_cast<char>(B)); };
    if (CodePoint < 0x80) {
        Byte(CodePoint);
    } else if (CodePoint < 0x800) {
        Byte(0xC0 | (CodePoint >> 6));
        Byte(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Byte(0xE0 | (CodePoint >> 12));
        Byte(0x80 | ((CodePoint >> 6) & 0x3F));
        Byte(0x80 | (CodePoint & 0x3F));
    } else {
        Byte(0xF0 | (CodePoint >> 18));
        Byte(0x80 | ((CodePoint >> 12) & 0x3F));
        Byte(0x80 | ((CodePoint >> 6) & 0x3F));
        Byte(0x80 | (CodePoint & 0x3F));
    }
}

} // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view AText)
{
    std::u16string Out;
    if (!Decode(AText, Out, [] { return false; }))
        return std::nullopt;
    return Out;
}

std::u16string Utf8ToUtf16Replacing(std::string_view AText)
{
    std::u16string Out;
    Decode(AText, Out, [] { return true; });
    return Out;
}

namespace {

// AOnLone(C, Out) writes an unpaired surrogate C.
template <typename TOnLone> std::string EncodeUtf8(std::u16string_view AText, TOnLone AOnLone)
{
    std::string Out;
    Out.reserve(AText.size());
    for (std::size_t I = 0; I < AText.size(); ++I) {
        const char16_t C = AText[I];
        if (IsHighSurrogate(C) && I + 1 < AText.size() && IsLowSurrogate(AText[I + 1])) {
            AppendUtf8(0x10000 + ((C - 0xD800) << 10) + (AText[I + 1] - 0xDC00), Out);
            ++I;
        } else if (IsHighSurrogate(C) || IsLowSurrogate(C)) {
            AOnLone(C, Out);
        } else {
            AppendUtf8(C, Out);
        }
    }
    return Out;
}

// The lone surrogates that stand for the bytes of a file name that are not
// UTF-8; a byte below 0x80 is always a character of its own.
constexpr char16_t EscapedByteBase = 0xDC00;

bool IsEscapedByte(char16_t C)
{
    return C >= EscapedByteBase + 0x80 && C <= EscapedByteBase + 0xFF;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view AText)
{
    return EncodeUtf8(AText, [](char16_t, std::string& Out) { AppendUtf8(Replacement, Out); });
}

std::u16string FileNameToUtf16(std::string_view ABytes)
{
    std::u16string Out;
    Out.reserve(ABytes.size());
    for (std::size_t I = 0; I < ABytes.size();) {
        const TDecoded Decoded = DecodeOne(ABytes.substr(I));
        if (Decoded.CodePoint) {
            char16_t Units[2];
            Out.append(Units, PutUtf16(*Decoded.CodePoint, Units));
            I += Decoded.Length;
        } else {
            Out.push_back(
                static_cast<char16_t>(EscapedByteBase + static_cast<unsigned char>(ABytes[I])));
            ++I;
        }
    }
    return Out;
}

std::string FileNameFromUtf16(std::u16string_view AText)
{
    return EncodeUtf8(AText, [](char16_t C, std::string& Out) {
        if (IsEscapedByte(C))
            Out.push_back(static_cast<char>(C - EscapedByteBase));
        else
            AppendUtf8(Replacement, Out);
    });
}
