// SPDX-License-Identifier: GPL-3.0-or-later
// Which files are documents: a damaged document, or a file that never was
// one, is refused with its name instead of opening as an empty document that
// a save would then write over it.
#include "attempts/anagramengine.h"
#include "files/documentformat.h"
#include "files/fileerror.h"
#include "tempfolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Collects the text of every attempt the engine holds, index 0 up to AnagramsCount() - 1, so that
// a whole document can be compared with one vector, the blank current attempt included.
std::vector<std::u16string> AttemptsOf(const TAnagramEngine& AEngine)
{
    std::vector<std::u16string> Texts;
    for (int32_t I = 0; I < AEngine.AnagramsCount(); ++I)
        Texts.push_back(AEngine.GetAnagram(I).Anagram());
    return Texts;
}

// A document as the program saves it, with its first byte damaged.
std::string DamagedFirstByte()
{
    // The document is saved by the engine and read back, so the bytes are exactly what the program
    // writes; they are returned by value and do not depend on the folder afterwards.
    TTempFolder Folder;
    TAnagramEngine Engine;
    Engine.SetSentence(u"Roma amor");
    Engine.SetCurrentAnagramString(u"ramo");
    Engine.Save(Folder.File("d.vbf"));
    std::string Bytes = ReadBytes(Folder.File("d.vbf"));
    // Only the first byte changes and the rest of the saved document stays intact, so the refusal
    // this row expects comes from that byte alone.
    Bytes[0] = '\x14';
    return Bytes;
}

// One row of the table: raw file bytes, the layout DocumentLayoutOf must report for them, and, for
// any layout other than dlNotDocument, what the engine must hold after loading them.
struct TLayoutCase
{
    const char* Name;
    std::string Bytes;
    TDocumentLayout Layout;
    // What a file that is read holds.
    std::u16string Sentence;
    // Every attempt in engine order after a load, the blank current one included; refused rows
    // leave it empty because it is not checked for them.
    std::vector<std::u16string> Attempts;

    // Lets gtest name a case by Name instead of printing its bytes, which may hold NUL and control
    // characters.
    friend void PrintTo(const TLayoutCase& C, std::ostream* Os) { *Os << C.Name; }
};

class WhichDocumentTest : public testing::TestWithParam<TLayoutCase>
{
protected:
    // Gives the engine a state of its own before each case: sentence "prima", the attempt "rampi"
    // and a blank one appended by AddAnagram. A refused load can then be shown to leave all of it
    // in place.
    WhichDocumentTest()
    {
        Engine.SetSentence(u"prima");
        Engine.SetCurrentAnagramString(u"rampi");
        Engine.AddAnagram();
        // Counts each call of OnAnagramsLoading; a refused file must reach none.
        Engine.OnAnagramsLoading = [this](TAnagramEngine&, int32_t, const std::u16string&) {
            ++Loads;
        };
    }

    TTempFolder Folder;
    TAnagramEngine Engine;
    int Loads = 0;
};

TEST_P(WhichDocumentTest, IsReadOrRefusedByItsLayout)
{
    const TLayoutCase& Case = GetParam();
    // The layout is judged from the bytes alone first, then the same bytes are written to a file
    // and loaded.
    EXPECT_EQ(DocumentLayoutOf(Case.Bytes), Case.Layout);
    const std::string Path = Folder.File("doc.vbf");
    WriteBytes(Path, Case.Bytes);
    // Any readable layout must load without throwing and replace the fixture's sentence and
    // attempts with the row's.
    if (Case.Layout != TDocumentLayout::dlNotDocument) {
        Engine.Load(Path);
        EXPECT_EQ(Engine.Sentence(), Case.Sentence);
        EXPECT_EQ(AttemptsOf(Engine), Case.Attempts);
        return;
    }
    // A refused file must throw ENotADocumentError; if Load returns, FAIL marks the case, and an
    // exception of another type is not caught here and also fails it.
    try {
        Engine.Load(Path);
        FAIL() << "read as a document";
    } catch (const ENotADocumentError& Error) {
        EXPECT_EQ(std::string(Error.what()), "\"" + Path + "\" is not a Verbanto document.");
        EXPECT_EQ(Error.Path(), Path);
    }
    // After the refusal the engine keeps the fixture's sentence and both attempts and is still
    // marked changed, so nothing it held is lost or taken as saved.
    EXPECT_EQ(Engine.Sentence(), u"prima");
    EXPECT_EQ(AttemptsOf(Engine), (std::vector<std::u16string>{u"rampi", u""}));
    EXPECT_TRUE(Engine.Changed());
    // Zero loads shows the file was refused before any attempt was handed on.
    EXPECT_EQ(Loads, 0);
}

// Short names keep each table row short.
constexpr auto Refused = TDocumentLayout::dlNotDocument;
constexpr auto Ini = TDocumentLayout::dlIniText;

// Refused rows cover files of other kinds, damaged UTF-8 and UTF-16 text, bytes outside
// Windows-1252, and text that is not laid out as sections and entries. Read rows include empty,
// blank and comment-only files, which load as a blank document, ini text in several encodings, and
// one byte layout. The lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Files, WhichDocumentTest,
    testing::Values(
        TLayoutCase{"DamagedFirstByte", DamagedFirstByte(), Refused, {}, {}},
        TLayoutCase{"PasswordFile",
                    "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/"
                    "nologin\n",
                    Refused,
                    {},
                    {}},
        TLayoutCase{"PngHeader", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s, Refused, {}, {}},
        TLayoutCase{"Utf16WithoutMark", "[\0M\0A\0I\0N\0]\0\n\0f\0=\0x\0"s, Refused, {}, {}},
        TLayoutCase{"NulInAValue", "[MAIN]\nfrase=a\0b\n"s, Refused, {}, {}},
        TLayoutCase{"OneControlByte", "\x13", Refused, {}, {}},
        TLayoutCase{"SignatureLookalike", "\x13Q\x01\x02", Refused, {}, {}},
        TLayoutCase{"Prose", "just some text\n", Refused, {}, {}},
        TLayoutCase{"StrayLineAmongEntries", "[MAIN]\nfrase=ab\nnot an entry\n", Refused, {}, {}},
        TLayoutCase{"EntriesWithoutSection", "NAME=Debian\nID=debian\n", Refused, {}, {}},
        TLayoutCase{"HeaderNeverClosed", "[MAIN\nfrase=ab\n", Refused, {}, {}},
        TLayoutCase{"Windows1252UnassignedByte", "[MAIN]\nfrase=a\x81\n", Refused, {}, {}},
        TLayoutCase{
            "Utf8MarkedWithDamagedByte", "\xEF\xBB\xBF[MAIN]\nfrase=a\xC3\n", Refused, {}, {}},
        TLayoutCase{"Utf16OddByte", "\xFF\xFE[\0M\0A\0I\0N\0]\0\n"s, Refused, {}, {}},
        TLayoutCase{"Utf16LoneSurrogate", "\xFF\xFE[\0M\0]\0\n\0f\0=\0\x00\xD8"s, Refused, {}, {}},
        TLayoutCase{"EmptyFile", "", Ini, u"", {u""}},
        TLayoutCase{"BlankLinesOnly", "\r\n\n  \t\n\r", Ini, u"", {u""}},
        TLayoutCase{"CommentsOnly", "; old notes\n# more\n", Ini, u"", {u""}},
        TLayoutCase{"IniWithoutTheKeys", "[ALTRO]\nchiave=valore\n", Ini, u"", {u""}},
        TLayoutCase{"IniWithTheKeys",
                    "; saved\r\n[MAIN]\r\nfrase=Roma amor\r\nanagramma=Mora ram\r\n\r\n"
                    "[COMPLETI]\r\n1=amor roma\r\n",
                    Ini,
                    u"Roma amor",
                    {u"Mora ram", u"amor roma"}},
        TLayoutCase{"IniUtf16WithMark",
                    "\xFF\xFE[\0M\0A\0I\0N\0]\0\r\0\n\0f\0r\0a\0s\0e\0=\0\xE0\0\x3D\xD8\x00\xDE"s,
                    Ini,
                    u"\u00E0\U0001F600",
                    {u""}},
        TLayoutCase{"IniWindows1252",
                    "[MAIN]\r\nfrase=Perch\xE8 no\r\nanagramma=\x80uro\r\n",
                    Ini,
                    u"Perch\u00E8 no",
                    {u"\u20ACuro"}},
        TLayoutCase{"IniUtf8WithMark",
                    "\xEF\xBB\xBF[MAIN]\nfrase=citt\xC3\xA0\n",
                    Ini,
                    u"citt\u00E0",
                    {u""}},
        TLayoutCase{"EarlierByteLayout", "\x13J\0\0\0\0"s, TDocumentLayout::dlBytes, u"", {u""}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A document holds at most so many attempts: a file with more is refused
// from its records' lengths, before their texts take any memory.
TEST(DocumentSizeTest, MoreAttemptsThanADocumentMayHoldAreRefused)
{
    TTempFolder Folder;
    // Each Record is four zero bytes; the header followed by MaxDocumentAttempts records is the
    // largest file of this layout that still loads.
    const std::string Header = "\x13J\0\0\0\0"s;
    const std::string Record = "\0\0\0\0"s;
    std::string AtLimit = Header;
    for (std::size_t I = 0; I < MaxDocumentAttempts; ++I)
        AtLimit += Record;
    TAnagramEngine Engine;
    WriteBytes(Folder.File("limit.vbf"), AtLimit);
    Engine.Load(Folder.File("limit.vbf"));
    // At the limit every record becomes an attempt.
    EXPECT_EQ(Engine.AnagramsCount(), static_cast<int32_t>(MaxDocumentAttempts));

    const std::string Path = Folder.File("over.vbf");
    WriteBytes(Path, AtLimit + Record);
    // A current attempt "ab" is set after the first load so the failed load can be seen to leave
    // the engine as it was.
    Engine.SetCurrentAnagramString(u"ab");
    try {
        Engine.Load(Path);
        FAIL() << "read";
    } catch (const ETooManyAttemptsError& Error) {
        EXPECT_EQ(std::string(Error.what()), "Cannot read document \"" + Path +
                                                 "\": it holds 100001 attempts, more than " +
                                                 "the 100000 a document may hold.");
        // One record over the limit: 100000 + 1 = 100001.
        EXPECT_EQ(Error.Count(), MaxDocumentAttempts + 1);
    }
    // Count and current attempt are those from before the failed load.
    EXPECT_EQ(Engine.AnagramsCount(), static_cast<int32_t>(MaxDocumentAttempts));
    EXPECT_EQ(Engine.CurrentAnagram().Anagram(), u"ab");
}

// Every entry of the legacy layout is held while it is read, even those
// that repeat an attempt: more than a document may hold are refused first.
TEST(DocumentSizeTest, MoreEntriesThanADocumentMayHoldAreRefused)
{
    TTempFolder Folder;
    // The file at the limit holds frase, anagramma and MaxDocumentAttempts repeated empty entries,
    // 100002 entries in all, the limit named in the message below.
    std::string AtLimit = "[MAIN]\nfrase=ab\nanagramma=ba\n[COMPLETI]\n";
    for (std::size_t I = 0; I < MaxDocumentAttempts; ++I)
        AtLimit += "a=\n";
    TAnagramEngine Engine;
    WriteBytes(Folder.File("limit.ini"), AtLimit);
    Engine.Load(Folder.File("limit.ini"));
    // The empty entries add no attempt, so only "ba" and a blank one remain, yet each of them
    // counted toward the limit.
    EXPECT_EQ(AttemptsOf(Engine), (std::vector<std::u16string>{u"ba", u""}));

    const std::string Path = Folder.File("over.ini");
    WriteBytes(Path, AtLimit + "a=\n");
    try {
        Engine.Load(Path);
        FAIL() << "read";
    } catch (const ETooManyAttemptsError& Error) {
        // One more "a=" makes 100002 + 1 = 100003 entries, refused although none of them would add
        // an attempt.
        EXPECT_EQ(std::string(Error.what()), "Cannot read document \"" + Path +
                                                 "\": it holds 100003 entries, more than " +
                                                 "the 100002 a document may hold.");
    }
    // The refusal leaves the attempts of the earlier load untouched.
    EXPECT_EQ(AttemptsOf(Engine), (std::vector<std::u16string>{u"ba", u""}));
}

} // namespace
