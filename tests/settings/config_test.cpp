// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "config.h"
#include "environment.h"
#include "filename.h"
#include "files/filelock.h"
#include "tempfolder.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

// Fixture for every config test: a temporary folder, XDG_CONFIG_HOME pointed at it, and FileName
// set to verbanto.ini inside it. Folder must stay declared before Xdg and FileName, because their
// initializers read it and members are built in declaration order.
class ConfigTest : public testing::Test
{
protected:
    ConfigTest()
        : Xdg("XDG_CONFIG_HOME", Folder.Path().c_str()),
          FileName(QString::fromStdString(Folder.File("verbanto.ini")))
    {}

    // Writes raw bytes, so a test can lay down any encoding, byte order mark, line ending or stray
    // byte exactly as a user's file might hold it.
    void WriteIni(std::string_view AText) { WriteBytes(FileName.toStdString(), AText); }
    // Reads the file back byte for byte, so the assertions compare every untouched line, its line
    // ending and its encoding, not just the parsed values.
    std::string IniOnDisk() const { return ReadBytes(FileName.toStdString()); }
    bool FileExists() const { return QFile::exists(FileName); }

    TTempFolder Folder;
    TEnvironment Xdg;
    QString FileName;
};

// Setters change only the object in memory. Without SaveForm, SaveWordPanel or StoreOptions, the
// object dies in the inner scope without creating the file.
TEST_F(ConfigTest, DefaultsWithoutAFileAndNothingWrittenByReading)
{
    {
        TConfig C(FileName);
        // Defaults used when the file is absent; the keyed cases below fall back to these same
        // values when a value cannot be parsed.
        EXPECT_EQ(C.ColorVowels(), 0x00008080);
        EXPECT_EQ(C.ColorConsonants(), 0x00800000);
        EXPECT_EQ(C.ColorExcess(), 0x000000FF);
        EXPECT_FALSE(C.AllowExcess());
        EXPECT_EQ(C.FontSize(), 1);
        EXPECT_EQ(C.FormWidth(), 0);
        EXPECT_EQ(C.FormHeight(), 0);
        EXPECT_EQ(C.Splitter(), 0);
        C.SetFormWidth(800);
        C.SetFontSize(9);
    }
    // Checked after the inner scope closes, so the destructor is covered too: it must not write
    // the two values set above.
    EXPECT_FALSE(FileExists());
}

// One input to ParseConfigInteger. An empty Expected means the text must be rejected rather than
// read as some value.
struct TIntegerCase
{
    const char* Text;
    std::optional<int32_t> Expected;

    // Prints only the quoted text, so a failing case names its input instead of a raw byte dump of
    // the struct.
    friend void PrintTo(const TIntegerCase& C, std::ostream* Os) { *Os << '"' << C.Text << '"'; }
};

class ConfigIntegerTest : public testing::TestWithParam<TIntegerCase>
{
};

TEST_P(ConfigIntegerTest, ReadsTheValueForms)
{
    EXPECT_EQ(ParseConfigInteger(QString::fromUtf8(GetParam().Text)), GetParam().Expected);
}

// Accepted forms: optional sign, decimal, 0x or 0X hex, and $ hex in either case, with leading
// zeros allowed. Hex above INT32_MAX keeps its 32-bit pattern, so "0xFFFFFFFF" gives -1. Decimal
// outside the int32 range is rejected: 2147483648 is INT32_MAX + 1. Hex wider than 32 bits is
// rejected, as are a bare prefix, empty text, a lone sign, fractions, doubled signs, trailing
// letters and leading blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigIntegerTest,
    testing::Values(TIntegerCase{"0", 0}, TIntegerCase{"-5", -5}, TIntegerCase{"+7", 7},
                    TIntegerCase{"0x2", 2}, TIntegerCase{"0XfF", 255}, TIntegerCase{"$FF", 255},
                    TIntegerCase{"$ff", 255}, TIntegerCase{"-$10", -16}, TIntegerCase{"-0x10", -16},
                    TIntegerCase{"2147483647", INT32_MAX}, TIntegerCase{"-2147483648", INT32_MIN},
                    TIntegerCase{"0xFFFFFFFF", -1},
                    TIntegerCase{"$FF000005", static_cast<int32_t>(0xFF000005u)},
                    TIntegerCase{"0x0000000000FF", 255}, TIntegerCase{"007", 7},
                    TIntegerCase{"2147483648", std::nullopt},
                    TIntegerCase{"-2147483649", std::nullopt},
                    TIntegerCase{"0x100000000", std::nullopt},
                    TIntegerCase{"99999999999999999999", std::nullopt},
                    TIntegerCase{"0x", std::nullopt}, TIntegerCase{"$", std::nullopt},
                    TIntegerCase{"", std::nullopt}, TIntegerCase{"-", std::nullopt},
                    TIntegerCase{"abc", std::nullopt}, TIntegerCase{"12a", std::nullopt},
                    TIntegerCase{"1.5", std::nullopt}, TIntegerCase{"--5", std::nullopt},
                    TIntegerCase{"0xG1", std::nullopt}, TIntegerCase{" 5", std::nullopt},
                    TIntegerCase{"\xD9\xA3", std::nullopt}, TIntegerCase{"yes", std::nullopt}));

// One single-line file body for ConfigFileTest. Line goes under [MAIN], Read pulls the value out,
// and Expected is what the getter must return.
struct TKeyCase
{
    const char* Line;
    // Every getter is reduced to one int32 signature, so bools, enums and tab colour fields share
    // one table of cases.
    int32_t (*Read)(const TConfig&);
    int32_t Expected;

    friend void PrintTo(const TKeyCase& C, std::ostream* Os) { *Os << C.Line; }
};

class ConfigFileTest : public ConfigTest, public testing::WithParamInterface<TKeyCase>
{
};

// The file holds only the section header and the case's line, so each case checks one key's
// parsing, default and range in isolation.
TEST_P(ConfigFileTest, ReadsEachKeyWithItsDefaultAndLimit)
{
    WriteIni(std::string("[MAIN]\n") + GetParam().Line + "\n");
    const TConfig C(FileName);
    EXPECT_EQ(GetParam().Read(C), GetParam().Expected);
}

// Adapters giving each TConfig getter the signature TKeyCase::Read expects.
int32_t FontSize(const TConfig& C)
{
    return C.FontSize();
}
int32_t AllowExcess(const TConfig& C)
{
    return C.AllowExcess();
}
int32_t Vowels(const TConfig& C)
{
    return C.ColorVowels();
}
int32_t Excess(const TConfig& C)
{
    return C.ColorExcess();
}
int32_t Width(const TConfig& C)
{
    return C.FormWidth();
}
int32_t Splitter(const TConfig& C)
{
    return C.Splitter();
}
int32_t WordPanel(const TConfig& C)
{
    return C.WordPanel();
}
int32_t WordPanelWidth(const TConfig& C)
{
    return C.WordPanelWidth();
}
int32_t Language(const TConfig& C)
{
    // The enum is cast to int32 so it can be compared against the Italian and English constants
    // below.
    return static_cast<int32_t>(C.Language());
}
int32_t TabIncomplete(const TConfig& C)
{
    return C.TabColors().Incomplete;
}
int32_t TabExact(const TConfig& C)
{
    return C.TabColors().Exact;
}
int32_t TabExcess(const TConfig& C)
{
    return C.TabColors().Excess;
}
// Integer forms of the two languages, matching what the Language adapter returns.
constexpr int32_t Italian = static_cast<int32_t>(TLanguage::lgItalian);
constexpr int32_t English = static_cast<int32_t>(TLanguage::lgEnglish);

// Taken from the cases: FONTSIZE is clamped to 0..2, so 7 gives 2 and -3 gives 0, while unparsable
// or empty text keeps the default 1. ALLOWEXCESS counts any nonzero value as true. Colours take
// every integer form, including negatives; "1,2" falls back to the default. Blanks around key and
// value are ignored. SPLITTER=4294967296 overflows int32, so it keeps 0. The LINGUA key name
// ignores case, but only the exact lowercase value "en" selects English. Every other value, "EN"
// included, stays Italian.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigFileTest,
    testing::Values(
        TKeyCase{"FONTSIZE=7", FontSize, 2}, TKeyCase{"FONTSIZE=-3", FontSize, 0},
        TKeyCase{"FONTSIZE=0x2", FontSize, 2}, TKeyCase{"FONTSIZE=abc", FontSize, 1},
        TKeyCase{"FONTSIZE=", FontSize, 1}, TKeyCase{"FONTSIZE=0", FontSize, 0},
        TKeyCase{"ALLOWEXCESS=0", AllowExcess, 0}, TKeyCase{"ALLOWEXCESS=1", AllowExcess, 1},
        TKeyCase{"ALLOWEXCESS=2", AllowExcess, 1}, TKeyCase{"ALLOWEXCESS=yes", AllowExcess, 0},
        TKeyCase{"COLORVOWELS=$FF", Vowels, 255}, TKeyCase{"COLORVOWELS=0xFF", Vowels, 255},
        TKeyCase{"COLORVOWELS=-16777211", Vowels, -16777211},
        TKeyCase{"COLORVOWELS=1,2", Vowels, 0x00008080}, TKeyCase{"COLOREXCESS = 12 ", Excess, 12},
        TKeyCase{"FORMWIDTH=-5", Width, -5}, TKeyCase{"SPLITTER=4294967296", Splitter, 0},
        TKeyCase{"WORDPANEL=0", WordPanel, 0}, TKeyCase{"WORDPANEL=x", WordPanel, 1},
        TKeyCase{"OTHER=1", WordPanel, 1}, TKeyCase{"WORDPANELWIDTH=250", WordPanelWidth, 250},
        TKeyCase{"OTHER=en", Language, Italian}, TKeyCase{"LINGUA=en", Language, English},
        TKeyCase{"lingua = en ", Language, English}, TKeyCase{"LINGUA=it", Language, Italian},
        TKeyCase{"LINGUA=EN", Language, Italian}, TKeyCase{"LINGUA=fr", Language, Italian},
        TKeyCase{"LINGUA=english", Language, Italian}, TKeyCase{"LINGUA=", Language, Italian},
        TKeyCase{"OTHER=1", TabIncomplete, 0x0000FFFF}, TKeyCase{"OTHER=1", TabExact, 0x0000FF00},
        TKeyCase{"OTHER=1", TabExcess, 0x000000FF},
        TKeyCase{"COLORTABINCOMPLETE=$00FF0000", TabIncomplete, 0x00FF0000},
        TKeyCase{"COLORTABEXACT=12", TabExact, 12},
        TKeyCase{"COLORTABEXACT=verde", TabExact, 0x0000FF00},
        TKeyCase{"COLORTABEXCESS=-16777201", TabExcess, -16777201}));

// Only blanks at the ends are trimmed; spaces inside the path are kept. An empty value means no
// named list.
TEST_F(ConfigTest, WordListIsThePathAsWrittenWithoutSurroundingBlanks)
{
    WriteIni("[MAIN]\nWORDLIST =  /home/a/le mie parole.txt \n");
    EXPECT_EQ(TConfig(FileName).WordList(), QStringLiteral("/home/a/le mie parole.txt"));
    WriteIni("[MAIN]\nWORDLIST=\n");
    EXPECT_TRUE(TConfig(FileName).WordList().isEmpty());
}

// An object that read a named list clears it with an explicit empty WORDLIST=. An object whose
// list was already empty leaves the key alone, so a list named by another running copy survives
// its save.
TEST_F(ConfigTest, ANamedWordListIsClearedButAnUnnamedOneIsNotWritten)
{
    WriteIni("[MAIN]\nWORDLIST=/home/a/parole.txt\n");
    TConfig C(FileName);
    EXPECT_EQ(C.Options().WordList, QStringLiteral("/home/a/parole.txt"));
    // The fields follow the written key order: vowels, consonants, excess colours, allow-excess,
    // font size, then the word list.
    C.StoreOptions({1, 2, 3, false, 0, QString()});
    EXPECT_TRUE(C.WordList().isEmpty());
    // WORDLIST is rewritten in place. The five option keys, missing before, are appended after it
    // in their fixed order, with the bool written as 0.
    EXPECT_EQ(IniOnDisk(), "[MAIN]\nWORDLIST=\nCOLORVOWELS=1\nCOLORCONSONANTS=2\nCOLOREXCESS=3\n"
                           "ALLOWEXCESS=0\nFONTSIZE=0\n");
    // Named meanwhile by another running copy: still empty here, so untouched.
    WriteIni("[MAIN]\nWORDLIST=/altra.txt\n");
    C.StoreOptions({1, 2, 3, false, 0, QString()});
    EXPECT_EQ(TConfig(FileName).WordList(), QStringLiteral("/altra.txt"));
}

// Keys saved by other paths, here SPLITTER, are left as they are. The two panel keys are appended,
// and the bool is written as 0.
TEST_F(ConfigTest, SaveWordPanelWritesItsTwoKeysOnly)
{
    WriteIni("[MAIN]\nSPLITTER=7\n");
    {
        TConfig C(FileName);
        C.SetWordPanel(false);
        C.SetWordPanelWidth(321);
        C.SaveWordPanel();
    }
    EXPECT_EQ(IniOnDisk(), "[MAIN]\nSPLITTER=7\nWORDPANEL=0\nWORDPANELWIDTH=321\n");
    const TConfig Again(FileName);
    EXPECT_FALSE(Again.WordPanel());
    EXPECT_EQ(Again.WordPanelWidth(), 321);
}

// With no file, SaveForm creates one holding just [MAIN] and its three keys. A negative height is
// stored as it is, not clamped.
TEST_F(ConfigTest, SaveFormWritesTheThreeWindowKeysOnly)
{
    {
        TConfig C(FileName);
        C.SetFormWidth(1024);
        C.SetFormHeight(-1);
        C.SetSplitter(200);
        C.SaveForm();
    }
    EXPECT_EQ(IniOnDisk(), "[MAIN]\nFORMWIDTH=1024\nFORMHEIGHT=-1\nSPLITTER=200\n");
    const TConfig Again(FileName);
    EXPECT_EQ(Again.FormWidth(), 1024);
    EXPECT_EQ(Again.FormHeight(), -1);
    EXPECT_EQ(Again.Splitter(), 200);
}

// The paths cover awkward content: blanks at the ends, the list separator '|', percent signs, line
// breaks and tabs, INI syntax characters, a byte order mark, and characters outside the BMP.
TEST_F(ConfigTest, RecentDocumentsAreOneKeyThatReadsBackEveryPath)
{
    WriteIni("[MAIN]\nSPLITTER=7\n");
    // Blanks at the ends, the list's separator, escapes, line breaks, INI
    // syntax, a byte order mark and letters beyond ASCII.
    const QStringList Paths{QStringLiteral(" /a b/c.vbf "),
                            QStringLiteral("/x|y%41%/z.vbf"),
                            QStringLiteral("/l\u00EDnea\n2\r\t.vbf"),
                            QStringLiteral("/[MAIN]=;#\"\\.vbf"),
                            QStringLiteral("\uFEFF\u00E8\u4E2D\U0001F600"),
                            QStringLiteral("relativo")};
    {
        TConfig C(FileName);
        // ChangeRecentDocuments receives the stored list and writes whatever the callback returns.
        // Here the callback ignores its input and replaces the whole list.
        C.ChangeRecentDocuments([&](const QStringList&) { return Paths; });
        EXPECT_EQ(C.RecentDocuments(), Paths);
    }
    const std::string Disk = IniOnDisk();
    ASSERT_TRUE(Disk.starts_with("[MAIN]\nSPLITTER=7\nRECENTI=")) << Disk;
    // Exactly three line breaks: the header, SPLITTER and RECENTI. So the \n and \r inside a path
    // were escaped rather than written raw.
    EXPECT_EQ(std::ranges::count(Disk, '\n'), 3) << Disk;
    // With a signed char, this fails on any byte of 0x80 or above and on NUL, so the encoded list
    // must be plain ASCII.
    EXPECT_TRUE(std::ranges::all_of(Disk, [](char C) { return C > 0; })) << Disk;
    EXPECT_EQ(TConfig(FileName).RecentDocuments(), Paths);
    EXPECT_EQ(TConfig(FileName).Splitter(), 7);
}

TEST_F(ConfigTest, RecentDocumentsWrittenByHandAreRead)
{
    // Empty items between separators are dropped. %20 and %7C decode to a space and '|', and raw
    // UTF-8 letters written by hand are accepted as they are.
    WriteIni("[MAIN]\nRECENTI=||/casa/anna/caff\xC3\xA8%20e%7Ctè.vbf|/b.vbf|\n");
    EXPECT_EQ(TConfig(FileName).RecentDocuments(),
              (QStringList{QStringLiteral("/casa/anna/caff\u00E8 e|t\u00E8.vbf"),
                           QStringLiteral("/b.vbf")}));
    WriteIni("[MAIN]\nRECENTI=\n");
    EXPECT_TRUE(TConfig(FileName).RecentDocuments().isEmpty());
    // Emptying the list still writes the key, with an empty value, instead of removing the line.
    TConfig Emptied(FileName);
    Emptied.ChangeRecentDocuments([](const QStringList&) { return QStringList(); });
    EXPECT_EQ(IniOnDisk(), "[MAIN]\nRECENTI=\n");
}

// Takes the list by value, so the caller's copy stays untouched while the prepended copy is
// returned.
QStringList Prepended(QStringList AStored, const QString& APath)
{
    AStored.prepend(APath);
    return AStored;
}

// Two running copies, each with the list it read at start: each change is
// made to the list as the file holds it, so neither loses the other's.
TEST_F(ConfigTest, RecentDocumentsChangeTheFilesListNotTheOneReadAtStart)
{
    WriteIni("[MAIN]\nRECENTI=/c.vbf\n");
    TConfig First(FileName);
    TConfig Second(FileName);
    const QString A = QStringLiteral("/a.vbf");
    const QString B = QStringLiteral("/b.vbf");
    const QString C = QStringLiteral("/c.vbf");
    First.ChangeRecentDocuments([&](const QStringList& S) { return Prepended(S, A); });
    Second.ChangeRecentDocuments([&](const QStringList& S) { return Prepended(S, B); });
    const QStringList Expected{B, A, C};
    EXPECT_EQ(TConfig(FileName).RecentDocuments(), Expected);
    EXPECT_EQ(Second.RecentDocuments(), Expected);
    EXPECT_EQ(First.RecentDocuments(), (QStringList{A, C}));
}

// A change that leaves the list as the file has it writes nothing.
TEST_F(ConfigTest, AnUnchangedListOfRecentDocumentsIsNotWritten)
{
    // The line uses CRLF, a lowercase key padded with blanks, a quoted value and percent escapes
    // (%2E, %62). The identity callback gives the same decoded list, so the comparison is on
    // decoded paths and the file keeps these exact bytes.
    const std::string Before = "[MAIN]\r\n recenti = \"/a.vbf|/c%2Ev%62f\" \r\n";
    WriteIni(Before);
    TConfig C(FileName);
    C.ChangeRecentDocuments([](const QStringList& S) { return S; });
    EXPECT_EQ(IniOnDisk(), Before);
    EXPECT_EQ(C.RecentDocuments(),
              (QStringList{QStringLiteral("/a.vbf"), QStringLiteral("/c.vbf")}));
}

// Real processes adding at once, as running copies of the window do.
TEST_F(ConfigTest, RecentDocumentsAddedByTwoProcessesAtOnceAreAllKept)
{
    // Each of the two processes adds 30 distinct paths. If no update is lost, all 60 survive,
    // which also shows the list is not capped below 60.
    constexpr int Rounds = 30;
    ASSERT_TRUE(RunAtOnce(2, [&](int ACopy) {
        TConfig C(FileName);
        for (int I = 0; I < Rounds; ++I) {
            const QString Path = QStringLiteral("/%1/%2.vbf").arg(ACopy).arg(I);
            try {
                C.ChangeRecentDocuments([&](const QStringList& S) { return Prepended(S, Path); });
            } catch (const EConfigWriteError&) {
                // A write error in either copy becomes a nonzero exit value for that copy, instead
                // of an exception inside a child process.
                return 1;
            }
        }
        return 0;
    }));
    EXPECT_EQ(TConfig(FileName).RecentDocuments().size(), 2 * Rounds);
}

// Bytes is the raw file name. Encoded is the expected list text, and it is ASCII, so each char can
// be widened to one UTF-16 unit.
struct TPathBytesCase
{
    const char* Name;
    std::string Bytes;
    std::string Encoded;

    friend void PrintTo(const TPathBytesCase& C, std::ostream* Os) { *Os << C.Name; }
};

class RecentPathBytesTest : public testing::TestWithParam<TPathBytesCase>
{
};

// Names that are not UTF-8 go into the list byte for byte and come back so.
TEST_P(RecentPathBytesTest, EncodesTheBytesAndReadsThemBack)
{
    // FileNameText and FileNameBytes convert between raw bytes and QString. The test checks that a
    // name survives the list byte for byte, whatever its bytes are.
    const QString Path = FileNameText(GetParam().Bytes);
    const std::u16string Encoded = EncodePathList({Path});
    EXPECT_EQ(Encoded, std::u16string(GetParam().Encoded.begin(), GetParam().Encoded.end()));
    const QStringList Decoded = DecodePathList(Encoded);
    ASSERT_EQ(Decoded.size(), 1);
    EXPECT_EQ(FileNameBytes(Decoded.front()), GetParam().Bytes);
}

// Per the cases, every byte of 0x80 or above becomes %XX with uppercase hex, valid UTF-8 or not.
// That covers a lone high byte, cut sequences, an encoded surrogate and an overlong form, and
// decoding gives back the same bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, RecentPathBytesTest,
    testing::Values(TPathBytesCase{"Utf8", "/caff\xC3\xA8.vbf", "/caff%C3%A8.vbf"},
                    TPathBytesCase{"Windows1252Byte", "/caff\xE8.vbf", "/caff%E8.vbf"},
                    TPathBytesCase{"ReplacementCharacterItself", "/caff\xEF\xBF\xBD.vbf",
                                   "/caff%EF%BF%BD.vbf"},
                    TPathBytesCase{"CutSequence", "/a\xC3/\xE2\x82.vbf", "/a%C3/%E2%82.vbf"},
                    TPathBytesCase{"EncodedSurrogate", "/\xED\xB3\xA8", "/%ED%B3%A8"},
                    TPathBytesCase{"Overlong", "/\xC0\xAF\xFF", "/%C0%AF%FF"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// An older release or a hand edit may have left a bare '%': the item as
// written is taken when it names a file and its decoding does not.
TEST_F(ConfigTest, ABarePercentNamingAFileIsTakenAsWritten)
{
    // A real file is created whose name holds "%E8" and a bare '%', so the raw item names an
    // existing file.
    const std::string Raw = Folder.File("caff%E8 100%.vbf");
    const std::u16string RawItem(Raw.begin(), Raw.end());
    WriteBytes(Raw, "x");
    // The first item names no file, so its percent decoding is used. The second names the existing
    // file while its decoding does not, so it is taken as written.
    const QStringList Read = DecodePathList(u"/x/caff%E8.vbf|" + RawItem);
    ASSERT_EQ(Read.size(), 2);
    EXPECT_EQ(FileNameBytes(Read[0]), "/x/caff\xE8.vbf");
    EXPECT_EQ(FileNameBytes(Read[1]), Raw);
    // Once the file its decoding names is there too, that one is meant.
    const std::string Decoded =
        QByteArray::fromPercentEncoding(QByteArray::fromStdString(Raw)).toStdString();
    // Once the decoded name exists as well, decoding wins again. The raw form is only a fallback.
    WriteBytes(Decoded, "x");
    EXPECT_EQ(FileNameBytes(DecodePathList(RawItem).at(0)), Decoded);
}

// The file as the issue found it: UTF-8 but for one hand-edited byte.
TEST_F(ConfigTest, AStrayByteCostsOnlyItsOwnKeyWhichIsNamed)
{
    // WORDLIST is valid UTF-8, ColorVowels ends in one stray byte after its digits, and ALTRO is a
    // key the program never reads.
    WriteIni("[MAIN]\nWORDLIST=/parole-citt\xC3\xA0.txt\nColorVowels=12\xE8\nFONTSIZE=2\n"
             "ALTRO=\xE8\n");
    const TConfig C(FileName);
    EXPECT_EQ(C.WordList(), QStringLiteral("/parole-citt\u00E0.txt"));
    EXPECT_EQ(C.FontSize(), 2);
    // The damaged value falls back to the default, while keys that parse in the same file keep
    // their values.
    EXPECT_EQ(C.ColorVowels(), 0x00008080);
    // A key the program does not read is no concern of it.
    EXPECT_EQ(C.StrayKeys(), QStringList{QStringLiteral("ColorVowels")});
    EXPECT_TRUE(C.StrayKeysMessage().contains(QStringLiteral("ColorVowels")));
    // Constructing a second reader gives the same list, showing that reading did not rewrite or
    // repair the file.
    EXPECT_TRUE(TConfig(FileName).StrayKeys() == C.StrayKeys()) << "reading changes nothing";
    WriteIni("[MAIN]\nWORDLIST=/citt\xE0.txt\nCOLORVOWELS=12\n");
    // When the file's non-UTF-8 bytes read consistently as a single-byte encoding, nothing is
    // stray.
    EXPECT_TRUE(TConfig(FileName).StrayKeys().isEmpty()) << "Windows-1252 throughout";
}

// OnConfigChanged fires once, only after the write. The handler rereads the file to confirm the
// new value is already there.
TEST_F(ConfigTest, StoreOptionsWritesTheFiveKeysThenAnnounces)
{
    TConfig C(FileName);
    int Announced = 0;
    C.OnConfigChanged = [&](TConfig& Sender) {
        EXPECT_EQ(&Sender, &C);
        EXPECT_EQ(TConfig(FileName).ColorExcess(), 0x123456) << "written before the event";
        ++Announced;
    };
    C.StoreOptions({-16777211, 0x00FF00, 0x123456, true, 2});
    EXPECT_EQ(Announced, 1);
    EXPECT_EQ(C.ColorVowels(), -16777211);
    // Values are written in decimal: 0x00FF00 is 65280 and 0x123456 is 1193046. The negative vowel
    // colour keeps its sign.
    EXPECT_EQ(IniOnDisk(), "[MAIN]\nCOLORVOWELS=-16777211\nCOLORCONSONANTS=65280\n"
                           "COLOREXCESS=1193046\nALLOWEXCESS=1\nFONTSIZE=2\n");
    const TConfig Again(FileName);
    EXPECT_EQ(Again.ColorVowels(), -16777211);
    EXPECT_EQ(Again.ColorConsonants(), 0x00FF00);
    EXPECT_EQ(Again.ColorExcess(), 0x123456);
    EXPECT_TRUE(Again.AllowExcess());
    EXPECT_EQ(Again.FontSize(), 2);
}

// Two running copies: each write merges into the file as it is now.
TEST_F(ConfigTest, TwoCopiesWritingDifferentKeysKeepBoth)
{
    // The other section and the unknown key in [MAIN] must survive both writes.
    WriteIni("[OTHER]\nkeep=me\n[MAIN]\nUNKNOWN=stays\n");
    TConfig First(FileName);
    TConfig Second(FileName);
    Second.StoreOptions({1, 2, 3, true, 0});
    First.SetFormWidth(640);
    // First still holds the defaults it read at start. Its save merges only its three window keys
    // into the current file, so Second's options stay, and FORMHEIGHT and SPLITTER are written as
    // 0.
    First.SaveForm();

    const TConfig Reader(FileName);
    EXPECT_EQ(Reader.ColorVowels(), 1);
    EXPECT_TRUE(Reader.AllowExcess());
    EXPECT_EQ(Reader.FontSize(), 0);
    EXPECT_EQ(Reader.FormWidth(), 640);
    EXPECT_EQ(IniOnDisk(), "[OTHER]\nkeep=me\n[MAIN]\nUNKNOWN=stays\nCOLORVOWELS=1\n"
                           "COLORCONSONANTS=2\nCOLOREXCESS=3\nALLOWEXCESS=1\nFONTSIZE=0\n"
                           "FORMWIDTH=640\nFORMHEIGHT=0\nSPLITTER=0\n");
}

struct TFileCase
{
    const char* Name;
    std::string Before;
    std::string After;

    friend void PrintTo(const TFileCase& C, std::ostream* Os) { *Os << C.Name; }
};

// Test-name generator shared by parameter structs that carry a Name field.
const auto CaseName = [](const auto& Info) { return std::string(Info.param.Name); };

struct TListenCase
{
    const char* Name;
    std::string Before;
    const char16_t* WordList;
    // How often a holder of the words hears of the confirmation.
    int WordListSignals;
    // Italian unless a case picks another language, matching the reader's default.
    TLanguage Language = TLanguage::lgItalian;

    friend void PrintTo(const TListenCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfigListenTest : public ConfigTest, public testing::WithParamInterface<TListenCase>
{
};

// Everything that shows the options hears of each confirmation, changed or
// not, after OnConfigChanged and the write; what holds the words hears
// only of another list. The window's own keys tell nobody.
TEST_P(ConfigListenTest, EveryListenerHearsOnceAfterTheWrite)
{
    WriteIni(GetParam().Before);
    TConfig C(FileName);
    std::vector<std::string> Heard;
    C.OnConfigChanged = [&](TConfig&) { Heard.push_back("event"); };
    // The lambdas have no context object, so they run directly and in the order they were
    // connected.
    for (const char* Listener : {"board", "editors", "panel"})
        QObject::connect(&C, &TConfig::OptionsChanged, [&, Listener] {
            EXPECT_EQ(TConfig(FileName).FontSize(), 2) << "written before " << Listener;
            Heard.push_back(Listener);
        });
    for (const char* Listener : {"words", "completion"})
        QObject::connect(&C, &TConfig::WordListChanged, [&, Listener] {
            EXPECT_EQ(TConfig(FileName).WordList(), C.WordList()) << "written before " << Listener;
            EXPECT_EQ(TConfig(FileName).Language(), C.Language()) << "written before " << Listener;
            Heard.push_back(Listener);
        });
    // Starts from the object's current options, so only font size, word list and language differ
    // from what was read.
    TConfigOptions Options = C.Options();
    Options.FontSize = 2;
    Options.WordList = QString::fromUtf16(GetParam().WordList);
    Options.Language = GetParam().Language;
    C.StoreOptions(Options);
    std::vector<std::string> Expected{"event", "board", "editors", "panel"};
    // Each WordListChanged emission appends the two word listeners once.
    for (int I = 0; I < GetParam().WordListSignals; ++I)
        Expected.insert(Expected.end(), {"words", "completion"});
    EXPECT_EQ(Heard, Expected);

    // The window and panel saves emit neither OnConfigChanged nor any signal, so the count must
    // not grow.
    C.SetFormWidth(640);
    C.SaveForm();
    C.SetWordPanelWidth(200);
    C.SaveWordPanel();
    EXPECT_EQ(Heard.size(), Expected.size());
}

// A signal comes only when the list or the language differs from what was read. LanguageChosen
// keeps the same list but changes the language, and still signals.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConfigListenTest,
    testing::Values(TListenCase{"SystemListKept", "", u"", 0},
                    TListenCase{"NamedListKept", "[MAIN]\nWORDLIST=/a.txt\n", u"/a.txt", 0},
                    TListenCase{"ListNamed", "", u"/a.txt", 1},
                    TListenCase{"AnotherList", "[MAIN]\nWORDLIST=/a.txt\n", u"/b.txt", 1},
                    TListenCase{"BackToTheSystemList", "[MAIN]\nWORDLIST=/a.txt\n", u"", 1},
                    // Another language brings another system list and ranks
                    // a named list otherwise.
                    TListenCase{"LanguageKept", "[MAIN]\nLINGUA=en\n", u"", 0,
                                TLanguage::lgEnglish},
                    TListenCase{"LanguageChosen", "[MAIN]\nWORDLIST=/a.txt\n", u"/a.txt", 1,
                                TLanguage::lgEnglish},
                    TListenCase{"BackToItalian", "[MAIN]\nLINGUA=en\n", u"", 1}),
    CaseName);

struct TLanguageWriteCase
{
    const char* Name;
    std::string Before;
    TLanguage Chosen;
    std::string After;

    friend void PrintTo(const TLanguageWriteCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfigLanguageTest : public ConfigTest,
                           public testing::WithParamInterface<TLanguageWriteCase>
{
};

// Like the system's list, Italian needs no key: one chosen before is
// written back, and a value this copy could not read is left alone.
TEST_P(ConfigLanguageTest, IsWrittenOnlyWhenItIsOrWasAnother)
{
    WriteIni(GetParam().Before);
    TConfig C(FileName);
    TConfigOptions Options{1, 2, 3, false, 0};
    Options.Language = GetParam().Chosen;
    C.StoreOptions(Options);
    EXPECT_EQ(C.Language(), GetParam().Chosen);
    EXPECT_EQ(IniOnDisk(), GetParam().After);
    EXPECT_EQ(TConfig(FileName).Language(), GetParam().Chosen);
}

// The five keys StoreOptions always writes, in this order, for the options {1, 2, 3, false, 0}.
const std::string OptionLines =
    "COLORVOWELS=1\nCOLORCONSONANTS=2\nCOLOREXCESS=3\nALLOWEXCESS=0\nFONTSIZE=0\n";

// In BackToItalian the existing line is rewritten where it stands, so LINGUA=it comes before the
// appended option lines.
INSTANTIATE_TEST_SUITE_P(
    Choices, ConfigLanguageTest,
    testing::Values(
        TLanguageWriteCase{"ItalianAsEver", "", TLanguage::lgItalian, "[MAIN]\n" + OptionLines},
        TLanguageWriteCase{"EnglishChosen", "", TLanguage::lgEnglish,
                           "[MAIN]\n" + OptionLines + "LINGUA=en\n"},
        TLanguageWriteCase{"BackToItalian", "[MAIN]\nLINGUA=en\n", TLanguage::lgItalian,
                           "[MAIN]\nLINGUA=it\n" + OptionLines},
        TLanguageWriteCase{"UnknownLeftAlone", "[MAIN]\nLINGUA=fr\n", TLanguage::lgItalian,
                           "[MAIN]\nLINGUA=fr\n" + OptionLines}),
    CaseName);

struct TTabColorsWriteCase
{
    const char* Name;
    std::string Before;
    TTabColors Chosen;
    std::string After;

    friend void PrintTo(const TTabColorsWriteCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfigTabColorsTest : public ConfigTest,
                            public testing::WithParamInterface<TTabColorsWriteCase>
{
};

// A tab colour that keeps its default needs no key, so the files of those
// who never chose one stay as they were; one chosen before is written back.
TEST_P(ConfigTabColorsTest, AreWrittenOnlyWhenTheyAreOrWereChosen)
{
    WriteIni(GetParam().Before);
    TConfig C(FileName);
    TConfigOptions Options{1, 2, 3, false, 0};
    Options.TabColors = GetParam().Chosen;
    C.StoreOptions(Options);
    // Checked through both getters and through a fresh reader, so memory, Options() and the file
    // must agree.
    EXPECT_EQ(C.TabColors(), GetParam().Chosen);
    EXPECT_EQ(C.Options().TabColors, GetParam().Chosen);
    EXPECT_EQ(IniOnDisk(), GetParam().After);
    EXPECT_EQ(TConfig(FileName).TabColors(), GetParam().Chosen);
}

// Decimal forms: 0x00808080 is 8421504, 0x00FF0000 is 16711680, 0x00800080 is 8388736 and 0x80 is
// 128. In BackToTheDefault the existing 5 becomes 255, the default excess colour.
INSTANTIATE_TEST_SUITE_P(
    Choices, ConfigTabColorsTest,
    testing::Values(
        TTabColorsWriteCase{"DefaultsAsEver", "", DefaultTabColors, "[MAIN]\n" + OptionLines},
        TTabColorsWriteCase{"AllChosen",
                            "",
                            {0x00808080, 0x00FF0000, 0x00800080},
                            "[MAIN]\n" + OptionLines +
                                "COLORTABINCOMPLETE=8421504\nCOLORTABEXACT=16711680\n"
                                "COLORTABEXCESS=8388736\n"},
        TTabColorsWriteCase{"OneChosen",
                            "",
                            {0x0000FFFF, 0x00FF0000, 0x000000FF},
                            "[MAIN]\n" + OptionLines + "COLORTABEXACT=16711680\n"},
        TTabColorsWriteCase{"BackToTheDefault", "[MAIN]\nCOLORTABEXCESS=5\n", DefaultTabColors,
                            "[MAIN]\nCOLORTABEXCESS=255\n" + OptionLines},
        TTabColorsWriteCase{"OthersLeftAlone",
                            "[MAIN]\nFORMWIDTH=500\n",
                            {0x0000FFFF, 0x0000FF00, 0x00000080},
                            "[MAIN]\nFORMWIDTH=500\n" + OptionLines + "COLORTABEXCESS=128\n"}),
    CaseName);

class ConfigSaveTest : public ConfigTest, public testing::WithParamInterface<TFileCase>
{
};

// SaveForm must change only the three window keys. Every other byte, line ending, encoding marker
// and line order must be kept.
TEST_P(ConfigSaveTest, ChangesTheLinesOfTheWindowKeysOnly)
{
    WriteIni(GetParam().Before);
    {
        TConfig C(FileName);
        C.SetFormWidth(800);
        C.SetFormHeight(600);
        C.SetSplitter(150);
        C.SaveForm();
    }
    EXPECT_EQ(IniOnDisk(), GetParam().After);
    const TConfig Again(FileName);
    EXPECT_EQ(Again.FormWidth(), 800);
    EXPECT_EQ(Again.FormHeight(), 600);
    EXPECT_EQ(Again.Splitter(), 150);
}

// From the cases: keys are replaced in place, keeping their written case and surrounding blanks,
// and quotes are dropped. Missing keys go after the last entry of the first MAIN section, before
// blank lines and unparsable lines. Only the first duplicate is replaced. A key in a later MAIN
// section is updated there. A final line without a break gains one, and a missing section is
// appended using the file's line ending. Keys outside any section are ignored, and UTF-16LE stays
// UTF-16LE.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigSaveTest,
    testing::Values(
        TFileCase{"WrittenByHand",
                  "; written by hand\n[Other Section]\nmy key=a;b\npath=C:\\dir\\file.txt\n\n"
                  "[main]\nFontSize=2\nformwidth=1\n\n[Later]\nx=1\n",
                  "; written by hand\n[Other Section]\nmy key=a;b\npath=C:\\dir\\file.txt\n\n"
                  "[main]\nFontSize=2\nformwidth=800\nFORMHEIGHT=600\nSPLITTER=150\n\n"
                  "[Later]\nx=1\n"},
        TFileCase{"CrLfStaysCrLf", "[MAIN]\r\nFORMWIDTH=1\r\n",
                  "[MAIN]\r\nFORMWIDTH=800\r\nFORMHEIGHT=600\r\nSPLITTER=150\r\n"},
        TFileCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[MAIN]\nFORMHEIGHT=1\n",
                  "\xEF\xBB\xBF[MAIN]\nFORMHEIGHT=600\nFORMWIDTH=800\nSPLITTER=150\n"},
        TFileCase{"BlanksAroundTheKey", "[MAIN]\n FormWidth = 5 \n",
                  "[MAIN]\n FormWidth = 800 \nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"QuotedValue", "[MAIN]\nFORMWIDTH=\"5\"\n",
                  "[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"EmptyValue", "[MAIN]\nFORMWIDTH=\n",
                  "[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"KeyTwiceFirstReplaced", "[MAIN]\nFORMWIDTH=1\nformwidth=2\n",
                  "[MAIN]\nFORMWIDTH=800\nformwidth=2\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"KeyInASecondMainSection", "[MAIN]\nA=1\n[X]\ny=2\n[Main]\nSPLITTER=1\n",
                  "[MAIN]\nA=1\nFORMWIDTH=800\nFORMHEIGHT=600\n[X]\ny=2\n[Main]\nSPLITTER=150\n"},
        TFileCase{"LastLineWithoutBreak", "[MAIN]\nFORMWIDTH=1",
                  "[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"SectionMissing", "[Other]\nk=v\n",
                  "[Other]\nk=v\n[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{
            "SectionMissingAfterALastLineWithoutBreak", "[Other]\r\nk=v",
            "[Other]\r\nk=v\r\n[MAIN]\r\nFORMWIDTH=800\r\nFORMHEIGHT=600\r\nSPLITTER=150\r\n"},
        TFileCase{"EmptyFile", "", "[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"UnparsableLinesAndAKeyOutsideSections",
                  "FORMWIDTH=9\n[MAIN]\nno entry\n\xFF\xFE\x01 junk\n",
                  "FORMWIDTH=9\n[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\nno entry\n"
                  "\xFF\xFE\x01 junk\n"},
        TFileCase{"Windows1252", "; perch\xE8\n[MAIN]\n",
                  "; perch\xE8\n[MAIN]\nFORMWIDTH=800\nFORMHEIGHT=600\nSPLITTER=150\n"},
        TFileCase{"Utf16Le", Utf16Le(u"; \u4E2D\r\n[Main]\r\nSplitter=1\r\n"),
                  Utf16Le(u"; \u4E2D\r\n[Main]\r\nSplitter=150\r\nFORMWIDTH=800\r\n"
                          u"FORMHEIGHT=600\r\n")}),
    CaseName);

struct TWordListCase
{
    const char* Name;
    std::string Before;
    std::u16string WordList;
    std::string After;

    friend void PrintTo(const TWordListCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfigWordListTest : public ConfigTest, public testing::WithParamInterface<TWordListCase>
{
};

// The path goes into the file as the file's own encoding writes it, and
// comes back as it was chosen.
TEST_P(ConfigWordListTest, StoreOptionsWritesThePathInTheFilesEncoding)
{
    WriteIni(GetParam().Before);
    const QString WordList = QString::fromStdU16String(GetParam().WordList);
    TConfig C(FileName);
    QString Announced;
    C.OnConfigChanged = [&](TConfig& ASender) { Announced = ASender.WordList(); };
    C.StoreOptions({1, 2, 3, false, 0, WordList});
    EXPECT_EQ(Announced, WordList);
    EXPECT_EQ(IniOnDisk(), GetParam().After);
    const TConfig Again(FileName);
    EXPECT_EQ(Again.WordList(), WordList);
    EXPECT_EQ(Again.Options().WordList, WordList);
}

// A new file is written in UTF-8. An old quoted value is replaced unquoted, keeping its blanks and
// the byte order mark. A single-byte file stays single-byte when it can hold the path; otherwise
// the whole file, old comment included, is re-encoded as UTF-8 instead of losing letters.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigWordListTest,
    testing::Values(
        TWordListCase{
            "NoFileYet", "", u"/home/zoë/città/词典.txt",
            "[MAIN]\nCOLORVOWELS=1\nCOLORCONSONANTS=2\nCOLOREXCESS=3\nALLOWEXCESS=0\n"
            "FONTSIZE=0\nWORDLIST=/home/zo\xC3\xAB/citt\xC3\xA0/\xE8\xAF\x8D\xE5\x85\xB8.txt\n"},
        TWordListCase{"Utf8ReplacesTheOldPathInPlace",
                      "\xEF\xBB\xBF[MAIN]\nwordlist = \"/vecchia lista\" \nFONTSIZE=0\n",
                      u"/home/zoë/le mie parole.txt",
                      "\xEF\xBB\xBF[MAIN]\nwordlist = /home/zo\xC3\xAB/le mie parole.txt \n"
                      "FONTSIZE=0\nCOLORVOWELS=1\nCOLORCONSONANTS=2\nCOLOREXCESS=3\n"
                      "ALLOWEXCESS=0\n"},
        TWordListCase{"Windows1252", "; perch\xE8\n[MAIN]\nWORDLIST=/vecchia.txt\n",
                      u"/home/zoë/città.txt",
                      "; perch\xE8\n[MAIN]\nWORDLIST=/home/zo\xEB/citt\xE0.txt\nCOLORVOWELS=1\n"
                      "COLORCONSONANTS=2\nCOLOREXCESS=3\nALLOWEXCESS=0\nFONTSIZE=0\n"},
        // Not "?" for the letters Windows-1252 lacks: the file becomes UTF-8.
        TWordListCase{"Windows1252BecomesUtf8", "; perch\xE8\n[MAIN]\nWORDLIST=/vecchia.txt\n",
                      u"/home/łucja/słowa.txt",
                      "; perch\xC3\xA8\n[MAIN]\nWORDLIST=/home/\xC5\x82ucja/s\xC5\x82owa.txt\n"
                      "COLORVOWELS=1\nCOLORCONSONANTS=2\nCOLOREXCESS=3\nALLOWEXCESS=0\n"
                      "FONTSIZE=0\n"},
        TWordListCase{"Utf16Le", Utf16Le(u"; \u4E2D\r\n[Main]\r\nWordList=\r\n"),
                      u"/home/zoë/词典.txt",
                      Utf16Le(u"; \u4E2D\r\n[Main]\r\nWordList=/home/zoë/词典.txt\r\n"
                              u"COLORVOWELS=1\r\nCOLORCONSONANTS=2\r\nCOLOREXCESS=3\r\n"
                              u"ALLOWEXCESS=0\r\nFONTSIZE=0\r\n")}),
    CaseName);

// The user is told, once, after the options took effect.
TEST_F(ConfigTest, AConversionToUtf8IsAnnouncedWithTheFile)
{
    WriteIni("; perch\xE8\n[MAIN]\n");
    TConfig C(FileName);
    std::vector<std::string> Events;
    C.OnConfigChanged = [&](TConfig&) { Events.push_back("changed"); };
    QObject::connect(&C, &TConfig::ConvertedToUtf8,
                     [&](const QString& AMessage) { Events.push_back(AMessage.toStdString()); });
    C.StoreOptions({1, 2, 3, false, 0, QStringLiteral("/home/zoë/città.txt")});
    C.StoreOptions({1, 2, 3, false, 0, QStringLiteral("/home/łucja/słowa.txt")});
    C.StoreOptions({1, 2, 3, false, 0, QStringLiteral("/home/łucja/słowa.txt")});
    const std::string Message = "Il file delle impostazioni \"" + Folder.File("verbanto.ini") +
                                "\" è stato convertito in UTF-8, perché la sua codifica non "
                                "poteva contenere le impostazioni scelte.";
    EXPECT_EQ(Events, (std::vector<std::string>{"changed", "changed", Message, "changed"}));
    // The message is also kept on the object after the signal has fired.
    EXPECT_EQ(C.ConvertedMessage().toStdString(), Message);
}

struct TReadCase
{
    const char* Name;
    std::string Bytes;

    friend void PrintTo(const TReadCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfigReadTest : public ConfigTest, public testing::WithParamInterface<TReadCase>
{
};

// The reader must pick the line the writer would replace: the first MAIN entry in any letter case,
// with blanks and quotes stripped. Commented lines and keys in other sections are skipped, and a
// later MAIN section is still searched.
TEST_P(ConfigReadTest, FindsTheKeyTheWriterWouldReplace)
{
    WriteIni(GetParam().Bytes);
    EXPECT_EQ(TConfig(FileName).FormWidth(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigReadTest,
    testing::Values(TReadCase{"Utf8Mark", "\xEF\xBB\xBF[MAIN]\nFORMWIDTH=5\n"},
                    TReadCase{"Utf16Le", Utf16Le(u"[MAIN]\r\nFORMWIDTH=5\r\n")},
                    TReadCase{"CaseOfNames", "[main]\nFormWidth=5\n"},
                    TReadCase{"BlanksAroundNames", " [ MAIN ] \n\tFORMWIDTH = 5 \n"},
                    TReadCase{"Quoted", "[MAIN]\nFORMWIDTH=\"5\"\n"},
                    TReadCase{"KeyTwiceFirstWins", "[MAIN]\nFORMWIDTH=5\nFORMWIDTH=6\n"},
                    TReadCase{"SectionTwice",
                              "[MAIN]\nA=1\n[X]\nFORMWIDTH=6\n[main]\nFORMWIDTH=5\n"},
                    TReadCase{"CommentedOut", "[MAIN]\n;FORMWIDTH=6\nFORMWIDTH=5\n"},
                    TReadCase{"UnparsableLineBefore", "\x01\xFF junk\n[MAIN]\nFORMWIDTH=5\n"}),
    CaseName);

// A FIFO would keep the window from ever appearing and a device would be
// replaced by a file. Reading and writing run on a thread of their own: once
// the deadline has passed, every open of the FIFO for writing lets one read
// blocked on it go on, so that fault fails the test instead of hanging it.
template <typename TWork> auto WithDeadline(const std::string& APath, TWork AWork)
{
    // The work runs on its own thread, so a read blocked on a FIFO open does not block the test
    // thread.
    auto Result = std::async(std::launch::async, AWork);
    if (Result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on " << APath;
        // Each open may release only one blocked operation, so the loop keeps opening until the
        // work finishes. Without it, the test would hang instead of failing.
        do {
            const int Fd = ::open(APath.c_str(), O_RDWR | O_NONBLOCK);
            if (Fd >= 0)
                ::close(Fd);
        } while (Result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    }
    // get() rethrows any exception the work raised, so a failure inside the thread reaches the
    // test.
    return Result.get();
}

struct TSpecialCase
{
    const char* Name;
    // Creates the special file at the path and returns false when this system refuses, which skips
    // that case.
    bool (*Make)(const std::string& APath);

    friend void PrintTo(const TSpecialCase& C, std::ostream* Os) { *Os << C.Name; }
};

bool MakeFifo(const std::string& APath)
{
    return ::mkfifo(APath.c_str(), 0600) == 0;
}

// Returns false if the folder cannot be created or already exists.
bool MakeFolder(const std::string& APath)
{
    return std::filesystem::create_directory(APath);
}

// A null device of its own, so that a fault cannot replace the system's.
bool MakeNullDevice(const std::string& APath)
{
    // Creating a character device usually needs privilege; without it, mknod fails and the case is
    // skipped.
    return ::mknod(APath.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

class ConfigSpecialFileTest : public ConfigTest, public testing::WithParamInterface<TSpecialCase>
{
};

TEST_P(ConfigSpecialFileTest, IsNeitherReadNorReplaced)
{
    const std::string Path = FileName.toStdString();
    if (!GetParam().Make(Path))
        GTEST_SKIP() << "cannot make a " << GetParam().Name << " here";
    // The type is recorded before the test, so the final check proves the entry was not replaced
    // by a regular file.
    const std::filesystem::file_type Type = std::filesystem::symlink_status(Path).type();

    const auto [FontSize, Refused] = WithDeadline(Path, [this] {
        TConfig C(FileName);
        C.SetFormWidth(800);
        bool SaveRefused = false;
        try {
            C.SaveForm();
        } catch (const EConfigWriteError&) {
            SaveRefused = true;
        }
        // The font size shows whether anything was read: it must stay at the default 1.
        return std::pair(C.FontSize(), SaveRefused);
    });
    EXPECT_EQ(FontSize, 1) << "the default";
    EXPECT_TRUE(Refused);
    EXPECT_EQ(std::filesystem::symlink_status(Path).type(), Type);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigSpecialFileTest,
                         testing::Values(TSpecialCase{"Fifo", MakeFifo},
                                         TSpecialCase{"Folder", MakeFolder},
                                         TSpecialCase{"Device", MakeNullDevice}),
                         CaseName);

// On a disk with room for one more page, the key whose write makes the file
// outgrow its page fails; the others still reach the file.
struct TOneFailsCase
{
    const char* Name;
    const char* Before;
    // Performs the write under test. Events is how many times OnConfigChanged must fire even
    // though the write throws.
    void (*Write)(TConfig& AConfig);
    const char* After;
    int Events;

    friend void PrintTo(const TOneFailsCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfigOneKeyFailsTest : public ConfigTest, public testing::WithParamInterface<TOneFailsCase>
{
};

// "-2000000000" is ten characters longer than "1", so this key grows the file past its page.
// FORMHEIGHT shrinks by nine characters and SPLITTER keeps its length, so those two still fit.
void SaveGrowingWidth(TConfig& AConfig)
{
    AConfig.SetFormWidth(-2000000000);
    AConfig.SetFormHeight(1);
    AConfig.SetSplitter(7);
    AConfig.SaveForm();
}

// The vowels value grows by ten characters and fails. Consonants shrink by nine, and the other
// three keys keep their lengths, so they are still written.
void StoreGrowingVowels(TConfig& AConfig)
{
    AConfig.StoreOptions({-2000000000, 1, 5, true, 2});
}

uint64_t FreeBytes(const std::filesystem::path& AFolder)
{
    struct statvfs Info;
    // Space available to unprivileged users. Returns 0 if statvfs fails.
    return ::statvfs(AFolder.c_str(), &Info) == 0 ? Info.f_bavail * Info.f_bsize : 0;
}

TEST_P(ConfigOneKeyFailsTest, TheOthersAreStillWritten)
{
    const std::filesystem::path Mount = Folder.Path() / "small";
    std::filesystem::create_directory(Mount);
    TSmallFileSystem Small(Mount, "64k");
    if (!Small.Active())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const std::size_t Page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string Keys = std::string("[MAIN]\n") + GetParam().Before;
    // One page less four bytes: ten more do not fit, nine fewer do.
    const std::string Padding = "; " + std::string(Page - 4 - Keys.size() - 3, 'x') + "\n";
    const std::string File = (Mount / "verbanto.ini").string();
    WriteBytes(File, Padding + Keys);
    // Fills the mount until exactly one page is left free. The check below skips filesystems that
    // do not account in whole pages.
    WriteBytes((Mount / "filler").string(), std::string(FreeBytes(Mount) - Page, 'x'));
    if (FreeBytes(Mount) != Page)
        GTEST_SKIP() << "this tmpfs does not count its room in pages";

    TConfig C(QString::fromStdString(File));
    int Events = 0;
    C.OnConfigChanged = [&](TConfig&) { ++Events; };
    EXPECT_THROW(GetParam().Write(C), EConfigWriteError);
    const std::string After = ReadBytes(File);
    EXPECT_TRUE(After.starts_with(Padding));
    // The padding must be intact, and each key must show either its new value or, for the key that
    // failed, its old one.
    EXPECT_EQ(After.substr(Padding.size()), std::string("[MAIN]\n") + GetParam().After);
    EXPECT_EQ(Events, GetParam().Events);
}

// SaveForm fires no event. StoreOptions still announces once, even though one key failed.
INSTANTIATE_TEST_SUITE_P(
    Writes, ConfigOneKeyFailsTest,
    testing::Values(
        TOneFailsCase{"SaveForm", "FORMWIDTH=1\nFORMHEIGHT=1000000000\nSPLITTER=1\n",
                      SaveGrowingWidth, "FORMWIDTH=1\nFORMHEIGHT=1\nSPLITTER=7\n", 0},
        TOneFailsCase{
            "StoreOptions",
            "COLORVOWELS=1\nCOLORCONSONANTS=1000000000\nCOLOREXCESS=1\n"
            "ALLOWEXCESS=0\nFONTSIZE=0\n",
            StoreGrowingVowels,
            "COLORVOWELS=1\nCOLORCONSONANTS=1\nCOLOREXCESS=5\nALLOWEXCESS=1\nFONTSIZE=2\n", 1}),
    CaseName);

// Another copy that keeps the file's lock makes the save fail after a while,
// saying why, with nothing written.
TEST_F(ConfigTest, AFileKeptBusyByAnotherCopyIsAFailedWriteThatSaysWhy)
{
    WriteIni("[MAIN]\nFORMWIDTH=1\n");
    TConfig C(FileName);
    C.SetFormWidth(700);
    const TFileLock Held(FileName.toStdString());
    try {
        C.SaveForm();
        FAIL() << "written";
    } catch (const EConfigWriteError& Error) {
        EXPECT_EQ(std::string(Error.what()), "Unable to write to " + Folder.File("verbanto.ini") +
                                                 ". " + EFileBusyError::Reason);
    }
    EXPECT_EQ(IniOnDisk(), "[MAIN]\nFORMWIDTH=1\n");
}

// Root ignores permission bits, so the folder is made immutable instead.
// The options still reach the window, whose colours then match the fields.
TEST_F(ConfigTest, AFailedWriteNamesTheFileAndStillAnnouncesTheOptions)
{
    // Skipped where the folder cannot be made immutable. Otherwise the file cannot be created at
    // all.
    TImmutableFolder Locked(Folder.Path());
    if (!Locked.Active())
        GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    TConfig C(FileName);
    bool Announced = false;
    C.OnConfigChanged = [&](TConfig&) { Announced = true; };
    C.SetFormWidth(700);
    try {
        C.SaveForm();
        FAIL() << "written";
    } catch (const EConfigWriteError& Error) {
        // A plain failure carries just the path, with no reason appended, unlike the busy case.
        EXPECT_EQ(std::string(Error.what()), "Unable to write to " + Folder.File("verbanto.ini"));
    }
    // The value stays in memory even though saving failed.
    EXPECT_EQ(C.FormWidth(), 700);
    EXPECT_THROW(C.StoreOptions({1, 2, 3, true, 2}), EConfigWriteError);
    // StoreOptions throws, yet the new options are already applied in memory and OnConfigChanged
    // has fired.
    EXPECT_EQ(C.ColorExcess(), 3);
    EXPECT_TRUE(Announced);
    EXPECT_FALSE(FileExists());
}

// The first save fits in the 16k tmpfs. The 64k filler then fills the rest, whatever fwrite
// manages to write.
TEST_F(ConfigTest, AFullDiskIsAFailedWrite)
{
    const std::filesystem::path Mount = Folder.Path() / "small";
    std::filesystem::create_directory(Mount);
    TSmallFileSystem Small(Mount, "16k");
    if (!Small.Active())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const QString File = QString::fromStdString((Mount / "verbanto.ini").string());
    TConfig C(File);
    C.SetFormWidth(640);
    C.SaveForm();
    // Fill what is left, so the next write finds no room.
    const std::string Filler(64 * 1024, 'x');
    if (std::FILE* F = std::fopen((Mount / "filler").c_str(), "wb")) {
        std::fwrite(Filler.data(), 1, Filler.size(), F);
        std::fclose(F);
    }
    C.SetFormHeight(480);
    // A longer splitter value makes the file grow, so the second save needs room the disk no
    // longer has.
    C.SetSplitter(123456789);
    EXPECT_THROW(C.SaveForm(), EConfigWriteError);
    // A fresh reader still sees the first save, so the failed save did not leave a damaged or
    // empty file.
    EXPECT_EQ(TConfig(File).FormWidth(), 640) << "the old settings survive";
}

// With XDG_CONFIG_HOME set to the fixture folder, the lookup returns and creates .verbanto/ there.
// A later change of the variable does not move a folder that was already found.
TEST_F(ConfigTest, SettingsFolderFollowsXdgThenHome)
{
    const std::string Home = Folder.File("home");
    TEnvironment HomeVar("HOME", Home.c_str());
    {
        TConfigDirLookup Lookup;
        EXPECT_EQ(Lookup.Get(), QString::fromStdString(Folder.File(".verbanto/")));
        EXPECT_TRUE(std::filesystem::is_directory(Folder.File(".verbanto")));
        TEnvironment Moved("XDG_CONFIG_HOME", Home.c_str());
        EXPECT_EQ(Lookup.Get(), QString::fromStdString(Folder.File(".verbanto/")))
            << "a found folder is kept";
    }
    TEnvironment Relative("XDG_CONFIG_HOME", "relative/path");
    // A relative XDG_CONFIG_HOME is ignored, and HOME/.config/.verbanto/ is created and used
    // instead.
    EXPECT_EQ(TConfigDirLookup().Get(), QString::fromStdString(Home + "/.config/.verbanto/"));
    EXPECT_TRUE(std::filesystem::is_directory(Home + "/.config/.verbanto"));
}

// With neither variable set, Get returns an empty string and caches nothing, so a later call finds
// the folder once HOME appears.
TEST_F(ConfigTest, WithoutAnyFolderTheLookupAsksAgain)
{
    TEnvironment NoXdg("XDG_CONFIG_HOME", nullptr);
    TConfigDirLookup Lookup;
    {
        TEnvironment NoHome("HOME", nullptr);
        EXPECT_EQ(Lookup.Get(), QString());
    }
    TEnvironment Home("HOME", Folder.Path().c_str());
    EXPECT_EQ(Lookup.Get(), QString::fromStdString(Folder.File(".config/.verbanto/")));
}

// The default constructor puts verbanto.ini in GetConfigDir(). Because the fixture sets
// XDG_CONFIG_HOME, that folder lies inside the temporary folder.
TEST_F(ConfigTest, TheProgramsSettingsLiveInTheSettingsFolder)
{
    const TConfig C;
    EXPECT_EQ(C.FileName(), GetConfigDir() + QStringLiteral("verbanto.ini"));
    EXPECT_TRUE(C.FileName().endsWith(QStringLiteral("/.verbanto/verbanto.ini")));
}

} // namespace
