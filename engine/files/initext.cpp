// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/initext.h"

#include "files/textencoding.h"
#include "files/utf8.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr std::u16string_view Blanks = u" \t";
constexpr std::u16string_view LineBreaks = u"\r\n";

// The bytes Windows-1252 assigns no character to.
constexpr std::string_view Windows1252Unassigned = "\x81\x8D\x8F\x90\x9D";

// UTF-16 whose units all pair up: no stray byte, no lone surrogate.
std::optional<std::u16string> StrictUtf16Le(std::string_view ABytes)
{
    if (ABytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string Text = DecodeTextAs(ABytes, TTextEncoding::teUtf16Le);
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (IsHighSurrogate(Text[I]) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1]))
            ++I;
        else if (IsHighSurrogate(Text[I]) || IsLowSurrogate(Text[I]))
            return std::nullopt;
    }
    return Text;
}

// The text as the legacy reader decodes it, or nothing when a byte would not
// decode: a stray or ill-formed one after a byte-order mark, which the reader
// would drop or replace, or one of the five Windows-1252 assigns nothing to.
std::optional<std::u16string> StrictlyDecoded(std::string_view ABytes)
{
    const std::string_view Utf16Mark = ByteOrderMark(TTextEncoding::teUtf16Le);
    const std::string_view Utf8Mark = ByteOrderMark(TTextEncoding::teUtf8Marked);
    if (ABytes.starts_with(Utf16Mark))
        return StrictUtf16Le(ABytes.substr(Utf16Mark.size()));
    if (ABytes.starts_with(Utf8Mark))
        return Utf8ToUtf16(ABytes.substr(Utf8Mark.size()));
    if (std::optional<std::u16string> Text = Utf8ToUtf16(ABytes))
        return Text;
    if (ABytes.find_first_of(Windows1252Unassigned) != std::string_view::npos)
        return std::nullopt;
    return DecodeTextAs(ABytes, TTextEncoding::teWindows1252);
}

std::u16string_view Trim(std::u16string_view ALine)
{
    const std::size_t First = ALine.find_first_not_of(Blanks);
    if (First == std::u16string_view::npos)
        return {};
    return ALine.substr(First, ALine.find_last_not_of(Blanks) - First + 1);
}

// The reader skips any other line, and so would Windows' own; but a text
// made of such lines is no INI file, and one such line among entries is more
// likely a damaged file than a hand edit, so none is allowed.
class TIniLines
{
public:
    bool Accept(std::u16string_view ALine)
    {
        const std::u16string_view Line = Trim(ALine);
        if (Line.empty() || Line.starts_with(u';') || Line.starts_with(u'#'))
            return true;
        if (Line.starts_with(u'[') && Line.find(u']') != std::u16string_view::npos)
            return FInSection = true;
        // An entry before any header is not read; no release wrote one.
        if (!FInSection || Line.find(u'=') == std::u16string_view::npos)
            return false;
        ++FEntries;
        return true;
    }

    std::size_t Entries() const { return FEntries; }

private:
    bool FInSection = false;
    std::size_t FEntries = 0;
};

} // namespace

std::optional<std::size_t> IniTextEntries(std::string_view ABytes)
{
    const std::optional<std::u16string> Text = StrictlyDecoded(ABytes);
    if (!Text || Text->find(u'\0') != std::u16string::npos)
        return std::nullopt;
    const std::u16string_view View = *Text;
    TIniLines Lines;
    for (std::size_t Start = 0; Start <= View.size();) {
        const std::size_t End = std::min(View.find_first_of(LineBreaks, Start), View.size());
        if (!Lines.Accept(View.substr(Start, End - Start)))
            return std::nullopt;
        Start = End + 1;
    }
    return Lines.Entries();
}
