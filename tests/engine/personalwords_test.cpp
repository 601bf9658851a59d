// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "files/fileerror.h"
#include "tempfolder.h"
#include "words/personalwords.h"
#include "words/wordlist.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// One append scenario: the list's bytes before the call (none means neither the file nor its
// folder exists), the word, whether it is written as an exclusion, and the exact bytes the file
// must hold afterwards.
struct TAppendCase
{
    const char* Name;
    std::optional<std::string> Old; // nothing: no file yet
    std::u16string Word;
    // Chooses ExcludePersonalWord over AddPersonalWord; in the cases an exclusion shows up as the
    // word behind a leading '-'.
    bool bExclude;
    // Compared byte for byte, so the old file's line ends, encoding and leading mark must all come
    // through unchanged.
    std::string Expected;
};

// Prints only the name, so a failure message names the case instead of dumping its bytes.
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
    // Only a case with old bytes makes the folder and seeds the file; otherwise the append itself
    // must create both, as in NewFileInNewFolder.
    if (Case.Old) {
        std::filesystem::create_directory(Folder.File(".verbanto"));
        WriteBytes(Path, *Case.Old);
    }
    if (Case.bExclude)
        ExcludePersonalWord(Path, Case.Word);
    else
        AddPersonalWord(Path, Case.Word);
    // Raw bytes, not decoded words: the append must leave every earlier byte where it was and add
    // exactly one line.
    EXPECT_EQ(ReadBytes(Path), Case.Expected);
}

// The new line follows the file's own form. After "arco" with no line end, a line end is written
// first: "arco" becomes "arco\n-casa\n". After "arco\r\nroma" the line ends are CR LF:
// "roma\r\ncasa\r\n". Windows-1252 and UTF-16LE files get the word in their own encoding. In
// UTF-16LE a stray odd byte at the end is dropped first. A UTF-8 mark stays at the front.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalWordsAppendTest,
    testing::Values(
        TAppendCase{"NewFileInNewFolder", std::nullopt, u"città", false, "citt\xC3\xA0\n"},
        TAppendCase{"EmptyFile", "", u"casa", true, "-casa\n"},
        TAppendCase{"AfterALineEnd", "arco\n", u"casa", false, "arco\ncasa\n"},
        TAppendCase{"LastLineWithoutEnd", "arco", u"casa", true, "arco\n-casa\n"},
        TAppendCase{"CrLfKept", "arco\r\nroma", u"casa", false, "arco\r\nroma\r\ncasa\r\n"},
        TAppendCase{"Windows1252Kept", "citt\xE0\n", u"perché", false, "citt\xE0\nperch\xE9\n"},
        TAppendCase{"Utf16LeStrayByteAtTheEndDropped", Utf16Le(u"arco\r\n") + "x", u"tè", false,
                    Utf16Le(u"arco\r\nt\u00E8\r\n")},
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
    // The list starts by excluding zucca and ends on "caos" with no line end, so the add must
    // first close that line, and its later line must win over the earlier exclusion.
    WriteBytes(Path, "-zucca\ncaos");
    AddPersonalWord(Path, u"zucca");
    // Excluding "Casa" with a capital must still take out the list's "casa", so an exclusion
    // matches without regard to case.
    ExcludePersonalWord(Path, u"Casa");
    TWordList List;
    List.Add(u"casa", false);
    List.Add(u"arco", false);
    // The personal file is read after the list's own words, so its lines add to them or take them
    // out.
    List.AddPersonalFile(Path);
    const std::vector<TWord> Words = List.Words();
    // casa is gone, caos and zucca are added and arco stays: three words, checked here in
    // alphabetical order.
    ASSERT_EQ(Words.size(), 3u);
    EXPECT_EQ(Words[0].Text, u"arco");
    EXPECT_EQ(Words[1].Text, u"caos");
    EXPECT_EQ(Words[2].Text, u"zucca");
    // Only zucca comes from the personal file as an added word, so it alone is checked for the
    // personal flag.
    EXPECT_TRUE(Words[2].bPersonal);
}

TEST(PersonalWordsTest, AFolderThatCannotBeMadeNamesTheList)
{
    TTempFolder Folder;
    // A regular file stands where the list's folder must go, so creating that folder has to fail.
    WriteBytes(Folder.File("settings"), "a file where the folder should be");
    const std::string Path = Folder.File("settings") + "/parole.txt";
    try {
        AddPersonalWord(Path, u"casa");
        FAIL() << "no error";
    } catch (const EFCreateError& Error) {
        // The error must name the list's own path, not only the folder that could not be made.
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
    // Both locks must hold; otherwise a write could succeed and the test would prove nothing.
    if (!LockedFile.Active() || !Locked.Active())
        GTEST_SKIP() << "chattr +i is not available on " << Folder.Path();
    // An add and a removal of a word the list holds: each would rewrite the file if it could.
    const std::vector<std::pair<const char*, std::function<void()>>> Changes = {
        {"add", [&] { AddPersonalWord(Path, u"casa"); }},
        {"remove",
         [&] {
             RemovePersonalLine(Path, {u"arco", false});
         }},
    };
    // ADD_FAILURE rather than FAIL, so that the byte check still runs for this change and the next
    // change is still tried.
    for (const auto& [Name, Change] : Changes) {
        try {
            Change();
            ADD_FAILURE() << Name << ": no error";
        } catch (const EFCreateError& Error) {
            EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
        }
        // A failed change must leave the old bytes exactly, not a shortened or emptied file.
        EXPECT_EQ(ReadBytes(Path), "arco\n") << Name;
    }
}

// The bytes of a list, absent for no file, and the entries PersonalLines must return for it, in
// order.
struct TLinesCase
{
    const char* Name;
    std::optional<std::string> File; // nothing: no list yet
    std::vector<TPersonalLine> Expected;
};

std::ostream& operator<<(std::ostream& AStream, const TLinesCase& ACase)
{
    return AStream << ACase.Name;
}

class PersonalLinesTest : public testing::TestWithParam<TLinesCase>
{
};

TEST_P(PersonalLinesTest, ListsEachWordOnceAsTheReaderTakesIt)
{
    const TLinesCase& Case = GetParam();
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    if (Case.File)
        WriteBytes(Path, *Case.File);
    // A missing list must give an empty result, not an error.
    EXPECT_EQ(PersonalLines(Path), Case.Expected);
}

// In FirstSpellingOncePerKind, " Casa " is trimmed and keeps its first spelling. The later "casa"
// lines are dropped as duplicates without regard to case. "-cd" and "- CD" collapse into one
// exclusion, "cd". The blank line, "123" and a lone "-" give no entry, which leaves three. An
// accented letter makes a separate word.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalLinesTest,
    testing::Values(TLinesCase{"NoList", std::nullopt, {}},
                    TLinesCase{"FirstSpellingOncePerKind",
                               " Casa \n-cd\ncasa\n\n123\n- CD\n-\ncasa\narco",
                               {{u"Casa", false}, {u"cd", true}, {u"arco", false}}},
                    TLinesCase{"AccentMakesAnotherWord",
                               "citt\xC3\xA0\ncitta\n",
                               {{u"città", false}, {u"citta", false}}},
                    // Ċ is 0A 01: the byte of a line end in a code unit that is none.
                    TLinesCase{"Utf16LeWithCrLf",
                               Utf16Le(u"t\u00E8\r\n-\u010Airku\r\n"),
                               {{u"tè", false}, {u"\u010Airku", true}}},
                    TLinesCase{"Windows1252",
                               "perch\xE9\r\n-citt\xE0",
                               {{u"perché", false}, {u"città", true}}}),
    [](const testing::TestParamInfo<TLinesCase>& AInfo) { return std::string(AInfo.param.Name); });

// Bytes before the removal, the line to remove, the bytes expected afterwards (absent means the
// file must still not exist), and the return value RemovePersonalLine must give.
struct TRemoveCase
{
    const char* Name;
    std::optional<std::string> Old; // nothing: no list yet
    TPersonalLine Line;
    std::optional<std::string> Expected; // nothing: still no list
    // True only when at least one line of the file matched.
    bool bRemoved;
};

std::ostream& operator<<(std::ostream& AStream, const TRemoveCase& ACase)
{
    return AStream << ACase.Name;
}

class PersonalLineRemovalTest : public testing::TestWithParam<TRemoveCase>
{
};

TEST_P(PersonalLineRemovalTest, TakesOutTheLinesAndKeepsTheOthersBytes)
{
    const TRemoveCase& Case = GetParam();
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    if (Case.Old)
        WriteBytes(Path, *Case.Old);
    // The result must report whether anything matched, even when the file is unchanged.
    EXPECT_EQ(RemovePersonalLine(Path, Case.Line), Case.bRemoved);
    // With no expected bytes the list must not have been created by the removal.
    if (Case.Expected)
        EXPECT_EQ(ReadBytes(Path), *Case.Expected);
    else
        EXPECT_FALSE(std::filesystem::exists(Path));
}

// A line matches only when both its word and its kind (added or excluded) match, so removing the
// added "casa" keeps "-casa". Every duplicate goes, whatever its case or surrounding blanks. Blank
// and wordless lines stay. The other lines keep their bytes and line ends, and removing a last
// line that has no line end leaves the previous "\r\n". In the UTF-16LE case the lowercase letter
// asked for removes the uppercase exclusion.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalLineRemovalTest,
    testing::Values(
        TRemoveCase{
            "AddedNotExcluded", "arco\n-casa\ncasa\n", {u"casa", false}, "arco\n-casa\n", true},
        TRemoveCase{
            "ExcludedNotAdded", "arco\n-casa\ncasa\n", {u"casa", true}, "arco\ncasa\n", true},
        // One duplicate left behind would keep the word the user took out.
        TRemoveCase{"EveryDuplicateInAnyCase",
                    "casa\narco\nCASA \r\n\t casa\n",
                    {u"Casa", false},
                    "arco\n",
                    true},
        TRemoveCase{"BlankAndWordlessLinesStay",
                    "\n  \n123\n-cd\n-\n",
                    {u"CD", true},
                    "\n  \n123\n-\n",
                    true},
        TRemoveCase{"CrLfAndLastLineWithoutEnd",
                    "arco\r\n-cd\r\nroma",
                    {u"cd", true},
                    "arco\r\nroma",
                    true},
        TRemoveCase{"TheLastLineWithoutEnd", "arco\r\nroma", {u"roma", false}, "arco\r\n", true},
        TRemoveCase{
            "AccentMakesAnotherWord", "citt\xC3\xA0\n", {u"citta", false}, "citt\xC3\xA0\n", false},
        TRemoveCase{"NothingSaysIt", "arco\n", {u"arco", true}, "arco\n", false},
        TRemoveCase{"NoList", std::nullopt, {u"arco", false}, std::nullopt, false},
        TRemoveCase{"Utf8MarkKept",
                    "\xEF\xBB\xBF"
                    "t\xC3\xA8\ncitt\xC3\xA0\n",
                    {u"città", false},
                    "\xEF\xBB\xBF"
                    "t\xC3\xA8\n",
                    true},
        TRemoveCase{"Utf16LeWithCrLf",
                    Utf16Le(u"t\u00E8\r\n-\u010Airku\r\nroma\r\n"),
                    {u"\u010Birku", true},
                    Utf16Le(u"t\u00E8\r\nroma\r\n"),
                    true},
        TRemoveCase{
            "Windows1252Kept", "citt\xE0\nperch\xE9\n", {u"perché", false}, "citt\xE0\n", true}),
    [](const testing::TestParamInfo<TRemoveCase>& AInfo) { return std::string(AInfo.param.Name); });

// Taking out an exclusion gives the word back to the reader.
TEST(PersonalWordsTest, ARemovedExclusionNoLongerActs)
{
    TTempFolder Folder;
    const std::string Path = Folder.File("parole.txt");
    // Excluding into a list that does not exist yet creates it.
    ExcludePersonalWord(Path, u"casa");
    // ASSERT, since the reader check below means nothing if the exclusion line was still there.
    ASSERT_TRUE(RemovePersonalLine(Path, {u"casa", true}));
    TWordList List;
    List.Add(u"casa", false);
    List.AddPersonalFile(Path);
    ASSERT_EQ(List.Words().size(), 1u);
    // Only casa is left, so the exclusion no longer hides it.
    EXPECT_EQ(List.Words()[0].Text, u"casa");
}

// Builds the prefix followed by the decimal digits, e.g. ('a', 17) gives u"a17". The digits are
// ASCII, so widening each char to char16_t is exact.
std::u16string Numbered(char16_t APrefix, int ANumber)
{
    const std::string Digits = std::to_string(ANumber);
    return APrefix + std::u16string(Digits.begin(), Digits.end());
}

// getline splits on '\n' and drops it, so a last line without an end is still returned and a '\r'
// would stay inside its line.
std::vector<std::string> LinesOfFile(const std::string& APath)
{
    std::istringstream Stream(ReadBytes(APath));
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(Stream, Line);)
        Lines.push_back(Line);
    return Lines;
}

// Two running copies, one adding words and one excluding others, each as
// fast as it can: every line of both is there, whole and once.
TEST(PersonalWordsTest, TwoCopiesChangingTheListAtOnceLoseNoLine)
{
    constexpr int Rounds = 200;
    TTempFolder Folder;
    const std::string Path = Folder.File(".verbanto/parole.txt");
    // Copy 0 adds a0, a1, and so on; copy 1 excludes b0, b1, and so on, each running its own
    // rounds without waiting for the other.
    ASSERT_TRUE(RunAtOnce(2, [&](int ACopy) {
        try {
            for (int I = 0; I < Rounds; ++I)
                if (ACopy == 0)
                    AddPersonalWord(Path, Numbered(u'a', I));
                else
                    ExcludePersonalWord(Path, Numbered(u'b', I));
        } catch (const EFileError&) {
            // A file error ends that copy with status 1 instead of letting the exception escape
            // the lambda.
            return 1;
        }
        return 0;
    }));
    std::vector<std::string> Lines = LinesOfFile(Path);
    std::vector<std::string> Expected;
    for (int I = 0; I < Rounds; ++I) {
        Expected.push_back("a" + std::to_string(I));
        Expected.push_back("-b" + std::to_string(I));
    }
    // How the lines of the two copies interleave is not fixed, so both sides are sorted and only
    // the set of whole lines is compared.
    std::sort(Lines.begin(), Lines.end());
    std::sort(Expected.begin(), Expected.end());
    // Checked first so that a lost or doubled line shows up as a count before the full comparison.
    EXPECT_EQ(Lines.size(), Expected.size()) << "lines kept of those written";
    EXPECT_EQ(Lines, Expected);
}

uint64_t FreeBytes(const std::filesystem::path& AFolder)
{
    struct statvfs Info;
    // Blocks free to unprivileged users times the block size, e.g. 16 blocks of 4096 bytes give
    // 65536; 0 when statvfs fails.
    return ::statvfs(AFolder.c_str(), &Info) == 0 ? Info.f_bavail * Info.f_bsize : 0;
}

// One failed-append scenario: the list's bytes before the append (none means no list), and whether
// the failure comes from a full disk or from a limit on file size.
struct TFailedAppendCase
{
    const char* Name;
    std::optional<std::string> Old; // nothing: no list yet
    bool bFullDisk;                 // else a limit on the size of files
};

std::ostream& operator<<(std::ostream& AStream, const TFailedAppendCase& ACase)
{
    return AStream << ACase.Name;
}

class PersonalWordsFailedAppendTest : public testing::TestWithParam<TFailedAppendCase>
{
};

// A limit that lets three bytes of the line through makes the write fall
// short, as a disk does that fills up during it; a full disk takes none.
TEST_P(PersonalWordsFailedAppendTest, LeavesTheListAsItWas)
{
    const TFailedAppendCase& Case = GetParam();
    TTempFolder Folder;
    const std::filesystem::path Mount = Folder.Path() / "small";
    std::filesystem::create_directory(Mount);
    // Only the full-disk cases mount the small file system; the file-size cases use Mount as a
    // plain folder.
    std::optional<TSmallFileSystem> Small;
    if (Case.bFullDisk) {
        Small.emplace(Mount, "64k");
        if (!Small->Active())
            GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    }
    const std::string Path = (Mount / "parole.txt").string();
    if (Case.Old)
        WriteBytes(Path, *Case.Old);
    if (Case.bFullDisk) {
        // The filler takes every free byte; if room is still left afterwards the append could
        // succeed, so the case is skipped.
        WriteBytes((Mount / "filler").string(), std::string(FreeBytes(Mount), 'x'));
        if (FreeBytes(Mount) != 0)
            GTEST_SKIP() << "this tmpfs does not count its room in pages";
    }
    // Run in a child so that the ignored signal and the lowered file-size limit never reach the
    // test process.
    const TProgramResult Result = RunInChild([&] {
        if (!Case.bFullDisk) {
            // Past the limit a write fails with EFBIG instead of killing us.
            std::signal(SIGXFSZ, SIG_IGN);
            // Old size plus three, e.g. "arco\n" gives 8, so three bytes of the new line fit and
            // the write falls short; for a new list the limit is 3.
            const rlim_t Limit = Case.Old.value_or(std::string()).size() + 3;
            const struct rlimit Small = {Limit, Limit};
            if (::setrlimit(RLIMIT_FSIZE, &Small) != 0)
                return 2;
        }
        try {
            AddPersonalWord(Path, u"parola");
        } catch (const EFCreateError& Error) {
            std::fputs(Error.what(), stderr);
            return std::string(Error.what()).find(Path) == std::string::npos ? 3 : 0;
        }
        return 1;
    });
    // Errors holds the child's stderr, where the caught message was written.
    EXPECT_EQ(Result.ExitStatus, 0) << Result.Errors;
    // After the failure the old bytes must be intact, and a list that did not exist must still not
    // exist.
    if (Case.Old)
        EXPECT_EQ(ReadBytes(Path), *Case.Old);
    else
        EXPECT_FALSE(std::filesystem::exists(Path));
}

// A list of one whole page, so the next byte needs a page the disk has not.
const std::string OnePage =
    "arco\n" + std::string(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) - 6, 'x') + "\n";

// OnePage fills exactly one page, so on the full disk any further byte needs a page the disk no
// longer has.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalWordsFailedAppendTest,
    testing::Values(TFailedAppendCase{"FileSizeLimit", std::string("arco\n"), false},
                    TFailedAppendCase{"FileSizeLimitNewList", std::nullopt, false},
                    TFailedAppendCase{"FullDisk", OnePage, true},
                    TFailedAppendCase{"FullDiskNewList", std::nullopt, true}),
    [](const testing::TestParamInfo<TFailedAppendCase>& AInfo) {
        return std::string(AInfo.param.Name);
    });

} // namespace
