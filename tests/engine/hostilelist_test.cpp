// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostilelists.h"
#include "tempfolder.h"
#include "words/personalwords.h"
#include "words/wordlist.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u16string> Texts(const TWordList& AList)
{
    std::vector<std::u16string> Result;
    for (const TWord& Word : AList.Words())
        Result.push_back(Word.Text);
    return Result;
}

std::vector<std::u16string> Added(const std::vector<TPersonalLine>& ALines)
{
    std::vector<std::u16string> Result;
    for (const TPersonalLine& Line : ALines)
        if (!Line.bExcluded)
            Result.push_back(Line.Word);
    return Result;
}

class HostileListTest : public testing::TestWithParam<THostileList>
{
protected:
    std::string Written() const
    {
        WriteBytes(FFolder.File("lista.txt"), GetParam().Bytes);
        return FFolder.File("lista.txt");
    }

    TTempFolder FFolder;
};

TEST_P(HostileListTest, TheListReaderFindsTheWordsAndCountsWhatItLeftOut)
{
    TWordList List;
    List.AddListFile(Written());
    EXPECT_EQ(Texts(List), GetParam().Words);
    EXPECT_EQ(List.Dropped(), GetParam().Dropped);
}

// The personal list is read by the word set and listed in its dialog: both
// must see the same words.
TEST_P(HostileListTest, ThePersonalListIsReadAlike)
{
    const std::string Path = Written();
    TWordList List;
    List.AddPersonalFile(Path);
    EXPECT_EQ(Texts(List), GetParam().Words);
    EXPECT_EQ(Added(PersonalLines(Path)), GetParam().Words);
    const TWordList Default = DefaultWordList(Written(), Path, TLanguage::lgEnglish);
    EXPECT_EQ(Texts(Default), GetParam().Words);
    EXPECT_EQ(Default.Dropped(), 2 * GetParam().Dropped);
}

INSTANTIATE_TEST_SUITE_P(Lists, HostileListTest, testing::ValuesIn(HostileLists()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A UTF-16 list that had lost a byte hid every word appended to it after.
TEST(HostileListTest, WordsAppendedToAnOddUtf16PersonalListAreRead)
{
    using namespace hostile;
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    for (const std::string& Old : {LeMark + Le("casa\n") + "\x63", BeMark + Be("casa") + "\x63"}) {
        WriteBytes(Path, Old);
        AddPersonalWord(Path, u"roma");
        ExcludePersonalWord(Path, u"mare");
        AddPersonalWord(Path, u"sole");
        EXPECT_EQ(PersonalLines(Path),
                  (std::vector<TPersonalLine>{
                      {u"casa", false}, {u"roma", false}, {u"mare", true}, {u"sole", false}}));
        TWordList List;
        List.Add(u"mare", false);
        List.AddPersonalFile(Path);
        EXPECT_EQ(Texts(List), (std::vector<std::u16string>{u"casa", u"roma", u"sole"}));

        EXPECT_TRUE(RemovePersonalLine(Path, {u"roma", false}));
        EXPECT_EQ(PersonalLines(Path), (std::vector<TPersonalLine>{
                                           {u"casa", false}, {u"mare", true}, {u"sole", false}}));
    }
}

// A word added to a UTF-16BE list is written in its byte order.
TEST(HostileListTest, AWordAddedToABigEndianListKeepsItsByteOrder)
{
    using namespace hostile;
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    WriteBytes(Path, BeMark + Be("casa\r\n"));
    AddPersonalWord(Path, u"roma");
    EXPECT_EQ(ReadBytes(Path), BeMark + Be("casa\r\nroma\r\n"));
}

} // namespace
