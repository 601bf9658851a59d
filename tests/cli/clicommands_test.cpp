// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommands.h"
#include "environment.h"
#include "files/documentformat.h"
#include "files/utf8.h"
#include "hostilelists.h"
#include "stoppingops.h"
#include "tempfolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct TRun
{
    int Code;
    std::string Out;
    std::string Err;
};

TRun RunCommand(const std::vector<std::string>& AArgs, const std::string& AInput = {})
{
    std::istringstream In(AInput);
    std::ostringstream Out, Err;
    const int Code = RunCli(AArgs, In, Out, Err);
    return {Code, Out.str(), Err.str()};
}

TEST(CliTest, TallyOfCasaAgainstAss)
{
    const TRun R = RunCommand({"tally", "Casa", "Ass"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const auto Json = nlohmann::json::parse(R.Out);
    EXPECT_EQ(Json["status"], "excess");
    EXPECT_EQ(Json["letters"]["A"], 1);
    EXPECT_EQ(Json["letters"]["C"], 1);
    EXPECT_EQ(Json["letters"]["S"], -1);
    EXPECT_EQ(Json["letters"]["Z"], 0);
    EXPECT_EQ(Json["letters"].size(), 26u);
    EXPECT_EQ(Json["vowels"], "A");
    EXPECT_EQ(Json["consonants"], "C");
    EXPECT_EQ(R.Out.find("{\"status\""), 0u) << "status comes first";
}

struct TStatusCase
{
    std::vector<std::string> Args;
    std::string Status;

    friend void PrintTo(const TStatusCase& C, std::ostream* Os) { *Os << C.Status; }
};

class CliStatusTest : public testing::TestWithParam<TStatusCase>
{
};

TEST_P(CliStatusTest, NamesTheStatus)
{
    const TRun R = RunCommand(GetParam().Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    EXPECT_EQ(nlohmann::json::parse(R.Out)["status"], GetParam().Status);
}

INSTANTIATE_TEST_SUITE_P(Tallies, CliStatusTest,
                         testing::Values(TStatusCase{{"tally", "  "}, "empty"},
                                         TStatusCase{{"tally", "Roma"}, "incomplete"},
                                         TStatusCase{{"tally", "Roma", "Or \xC3\xA0m"}, "complete"},
                                         TStatusCase{{"tally", "Roma", "ramoz"}, "excess"}));

TEST(CliTest, NormalizePrintsOneLine)
{
    const TRun R = RunCommand({"normalize", "Perch\xC3\xA9, 1 \xC3\x9F!"});
    EXPECT_EQ(R.Code, ExitSuccess);
    EXPECT_EQ(R.Out, "PERCHESS\n");
}

TEST(CliTest, HelpGoesToStandardOutput)
{
    const TRun R = RunCommand({"--help"});
    EXPECT_EQ(R.Code, ExitSuccess);
    EXPECT_NE(R.Out.find("Usage: verbanto-cli"), std::string::npos);
    EXPECT_TRUE(R.Err.empty());
}

struct TArgs
{
    std::vector<std::string> Args;

    friend void PrintTo(const TArgs& C, std::ostream* Os)
    {
        for (const std::string& Arg : C.Args)
            *Os << '[' << Arg << ']';
    }
};

class CliUsageTest : public testing::TestWithParam<TArgs>
{
};

TEST_P(CliUsageTest, IsAUsageError)
{
    const TRun R = RunCommand(GetParam().Args);
    EXPECT_EQ(R.Code, ExitUsage);
    EXPECT_TRUE(R.Out.empty());
    EXPECT_NE(R.Err.find("verbanto-cli: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Misuse, CliUsageTest,
                         testing::Values(TArgs{{}}, TArgs{{"bogus"}}, TArgs{{"normalize"}},
                                         TArgs{{"normalize", "a", "b"}}, TArgs{{"tally"}},
                                         TArgs{{"tally", "a", "b", "c"}},
                                         TArgs{{"normalize", "a\xFF"}},
                                         TArgs{{"tally", "Roma", "\xC3"}}));

class CliDocumentTest : public testing::Test
{
protected:
    TTempFolder Folder;
};

const std::string Reversed = "ZYXWVUTSRQPONMLKJIHGFEDCBA";

TEST_F(CliDocumentTest, NewThenShowGivesTheDocumentBack)
{
    const std::string Path = Folder.File("doc.vbf");
    const TRun Made = RunCommand({"new", Path, "--sentence", "Citt\xC3\xA0 \xF0\x9F\x98\x80",
                                  "--attempt", "attic", "--attempt", "tic", "--order", Reversed});
    ASSERT_EQ(Made.Code, ExitSuccess) << Made.Err;
    const TRun Shown = RunCommand({"show", Path});
    ASSERT_EQ(Shown.Code, ExitSuccess) << Shown.Err;
    // Written piece by piece, it is still one JSON value on one line, as
    // dumping the whole value at once would write it.
    EXPECT_EQ(Shown.Out, nlohmann::ordered_json::parse(Shown.Out).dump() + "\n");
    const auto Json = nlohmann::json::parse(Shown.Out);
    EXPECT_EQ(Json["sentence"], "Citt\xC3\xA0 \xF0\x9F\x98\x80");
    EXPECT_EQ(Json["order"], Reversed);
    ASSERT_EQ(Json["attempts"].size(), 2u);
    EXPECT_EQ(Json["attempts"][0]["text"], "attic");
    EXPECT_EQ(Json["attempts"][0]["status"], "complete");
    EXPECT_EQ(Json["attempts"][1]["status"], "incomplete");
    EXPECT_EQ(Json["attempts"][1]["letters"]["A"], 1);
    EXPECT_EQ(Json["attempts"][1]["letters"]["T"], 1);
}

TEST_F(CliDocumentTest, NewWithoutAttemptsHoldsOneEmptyAttempt)
{
    const std::string Path = Folder.File("doc.vbf");
    ASSERT_EQ(RunCommand({"new", Path, "--sentence", ""}).Code, ExitSuccess);
    EXPECT_EQ(ReadBytes(Path).size(), 63u);
    const auto Json = nlohmann::json::parse(RunCommand({"show", Path}).Out);
    EXPECT_EQ(Json["attempts"].size(), 1u);
    EXPECT_EQ(Json["attempts"][0]["status"], "empty");
    EXPECT_EQ(Json["order"], "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(CliDocumentTest, BadNewArgumentsAreUsageErrorsAndWriteNothing)
{
    const std::string Path = Folder.File("doc.vbf");
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"new", Path, "--sentence", "a", "--order", "ABC"},
          {"new", Path, "--sentence", "a", "--order", "AACDEFGHIJKLMNOPQRSTUVWXYZ"},
          {"new", Path, "--sentence", "a", "--order", "abcdefghijklmnopqrstuvwxyz"},
          {"new", Path, "--attempt", "a"},
          {"new", Path, "--sentence"},
          {"new", Path, "--sentence", "a", "--colour", "red"},
          {"new"}}) {
        EXPECT_EQ(RunCommand(Args).Code, ExitUsage) << Args.size();
    }
    EXPECT_FALSE(std::filesystem::exists(Path));
}

TEST_F(CliDocumentTest, ShowPrintsAnUnpairedSurrogateAsReplacement)
{
    const std::string Path = Folder.File("doc.vbf");
    WriteBytes(Path, std::string("\x13J\x01\x00\x00\x00\x00\xD8", 8));
    const TRun Shown = RunCommand({"show", Path});
    ASSERT_EQ(Shown.Code, ExitSuccess) << Shown.Err;
    EXPECT_EQ(nlohmann::json::parse(Shown.Out)["sentence"], "\xEF\xBF\xBD");
}

TEST_F(CliDocumentTest, UnreadableFilesExitWithTheirMessage)
{
    const std::string Missing = Folder.File("missing.vbf");
    const TRun R = RunCommand({"show", Missing});
    EXPECT_EQ(R.Code, ExitFileError);
    EXPECT_EQ(R.Err,
              "verbanto-cli: Cannot open file \"" + Missing + "\". No such file or directory\n");
    EXPECT_TRUE(R.Out.empty());

    const std::string Bad = Folder.File("bad.vbf");
    WriteBytes(Bad, std::string("\x13J\xFF\xFF\xFF\xFF", 6));
    const TRun Malformed = RunCommand({"convert", Bad, Folder.File("out.vbf")});
    EXPECT_EQ(Malformed.Code, ExitFileError);
    EXPECT_NE(Malformed.Err.find("is negative (-1) at byte offset 2"), std::string::npos)
        << Malformed.Err;
    EXPECT_FALSE(std::filesystem::exists(Folder.File("out.vbf")));

    const TRun Device = RunCommand({"show", "/dev/zero"});
    EXPECT_EQ(Device.Code, ExitFileError);
    EXPECT_EQ(Device.Err, "verbanto-cli: Cannot open file \"/dev/zero\". Not a regular file\n");
}

// Every command that reads a document refuses a file that holds none, or
// too many attempts, naming it, and writes nothing.
class CliRefusedDocumentTest : public CliDocumentTest,
                               public testing::WithParamInterface<std::string>
{
protected:
    std::vector<std::string> Command(const std::string& APath) const
    {
        if (GetParam() == "convert")
            return {"convert", APath, Folder.File("out.vbf")};
        return {GetParam(), APath};
    }

    void ExpectRefused(const std::string& APath, const std::string& AMessage) const
    {
        const TRun R = RunCommand(Command(APath));
        EXPECT_EQ(R.Code, ExitFileError);
        EXPECT_EQ(R.Err, "verbanto-cli: " + AMessage + "\n");
        EXPECT_TRUE(R.Out.empty());
        EXPECT_FALSE(std::filesystem::exists(Folder.File("out.vbf")));
    }
};

TEST_P(CliRefusedDocumentTest, ExitsNamingTheFile)
{
    const std::string Damaged = Folder.File("damaged.vbf");
    ASSERT_EQ(RunCommand({"new", Damaged, "--sentence", "Roma", "--attempt", "amor"}).Code,
              ExitSuccess);
    std::string Bytes = ReadBytes(Damaged);
    Bytes[0] = '\x14';
    WriteBytes(Damaged, Bytes);
    ExpectRefused(Damaged, "\"" + Damaged + "\" is not a Verbanto document.");

    const std::string Large = Folder.File("large.vbf");
    WriteBytes(Large,
               std::string("\x13J\0\0\0\0", 6) + std::string(4 * (MaxDocumentAttempts + 1), '\0'));
    ExpectRefused(Large, "Cannot read document \"" + Large +
                             "\": it holds 100001 attempts, more than the 100000 a document "
                             "may hold.");
}

INSTANTIATE_TEST_SUITE_P(Commands, CliRefusedDocumentTest,
                         testing::Values("show", "convert", "export"));

TEST_F(CliDocumentTest, ConvertWritesTheCurrentLayout)
{
    const std::string Old = Folder.File("old.vbf");
    WriteBytes(Old, "[MAIN]\nfrase=ab\nanagramma=ba\n");
    const std::string New = Folder.File("new.vbf");
    ASSERT_EQ(RunCommand({"convert", Old, New}).Code, ExitSuccess);
    const std::string Bytes = ReadBytes(New);
    EXPECT_EQ(Bytes.size(), 71u);
    EXPECT_EQ(Bytes.substr(0, 3), "\x13\x62\x01");
}

const std::string WordsDir = VERBANTO_WORDS_DIR;
const std::string ItalianList = WordsDir + "/italiano-crlf.txt";

std::vector<std::string> WordsOf(const nlohmann::json& AJson)
{
    return AJson["words"].get<std::vector<std::string>>();
}

TEST(CliWordsTest, PrintsCountRankedWordsAndVowelsOfTheRemainder)
{
    const TRun R = RunCommand(
        {"words", "--sort", "length", "--dictionary", ItalianList, "Città dell'arte", "tra"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    EXPECT_EQ(R.Out, "{\"count\":9,\"words\":[\"città\",\"ca\",\"al\",\"la\",\"là\",\"te\",\"tè\","
                     "\"e\",\"è\"],\"vowels\":40}\n");
}

TEST(CliWordsTest, AnAttemptInExcessStillGetsWordsForWhatIsLeft)
{
    const TRun R = RunCommand({"words", "--dictionary", ItalianList, "casa", "cz"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const auto Json = nlohmann::json::parse(R.Out);
    EXPECT_EQ(Json["count"], 0);
    EXPECT_EQ(Json["vowels"], 67); // A A S
    const TRun Left =
        RunCommand({"words", "--sort", "length", "--dictionary", ItalianList, "TE", "zzz"});
    EXPECT_EQ(WordsOf(nlohmann::json::parse(Left.Out)),
              (std::vector<std::string>{"te", "tè", "e", "è"}));
}

struct TSortCase
{
    std::vector<std::string> Sort;
    std::vector<std::string> Words;

    friend void PrintTo(const TSortCase& C, std::ostream* Os)
    {
        *Os << (C.Sort.empty() ? "default" : C.Sort.back());
    }
};

class CliWordsSortTest : public testing::TestWithParam<TSortCase>
{
};

// Any list is ranked with the language's frequencies: "caro" and "arco" are
// common, "orca" and "roca" rare.
TEST_P(CliWordsSortTest, OrdersAsAsked)
{
    std::vector<std::string> Args = {"words", "--dictionary", ItalianList};
    Args.insert(Args.end(), GetParam().Sort.begin(), GetParam().Sort.end());
    Args.push_back("arco");
    const TRun R = RunCommand(Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    EXPECT_EQ(WordsOf(nlohmann::json::parse(R.Out)), GetParam().Words);
}

const std::vector<std::string> ArcoByLength = {"arco", "caro", "orca", "roca", "oca", "ca"};
const std::vector<std::string> ArcoUseful = {"caro", "arco", "ca", "oca", "roca", "orca"};

INSTANTIATE_TEST_SUITE_P(Cases, CliWordsSortTest,
                         testing::Values(TSortCase{{}, ArcoUseful},
                                         TSortCase{{"--sort", "useful"}, ArcoUseful},
                                         TSortCase{{"--sort", "length"}, ArcoByLength},
                                         TSortCase{{"--sort", "alphabetical"},
                                                   {"arco", "ca", "caro", "oca", "orca", "roca"}}));

struct TLimitCase
{
    std::vector<std::string> Limit;
    std::size_t Shown;

    friend void PrintTo(const TLimitCase& C, std::ostream* Os) { *Os << C.Shown; }
};

class CliWordsLimitTest : public testing::TestWithParam<TLimitCase>
{
};

TEST_P(CliWordsLimitTest, CutsTheListButNotTheCount)
{
    std::vector<std::string> Args = {"words", "--sort", "length", "--dictionary", ItalianList};
    Args.insert(Args.end(), GetParam().Limit.begin(), GetParam().Limit.end());
    Args.push_back("Città dell'arte");
    const TRun R = RunCommand(Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const auto Json = nlohmann::json::parse(R.Out);
    EXPECT_EQ(Json["count"], 15);
    EXPECT_EQ(Json["words"].size(), GetParam().Shown);
    EXPECT_EQ(Json["words"][0], "dell'arte");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliWordsLimitTest,
                         testing::Values(TLimitCase{{}, 15}, TLimitCase{{"--limit", "0"}, 15},
                                         TLimitCase{{"--limit", "1"}, 1},
                                         TLimitCase{{"--limit", "15"}, 15},
                                         TLimitCase{{"--limit", "4", "--limit", "2"}, 2}));

TEST(CliWordsTest, EachLineAnswersEveryAttemptOfOneLoadedList)
{
    const TRun R = RunCommand(
        {"words", "--each-line", "--limit", "2", "--sort", "length", "--dictionary", ItalianList,
         "Città dell'arte"},
        "tra\r\n\nCittà dell'arte\ncittà dell'arte zz\n");
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    std::istringstream Lines(R.Out);
    std::vector<nlohmann::json> Objects;
    for (std::string Line; std::getline(Lines, Line);)
        Objects.push_back(nlohmann::json::parse(Line));
    ASSERT_EQ(Objects.size(), 4u);
    EXPECT_EQ(Objects[0]["count"], 9);
    EXPECT_EQ(WordsOf(Objects[0]), (std::vector<std::string>{"città", "ca"}));
    EXPECT_EQ(Objects[1]["count"], 15);
    EXPECT_EQ(Objects[2]["count"], 0);
    EXPECT_EQ(Objects[2]["vowels"], 0);
    EXPECT_EQ(Objects[3]["count"], 0);
}

// Answers read through the cache, when it is written and when it is read,
// are those of the lists read anew; --no-cache leaves the cache alone.
class CliCacheTest : public testing::TestWithParam<std::vector<std::string>>
{
protected:
    TTempFolder Home;
    TEnvironment Xdg{"XDG_CACHE_HOME", Home.Path().c_str()};
};

TEST_P(CliCacheTest, AnswersAsWithout)
{
    std::vector<std::string> Args = GetParam();
    Args.insert(Args.begin() + 1, {"--dictionary", ItalianList, "--no-cache"});
    // Attempts for --each-line; the other commands read none.
    const std::string Input = "tra\nro\n";
    const TRun Fresh = RunCommand(Args, Input);
    ASSERT_EQ(Fresh.Code, ExitSuccess) << Fresh.Err;
    EXPECT_FALSE(std::filesystem::exists(Home.Path() / "verbanto"));
    Args.erase(Args.begin() + 3);
    const TRun Writing = RunCommand(Args, Input);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home.Path() / "verbanto"), {}), 1);
    const TRun Reading = RunCommand(Args, Input);
    EXPECT_EQ(Writing.Out, Fresh.Out);
    EXPECT_EQ(Reading.Out, Fresh.Out);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliCacheTest,
    testing::Values(std::vector<std::string>{"words", "--limit", "0", "Città dell'arte"},
                    std::vector<std::string>{"words", "--sort", "alphabetical", "--each-line",
                                             "Roma arte"},
                    std::vector<std::string>{"anagrams", "--limit", "0", "Roma arte"}));

TEST(CliWordsTest, SeveralDictionariesAreMerged)
{
    const TRun R = RunCommand({"words", "--limit", "0", "--sort", "length", "--dictionary",
                               WordsDir + "/italiano-cp1252.txt",
                               "--dictionary", ItalianList, "casa città"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    // "sacca" comes from the second list only; nothing built in is added.
    EXPECT_EQ(WordsOf(nlohmann::json::parse(R.Out)),
              (std::vector<std::string>{"città", "sacca", "casa", "ca"}));
}

// The default word set: the system list, a, e, è, i, o, and the personal
// list of the settings folder.
TEST(CliWordsTest, DefaultWordSetHoldsOneLetterWordsAndThePersonalList)
{
    TTempFolder Home;
    std::filesystem::create_directories(Home.Path() / ".verbanto");
    WriteBytes(Home.File(".verbanto/parole.txt"), "zzyzx\n-o\n");
    const char* Saved = std::getenv("XDG_CONFIG_HOME");
    const std::string SavedValue = Saved ? Saved : "";
    setenv("XDG_CONFIG_HOME", Home.Path().c_str(), 1);
    const TRun R = RunCommand({"words", "--limit", "0", "zzyzx o i è"});
    if (Saved)
        setenv("XDG_CONFIG_HOME", SavedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (!std::filesystem::exists("/usr/share/dict/italian")) {
        EXPECT_EQ(R.Code, ExitFileError);
        EXPECT_NE(R.Err.find("/usr/share/dict/italian"), std::string::npos) << R.Err;
        GTEST_SKIP() << "no /usr/share/dict/italian (Debian package witalian)";
    }
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const std::vector<std::string> Words = WordsOf(nlohmann::json::parse(R.Out));
    EXPECT_EQ(Words.front(), "zzyzx");
    EXPECT_NE(std::find(Words.begin(), Words.end(), "i"), Words.end());
    EXPECT_NE(std::find(Words.begin(), Words.end(), "è"), Words.end());
    EXPECT_EQ(std::find(Words.begin(), Words.end(), "o"), Words.end());
}

// The settings of a settings folder of its own.
class CliSettingsTest : public testing::Test
{
protected:
    CliSettingsTest() { std::filesystem::create_directory(Home.Path() / ".verbanto"); }

    void WriteSettings(std::string_view ABytes) const
    {
        WriteBytes(Home.File(".verbanto/verbanto.ini"), ABytes);
    }

    TTempFolder Home;
    TEnvironment Xdg{"XDG_CONFIG_HOME", Home.Path().c_str()};
};

struct TSettingsEncodingCase
{
    const char* Name;
    std::string (*Settings)(const std::string& AFolder);

    friend void PrintTo(const TSettingsEncodingCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliConfiguredListTest : public CliSettingsTest,
                              public testing::WithParamInterface<TSettingsEncodingCase>
{
};

// Without --dictionary the list named in the options takes the place of the
// system's; the one-letter words are still added.
TEST_P(CliConfiguredListTest, TakesThePlaceOfTheSystemsList)
{
    std::filesystem::create_directory(Home.Path() / "liste città");
    WriteBytes(Home.File("liste città/le mie parole.txt"), ReadBytes(ItalianList));
    WriteSettings(GetParam().Settings(Home.Path().string()));
    const TRun R = RunCommand({"words", "--limit", "0", "Città dell'arte", "tra"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const auto Json = nlohmann::json::parse(R.Out);
    // The 9 words of the list, then "a" and "i".
    EXPECT_EQ(Json["count"], 11);
    const std::vector<std::string> Words = WordsOf(Json);
    EXPECT_EQ(Words.front(), "città");
    EXPECT_NE(std::find(Words.begin(), Words.end(), "a"), Words.end());
    EXPECT_NE(std::find(Words.begin(), Words.end(), "i"), Words.end());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, CliConfiguredListTest,
    testing::Values(TSettingsEncodingCase{"Utf8",
                                          [](const std::string& AFolder) {
                                              return "[MAIN]\nWORDLIST=" + AFolder +
                                                     "/liste citt\xC3\xA0/le mie parole.txt\n";
                                          }},
                    TSettingsEncodingCase{"Windows1252",
                                          [](const std::string& AFolder) {
                                              return "[main]\r\n wordlist = " + AFolder +
                                                     "/liste citt\xE0/le mie parole.txt \r\n";
                                          }},
                    TSettingsEncodingCase{"Utf16Le",
                                          [](const std::string& AFolder) {
                                              const std::u16string Folder(AFolder.begin(),
                                                                          AFolder.end());
                                              return Utf16Le(u"[MAIN]\r\nWORDLIST=" + Folder +
                                                             u"/liste città/le mie parole.txt\r\n");
                                          }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TRestoreCase
{
    const char* Name;
    bool Settings;
    std::vector<std::string> Args; // "FILE" stands for the document
};

void PrintTo(const TRestoreCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class CliRestoreTest : public CliSettingsTest, public testing::WithParamInterface<TRestoreCase>
{
};

// A save in place cut short left its copy: reading the file puts the saved
// content in, and a line on standard error says so.
TEST_P(CliRestoreTest, FinishesASaveCutShortAndSaysSo)
{
    const TRestoreCase& Case = GetParam();
    // Where the save in place keeps its copy.
    const TTempFolder Cache;
    const TEnvironment CacheHome("XDG_CACHE_HOME", Cache.Path().c_str());
    const std::string Path =
        Case.Settings ? Home.File(".verbanto/verbanto.ini") : Home.File("doc.vbf");
    const std::string Note = "; " + std::string(10000, 'n') + "\n";
    std::string Old = Note + "[MAIN]\nLINGUA=it\n";
    std::string New = "[MAIN]\nLINGUA=en\n" + Note;
    if (!Case.Settings) {
        ASSERT_EQ(RunCommand({"new", Path, "--sentence", "Roma"}).Code, ExitSuccess);
        Old = ReadBytes(Path);
        ASSERT_EQ(RunCommand({"new", Path, "--sentence", std::string(5000, 'o')}).Code,
                  ExitSuccess);
        New = ReadBytes(Path);
    }
    WriteBytes(Path, Old);
    std::filesystem::create_hard_link(Path, Home.File("link"));
    ASSERT_TRUE(CutShortInPlace(Path, Old, New));

    std::vector<std::string> Args = Case.Args;
    std::replace(Args.begin(), Args.end(), std::string("FILE"), Path);
    const TRun R = RunCommand(Args);
    EXPECT_EQ(R.Code, ExitSuccess);
    EXPECT_EQ(R.Err, "verbanto-cli: the last save of \"" + Path +
                         "\" had been interrupted; the file was restored from its copy\n");
    EXPECT_EQ(ReadBytes(Path), New);
    EXPECT_EQ(RunCommand(Args).Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliRestoreTest,
    testing::Values(TRestoreCase{"Document", false, {"show", "FILE"}},
                    TRestoreCase{"Settings", true, {"words", "--dictionary", ItalianList, "casa"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CliSettingsTest, AMissingConfiguredListExits1NamingIt)
{
    WriteSettings("[MAIN]\nWORDLIST=/nessuna/lista scelta.txt\n");
    const TRun R = RunCommand({"words", "casa"});
    EXPECT_EQ(R.Code, ExitFileError);
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find("\"/nessuna/lista scelta.txt\""), std::string::npos) << R.Err;
    // Lists named on the command line leave the settings' list alone.
    const TRun Named = RunCommand({"words", "--dictionary", ItalianList, "casa"});
    EXPECT_EQ(Named.Code, ExitSuccess) << Named.Err;
}

struct TWordsErrorCase
{
    const char* Name;
    std::vector<std::string> Args;
    int Code;

    friend void PrintTo(const TWordsErrorCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliWordsErrorTest : public testing::TestWithParam<TWordsErrorCase>
{
};

TEST_P(CliWordsErrorTest, ExitsWithTheCodeAndPrintsNothing)
{
    const TRun R = RunCommand(GetParam().Args);
    EXPECT_EQ(R.Code, GetParam().Code) << R.Err;
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWordsErrorTest,
    testing::Values(
        TWordsErrorCase{"no_sentence", {"words", "--dictionary", ItalianList}, ExitUsage},
        TWordsErrorCase{"too_many_texts", {"words", "--dictionary", ItalianList, "a", "b", "c"}, ExitUsage},
        TWordsErrorCase{"attempt_with_each_line",
                        {"words", "--each-line", "--dictionary", ItalianList, "a", "b"}, ExitUsage},
        TWordsErrorCase{"negative_limit", {"words", "--limit", "-1", "a"}, ExitUsage},
        TWordsErrorCase{"word_limit", {"words", "--limit", "tutte", "a"}, ExitUsage},
        TWordsErrorCase{"empty_limit", {"words", "--limit", "", "a"}, ExitUsage},
        TWordsErrorCase{"limit_without_value", {"words", "a", "--limit"}, ExitUsage},
        TWordsErrorCase{"dictionary_without_value", {"words", "a", "--dictionary"}, ExitUsage},
        TWordsErrorCase{"unknown_option", {"words", "--fast", "a"}, ExitUsage},
        TWordsErrorCase{"unknown_sort", {"words", "--sort", "random", "a"}, ExitUsage},
        TWordsErrorCase{"sort_without_value", {"words", "a", "--sort"}, ExitUsage},
        TWordsErrorCase{"invalid_utf8", {"words", "--dictionary", ItalianList, "\xff"}, ExitUsage},
        TWordsErrorCase{"missing_dictionary",
                        {"words", "--dictionary", ItalianList, "--dictionary", "/nessuna/lista.txt", "a"},
                        ExitFileError},
        TWordsErrorCase{"folder_as_dictionary", {"words", "--dictionary", WordsDir, "a"}, ExitFileError}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CliWordsTest, MissingDictionaryIsNamedOnStandardError)
{
    const TRun R = RunCommand({"words", "--dictionary", "/nessuna/lista.txt", "a"});
    EXPECT_EQ(R.Code, ExitFileError);
    EXPECT_NE(R.Err.find("/nessuna/lista.txt"), std::string::npos) << R.Err;
}

class CliHostileListTest : public testing::TestWithParam<THostileList>
{
};

// Lists in other byte orders, with other line ends or with control
// characters give the words they hold, and nothing else.
TEST_P(CliHostileListTest, GivesTheWordsTheListHolds)
{
    TTempFolder Folder;
    WriteBytes(Folder.File("lista.txt"), GetParam().Bytes);
    const TRun R = RunCommand({"words", "--limit", "0", "--dictionary", Folder.File("lista.txt"),
                               "casa roma mare sole carè"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    std::vector<std::string> Words = nlohmann::json::parse(R.Out)["words"];
    std::vector<std::string> Expected;
    for (const std::u16string& Word : GetParam().Words)
        Expected.push_back(Utf16ToUtf8(Word));
    std::sort(Words.begin(), Words.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Words, Expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, CliHostileListTest, testing::ValuesIn(HostileLists()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(CliWordsTest, InvalidUtf8OnALineStopsWithAUsageError)
{
    const TRun R = RunCommand({"words", "--each-line", "--dictionary", ItalianList, "casa"},
                              "sa\n\xff\xfe\nca\n");
    EXPECT_EQ(R.Code, ExitUsage);
    EXPECT_EQ(nlohmann::json::parse(R.Out.substr(0, R.Out.find('\n')))["count"], 1);
}

// A list small enough to know every anagram of "Rosa" by hand: AORS is
// rosa, orsa; ars+o; so+ra; so+a+r; as+or; as+o+r. "rosa" and "orsa" are
// one line, spelt "rosa", the commoner, with "orsa" under "also".
class CliAnagramsTest : public testing::Test
{
protected:
    CliAnagramsTest() { WriteBytes(List, "rosa\norsa\nars\nso\nra\nas\nor\na\no\nr\n"); }

    TTempFolder Folder;
    const std::string List = Folder.File("parole.txt");
};

using TResults = std::vector<std::vector<std::string>>;

struct TAnagramsOutput
{
    // Every spelling given, the other spellings of a line ("also") as
    // results of their own.
    TResults Results;
    // The lines of results, before the last.
    std::size_t Lines = 0;
    nlohmann::json Last;
};

// AWords with the words after the first APrefix sorted.
std::vector<std::string> SortedAfter(std::vector<std::string> AWords, std::size_t APrefix)
{
    EXPECT_GE(AWords.size(), APrefix);
    std::sort(AWords.begin() + static_cast<std::ptrdiff_t>(std::min(APrefix, AWords.size())),
              AWords.end());
    return AWords;
}

// The results in a fixed order: the first APrefix words of each as given,
// the words found sorted, then the results sorted.
TAnagramsOutput ParsedAnagrams(const std::string& AOut, std::size_t APrefix)
{
    TAnagramsOutput Output;
    std::istringstream Lines(AOut);
    std::vector<std::string> All;
    for (std::string Line; std::getline(Lines, Line);)
        All.push_back(Line);
    if (All.empty())
        return Output;
    Output.Last = nlohmann::json::parse(All.back());
    All.pop_back();
    Output.Lines = All.size();
    for (const std::string& Line : All) {
        const auto Json = nlohmann::json::parse(Line);
        // "also" only when there are other spellings.
        EXPECT_EQ(Json.size(), Json.contains("also") ? 2u : 1u) << Line;
        Output.Results.push_back(SortedAfter(WordsOf(Json), APrefix));
        if (!Json.contains("also"))
            continue;
        EXPECT_FALSE(Json["also"].empty()) << Line;
        for (const auto& Other : Json["also"])
            Output.Results.push_back(SortedAfter(Other.get<std::vector<std::string>>(), APrefix));
    }
    std::sort(Output.Results.begin(), Output.Results.end());
    return Output;
}

struct TAnagramsCase
{
    const char* Name;
    std::vector<std::string> Args; // after --dictionary LIST, the texts included
    std::size_t Prefix;            // words of --contain, first in every result
    TResults Results;              // in the order ParsedAnagrams gives

    friend void PrintTo(const TAnagramsCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliAnagramsCaseTest : public CliAnagramsTest,
                            public testing::WithParamInterface<TAnagramsCase>
{
};

TEST_P(CliAnagramsCaseTest, PrintsEveryResultThenDone)
{
    std::vector<std::string> Args = {"anagrams", "--dictionary", List};
    Args.insert(Args.end(), GetParam().Args.begin(), GetParam().Args.end());
    const TRun R = RunCommand(Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const TAnagramsOutput Output = ParsedAnagrams(R.Out, GetParam().Prefix);
    EXPECT_EQ(Output.Results, GetParam().Results);
    EXPECT_EQ(Output.Last, (nlohmann::json{{"done", true}, {"count", Output.Lines}}));
}

const TResults AllOfRosa = {{"a", "r", "so"}, {"ars", "o"}, {"as", "o", "r"}, {"as", "or"},
                            {"orsa"},          {"ra", "so"}, {"rosa"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, CliAnagramsCaseTest,
    testing::Values(
        TAnagramsCase{"any", {"Rosa"}, 0, AllOfRosa},
        TAnagramsCase{"no_limit", {"--limit", "0", "Rosa"}, 0, AllOfRosa},
        TAnagramsCase{"limit_above_the_count", {"--limit", "8", "Rosa"}, 0, AllOfRosa},
        TAnagramsCase{"generous_timeout", {"--timeout-ms", "60000", "Rosa"}, 0, AllOfRosa},
        TAnagramsCase{"two_words",
                      {"--max-words", "2", "Rosa"},
                      0,
                      {{"ars", "o"}, {"as", "or"}, {"orsa"}, {"ra", "so"}, {"rosa"}}},
        TAnagramsCase{"one_word", {"--max-words", "1", "Rosa"}, 0, {{"orsa"}, {"rosa"}}},
        TAnagramsCase{"two_letters_or_more",
                      {"--min-length", "2", "Rosa"},
                      0,
                      {{"as", "or"}, {"orsa"}, {"ra", "so"}, {"rosa"}}},
        TAnagramsCase{"contain", {"--contain", "so", "Rosa"}, 1, {{"so", "a", "r"}, {"so", "ra"}}},
        // The words of TEXT stand as typed and are not counted by --max-words.
        TAnagramsCase{"contain_two_words",
                      {"--contain", "O r", "--max-words", "1", "rosa"},
                      2,
                      {{"O", "r", "as"}}},
        TAnagramsCase{"contain_beyond_the_letters", {"--contain", "rose", "Rosa"}, 1, {}},
        TAnagramsCase{"attempt", {"Rosa", "os"}, 0, {{"a", "r"}, {"ra"}}},
        // S and Z used in excess leave A, O, R to the rest.
        TAnagramsCase{
            "attempt_in_excess", {"Rosa", "ssz"}, 0, {{"a", "o", "r"}, {"a", "or"}, {"o", "ra"}}},
        TAnagramsCase{"none", {"Rossi"}, 0, {}},
        // Nothing left has one anagram: no words.
        TAnagramsCase{"empty_remainder", {"Rosa", "orsa"}, 0, {{}}},
        TAnagramsCase{"contain_all", {"--contain", "rosa", "Rosa"}, 1, {{"rosa"}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class CliAnagramsLimitTest : public CliAnagramsTest, public testing::WithParamInterface<std::size_t>
{
};

// A limit reached cannot tell whether more were to come, so the search is
// not reported done, even when the limit is exactly the number there are.
TEST_P(CliAnagramsLimitTest, CutsTheSearchShortOfDone)
{
    const std::size_t Limit = GetParam();
    const TRun R =
        RunCommand({"anagrams", "--dictionary", List, "--limit", std::to_string(Limit), "Rosa"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const TAnagramsOutput Output = ParsedAnagrams(R.Out, 0);
    ASSERT_EQ(Output.Lines, Limit);
    for (const std::vector<std::string>& Result : Output.Results)
        EXPECT_NE(std::find(AllOfRosa.begin(), AllOfRosa.end(), Result), AllOfRosa.end());
    EXPECT_EQ(std::adjacent_find(Output.Results.begin(), Output.Results.end()),
              Output.Results.end());
    EXPECT_EQ(Output.Last, (nlohmann::json{{"done", false}, {"count", Limit}}));
}

INSTANTIATE_TEST_SUITE_P(Limits, CliAnagramsLimitTest, testing::Values(1u, 3u, 6u),
                         [](const auto& Info) { return std::to_string(Info.param); });

struct TLongSentenceCase
{
    const char* Name;
    const char* List;
    std::vector<std::string> Args; // before the sentence
    const char* Sentence;
    std::size_t Prefix;
    TResults Results;

    friend void PrintTo(const TLongSentenceCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliAnagramsLongSentenceTest : public testing::TestWithParam<TLongSentenceCase>
{
protected:
    TTempFolder Folder;
    const std::string List = Folder.File("parole.txt");
};

// Beyond 25 letters the search goes first word by first word; done, it has
// given every anagram, each once.
TEST_P(CliAnagramsLongSentenceTest, IsDoneOnlyWithEveryAnagramOnce)
{
    WriteBytes(List, GetParam().List);
    std::vector<std::string> Args = {"anagrams", "--dictionary", List, "--limit", "0"};
    Args.insert(Args.end(), GetParam().Args.begin(), GetParam().Args.end());
    Args.push_back(GetParam().Sentence);
    const TRun R = RunCommand(Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const TAnagramsOutput Output = ParsedAnagrams(R.Out, GetParam().Prefix);
    EXPECT_EQ(Output.Results, GetParam().Results);
    EXPECT_EQ(Output.Last,
              (nlohmann::json{{"done", true}, {"count", GetParam().Results.size()}}));
}

// "aorta", the rarest, is the last first word tried; one anagram holds it
// twice, its rest being found only with it.
const char* const AortaList = "tara\norto\nmora\narto\nore\nre\nar\naorta\n";
const TResults AortaAnagrams = {{"aorta", "aorta", "mora", "mora", "ore", "orto", "re"},
                                {"aorta", "arto", "arto", "mora", "mora", "ore", "ore"},
                                {"aorta", "mora", "mora", "ore", "ore", "orto", "tara"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, CliAnagramsLongSentenceTest,
    testing::Values(
        TLongSentenceCase{"whole", AortaList, {}, "ortoaortataraoreoremoramora", 0, AortaAnagrams},
        TLongSentenceCase{"contain",
                          AortaList,
                          {"--contain", "aorta"},
                          "ortoaortataraoreoremoramora",
                          1,
                          AortaAnagrams},
        // The last two words are looked up by their letters, but within
        // the first word's branch.
        TLongSentenceCase{"three_words",
                          "abcdefghi\njklmnopqr\nstuvwxyz\nab\ncd\nef\ngh\njk\nlm\n",
                          {"--max-words", "3"},
                          "abcdefghijklmnopqrstuvwxyz",
                          0,
                          {{"abcdefghi", "jklmnopqr", "stuvwxyz"}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Byte for byte: UTF-8 words, one compact object per line, the list read
// through its CRLF line ends.
TEST(CliAnagramsOutputTest, WritesCompactLinesInUtf8)
{
    const TRun R = RunCommand({"anagrams", "--dictionary", ItalianList, "Città"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    EXPECT_EQ(R.Out, "{\"words\":[\"città\"]}\n{\"done\":true,\"count\":1}\n");
}

TEST_F(CliAnagramsTest, WordsNeedingEscapesAreValidJson)
{
    WriteBytes(List, "\"ro\"\nsa\\\n");
    const TRun R = RunCommand({"anagrams", "--dictionary", List, "rosa"});
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const TAnagramsOutput Output = ParsedAnagrams(R.Out, 0);
    EXPECT_EQ(Output.Results, (TResults{{"\"ro\"", "sa\\"}}));
}

struct TSpellingsCase
{
    const char* Name;
    const char* List;
    std::vector<std::string> Options; // before the sentence
    const char* Sentence;
    std::vector<std::string> Spellings; // sorted

    friend void PrintTo(const TSpellingsCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliAnagramsSpellingsTest : public testing::TestWithParam<TSpellingsCase>
{
protected:
    TTempFolder Folder;
    const std::string List = Folder.File("parole.txt");
};

// Words of one set of letters are one result: its best spelling, the
// others after "also", each line byte for byte as a dumped JSON object
// would be; without names, the words spelt with a capital are left out.
TEST_P(CliAnagramsSpellingsTest, GivesEachSpellingOnceOnOneLine)
{
    const TSpellingsCase& C = GetParam();
    WriteBytes(List, C.List);
    std::vector<std::string> Args = {"anagrams", "--dictionary", List};
    Args.insert(Args.end(), C.Options.begin(), C.Options.end());
    Args.push_back(C.Sentence);
    const TRun R = RunCommand(Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const TAnagramsOutput Output = ParsedAnagrams(R.Out, 0);
    TResults Expected;
    for (const std::string& Word : C.Spellings)
        Expected.push_back({Word});
    EXPECT_EQ(Output.Results, Expected);
    ASSERT_EQ(Output.Lines, 1u) << R.Out;
    const auto Line = nlohmann::ordered_json::parse(R.Out.substr(0, R.Out.find('\n')));
    EXPECT_EQ(R.Out, Line.dump() + "\n{\"done\":true,\"count\":1}\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliAnagramsSpellingsTest,
    testing::Values(
        TSpellingsCase{"three", "vena\nnave\nvane\n", {}, "Nave", {"nave", "vane", "vena"}},
        TSpellingsCase{"escaped", "\"ro\"\nor\\\n", {}, "ro", {"\"ro\"", "or\\"}},
        TSpellingsCase{"names", "vena\nNeva\nnave\n", {}, "vena", {"Neva", "nave", "vena"}},
        TSpellingsCase{"no_names", "vena\nNeva\nnave\n", {"--no-names"}, "vena", {"nave", "vena"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Fails every write, as a full disk or a closed pipe would.
class TFailingBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(CliAnagramsTest, OutputThatCannotBeWrittenExits1)
{
    TFailingBuffer Buffer;
    std::ostream Out(&Buffer);
    std::istringstream In;
    std::ostringstream Err;
    EXPECT_EQ(RunCli({"anagrams", "--dictionary", List, "Rosa"}, In, Out, Err), ExitFileError);
    EXPECT_NE(Err.str().find("standard output"), std::string::npos) << Err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Anagrams, CliWordsErrorTest,
    testing::Values(
        TWordsErrorCase{"no_sentence", {"anagrams", "--dictionary", ItalianList}, ExitUsage},
        TWordsErrorCase{
            "too_many_texts", {"anagrams", "--dictionary", ItalianList, "a", "b", "c"}, ExitUsage},
        TWordsErrorCase{"word_max_words", {"anagrams", "--max-words", "tre", "a"}, ExitUsage},
        TWordsErrorCase{"negative_min_length", {"anagrams", "--min-length", "-1", "a"}, ExitUsage},
        TWordsErrorCase{"fraction_timeout", {"anagrams", "--timeout-ms", "1.5", "a"}, ExitUsage},
        TWordsErrorCase{
            "huge_max_words", {"anagrams", "--max-words", "99999999999", "a"}, ExitUsage},
        TWordsErrorCase{"empty_limit", {"anagrams", "--limit", "", "a"}, ExitUsage},
        TWordsErrorCase{"contain_without_value", {"anagrams", "a", "--contain"}, ExitUsage},
        TWordsErrorCase{"timeout_without_value", {"anagrams", "a", "--timeout-ms"}, ExitUsage},
        TWordsErrorCase{"unknown_option", {"anagrams", "--fast", "a"}, ExitUsage},
        TWordsErrorCase{"words_only_option", {"anagrams", "--each-line", "a"}, ExitUsage},
        TWordsErrorCase{"anagrams_only_option", {"words", "--max-words", "2", "a"}, ExitUsage},
        TWordsErrorCase{"invalid_utf8_contain",
                        {"anagrams", "--dictionary", ItalianList, "--contain", "\xff", "a"},
                        ExitUsage},
        TWordsErrorCase{
            "missing_dictionary",
            {"anagrams", "--dictionary", ItalianList, "--dictionary", "/nessuna/lista.txt", "a"},
            ExitFileError}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// More of one letter than the search counts is refused on standard error,
// never answered for the letters it can count.
struct TCountLimitCase
{
    const char* Name;
    std::size_t A;
    std::size_t B;
    std::vector<std::string> Options;
    int Code;
    std::size_t Count;

    friend void PrintTo(const TCountLimitCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliAnagramsCountLimitTest : public testing::TestWithParam<TCountLimitCase>
{
protected:
    CliAnagramsCountLimitTest() { WriteBytes(List, "ab\n"); }

    TTempFolder Folder;
    const std::string List = Folder.File("ab.txt");
};

TEST_P(CliAnagramsCountLimitTest, AnswersInFullOrRefuses)
{
    std::vector<std::string> Args = {"anagrams", "--dictionary", List};
    Args.insert(Args.end(), GetParam().Options.begin(), GetParam().Options.end());
    Args.push_back(std::string(GetParam().A, 'a') + std::string(GetParam().B, 'b'));
    const TRun R = RunCommand(Args);
    EXPECT_EQ(R.Code, GetParam().Code) << R.Err;
    if (R.Code != ExitSuccess) {
        EXPECT_EQ(R.Out, "");
        EXPECT_NE(R.Err.find("the sentence is too long for the word search"), std::string::npos)
            << R.Err;
        return;
    }
    EXPECT_EQ(R.Err, "");
    // So long a remainder is sampled, on a slow machine in vain: never more
    // than there are, and all of them when it says it is done.
    const TAnagramsOutput Output = ParsedAnagrams(R.Out, GetParam().Options.empty() ? 0 : 1);
    EXPECT_LE(Output.Lines, GetParam().Count);
    if (Output.Last["done"].get<bool>()) {
        EXPECT_EQ(Output.Lines, GetParam().Count);
    }
    EXPECT_EQ(Output.Last["count"], Output.Lines);
    std::vector<std::string> Pairs(GetParam().B, "ab");
    if (!GetParam().Options.empty())
        Pairs.insert(Pairs.begin(), "a");
    for (const std::vector<std::string>& Result : Output.Results)
        EXPECT_EQ(Result, Pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliAnagramsCountLimitTest,
    testing::Values(
        TCountLimitCase{"pairs_255", 255, 255, {}, ExitSuccess, 1},
        TCountLimitCase{"one_a_too_many_at_255", 255, 254, {}, ExitSuccess, 0},
        TCountLimitCase{"one_a_left_over_at_256", 256, 255, {}, ExitUsage, 0},
        TCountLimitCase{"pairs_5000", 5000, 5000, {}, ExitUsage, 0},
        TCountLimitCase{
            "required_word_brings_it_within", 256, 255, {"--contain", "a"}, ExitSuccess, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CliAnagramsOutputTest, MissingDictionaryIsNamedOnStandardError)
{
    const TRun R = RunCommand({"anagrams", "--dictionary", "/nessuna/lista.txt", "a"});
    EXPECT_EQ(R.Code, ExitFileError);
    EXPECT_NE(R.Err.find("\"/nessuna/lista.txt\""), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "");
}

struct TLanguageCase
{
    const char* Name;
    std::string Settings; // besides WORDLIST naming a list of names and acronyms
    std::vector<std::string> Args;
    std::vector<std::string> Words; // sorted

    friend void PrintTo(const TLanguageCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliLanguageTest : public CliSettingsTest, public testing::WithParamInterface<TLanguageCase>
{
};

// The language comes from --language, else from the settings; the list they
// name stays the list, with Italian's one-letter words only for Italian, and
// its acronyms ("CD", "AC's") are left out in any language.
TEST_P(CliLanguageTest, ChoosesTheOneLetterWordsOfTheConfiguredList)
{
    WriteSettings("[MAIN]\nWORDLIST=" + WordsDir + "/sigle.txt\n" + GetParam().Settings);
    std::vector<std::string> Args = {"words", "--limit", "0"};
    Args.insert(Args.end(), GetParam().Args.begin(), GetParam().Args.end());
    Args.push_back("Casa Roma CD");
    const TRun R = RunCommand(Args);
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    std::vector<std::string> Words = WordsOf(nlohmann::json::parse(R.Out));
    std::sort(Words.begin(), Words.end());
    EXPECT_EQ(Words, GetParam().Words);
}

const std::vector<std::string> ListOnly = {"Roma", "casa"};
const std::vector<std::string> WithItalians = {"Roma", "a", "casa", "o"};

INSTANTIATE_TEST_SUITE_P(
    Languages, CliLanguageTest,
    testing::Values(TLanguageCase{"ItalianByDefault", "", {}, WithItalians},
                    TLanguageCase{"EnglishInTheSettings", "LINGUA=en\n", {}, ListOnly},
                    TLanguageCase{"UnknownInTheSettings", "LINGUA=xx\n", {}, WithItalians},
                    TLanguageCase{"EnglishGiven", "", {"--language", "en"}, ListOnly},
                    TLanguageCase{"ItalianGivenOverTheSettings", "LINGUA=en\n",
                                  {"--language", "it"}, WithItalians},
                    TLanguageCase{"NamedListsAddNothing", "",
                                  {"--language", "it", "--dictionary", WordsDir + "/sigle.txt"},
                                  ListOnly}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CliSettingsTest, AnagramsTakeTheLanguageToo)
{
    WriteSettings("[MAIN]\nWORDLIST=" + WordsDir + "/sigle.txt\n");
    for (const auto& [Language, Results] :
         {std::pair{"it", TResults{{"Roma", "casa", "o"}}}, std::pair{"en", TResults{}}}) {
        const TRun R = RunCommand({"anagrams", "--language", Language, "Casa Roma o"});
        ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
        const TAnagramsOutput Output = ParsedAnagrams(R.Out, 0);
        EXPECT_EQ(Output.Results, Results) << Language;
        EXPECT_EQ(Output.Last["done"], true) << Language;
    }
}

// The English list of the system, with no settings at all.
TEST_F(CliSettingsTest, EnglishReadsTheSystemsEnglishListWithoutItsAcronyms)
{
    const TRun R = RunCommand({"words", "--language", "en", "--limit", "0", "NASA cat \xC3\xA8"});
    if (!std::filesystem::exists("/usr/share/dict/american-english") &&
        !std::filesystem::exists("/usr/share/dict/british-english")) {
        EXPECT_EQ(R.Code, ExitFileError);
        EXPECT_NE(R.Err.find("/usr/share/dict/american-english"), std::string::npos) << R.Err;
        GTEST_SKIP() << "no English list (Debian package wamerican or wbritish)";
    }
    ASSERT_EQ(R.Code, ExitSuccess) << R.Err;
    const std::vector<std::string> Words = WordsOf(nlohmann::json::parse(R.Out));
    const auto Has = [&](const std::string& AWord) {
        return std::find(Words.begin(), Words.end(), AWord) != Words.end();
    };
    EXPECT_TRUE(Has("cat"));
    EXPECT_TRUE(Has("Santa"));
    EXPECT_TRUE(Has("a"));
    for (const char* Absent : {"NASA", "AC", "TA", "è"})
        EXPECT_FALSE(Has(Absent)) << Absent;
}

struct TExportCase
{
    const char* Name;
    std::vector<std::string> Options;
    int Code;
    std::string Out;

    friend void PrintTo(const TExportCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CliExportTest : public CliDocumentTest, public testing::WithParamInterface<TExportCase>
{
};

// The document is written by the tool itself, so the test reads what a
// user's saved document holds: an exact attempt after an inexact one,
// and one with a mark that Markdown would read.
TEST_P(CliExportTest, PrintsThePairsOrSaysWhatIsWrong)
{
    const std::string Path = Folder.File("doc.vbf");
    ASSERT_EQ(RunCommand({"new", Path, "--sentence", "Roma", "--attempt", "ora", "--attempt",
                          "Amor", "--attempt", "ramo*"})
                  .Code,
              ExitSuccess);
    std::vector<std::string> Args = {"export"};
    for (const std::string& Option : GetParam().Options)
        Args.push_back(Option == "DOC" ? Path : Option);
    const TRun R = RunCommand(Args);
    EXPECT_EQ(R.Code, GetParam().Code) << R.Err;
    EXPECT_EQ(R.Out, GetParam().Out);
    EXPECT_EQ(R.Err.empty(), GetParam().Code == ExitSuccess) << R.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CliExportTest,
    testing::Values(
        TExportCase{"ExactOnly", {"DOC"}, ExitSuccess, "Roma = Amor\nRoma = ramo*\n"},
        TExportCase{"All", {"--all", "DOC"}, ExitSuccess,
                    "Roma = ora (manca 1 lettera)\nRoma = Amor\nRoma = ramo*\n"},
        TExportCase{"Markdown",
                    {"DOC", "--format", "markdown", "--all"},
                    ExitSuccess,
                    "# Roma\n\n- Roma = ora (manca 1 lettera)\n- Roma = Amor\n- Roma = ramo\\*\n"},
        TExportCase{"TextNamed", {"--format", "text", "DOC"}, ExitSuccess,
                    "Roma = Amor\nRoma = ramo*\n"},
        TExportCase{"UnknownFormat", {"--format", "html", "DOC"}, ExitUsage, ""},
        TExportCase{"FormatWithoutValue", {"DOC", "--format"}, ExitUsage, ""},
        TExportCase{"NoDocument", {"--all"}, ExitUsage, ""},
        TExportCase{"TwoDocuments", {"DOC", "DOC"}, ExitUsage, ""},
        TExportCase{"UnknownOption", {"--sentence", "a", "DOC"}, ExitUsage, ""}));

TEST_F(CliDocumentTest, ExportOfAMissingDocumentNamesIt)
{
    const std::string Missing = Folder.File("missing.vbf");
    const TRun R = RunCommand({"export", Missing});
    EXPECT_EQ(R.Code, ExitFileError);
    EXPECT_EQ(R.Err,
              "verbanto-cli: Cannot open file \"" + Missing + "\". No such file or directory\n");
    EXPECT_TRUE(R.Out.empty());
}

} // namespace
