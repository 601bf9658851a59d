// SPDX-License-Identifier: GPL-3.0-or-later
#include "tempfolder.h"
#include "words/language.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(LanguageTest, CodesAreExactlyItAndEn)
{
    for (const TLanguage Language : {TLanguage::lgItalian, TLanguage::lgEnglish})
        EXPECT_EQ(LanguageOfCode(LanguageCode(Language)), Language);
    EXPECT_EQ(LanguageCode(TLanguage::lgEnglish), "en");
    for (const char* Other : {"", "EN", "It", "en ", "fr", "english"})
        EXPECT_EQ(LanguageOfCode(Other), std::nullopt) << Other;
}

struct TSystemListCase
{
    const char* Name;
    std::vector<const char*> Installed;
    TLanguage Language;
    const char* Expected;

    friend void PrintTo(const TSystemListCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SystemWordListTest : public testing::TestWithParam<TSystemListCase>
{
};

TEST_P(SystemWordListTest, IsTheLanguagesListAsInstalled)
{
    TTempFolder Folder;
    for (const char* Name : GetParam().Installed)
        WriteBytes(Folder.File(Name), "word\n");
    EXPECT_EQ(SystemWordListFor(GetParam().Language, Folder.Path()),
              Folder.File(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SystemWordListTest,
    testing::Values(
        TSystemListCase{"Italian", {"american-english"}, TLanguage::lgItalian, "italian"},
        TSystemListCase{"BothEnglish",
                        {"british-english", "american-english"},
                        TLanguage::lgEnglish,
                        "american-english"},
        TSystemListCase{
            "OnlyBritish", {"british-english"}, TLanguage::lgEnglish, "british-english"},
        // Its error then names the list to install.
        TSystemListCase{"NoEnglish", {"italian"}, TLanguage::lgEnglish, "american-english"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A program in <prefix>/bin, its frequencies in <prefix>/share, the source
// tree's beside it.
class FrequencyFileTest : public testing::Test
{
protected:
    FrequencyFileTest()
    {
        std::filesystem::create_directories(Installed);
        std::filesystem::create_directories(Source);
    }

    TTempFolder Folder;
    const std::filesystem::path Program = Folder.Path() / "usr/bin";
    const std::filesystem::path Installed = Folder.Path() / "usr/share/verbanto/frequencies";
    const std::filesystem::path Source = Folder.Path() / "src/data/frequencies";
};

TEST_F(FrequencyFileTest, InstalledFirstThenTheSourceTreeElseNone)
{
    WriteBytes((Installed / "it.txt").string(), "di\n");
    WriteBytes((Source / "it.txt").string(), "di\n");
    WriteBytes((Source / "en.txt").string(), "the\n");
    EXPECT_EQ(FrequencyFilePath(TLanguage::lgItalian, Program, Source),
              (Installed / "it.txt").string());
    EXPECT_EQ(FrequencyFilePath(TLanguage::lgEnglish, Program, Source),
              (Source / "en.txt").string());
    EXPECT_EQ(FrequencyFilePath(TLanguage::lgItalian, {}, Source), (Source / "it.txt").string());
    // A folder of that name is no file.
    std::filesystem::create_directory(Installed / "en.txt");
    std::filesystem::remove(Source / "en.txt");
    EXPECT_EQ(FrequencyFilePath(TLanguage::lgEnglish, Program, Source), "");
}

// This test is no installed program: it finds the files of the source tree.
TEST(FrequencyFileOfTheBuildTest, IsTheSourceTreesOne)
{
    for (const TLanguage Language : {TLanguage::lgItalian, TLanguage::lgEnglish})
        EXPECT_EQ(FrequencyFilePath(Language), std::string(VERBANTO_DATA_DIR "/frequencies/") +
                                                   std::string(LanguageCode(Language)) + ".txt");
}

} // namespace
