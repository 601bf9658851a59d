// SPDX-License-Identifier: GPL-3.0-or-later
// Every seed and every input that once crashed the fuzzer, read as a user
// would open it: it loads or is refused with a file error, and what loads
// survives a save and a second load unchanged.
#include "attempts/anagramengine.h"
#include "documentlayoutcheck.h"
#include "files/fileerror.h"
#include "files/filereading.h"
#include "fuzzinputs.h"
#include "listchecks.h"
#include "tempfolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::u16string> AttemptsOf(const TAnagramEngine& AEngine)
{
    std::vector<std::u16string> Texts;
    for (int32_t I = 0; I < AEngine.AnagramsCount(); ++I)
        Texts.push_back(AEngine.GetAnagram(I).Anagram());
    return Texts;
}

class FuzzReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(FuzzReplayTest, LoadsOrIsRefused)
{
    const std::string Path = FuzzInputPath(GetParam());
    TAnagramEngine Engine;
    try {
        Engine.Load(Path);
    } catch (const EFileError& Error) {
        EXPECT_EQ(Engine.AnagramsCount(), 1) << Error.what();
        return;
    }
    ASSERT_GE(Engine.AnagramsCount(), 1);
    TTempFolder Folder;
    Engine.Save(Folder.File("again.vbf"));
    TAnagramEngine Again;
    Again.Load(Folder.File("again.vbf"));
    EXPECT_EQ(Again.Sentence(), Engine.Sentence());
    EXPECT_EQ(AttemptsOf(Again), AttemptsOf(Engine));
    for (char16_t P = u'A'; P <= u'Z'; ++P)
        EXPECT_EQ(Again.GetLetterAtPosition(P), Engine.GetLetterAtPosition(P));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplayTest, testing::ValuesIn(FuzzInputs()), FuzzTestName);

class DocumentLayoutReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(DocumentLayoutReplayTest, IsReadOrRefusedAsItsLayoutSays)
{
    const std::string Path = FuzzInputPath(GetParam());
    EXPECT_EQ(DocumentLayoutCheck::Problem(Path, ReadWholeFile(Path)), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, DocumentLayoutReplayTest,
                         testing::ValuesIn(FuzzInputs("documentlayout")), FuzzTestName);

class WordListReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(WordListReplayTest, GivesOnlyWords)
{
    EXPECT_EQ(listchecks::CheckWordList(ReadWholeFile(FuzzInputPath(GetParam()))), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, WordListReplayTest, testing::ValuesIn(FuzzInputs("wordlist")),
                         FuzzTestName);

class PersonalListReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(PersonalListReplayTest, KeepsEveryWordAppended)
{
    TTempFolder Folder;
    EXPECT_EQ(listchecks::CheckPersonalList(ReadWholeFile(FuzzInputPath(GetParam())), Folder.File("parole.txt")), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, PersonalListReplayTest,
                         testing::ValuesIn(FuzzInputs("personallist")), FuzzTestName);

} // namespace
