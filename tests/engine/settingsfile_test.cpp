// SPDX-License-Identifier: GPL-3.0-or-later
#include "environment.h"
#include "settings/settingsfile.h"
#include "tempfolder.h"
#include "words/wordlist.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct TConfiguredCase
{
    const char* Name;
    // Nothing: no settings file at all.
    std::optional<std::string> Settings;
    std::string Expected;

    friend void PrintTo(const TConfiguredCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ConfiguredWordListTest : public testing::TestWithParam<TConfiguredCase>
{
protected:
    TTempFolder Home;
    TEnvironment Xdg{"XDG_CONFIG_HOME", Home.Path().c_str()};
};

TEST_P(ConfiguredWordListTest, IsTheListTheSettingsNameElseTheSystemsOne)
{
    std::filesystem::create_directory(Home.Path() / ".verbanto");
    if (GetParam().Settings)
        WriteBytes(Home.File(".verbanto/verbanto.ini"), *GetParam().Settings);
    EXPECT_EQ(SettingsFilePath(), Home.File(".verbanto/verbanto.ini"));
    EXPECT_EQ(ConfiguredWordListPath(ConfiguredLanguage()), GetParam().Expected);
}

const std::string System = SystemWordListPath;
const std::string English = SystemWordListFor(TLanguage::lgEnglish);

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
    std::filesystem::create_directories(Home.Path() / ".verbanto/verbanto.ini");
    EXPECT_EQ(ConfiguredLanguage(), TLanguage::lgItalian);
    EXPECT_EQ(ConfiguredWordListPath(TLanguage::lgItalian), SystemWordListPath);

    TEnvironment NoXdg("XDG_CONFIG_HOME", nullptr);
    TEnvironment NoHome("HOME", nullptr);
    EXPECT_EQ(SettingsFilePath(), "");
    EXPECT_EQ(ConfiguredLanguage(), TLanguage::lgItalian);
    EXPECT_EQ(ConfiguredWordListPath(TLanguage::lgItalian), SystemWordListPath);
    EXPECT_EQ(ConfiguredWordListPath(TLanguage::lgEnglish), English);
}

} // namespace
