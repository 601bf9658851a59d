// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileerror.h"
#include "tempfolder.h"
#include "words/wordlist.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <utility>

namespace {

const std::string WordsDir = VERBANTO_WORDS_DIR;
const std::string ItalianCrLf = WordsDir + "/italiano-crlf.txt";

std::vector<std::u16string> Texts(const TWordList& AList)
{
    std::vector<std::u16string> Result;
    for (const TWord& Word : AList.Words())
        Result.push_back(Word.Text);
    return Result;
}

std::vector<std::u16string> Personal(const TWordList& AList)
{
    std::vector<std::u16string> Result;
    for (const TWord& Word : AList.Words())
        if (Word.bPersonal)
            Result.push_back(Word.Text);
    return Result;
}

const std::vector<std::u16string> FixtureWords = {
    u"casa", u"cassa", u"sacca", u"città", u"dell'arte", u"e",   u"è",    u"caro", u"arco",
    u"orca", u"roca",  u"tra",   u"arte",  u"rate",      u"tre", u"re",   u"te",   u"mare",
    u"amare", u"ramo", u"roma",  u"perché", u"più",      u"là",  u"la",   u"al",   u"tè",
    u"tema", u"meta",  u"mèta",  u"oca",   u"ca",        u"pâté"};

TEST(WordListTest, ReadsOneWordPerTrimmedLineFirstSpellingKept)
{
    TWordList List;
    List.AddListFile(ItalianCrLf);
    EXPECT_EQ(Texts(List), FixtureWords);
    EXPECT_TRUE(Personal(List).empty());
}

TEST(WordListTest, ReadsWindows1252WhenNotUtf8)
{
    TWordList List;
    List.AddListFile(WordsDir + "/italiano-cp1252.txt");
    EXPECT_EQ(Texts(List), (std::vector<std::u16string>{u"città", u"perché", u"è", u"più", u"là",
                                                        u"casa", u"dell'arte", u"tè"}));
}

TEST(WordListTest, PersonalListAddsRemovesAndRanksWords)
{
    TWordList List;
    List.AddListFile(ItalianCrLf);
    List.AddPersonalFile(WordsDir + "/personali.txt");
    std::vector<std::u16string> Expected;
    for (const auto& Word : FixtureWords)
        if (Word != u"roma" && Word != u"casa" && Word != u"tre")
            Expected.push_back(Word);
    Expected.push_back(u"caos");
    Expected.push_back(u"zucca");
    EXPECT_EQ(Texts(List), Expected);
    // "Arte" makes the list's "arte" personal, spelt as the list has it.
    EXPECT_EQ(Personal(List), (std::vector<std::u16string>{u"arte", u"caos", u"zucca"}));
}

// Taking the words out must skip the removed ones and keep the flags, as
// copying them does, with or without a personal list that removes some.
// The list left behind holds no word and takes new ones as an empty list.
class WordsTakenOutTest : public testing::TestWithParam<const char*>
{
};

TEST_P(WordsTakenOutTest, MatchTheCopyAndLeaveAnEmptyList)
{
    TWordList List;
    List.AddListFile(ItalianCrLf);
    if (*GetParam() != '\0')
        List.AddPersonalFile(WordsDir + "/" + GetParam());
    const std::vector<TWord> Copied = List.Words();
    const std::vector<TWord> Taken = std::move(List).Words();
    ASSERT_EQ(Taken.size(), Copied.size());
    for (std::size_t I = 0; I < Taken.size(); ++I) {
        EXPECT_EQ(Taken[I].Text, Copied[I].Text);
        EXPECT_EQ(Taken[I].bPersonal, Copied[I].bPersonal);
    }
    EXPECT_EQ(List.Size(), 0u);
    List.Add(Copied.front().Text, false);
    EXPECT_EQ(Texts(List), std::vector<std::u16string>{Copied.front().Text});
}

INSTANTIATE_TEST_SUITE_P(PersonalLists, WordsTakenOutTest, testing::Values("personali.txt", ""));

// What a list of ASCII words should hold, found the plain way: a search
// through every word kept so far.
class TPlainList
{
public:
    void Add(const std::u16string& AWord, bool bPersonal)
    {
        if (const auto Found = Find(AWord)) {
            TWord& Known = FWords[*Found];
            if (bPersonal)
                Known.bPersonal = true;
            else if (!Known.bPersonal && AWord == Lower(AWord))
                Known.Text = AWord;
            return;
        }
        FWords.push_back(TWord{AWord, bPersonal});
        FRemoved.push_back(false);
    }
    void Remove(const std::u16string& AWord)
    {
        if (const auto Found = Find(AWord))
            FRemoved[*Found] = true;
    }
    std::vector<std::pair<std::u16string, bool>> Words() const
    {
        std::vector<std::pair<std::u16string, bool>> Result;
        for (std::size_t I = 0; I < FWords.size(); ++I)
            if (!FRemoved[I])
                Result.emplace_back(FWords[I].Text, FWords[I].bPersonal);
        return Result;
    }

private:
    static std::u16string Lower(std::u16string AWord)
    {
        for (char16_t& C : AWord)
            if (C >= u'A' && C <= u'Z')
                C += 0x20;
        return AWord;
    }
    std::optional<std::size_t> Find(const std::u16string& AWord) const
    {
        for (std::size_t I = 0; I < FWords.size(); ++I)
            if (!FRemoved[I] && Lower(FWords[I].Text) == Lower(AWord))
                return I;
        return std::nullopt;
    }

    std::vector<TWord> FWords;
    std::vector<bool> FRemoved;
};

// Lists longer than the batches their words are looked up in, with the same
// words again in other capitals, removed and added back.
TEST(WordListTest, AgreesWithAPlainListOnRandomLists)
{
    std::vector<std::u16string> Vocabulary;
    for (int I = 0; I < 60; ++I)
        Vocabulary.push_back({static_cast<char16_t>(u'a' + I % 26), u'\'',
                              static_cast<char16_t>(u'a' + I / 26)});
    std::mt19937 Random(3);
    TWordList List;
    TPlainList Plain;
    for (int L = 0; L < 30; ++L) {
        const bool bPersonal = Random() % 2 == 0;
        std::u16string Text;
        for (std::size_t Line = Random() % 150; Line > 0; --Line) {
            std::u16string Word = Vocabulary[Random() % Vocabulary.size()];
            for (char16_t& C : Word)
                if (C != u'\'' && Random() % 3 == 0)
                    C -= 0x20;
            if (bPersonal && Random() % 4 == 0) {
                Text += u"-" + Word + u"\n";
                Plain.Remove(Word);
            } else {
                Text += Word + u"\n";
                Plain.Add(Word, bPersonal);
            }
        }
        List.AddListText(Text, bPersonal);
        std::vector<std::pair<std::u16string, bool>> Words;
        for (const TWord& Word : List.Words())
            Words.emplace_back(Word.Text, Word.bPersonal);
        ASSERT_EQ(Words, Plain.Words()) << "after list " << L;
        ASSERT_EQ(List.Size(), Words.size());
    }
}

struct TMergeCase
{
    const char* Name;
    std::vector<std::pair<std::u16string, bool>> Lists; // text, personal
    std::vector<std::u16string> Words;

    friend void PrintTo(const TMergeCase& C, std::ostream* Os) { *Os << C.Name; }
};

class WordListMergeTest : public testing::TestWithParam<TMergeCase>
{
};

TEST_P(WordListMergeTest, GivesTheWordsInFirstOrder)
{
    TWordList List;
    for (const auto& [Text, bPersonal] : GetParam().Lists)
        List.AddListText(Text, bPersonal);
    EXPECT_EQ(Texts(List), GetParam().Words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordListMergeTest,
    testing::Values(
        TMergeCase{"case_twins_across_lists", {{u"Roma\nmare", false}, {u"ROMA\nRoMa\nsole", false}},
                   {u"Roma", u"mare", u"sole"}},
        TMergeCase{"small_letters_win_over_capitals",
                   {{u"May\nA\nRoma\nmay", false}, {u"a\nROMA\nroma", false}},
                   {u"may", u"a", u"roma"}},
        TMergeCase{"personal_spelling_stays",
                   {{u"May\nWill", false}, {u"May", true}, {u"may\nwill", false}},
                   {u"May", u"will"}},
        TMergeCase{"accents_make_other_words", {{u"e\nè\nÈ\nE\nte\ntè", false}},
                   {u"e", u"è", u"te", u"tè"}},
        TMergeCase{"removal_ignores_case", {{u"Roma\nmare", false}, {u"-ROMA", true}}, {u"mare"}},
        TMergeCase{"removal_only_of_what_came_before",
                   {{u"-mare\nsole", true}, {u"mare", false}},
                   {u"sole", u"mare"}},
        TMergeCase{"removal_then_added_back", {{u"mare", false}, {u"-mare\nmare", true}}, {u"mare"}},
        TMergeCase{"removal_of_unknown_word", {{u"mare", false}, {u"-sole\n-\n- ", true}}, {u"mare"}},
        TMergeCase{"dash_is_a_letterless_line_in_a_list", {{u"-\n--\nmare\n-mare", false}},
                   {u"mare", u"-mare"}},
        TMergeCase{"blank_and_letterless_lines_skipped",
                   {{u"\n   \n\t\r\n42\n...\n l'ape \r\n", false}}, {u"l'ape"}},
        TMergeCase{"no_final_line_end", {{u"mare\r\nsole", false}}, {u"mare", u"sole"}},
        TMergeCase{"empty", {{u"", false}, {u"", true}}, {}}));

struct TDefaultSetCase
{
    TLanguage Language;
    std::vector<std::u16string> Words;

    friend void PrintTo(const TDefaultSetCase& C, std::ostream* Os)
    {
        *Os << LanguageCode(C.Language);
    }
};

class DefaultWordListTest : public testing::TestWithParam<TDefaultSetCase>
{
};

// Acronyms and their forms are left out of a list, names stay; a personal
// word is the user's choice and is kept whatever it looks like. Only
// Italian needs the one-letter words added, its article "i" among them.
TEST_P(DefaultWordListTest, LeavesOutAcronymsAndAddsTheLanguagesOneLetterWords)
{
    TTempFolder Folder;
    WriteBytes(Folder.File("parole.txt"), "CD\nUSA\n");
    const TWordList List =
        DefaultWordList(WordsDir + "/sigle.txt", Folder.File("parole.txt"), GetParam().Language);
    EXPECT_EQ(Texts(List), GetParam().Words);
    EXPECT_EQ(Personal(List), (std::vector<std::u16string>{u"CD", u"USA"}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DefaultWordListTest,
    testing::Values(TDefaultSetCase{TLanguage::lgItalian,
                                    {u"casa", u"Roma", u"McCarthy", u"L'Italia", u"TeX", u"i",
                                     u"a", u"e", u"è", u"o", u"CD", u"USA"}},
                    TDefaultSetCase{TLanguage::lgEnglish,
                                    {u"casa", u"Roma", u"McCarthy", u"L'Italia", u"TeX", u"I",
                                     u"CD", u"USA"}}));

TEST(WordListTest, AnAcronymBeginsWithTwoCapitals)
{
    for (const std::u16string_view Word : {u"CD", u"HTML", u"AC's", u"ABCs", u"OSes", u"ÉCU"})
        EXPECT_TRUE(IsAcronym(Word)) << std::string(Word.begin(), Word.end());
    for (const std::u16string_view Word :
         {u"I", u"A", u"Roma", u"McCarthy", u"L'Italia", u"TeX", u"iOS", u"Èra", u"c'è", u""})
        EXPECT_FALSE(IsAcronym(Word)) << std::string(Word.begin(), Word.end());
}

struct TReadErrorCase
{
    const char* Name;
    std::function<std::string(const TTempFolder&)> Make;

    friend void PrintTo(const TReadErrorCase& C, std::ostream* Os) { *Os << C.Name; }
};

class WordListReadErrorTest : public testing::TestWithParam<TReadErrorCase>
{
};

TEST_P(WordListReadErrorTest, NamesTheFileAndAddsNothing)
{
    TTempFolder Folder;
    const std::string Path = GetParam().Make(Folder);
    for (const bool bPersonal : {false, true}) {
        TWordList List;
        List.AddListText(u"mare", false);
        try {
            if (bPersonal)
                List.AddPersonalFile(Path);
            else
                List.AddListFile(Path);
            ADD_FAILURE() << "no error for " << Path;
        } catch (const EFOpenError& Error) {
            EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
        }
        EXPECT_EQ(Texts(List), std::vector<std::u16string>{u"mare"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordListReadErrorTest,
    testing::Values(TReadErrorCase{"missing", [](const TTempFolder& F) { return F.File("nessuna.txt"); }},
                    TReadErrorCase{"folder", [](const TTempFolder& F) { return F.Path().string(); }},
                    TReadErrorCase{"fifo",
                                   [](const TTempFolder& F) {
                                       const std::string Path = F.File("coda");
                                       EXPECT_EQ(mkfifo(Path.c_str(), 0600), 0);
                                       return Path;
                                   }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
