// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileerror.h"
#include "words/personalwords.h"
#include "tempfolder.h"
#include "words/wordlist.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct TAppendCase
{
    const char* Name;
    std::optional<std::string> Old; // nothing: no file yet
    std::u16string Word;
    bool bExclude;
    std::string Expected;
};

std::ostream& operator<<(std::ostream& AStream, const TAppendCase& ACase)
{
    return AStream << ACase.Name;
}

class PersonalWordsAppendTest : public testing::TestWithParam<TAppendCase>
{
};

TEST_P(PersonalWordsAppendTest, KeepsTheBytesAndAddsOneLine)
{
    const TAppendCase& Case = GetParam();
    TTempFolder Folder;
    // A folder that does not exist yet, as on a first start.
    const std::string Path = Folder.File(".verbanto") + "/parole.txt";
    if (Case.Old) {
        std::filesystem::create_directory(Folder.File(".verbanto"));
        WriteBytes(Path, *Case.Old);
    }
    if (Case.bExclude)
        ExcludePersonalWord(Path, Case.Word);
    else
        AddPersonalWord(Path, Case.Word);
    EXPECT_EQ(ReadBytes(Path), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalWordsAppendTest,
    testing::Values(
        TAppendCase{"NewFileInNewFolder", std::nullopt, u"città", false, "citt\xC3\xA0\n"},
        TAppendCase{"EmptyFile", "", u"casa", true, "-casa\n"},
        TAppendCase{"AfterALineEnd", "arco\n", u"casa", false, "arco\ncasa\n"},
        TAppendCase{"LastLineWithoutEnd", "arco", u"casa", true, "arco\n-casa\n"},
        TAppendCase{"CrLfKept", "arco\r\nroma", u"casa", false, "arco\r\nroma\r\ncasa\r\n"},
        TAppendCase{"Windows1252Kept", "citt\xE0\n", u"perché", false, "citt\xE0\nperch\xE9\n"},
        TAppendCase{"Utf8MarkKept",
                    "\xEF\xBB\xBF"
                    "arco\n",
                    u"tè", false,
                    "\xEF\xBB\xBF"
                    "arco\nt\xC3\xA8\n"}),
    [](const testing::TestParamInfo<TAppendCase>& AInfo) { return std::string(AInfo.param.Name); });

// What is appended must mean to the reader what was asked: the word added
// as a personal one, the excluded one gone, whatever came before.
TEST(PersonalWordsTest, ReaderSeesTheAddedAndExcludedWords)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    WriteBytes(Path, "-zucca\ncaos");
    AddPersonalWord(Path, u"zucca");
    ExcludePersonalWord(Path, u"Casa");
    TWordList List;
    List.Add(u"casa", false);
    List.Add(u"arco", false);
    List.AddPersonalFile(Path);
    const std::vector<TWord> Words = List.Words();
    ASSERT_EQ(Words.size(), 3u);
    EXPECT_EQ(Words[0].Text, u"arco");
    EXPECT_EQ(Words[1].Text, u"caos");
    EXPECT_EQ(Words[2].Text, u"zucca");
    EXPECT_TRUE(Words[2].bPersonal);
}

TEST(PersonalWordsTest, AFolderThatCannotBeMadeNamesTheList)
{
    TTempFolder Folder;
    WriteBytes(Folder.File("settings"), "a file where the folder should be");
    const std::string Path = Folder.File("settings") + "/parole.txt";
    try {
        AddPersonalWord(Path, u"casa");
        FAIL() << "no error";
    } catch (const EFCreateError& Error) {
        EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
    }
}

TEST(PersonalWordsTest, AFailedWriteLeavesTheListAsItWas)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    WriteBytes(Path, "arco\n");
    // Both, since a folder that refuses new files still lets a writable file
    // be written in place.
    TImmutableFolder LockedFile(Path);
    TImmutableFolder Locked(Folder.Path());
    if (!LockedFile.Active() || !Locked.Active())
        GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    try {
        AddPersonalWord(Path, u"casa");
        FAIL() << "no error";
    } catch (const EFCreateError& Error) {
        EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
    }
    EXPECT_EQ(ReadBytes(Path), "arco\n");
}

} // namespace
