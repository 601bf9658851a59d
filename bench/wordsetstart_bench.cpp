// SPDX-License-Identifier: GPL-3.0-or-later
// Whole verbanto-cli processes, each asking one question of the Italian
// list: with the word set's cache warm, without the cache (the set built
// from the list), and an -w on the same letters, side by side in one run.
// Each figure is the median of the runs, with the peak memory of one more.
#include "attempts/anagramengine.h"
#include "process.h"
#include "words/wordlist.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const AnPath = "/usr/games/an";
const std::string Proverb = "chi va piano va sano e va lontano";
const std::string FiftyLetters = "nel mezzo del cammin di nostra vita mi ritrovai per una selva";

enum class TStart
{
    WarmCache,
    NoCache,
    An,
};

// Folders of its own for the settings and the cache, so that the runs read
// the system's list and nothing the user keeps.
class TOwnFolders
{
public:
    TOwnFolders()
    {
        std::string Pattern =
            (std::filesystem::temp_directory_path() / "verbanto-bench-XXXXXX").string();
        FRoot = mkdtemp(Pattern.data());
        setenv("XDG_CACHE_HOME", (FRoot / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (FRoot / "config").c_str(), 1);
    }
    ~TOwnFolders() { std::filesystem::remove_all(FRoot); }

private:
    std::filesystem::path FRoot;
};

const TOwnFolders& OwnFolders()
{
    static const TOwnFolders Folders;
    return Folders;
}

// an takes the letters alone.
std::string LettersOf(const std::string& ASentence)
{
    const std::u16string Letters =
        TAnagramEngine::Normalize(std::u16string(ASentence.begin(), ASentence.end()));
    std::string Result;
    for (const char16_t Letter : Letters)
        Result += static_cast<char>(Letter - u'A' + 'a');
    return Result;
}

std::vector<std::string> WordsCommand(TStart AStart)
{
    if (AStart == TStart::An)
        return {AnPath, "-w", "-d", SystemWordListPath, LettersOf(Proverb)};
    std::vector<std::string> Args{VERBANTO_CLI, "words", "--limit", "20", Proverb};
    if (AStart == TStart::NoCache)
        Args.insert(Args.begin() + 2, "--no-cache");
    return Args;
}

std::vector<std::string> AnagramsCommand(TStart AStart)
{
    std::vector<std::string> Args{VERBANTO_CLI, "anagrams", "--limit", "1000", FiftyLetters};
    if (AStart == TStart::NoCache)
        Args.insert(Args.begin() + 2, "--no-cache");
    return Args;
}

// The program's peak resident memory in MiB, as /usr/bin/time sees it:
// started from a small process, as from a shell, since a child of this one
// would count the benchmark's own memory as its peak. 0 without the tool.
double PeakMiB(const std::vector<std::string>& AArgs)
{
    const char* const TimePath = "/usr/bin/time";
    if (!std::filesystem::exists(TimePath))
        return 0;
    const std::filesystem::path Report =
        std::filesystem::temp_directory_path() / "verbanto-bench-peak.txt";
    std::vector<std::string> Args{TimePath, "-f", "%M", "-o", Report.string()};
    Args.insert(Args.end(), AArgs.begin(), AArgs.end());
    RunProgram(Args, 0, 120s);
    std::ifstream In(Report);
    double KiB = 0;
    In >> KiB;
    std::filesystem::remove(Report);
    return KiB / 1024;
}

double Median(std::vector<double> ATimes)
{
    std::sort(ATimes.begin(), ATimes.end());
    return ATimes[ATimes.size() / 2];
}

void BM_WholeQuestion(benchmark::State& State, std::vector<std::string> AArgs)
{
    OwnFolders();
    if (!std::filesystem::exists(SystemWordListPath) || !std::filesystem::exists(AArgs.front())) {
        State.SkipWithError("needs /usr/share/dict/italian and /usr/games/an "
                            "(apt-get install witalian an)");
        return;
    }
    // Once beforehand: the cache is written, the files are in memory.
    RunProgram(AArgs, 0, 120s);
    std::vector<double> Times;
    for (auto _ : State) {
        const TProgramRun Run = RunProgram(AArgs, 0, 120s);
        if (Run.ExitStatus != 0) {
            State.SkipWithError("the program failed or took over 120 s");
            return;
        }
        Times.push_back(Run.Milliseconds);
    }
    State.counters["ms_p50"] = Median(Times);
    State.counters["peak_MiB"] = PeakMiB(AArgs);
}

BENCHMARK_CAPTURE(BM_WholeQuestion, words_warm_cache, WordsCommand(TStart::WarmCache))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK_CAPTURE(BM_WholeQuestion, words_no_cache, WordsCommand(TStart::NoCache))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK_CAPTURE(BM_WholeQuestion, words_an_w, WordsCommand(TStart::An))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK_CAPTURE(BM_WholeQuestion, anagrams_1000_warm_cache, AnagramsCommand(TStart::WarmCache))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK_CAPTURE(BM_WholeQuestion, anagrams_1000_no_cache, AnagramsCommand(TStart::NoCache))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace
