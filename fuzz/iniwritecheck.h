// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the INI writer promises, checked on one input: a section, a key and
// a value, each in UTF-8 and ended by a zero byte, then the bytes of the
// file. Shared by the fuzzer and the test that replays its corpus.

#include "files/inifile.h"
#include "files/textencoding.h"
#include "files/utf8.h"
#include "letters/casefold.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IniWriteCheck {

inline std::optional<std::u16string> TakeField(std::string_view& AInput)
{
    const std::size_t End = AInput.find('\0');
    if (End == std::string_view::npos)
        return std::nullopt;
    std::u16string Field = Utf8ToUtf16Replacing(AInput.substr(0, End));
    AInput.remove_prefix(End + 1);
    return Field;
}

inline bool HasBlankEnd(std::u16string_view AText)
{
    return !AText.empty() && (AText.front() == u' ' || AText.front() == u'\t' ||
                              AText.back() == u' ' || AText.back() == u'\t');
}

// Names the program could ask for: one line each, without the characters
// that end a name, and without blanks around them.
inline bool Writable(std::u16string_view ASection, std::u16string_view AKey,
                     std::u16string_view AValue)
{
    return !ASection.empty() && !AKey.empty() && !HasBlankEnd(ASection) && !HasBlankEnd(AKey) &&
           ASection.find_first_of(u"\r\n]") == std::u16string_view::npos &&
           AKey.find_first_of(u"\r\n=") == std::u16string_view::npos && !AKey.starts_with(u';') &&
           !AKey.starts_with(u'[') && AValue.find_first_of(u"\r\n") == std::u16string_view::npos;
}

// The names of the sections a text has, folded, each once.
inline std::vector<std::u16string> SectionNames(std::u16string_view AText)
{
    std::vector<std::u16string> Names;
    std::size_t Start = 0;
    while (Start <= AText.size()) {
        const std::size_t End = std::min(AText.find_first_of(u"\r\n", Start), AText.size());
        std::u16string_view Line = AText.substr(Start, End - Start);
        while (!Line.empty() && (Line.front() == u' ' || Line.front() == u'\t'))
            Line.remove_prefix(1);
        if (Line.starts_with(u'[')) {
            std::u16string_view Name = Line.substr(1, Line.find(u']') - 1);
            while (!Name.empty() && (Name.front() == u' ' || Name.front() == u'\t'))
                Name.remove_prefix(1);
            while (!Name.empty() && (Name.back() == u' ' || Name.back() == u'\t'))
                Name.remove_suffix(1);
            Names.push_back(FoldCase(Name));
        }
        Start = End + 1;
    }
    std::sort(Names.begin(), Names.end());
    Names.erase(std::unique(Names.begin(), Names.end()), Names.end());
    return Names;
}

// Whether AAfter is ABefore with one value changed to AValue, or with AValue
// added: the other entries of the section keep their values and order.
inline bool OneValueWritten(const std::vector<std::u16string>& ABefore,
                            const std::vector<std::u16string>& AAfter, const std::u16string& AValue)
{
    if (AAfter.size() == ABefore.size()) {
        std::size_t Changed = 0;
        for (std::size_t I = 0; I < AAfter.size(); ++I)
            if (AAfter[I] != ABefore[I])
                Changed += AAfter[I] == AValue ? 1 : 2;
        return Changed <= 1;
    }
    if (AAfter.size() != ABefore.size() + 1)
        return false;
    for (std::size_t I = 0; I < AAfter.size(); ++I) {
        if (AAfter[I] != AValue)
            continue;
        std::vector<std::u16string> Without = AAfter;
        Without.erase(Without.begin() + static_cast<std::ptrdiff_t>(I));
        if (Without == ABefore)
            return true;
    }
    return false;
}

// The text outside one line is the same before and after.
inline bool OnlyOneLineChanged(std::u16string_view ABefore, std::u16string_view AAfter)
{
    std::size_t Prefix = 0;
    while (Prefix < ABefore.size() && Prefix < AAfter.size() && ABefore[Prefix] == AAfter[Prefix])
        ++Prefix;
    std::size_t Suffix = 0;
    while (Suffix < ABefore.size() - Prefix && Suffix < AAfter.size() - Prefix &&
           ABefore[ABefore.size() - 1 - Suffix] == AAfter[AAfter.size() - 1 - Suffix])
        ++Suffix;
    const std::u16string_view Removed = ABefore.substr(Prefix, ABefore.size() - Prefix - Suffix);
    return Removed.find_first_of(u"\r\n") == std::u16string_view::npos;
}

// Empty when the writer kept its promises on AInput, else what it broke.
inline std::string Problem(std::string_view AInput)
{
    const std::optional<std::u16string> Section = TakeField(AInput);
    const std::optional<std::u16string> Key = Section ? TakeField(AInput) : std::nullopt;
    const std::optional<std::u16string> Value = Key ? TakeField(AInput) : std::nullopt;
    if (!Value || !Writable(*Section, *Key, *Value))
        return {};
    const std::string After = WriteIniString(AInput, *Section, *Key, *Value);
    const std::u16string BeforeText = DecodeLines(AInput);
    const std::u16string AfterText = DecodeLines(After);
    const TIniFile BeforeIni(BeforeText);
    const TIniFile AfterIni(AfterText);
    if (AfterIni.ReadString(*Section, *Key, u"") != Value->substr(0, TIniFile::MaxValueLength))
        return "the value does not read back as written";
    // Windows-1252 becomes UTF-8 to hold a value; UTF-8 whose one line
    // beyond ASCII was the entry's becomes Windows-1252, which reads its
    // stray lines as it did. The text itself is checked below.
    const TTextEncoding From = DetectLineEncoding(AInput);
    const TTextEncoding To = DetectLineEncoding(After);
    const auto IsPair = [&](TTextEncoding A, TTextEncoding B) { return From == A && To == B; };
    if (From != To && !IsPair(TTextEncoding::teWindows1252, TTextEncoding::teUtf8) &&
        !IsPair(TTextEncoding::teUtf8, TTextEncoding::teWindows1252))
        return "the file changed its encoding";
    if (!OnlyOneLineChanged(BeforeText, AfterText))
        return "text outside the entry's line changed";
    const std::u16string Folded = FoldCase(*Section);
    for (const std::u16string& Name : SectionNames(BeforeText)) {
        const std::vector<std::u16string> Old = BeforeIni.ReadSectionValues(Name);
        const std::vector<std::u16string> New = AfterIni.ReadSectionValues(Name);
        if (Name != Folded && Old != New)
            return "another section's values changed";
        if (Name == Folded &&
            !OneValueWritten(Old, New, Value->substr(0, TIniFile::MaxValueLength)))
            return "another value of the section changed";
    }
    return {};
}

} // namespace IniWriteCheck
