// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/exporttext.h"

#include "attempts/anagramengine.h"
#include "attempts/statuswords.h"
#include "files/utf8.h"
#include "letters/blanks.h"

namespace {

// Collapses each run of control characters, spaces and the Unicode line and paragraph separators
// into one space. bBlank starts false, and a space goes in only before a following character, so
// no space remains at either end: "a\n\n b" gives "a b".
std::u16string OneLine(std::u16string_view AText)
{
    std::u16string Line;
    bool bBlank = false;
    for (const char16_t C : TrimBlanks(AText)) {
        if (C <= u' ' || C == u'\u2028' || C == u'\u2029') {
            bBlank = true;
            continue;
        }
        if (bBlank)
            Line += u' ';
        bBlank = false;
        Line += C;
    }
    return Line;
}

// Every ASCII punctuation mark that Markdown may read as markup, whatever
// its place: a backslash before it is always taken as the mark itself.
std::string MarkdownEscaped(std::string_view AText)
{
    // The check runs on UTF-8 bytes; bytes of multi-byte characters are all at or above 0x80, so
    // they never match and pass through unchanged.
    constexpr std::string_view Special = "\\`*_[]<>#+-.!|~&";
    std::string Escaped;
    for (const char C : AText) {
        if (Special.find(C) != std::string_view::npos)
            Escaped += '\\';
        Escaped += C;
    }
    return Escaped;
}

std::string LineFor(const TAnagramEngine& AEngine, const TAnagram& AAttempt,
                    TExportFormat AFormat)
{
    // Markdown makes each pair a list item with both sides escaped; plain text uses PairLine
    // unchanged.
    std::string Line =
        AFormat == TExportFormat::efMarkdown
            ? "- " + MarkdownEscaped(Utf16ToUtf8(OneLine(AEngine.Sentence()))) + " = " +
                  MarkdownEscaped(Utf16ToUtf8(OneLine(AAttempt.Anagram())))
            : PairLine(AEngine.Sentence(), AAttempt.Anagram());
    const std::string Shortfall = ShortfallWords(AAttempt);
    // The shortfall follows in parentheses only for attempts that are not exact.
    if (!Shortfall.empty())
        Line += " (" + Shortfall + ")";
    return Line + "\n";
}

} // namespace

std::string PairLine(std::u16string_view ASentence, std::u16string_view AAttempt)
{
    return Utf16ToUtf8(OneLine(ASentence)) + " = " + Utf16ToUtf8(OneLine(AAttempt));
}

std::string ShortfallWords(const TAnagram& AAttempt)
{
    const TAnagramStatus Status = AAttempt.Status();
    // An exact attempt has nothing to report.
    if (Status == TAnagramStatus::asComplete)
        return {};
    std::string Words =
        StatusWords(Status, BalanceOf([&](char16_t L) { return AAttempt.GetLetters(L); }));
    // The window's words open a line; here they follow one.
    if (!Words.empty() && Words.front() >= 'A' && Words.front() <= 'Z')
        Words.front() = static_cast<char>(Words.front() - 'A' + 'a');
    return Words;
}

std::string ExportText(const TAnagramEngine& AEngine, const TExportOptions& AOptions)
{
    std::string Text;
    if (AOptions.Format == TExportFormat::efMarkdown)
        Text = "# " + MarkdownEscaped(Utf16ToUtf8(OneLine(AEngine.Sentence()))) + "\n\n";
    for (int32_t I = 0; I < AEngine.AnagramsCount(); ++I) {
        const TAnagram& Attempt = AEngine.GetAnagram(I);
        // Blankness is judged after OneLine, so an attempt of spaces and line breaks only is
        // skipped, too.
        if (OneLine(Attempt.Anagram()).empty())
            continue;
        // Without bAll only exact attempts are written.
        if (AOptions.bAll || Attempt.Status() == TAnagramStatus::asComplete)
            Text += LineFor(AEngine, Attempt, AOptions.Format);
    }
    return Text;
}
