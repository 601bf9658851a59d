// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Word lists as other editors, systems and damaged disks leave them, with
// the words a reader must find in each and how many lines it must leave out
// for their control characters.
struct THostileList
{
    const char* Name;
    std::string Bytes;
    std::vector<std::u16string> Words;
    std::size_t Dropped = 0;

    friend void PrintTo(const THostileList& C, std::ostream* Os) { *Os << C.Name; }
};

namespace hostile {

// AText, all below 128, as UTF-16 code units of either byte order.
inline std::string Utf16(const std::string& AText, bool bBigEndian)
{
    std::string Bytes;
    for (const char C : AText) {
        Bytes += bBigEndian ? '\0' : C;
        Bytes += bBigEndian ? C : '\0';
    }
    return Bytes;
}

inline std::string Le(const std::string& AText)
{
    return Utf16(AText, false);
}

inline std::string Be(const std::string& AText)
{
    return Utf16(AText, true);
}

inline const std::string LeMark = "\xFF\xFE";
inline const std::string BeMark = "\xFE\xFF";

} // namespace hostile

// Every list holds words that the sentence "casa roma mare sole" can spell.
inline std::vector<THostileList> HostileLists()
{
    using namespace hostile;
    using namespace std::string_literals;
    return {
        {"Utf16LittleEndian", LeMark + Le("casa\r\nroma\r\n"), {u"casa", u"roma"}},
        {"Utf16BigEndian", BeMark + Be("casa\nroma\n"), {u"casa", u"roma"}},
        {"Utf16BigEndianWithAccents",
         BeMark + "\0m\0a\0r\0e\0\n\0c\0a\0r\x00\xE8\0\n"s,
         {u"mare", u"carè"}},
        {"Utf16BigEndianCrAlone", BeMark + Be("casa\rroma\r"), {u"casa", u"roma"}},
        {"NulInsideAWord", "casa\nro\0ma\nmare\n"s, {u"casa", u"mare"}, 1},
        {"NulAtTheEndsIsTrimmed", "\0casa\0\nroma\n"s, {u"casa", u"roma"}},
        {"OtherControlCharacters",
         "ca\tsa\nro\x1Bma\nma\x7Fre\nso\xC2\x85le\ncasa \t\nsole\n",
         {u"casa", u"sole"},
         4},
        {"Utf16WithNul",
         LeMark + Le("casa\nro") + "\0\0"s + Le("ma\nsole\n"),
         {u"casa", u"sole"},
         1},
        {"CrAlone", "casa\rroma\rmare", {u"casa", u"roma", u"mare"}},
        {"CrLf", "casa\r\nroma\r\n", {u"casa", u"roma"}},
        {"MixedLineEnds", "casa\rroma\r\nmare\nsole\r", {u"casa", u"roma", u"mare", u"sole"}},
        {"BlankCrLfLinesAreNoneDropped", "\r\n\r\n\rcasa\r\n\r\n", {u"casa"}},
        // An older release appended to a UTF-16 list that had lost a byte:
        // everything after it stands one byte out of step.
        {"Utf16OddStrayByteThenAppended",
         LeMark + Le("casa\n") + "\x73" + Le("roma\nmare\n"),
         {u"casa", u"roma", u"mare"}},
        {"Utf16OddStrayByteAfterALineWithoutEnd",
         LeMark + Le("casa") + "\x61" + Le("\nroma\n"),
         {u"casa", u"roma"}},
        {"Utf16OddStrayByteInsideALine",
         LeMark + Le("ca") + "\x01" + Le("sa\rroma\r\n"),
         {u"casa", u"roma"}},
        {"Utf16OddStrayByteAtTheEnd", LeMark + Le("casa\nroma") + "\x6D", {u"casa", u"roma"}},
        {"Utf16BigEndianOddThenAppended",
         BeMark + Be("casa\n") + "\x00"s + Be("roma\r\n"),
         {u"casa", u"roma"}},
    };
}
