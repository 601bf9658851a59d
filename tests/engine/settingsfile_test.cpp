// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "environment.h"
#include "files/fileerror.h"
#include "settings/settingsfile.h"
#include "tempfolder.h"
#include "words/wordlist.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// One case per settings-file content, and the word list path ConfiguredWordListPath must return
// for it.
struct TConfiguredCase
{
    const char* Name;
    // Nothing: no settings file at all.
    std::optional<std::string> Settings;
    std::string Expected;

    // Makes gtest print the case name rather than the raw file bytes.
    friend void PrintTo(const TConfiguredCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfiguredWordListTest : public testing::TestWithParam<TConfiguredCase>
{
protected:
    TTempFolder Home;
    // Declared after Home because members are built in declaration order, so Home's path exists
    // when XDG_CONFIG_HOME is set to it.
    TEnvironment Xdg{"XDG_CONFIG_HOME", Home.Path().c_str()};
};

TEST_P(ConfiguredWordListTest, IsTheListTheSettingsNameElseTheSystemsOne)
{
    // The folder is made even when no file is written, so the only difference between cases is the
    // file's content.
    std::filesystem::create_directory(Home.Path() / ".verbanto");
    if (GetParam().Settings)
        WriteBytes(Home.File(".verbanto/verbanto.ini"), *GetParam().Settings);
    // The settings file is expected under .verbanto in XDG_CONFIG_HOME.
    EXPECT_EQ(SettingsFilePath(), Home.File(".verbanto/verbanto.ini"));
    // The language comes from the same file, so the LINGUA cases choose between the system lists.
    EXPECT_EQ(ConfiguredWordListPath(ConfiguredLanguage()), GetParam().Expected);
}

// Read at namespace scope, before any test changes the environment.
const std::string System = SystemWordListPath;
const std::string English = SystemWordListFor(TLanguage::lgEnglish);

// Expectations per case: section and key names ignore case, and blanks around a value are trimmed.
// Quotes are removed before trimming, so the quoted " /a.txt " gives /a.txt. The first WORDLIST
// wins. A Windows-1252 file or line comes back as UTF-8, and a stray line is decoded on its own
// without spoiling the others. An unknown LINGUA falls back to the default system list, and an
// explicit WORDLIST beats any language.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfiguredWordListTest,
    testing::Values(
        TConfiguredCase{"NoSettingsFile", std::nullopt, System},
        TConfiguredCase{"NoKey", "[MAIN]\nFONTSIZE=2\n", System},
        TConfiguredCase{"EmptyValue", "[MAIN]\nWORDLIST=\n", System},
        TConfiguredCase{"OnlyBlanks", "[MAIN]\nWORDLIST=\" \t \"\n", System},
        TConfiguredCase{"OtherSection", "[ALTRO]\nWORDLIST=/x.txt\n", System},
        TConfiguredCase{"NamesWithoutCaseAndBlanks", "[main]\n wordList = /le mie/parole.txt \n",
                        "/le mie/parole.txt"},
        TConfiguredCase{"QuotedFirstEntryWins", "[MAIN]\nWORDLIST=\" /a.txt \"\nWORDLIST=/b.txt\n",
                        "/a.txt"},
        TConfiguredCase{"Utf8", "[MAIN]\nWORDLIST=/citt\xC3\xA0/\xE8\xAF\x8D.txt\n",
                        "/citt\xC3\xA0/\xE8\xAF\x8D.txt"},
        TConfiguredCase{"Windows1252", "[MAIN]\r\nWORDLIST=/citt\xE0.txt\r\n", "/citt\xC3\xA0.txt"},
        // A hand edit in another encoding garbles its own line only.
        TConfiguredCase{"Utf8WithAStrayByteElsewhere",
                        "[MAIN]\nWORDLIST=/parole-citt\xC3\xA0.txt\nCOLORVOWELS=12\xE8\n",
                        "/parole-citt\xC3\xA0.txt"},
        TConfiguredCase{"Utf8MarkWithAStrayByteElsewhere",
                        "\xEF\xBB\xBF; perch\xE8\n[MAIN]\nWORDLIST=/citt\xC3\xA0.txt\n",
                        "/citt\xC3\xA0.txt"},
        TConfiguredCase{"StrayLineIsWindows1252",
                        "[MAIN]\n; citt\xC3\xA0\nWORDLIST=/citt\xE0.txt\n", "/citt\xC3\xA0.txt"},
        TConfiguredCase{"Utf16Le", Utf16Le(u"[MAIN]\r\nWORDLIST=/città/词.txt\r\n"),
                        "/citt\xC3\xA0/\xE8\xAF\x8D.txt"},
        TConfiguredCase{"EnglishSystemList", "[MAIN]\nLINGUA=en\n", English},
        TConfiguredCase{"UnknownLanguage", "[MAIN]\nLINGUA=de\n", System},
        TConfiguredCase{"NamedListWhateverTheLanguage", "[MAIN]\nLINGUA=en\nWORDLIST=/x.txt\n",
                        "/x.txt"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// As in the window, settings that cannot be read name no list.
TEST(ConfiguredWordListTest, UnreadableSettingsNameTheSystemsList)
{
    TTempFolder Home;
    TEnvironment Xdg("XDG_CONFIG_HOME", Home.Path().c_str());
    // Making the settings path a directory leaves it present but unreadable as a file, so the
    // language falls back to Italian and the list to the system one.
    std::filesystem::create_directories(Home.Path() / ".verbanto/verbanto.ini");
    EXPECT_EQ(ConfiguredLanguage(), TLanguage::lgItalian);
    EXPECT_EQ(ConfiguredWordListPath(TLanguage::lgItalian), SystemWordListPath);

    // With both variables unset there is no settings path at all, yet each language still maps to
    // its own system list.
    TEnvironment NoXdg("XDG_CONFIG_HOME", nullptr);
    TEnvironment NoHome("HOME", nullptr);
    EXPECT_EQ(SettingsFilePath(), "");
    EXPECT_EQ(ConfiguredLanguage(), TLanguage::lgItalian);
    EXPECT_EQ(ConfiguredWordListPath(TLanguage::lgItalian), SystemWordListPath);
    EXPECT_EQ(ConfiguredWordListPath(TLanguage::lgEnglish), English);
}

// Widens each byte to one char16_t, which is correct only for ASCII; every caller here passes
// ASCII.
std::u16string Ascii16(const std::string& AText)
{
    return std::u16string(AText.begin(), AText.end());
}

// Two running copies write keys of their own into one settings file, one
// key at a time as the program does: every key of both is there after.
TEST(WriteSettingsTest, TwoCopiesWritingAtOnceLoseNoKey)
{
    constexpr int Rounds = 200;
    TTempFolder Folder;
    const std::string Path = Folder.File("verbanto.ini");
    WriteBytes(Path, "; perch\xE8\n[MAIN]\nWORDLIST=/lista.txt\n");
    // Copy 0 writes FORM0 to FORM199 and copy 1 writes PANEL0 to PANEL199. The keys never collide,
    // so any key missing afterwards was wiped by the other copy's write.
    auto KeyOf = [](int ACopy, int ARound) {
        return Ascii16((ACopy == 0 ? "FORM" : "PANEL") + std::to_string(ARound));
    };
    // The lambda returns 0 when every write succeeds and 1 on an incomplete write or an
    // EFileError; the whole run must report success.
    ASSERT_TRUE(RunAtOnce(2, [&](int ACopy) {
        for (int I = 0; I < Rounds; ++I) {
            const std::u16string Key = KeyOf(ACopy, I);
            // One key per WriteSettings call makes 400 separate read-modify-write passes over the
            // same file, each a chance to lose the other copy's key.
            const TSettingsValue Value[] = {{Key, Ascii16(std::to_string(I))}};
            try {
                if (!WriteSettings(Path, Value).bAllWritten)
                    return 1;
            } catch (const EFileError&) {
                return 1;
            }
        }
        return 0;
    }));
    const TIniFile Settings = ReadSettingsFile(Path);
    int Lost = 0;
    for (int Copy = 0; Copy < 2; ++Copy)
        for (int I = 0; I < Rounds; ++I)
            Lost += Settings.ReadString(SettingsSection, KeyOf(Copy, I), u"lost") == u"lost";
    EXPECT_EQ(Lost, 0) << "keys lost of " << 2 * Rounds;
    // The WORDLIST present before the run must survive every rewrite.
    EXPECT_EQ(WordListSetting(Settings), u"/lista.txt");
    // All written keys are ASCII, so the file's original Windows-1252 comment byte must be
    // untouched.
    EXPECT_TRUE(ReadBytes(Path).starts_with("; perch\xE8\n[MAIN]\n")) << "still Windows-1252";
}

// A value the file's encoding cannot hold makes the file UTF-8, and says so.
TEST(WriteSettingsTest, AValueThatWindows1252CannotHoldConvertsTheFile)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("verbanto.ini");
    WriteBytes(Path, "; perch\xE8\n[MAIN]\nFONTSIZE=2\n");
    // Both accented letters exist in Windows-1252, so they are written as single bytes and the
    // file keeps its encoding.
    const TSettingsValue Fits[] = {{WordListKey, u"/home/zoë/città.txt"}};
    EXPECT_FALSE(WriteSettings(Path, Fits).bConvertedToUtf8);
    EXPECT_EQ(ReadBytes(Path),
              "; perch\xE8\n[MAIN]\nFONTSIZE=2\nWORDLIST=/home/zo\xEB/citt\xE0.txt\n");
    // The letter ł has no Windows-1252 byte, so the whole file is rewritten as UTF-8, including
    // the old comment. WORDLIST is replaced in place, while the new LINGUA key is appended after
    // it.
    const TSettingsValue DoesNotFit[] = {{LanguageKey, u"en"},
                                         {WordListKey, u"/home/łucja/słowa.txt"}};
    const TSettingsWrite Written = WriteSettings(Path, DoesNotFit);
    EXPECT_TRUE(Written.bAllWritten);
    EXPECT_TRUE(Written.bConvertedToUtf8);
    EXPECT_EQ(ReadBytes(Path), "; perch\xC3\xA8\n[MAIN]\nFONTSIZE=2\n"
                               "WORDLIST=/home/\xC5\x82ucja/s\xC5\x82owa.txt\nLINGUA=en\n");
    // Reading the converted file back gives the exact text that was written.
    EXPECT_EQ(WordListSetting(ReadSettingsFile(Path)), u"/home/łucja/słowa.txt");
}

} // namespace
