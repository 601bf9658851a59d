// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/listtext.h"

#include <algorithm>

namespace {

bool IsUtf16(TTextEncoding AEncoding)
{
    return AEncoding == TTextEncoding::teUtf16Le || AEncoding == TTextEncoding::teUtf16Be;
}

// Whether the code unit at byte AAt of ABody is C, a character below 128.
bool IsUnitAt(std::string_view ABody, std::size_t AAt, char C, TTextEncoding AEncoding)
{
    if (!IsUtf16(AEncoding))
        return AAt < ABody.size() && ABody[AAt] == C;
    if (AAt + 1 >= ABody.size())
        return false;
    return AEncoding == TTextEncoding::teUtf16Le ? ABody[AAt] == C && ABody[AAt + 1] == '\0'
                                                 : ABody[AAt] == '\0' && ABody[AAt + 1] == C;
}

// Where a line end that starts at byte AAt ends; 0 when none starts there.
std::size_t LineEndAt(std::string_view ABody, std::size_t AAt, TTextEncoding AEncoding)
{
    const std::size_t Unit = IsUtf16(AEncoding) ? 2 : 1;
    if (IsUnitAt(ABody, AAt, '\n', AEncoding))
        return AAt + Unit;
    if (!IsUnitAt(ABody, AAt, '\r', AEncoding))
        return 0;
    return IsUnitAt(ABody, AAt + Unit, '\n', AEncoding) ? AAt + 2 * Unit : AAt + Unit;
}

// The byte of an odd UTF-16 line that stands out of step. Latin text is
// plain characters, a zero high byte beside a letter: the stray byte is the
// one without which the most of them are found, those before it in step
// with the line's start, those after it one byte later.
std::size_t StrayByteOf(std::string_view ALine, TTextEncoding AEncoding)
{
    const std::size_t HighByte = AEncoding == TTextEncoding::teUtf16Le ? 1 : 0;
    const auto IsPlainAt = [&](std::size_t AAt) {
        return ALine[AAt + HighByte] == '\0' && ALine[AAt + 1 - HighByte] != '\0';
    };
    std::size_t After = 0;
    for (std::size_t I = 1; I + 1 < ALine.size(); I += 2)
        After += IsPlainAt(I);
    std::size_t Before = 0;
    std::size_t Best = 0;
    std::size_t BestPlain = 0;
    for (std::size_t Stray = 0; Stray < ALine.size(); ++Stray) {
        if (Stray % 2 == 1)
            After -= IsPlainAt(Stray);
        if (Stray == 0 || Before + After > BestPlain) {
            Best = Stray;
            BestPlain = Before + After;
        }
        if (Stray % 2 == 1)
            Before += IsPlainAt(Stray - 1);
    }
    return Best;
}

} // namespace

TTextEncoding DetectListEncoding(std::string_view ABytes)
{
    if (ABytes.starts_with(ByteOrderMark(TTextEncoding::teUtf16Be)))
        return TTextEncoding::teUtf16Be;
    return DetectTextEncoding(ABytes);
}

std::u16string DecodeListText(std::string_view ABytes)
{
    // Lists in UTF-8 and Windows-1252, the usual ones, take the shared road.
    const TTextEncoding Encoding = ABytes.starts_with(ByteOrderMark(TTextEncoding::teUtf16Be))
                                       ? TTextEncoding::teUtf16Be
                                       : TTextEncoding::teUtf16Le;
    if (!ABytes.starts_with(ByteOrderMark(Encoding)))
        return DecodeText(ABytes);
    const std::string_view Body = ABytes.substr(ByteOrderMark(Encoding).size());
    if (Body.size() % 2 == 0)
        return DecodeTextAs(Body, Encoding);
    std::u16string Text;
    for (const std::string_view Line : ListLines(Body, Encoding))
        Text += DecodeListLine(Line, Encoding);
    return Text;
}

std::vector<std::string_view> ListLines(std::string_view ABody, TTextEncoding AEncoding)
{
    const std::size_t Unit = IsUtf16(AEncoding) ? 2 : 1;
    const std::size_t Step = ABody.size() % Unit == 0 ? Unit : 1;
    std::vector<std::string_view> Lines;
    std::size_t Start = 0;
    for (std::size_t I = 0; I < ABody.size();) {
        const std::size_t End = LineEndAt(ABody, I, AEncoding);
        if (End == 0) {
            I += Step;
            continue;
        }
        Lines.push_back(ABody.substr(Start, End - Start));
        Start = I = End;
    }
    if (Start < ABody.size())
        Lines.push_back(ABody.substr(Start));
    return Lines;
}

std::u16string DecodeListLine(std::string_view ALine, TTextEncoding AEncoding)
{
    if (!IsUtf16(AEncoding) || ALine.size() % 2 == 0)
        return DecodeTextAs(ALine, AEncoding);
    const std::size_t Stray = StrayByteOf(ALine, AEncoding);
    std::string InStep(ALine.substr(0, Stray));
    InStep += ALine.substr(Stray + 1);
    return DecodeTextAs(InStep, AEncoding);
}

bool HoldsControl(std::u16string_view AText)
{
    return std::any_of(AText.begin(), AText.end(),
                       [](char16_t C) { return C < 0x20 || (C >= 0x7F && C <= 0x9F); });
}
