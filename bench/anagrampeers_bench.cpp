// SPDX-License-Identifier: GPL-3.0-or-later
// Whole processes side by side on the Italian list: verbanto-cli anagrams
// against the anagram programs of Debian, an and wordplay, on the same
// questions, each started afresh and reading the list itself.
#include "process.h"
#include "words/wordlist.h"

#include <benchmark/benchmark.h>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const AnPath = "/usr/games/an";
const char* const WordplayPath = "/usr/games/wordplay";

const std::string Sentence = "nel mezzo del cammin di nostra vita mi ritrovai per una selva";
// Without an anagram in the Italian list: it has a Q but no U.
const std::string NoAnagram = "aaacdeeefgillmmmmnnooqrrrrssstttttv";

// The peers are stopped here and reported as capped.
constexpr std::chrono::milliseconds PeerCap = 60s;

enum class TQuestion
{
    First1000,
    AllInThreeWords,
    NoAnagram,
};

enum class TProgram
{
    Verbanto,
    An,
    Wordplay,
};

const char* NameOf(TProgram AProgram)
{
    switch (AProgram) {
    case TProgram::Verbanto:
        return "verbanto-cli";
    case TProgram::An:
        return "an";
    case TProgram::Wordplay:
        return "wordplay";
    }
    return "";
}

// The peers take a phrase of letters.
std::string LettersOf(const std::string& AText)
{
    std::string Letters;
    for (const char C : AText)
        if (std::isalpha(static_cast<unsigned char>(C)))
            Letters += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return Letters;
}

struct TCommand
{
    std::vector<std::string> Args;
    // wordplay has no count of its own: it is stopped at the line wanted.
    std::size_t MaxLines = 0;
};

// The results asked for; 0 for all.
std::size_t WantedOf(TQuestion AQuestion)
{
    return AQuestion == TQuestion::First1000 ? 1000 : 0;
}

const char* NameOf(TQuestion AQuestion)
{
    switch (AQuestion) {
    case TQuestion::First1000:
        return "first_1000";
    case TQuestion::AllInThreeWords:
        return "all_in_3_words";
    case TQuestion::NoAnagram:
        return "no_anagram";
    }
    return "";
}

// Each program asked for every anagram, repeated words allowed. wordplay
// by default leaves out repeated words and words without vowels, hence -a
// and -v; it wants -d and -f last.
TCommand CommandFor(TQuestion AQuestion, TProgram AProgram)
{
    const std::string List = SystemWordListPath;
    const std::string Text = AQuestion == TQuestion::NoAnagram ? NoAnagram : Sentence;
    const std::string Letters = LettersOf(Text);
    switch (AProgram) {
    case TProgram::Verbanto:
        switch (AQuestion) {
        case TQuestion::First1000:
            return {{VERBANTO_CLI, "anagrams", "--dictionary", List, "--limit", "1000", Text}};
        case TQuestion::AllInThreeWords:
            return {{VERBANTO_CLI, "anagrams", "--dictionary", List, "--max-words", "3", "--limit",
                     "0", Text}};
        case TQuestion::NoAnagram:
            return {{VERBANTO_CLI, "anagrams", "--dictionary", List, "--limit", "0", Text}};
        }
        break;
    case TProgram::An:
        switch (AQuestion) {
        case TQuestion::First1000:
            return {{AnPath, "-d", List, "-n", "1000", Letters}};
        case TQuestion::AllInThreeWords:
            return {{AnPath, "-d", List, "-l", "3", Letters}};
        case TQuestion::NoAnagram:
            return {{AnPath, "-d", List, Letters}};
        }
        break;
    case TProgram::Wordplay:
        switch (AQuestion) {
        case TQuestion::First1000:
            return {{WordplayPath, Letters, "-s", "-a", "-v", "-f", List}, WantedOf(AQuestion)};
        case TQuestion::AllInThreeWords:
            return {{WordplayPath, Letters, "-s", "-a", "-v", "-d3", "-f", List}};
        case TQuestion::NoAnagram:
            return {{WordplayPath, Letters, "-s", "-a", "-v", "-f", List}};
        }
        break;
    }
    return {};
}

struct TOutcome
{
    double Milliseconds = 0;
    std::size_t Results = 0;
    // Every result was seen.
    bool bComplete = false;
    // Stopped at PeerCap.
    bool bCapped = false;
    bool bFailed = false;
};

// verbanto-cli's last line says whether it saw every result. A peer did
// when it ended by itself short of the results asked for: one that gave
// exactly those may have had more.
TOutcome Run(TQuestion AQuestion, TProgram AProgram)
{
    const TCommand Command = CommandFor(AQuestion, AProgram);
    const TProgramRun Run = RunProgram(Command.Args, Command.MaxLines, PeerCap);
    TOutcome Outcome;
    Outcome.Milliseconds = Run.Milliseconds;
    Outcome.bCapped = Run.bTimedOut;
    if (AProgram == TProgram::Verbanto) {
        Outcome.Results = Run.Lines > 0 ? Run.Lines - 1 : 0;
        Outcome.bComplete = Run.LastLine.starts_with("{\"done\":true");
        Outcome.bFailed = Run.ExitStatus != 0 || !Run.LastLine.starts_with("{\"done\":");
    } else {
        const std::size_t Wanted = WantedOf(AQuestion);
        Outcome.Results = Run.Lines;
        Outcome.bComplete = Run.ExitStatus == 0 && (Wanted == 0 || Run.Lines < Wanted);
        Outcome.bFailed = !Run.bTimedOut && !Run.bLinesReached && Run.ExitStatus != 0;
    }
    return Outcome;
}

// verbanto-cli's mean time per question, for the peers' ratios.
std::map<TQuestion, double>& VerbantoMilliseconds()
{
    static std::map<TQuestion, double> Times;
    return Times;
}

double VerbantoTime(TQuestion AQuestion)
{
    auto& Times = VerbantoMilliseconds();
    if (!Times.contains(AQuestion))
        Times[AQuestion] = Run(AQuestion, TProgram::Verbanto).Milliseconds;
    return Times[AQuestion];
}

void BM_WholeProcess(benchmark::State& State, TQuestion AQuestion, TProgram AProgram)
{
    if (!std::filesystem::exists(SystemWordListPath)) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    const std::string Path = CommandFor(AQuestion, AProgram).Args.front();
    if (!std::filesystem::exists(Path)) {
        const std::string Missing =
            "no " + Path + " (apt-get install " + NameOf(AProgram) + ")";
        State.SkipWithError(Missing.c_str());
        return;
    }
    TOutcome Outcome;
    double Total = 0;
    for (auto _ : State) {
        Outcome = Run(AQuestion, AProgram);
        Total += Outcome.Milliseconds;
        if (Outcome.bFailed) {
            State.SkipWithError((std::string(NameOf(AProgram)) + " failed").c_str());
            break;
        }
    }
    if (Outcome.bFailed)
        return;
    const double Mean = Total / static_cast<double>(State.iterations());
    if (AProgram == TProgram::Verbanto)
        VerbantoMilliseconds()[AQuestion] = Mean;
    else
        State.counters["ratio"] = Mean / VerbantoTime(AQuestion);
    State.counters["results"] = static_cast<double>(Outcome.Results);
    State.counters["complete"] = Outcome.bComplete;
    State.counters["capped"] = Outcome.bCapped;
}

// Subjects of up to 25 letters, the hundred first results of each.
const std::vector<std::string> ShortSubjects = {
    "Chi dorme non piglia mai",     "La donna mobile",
    "Chi va piano va sano",         "Roma non fu fatta in un giorno",
    "Tanto va la gatta al lardo",   "Tra il dire e il fare",
    "Il mattino ha l'oro in bocca", "Chi la fa l'aspetti"};

TCommand ShortCommand(TProgram AProgram, const std::string& ASubject)
{
    if (AProgram == TProgram::Verbanto)
        return {{VERBANTO_CLI, "anagrams", "--dictionary", SystemWordListPath, "--limit", "100",
                 ASubject}};
    return {{AnPath, "-d", SystemWordListPath, "-n", "100", LettersOf(ASubject)}};
}

// Whole processes over the short subjects: the 50th and 90th percentiles.
void BM_ShortSubjects(benchmark::State& State, TProgram AProgram)
{
    const std::string Path = ShortCommand(AProgram, "").Args.front();
    if (!std::filesystem::exists(SystemWordListPath) || !std::filesystem::exists(Path)) {
        State.SkipWithError("no /usr/share/dict/italian or no program");
        return;
    }
    std::vector<double> Times;
    for (auto _ : State)
        for (const std::string& Subject : ShortSubjects)
            Times.push_back(RunProgram(ShortCommand(AProgram, Subject).Args, 0, PeerCap).Milliseconds);
    std::sort(Times.begin(), Times.end());
    const auto At = [&](double AFraction) {
        return Times[static_cast<std::size_t>(AFraction * static_cast<double>(Times.size() - 1))];
    };
    State.counters["ms_p50"] = At(0.5);
    State.counters["ms_p90"] = At(0.9);
}
BENCHMARK_CAPTURE(BM_ShortSubjects, verbanto_cli, TProgram::Verbanto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ShortSubjects, an, TProgram::An)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// verbanto-cli first in each question, so that the peers' ratios use the
// time measured here.
const bool Registered = [] {
    for (const TQuestion Question :
         {TQuestion::First1000, TQuestion::AllInThreeWords, TQuestion::NoAnagram})
        for (const TProgram Program : {TProgram::Verbanto, TProgram::An, TProgram::Wordplay}) {
            const std::string Name =
                std::string("BM_WholeProcess/") + NameOf(Question) + "/" + NameOf(Program);
            benchmark::RegisterBenchmark(Name.c_str(), BM_WholeProcess, Question, Program)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(Program == TProgram::Verbanto ? 5 : 1);
        }
    return true;
}();

} // namespace
