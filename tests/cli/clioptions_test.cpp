// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommands.h"
#include "tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Everything one run of the CLI leaves behind: its exit code and the text it wrote to each stream,
// so tests can compare them whole.
struct TRun
{
    int Code;
    std::string Out;
    std::string Err;
};

// Runs the CLI in-process, capturing both output streams in strings instead of the real console.
TRun RunCommand(const std::vector<std::string>& AArgs)
{
    // Left empty, so a command that reads input meets end of stream at once instead of waiting.
    std::istringstream In;
    std::ostringstream Out, Err;
    const int Code = RunCli(AArgs, In, Out, Err);
    return {Code, Out.str(), Err.str()};
}

// One misuse: the arguments after the program name, and the message expected after the
// "verbanto-cli: " prefix.
struct TMisuseCase
{
    std::vector<std::string> Args;
    std::string Message;

    // Lets gtest name a failing case by its expected message instead of printing the struct's
    // bytes.
    friend void PrintTo(const TMisuseCase& C, std::ostream* Os) { *Os << C.Message; }
};

class CliOptionsTest : public testing::TestWithParam<TMisuseCase>
{
};

// Every command's options go through one reader; what it says of a misuse
// must not depend on which command was given it, except that where texts
// may stand among the options an unknown name is known at once, and where
// all are options with values a name without its value is reported first.
TEST_P(CliOptionsTest, NamesTheMisuse)
{
    TTempFolder Folder;
    // Copied because the "new" cases need the output path spliced in, and GetParam() returns a
    // const reference.
    std::vector<std::string> Args = GetParam().Args;
    // The path goes right after "new", in the OUT position, so every other argument keeps its
    // place in the case.
    if (Args.front() == "new")
        Args.insert(Args.begin() + 1, Folder.File("doc.vbf"));
    const TRun R = RunCommand(Args);
    EXPECT_EQ(R.Code, ExitUsage);
    // The whole error stream must equal this: one message line plus the pointer to --help, and
    // nothing else.
    EXPECT_EQ(R.Err, "verbanto-cli: " + GetParam().Message + "\nTry 'verbanto-cli --help'.\n");
    // A misuse must be caught before anything is written, so no document file may exist after a
    // failed "new".
    EXPECT_FALSE(std::filesystem::exists(Folder.File("doc.vbf")));
}

// Some cases fix the order of checks: in "words --limit -1 casa" the bad number is reported, while
// in "words" with the bad byte before "--limit x" the UTF-8 error is reported instead of the bad
// number.
INSTANTIATE_TEST_SUITE_P(
    Misuse, CliOptionsTest,
    testing::Values(
        TMisuseCase{{"new", "--sentence", "a", "--colour"}, "option --colour needs a value"},
        TMisuseCase{{"new", "--sentence", "a", "--colour", "red"}, "unknown option '--colour'"},
        TMisuseCase{{"new", "--sentence", "a", "rosso", "verde"}, "unknown option 'rosso'"},
        TMisuseCase{{"new", "--sentence", "a", "--limit", "1"}, "unknown option '--limit'"},
        TMisuseCase{{"new", "--order", "AB", "--sentence", "\xFF"},
                    "ORDER must list the 26 letters A to Z"},
        TMisuseCase{{"new", "--attempt", "a"}, "new needs --sentence"},
        TMisuseCase{{"words", "--colour"}, "unknown option '--colour'"},
        TMisuseCase{{"words", "--sentence", "a", "b"}, "unknown option '--sentence'"},
        TMisuseCase{{"words", "--limit"}, "option --limit needs a value"},
        TMisuseCase{{"words", "--limit", "-1", "casa"}, "--limit takes a whole number, not '-1'"},
        TMisuseCase{{"words", "\xFF", "--limit", "x"}, "argument is not valid UTF-8"},
        TMisuseCase{{"words", "--each-line", "casa", "ca"}, "words --each-line takes a SENTENCE"},
        TMisuseCase{{"anagrams", "--each-line", "casa"}, "unknown option '--each-line'"},
        TMisuseCase{{"words", "--language", "fr", "casa"}, "--language takes it or en, not 'fr'"},
        TMisuseCase{{"anagrams", "casa", "--language", "EN"},
                    "--language takes it or en, not 'EN'"},
        TMisuseCase{{"anagrams", "casa", "--language"}, "option --language needs a value"},
        TMisuseCase{{"new", "--sentence", "a", "--language", "it"}, "unknown option '--language'"},
        TMisuseCase{{"anagrams", "casa", "--timeout-ms", "1s"},
                    "--timeout-ms takes a whole number, not '1s'"},
        TMisuseCase{{"anagrams", "a", "b", "c"},
                    "anagrams takes a SENTENCE and an optional ATTEMPT"},
        TMisuseCase{{"normalize", "--help", "x"}, "normalize takes one TEXT"},
        TMisuseCase{{"Normalize", "x"}, "unknown command 'Normalize'"}));

// normalize has no options, so "--casa" is read as its TEXT and comes out upper-cased rather than
// reported as an unknown option.
TEST(CliOptionsTest, ACommandWithoutOptionsTakesDashesAsText)
{
    const TRun R = RunCommand({"normalize", "--casa"});
    EXPECT_EQ(R.Code, ExitSuccess) << R.Err;
    EXPECT_EQ(R.Out, "CASA\n");
}

// The help is laid out from the command table: usage on the left, what the
// command does from column 29, below the usage when that is too long.
TEST(CliHelpTest, ListsEveryCommandInTwoColumns)
{
    const TRun R = RunCommand({"--help"});
    ASSERT_EQ(R.Code, ExitSuccess);
    // "  normalize TEXT" is 16 characters, padded with 13 spaces to 29, so a description moved
    // below a long usage lines up with one that follows a short usage.
    const std::string Column(29, ' ');
    // Only fragments are checked, each with its surrounding newlines, so the rest of the help can
    // change without breaking this test.
    for (const std::string& Expected : std::vector<std::string>{
             "\n  normalize TEXT             print the letters A to Z that TEXT holds\n",
             "\n  tally SENTENCE [ATTEMPT]   print, as one JSON object, the attempt's status,\n" +
                 Column + "the count of each letter still free (negative\n",
             "\n  new OUT --sentence S [--attempt A]... [--order ORDER]\n" + Column +
                 "write a document; ORDER lists the letters A to Z\n",
             "\n  anagrams [--dictionary FILE]... [--language it|en]\n"
             "           [--max-words N] [--min-length N] [--contain TEXT] [--no-names]\n"
             "           [--limit N] [--timeout-ms N] [--no-cache] SENTENCE [ATTEMPT]\n" +
                 Column + "print the anagrams of the letters still free,\n",
             "\n  --help                     print this text\n\nExit status: "})
        EXPECT_NE(R.Out.find(Expected), std::string::npos) << Expected;
    // -h is accepted but not listed in the help; the next line checks that it prints exactly the
    // same text as --help.
    EXPECT_EQ(R.Out.find("-h "), std::string::npos);
    EXPECT_EQ(RunCommand({"-h"}).Out, R.Out);
}

} // namespace
