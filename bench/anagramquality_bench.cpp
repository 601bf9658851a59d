// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the helpers put natural results first, beside an's order on the
// same questions and the same words. On published anagrams: the share whose
// famous anagram is among the first 100 results for its subject alone, and,
// with the anagram's longest word typed, the share whose rest is among the
// first 10 completions. On proverbs: the share of the panel's first 20
// words that are among the language's 20,000 commonest.
// VERBANTO_QUALITY_DETAILS=1 in the environment lists each pair's positions
// on standard error.
#include "files/utf8.h"
#include "letters/casefold.h"
#include "letters/normalize.h"
#include "letters/tally.h"
#include "process.h"
#include "publishedanagrams.h"
#include "search/anagramsearch.h"
#include "words/language.h"
#include "words/lexicon.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string DataPath = VERBANTO_BENCH_DATA_DIR "/published-anagrams.tsv";
const std::string FrequenciesDir = VERBANTO_FREQUENCIES_DIR;
const char* const AnPath = "/usr/games/an";

constexpr std::size_t SubjectLimit = 100;
constexpr std::size_t TypedLimit = 10;
constexpr std::size_t PanelLimit = 20;
constexpr std::size_t CommonWordCount = 20000;
// A search that takes longer is stopped, and counts with what it gave.
constexpr std::chrono::milliseconds SearchCap = 20s;

// Proverbs and well-known lines whose letters the panel is asked about.
const std::map<std::string, std::vector<std::u16string>> Proverbs = {
    {"it",
     {u"Chi va piano va sano e va lontano", u"La donna è mobile qual piuma al vento",
      u"Nel mezzo del cammin di nostra vita", u"Chi dorme non piglia pesci",
      u"Chi trova un amico trova un tesoro", u"Tra il dire e il fare c'è di mezzo il mare",
      u"L'appetito vien mangiando", u"Chi semina vento raccoglie tempesta",
      u"Il mattino ha l'oro in bocca", u"Non tutte le ciambelle riescono col buco"}},
    {"en",
     {u"A stitch in time saves nine", u"Actions speak louder than words",
      u"Every cloud has a silver lining", u"The early bird catches the worm",
      u"Where there's a will there's a way"}},
};

enum class TOrder
{
    An,
    Verbanto,
};

const char* NameOf(TOrder AOrder)
{
    return AOrder == TOrder::An ? "an" : "verbanto";
}

// Each row's spellings: the one shown first, then those it stands for.
using TResults = std::vector<std::vector<TAnagramWords>>;

std::shared_ptr<const TLexicon> LexiconOf(const std::string& ALanguage)
{
    static std::map<std::string, std::shared_ptr<const TLexicon>> Lexicons;
    auto& Lexicon = Lexicons[ALanguage];
    if (!Lexicon) {
        std::vector<TWord> Words = WordListOf(ALanguage).Words();
        ScoreWordsIn(LanguageOfCode(ALanguage).value_or(DefaultLanguage), Words);
        Lexicon = std::make_shared<const TLexicon>(std::move(Words));
    }
    return Lexicon;
}

// an reads the program's own word set, written out once, so that the two
// orders rank the same words: the Italian list alone lacks "e", "è"...
std::string AnWordListOf(const std::string& ALanguage)
{
    static std::map<std::string, std::string> Paths;
    std::string& Path = Paths[ALanguage];
    if (Path.empty()) {
        Path = (std::filesystem::temp_directory_path() /
                ("verbanto-quality-" + ALanguage + "-" + std::to_string(getpid()) + ".txt"))
                   .string();
        std::ofstream File(Path);
        for (const TWord& Word : WordListOf(ALanguage).Words())
            File << Utf16ToUtf8(Word.Text) << '\n';
        static const struct TRemover
        {
            ~TRemover()
            {
                for (const auto& [Language, File] : Paths)
                    std::filesystem::remove(File);
            }
        } Remover;
    }
    return Path;
}

// The words found for ASubject's letters with ATyped's set aside (empty:
// none), at most ALimit results, as the completion list would give them.
TResults VerbantoResults(const std::string& ALanguage, const std::u16string& ASubject,
                         const std::u16string& ATyped, std::size_t ALimit)
{
    const TLetters Letters = TallyOf(ASubject);
    TAnagramSearch Search(LexiconOf(ALanguage), Letters);
    TAnagramQuery Query;
    Query.Remainder = Letters;
    Query.Contain = ATyped;
    Query.Limit = ALimit;
    Query.Budget = SearchCap;
    // Each result begins with the typed word, as typed.
    const std::size_t Typed = ATyped.empty() ? 0 : 1;
    TResults Results;
    Search.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
        for (TAnagramResult& Result : ABatch) {
            std::vector<TAnagramWords>& Row = Results.emplace_back();
            Row.push_back(std::move(Result.Words));
            for (TAnagramWords& Also : Result.Also)
                Row.push_back(std::move(Also));
            for (TAnagramWords& Words : Row)
                Words.erase(Words.begin(), Words.begin() + static_cast<std::ptrdiff_t>(Typed));
        }
        return true;
    });
    return Results;
}

// an takes a phrase of plain letters.
std::string PlainLetters(const std::u16string& AText)
{
    std::string Letters;
    for (const char16_t L : Normalize(AText))
        Letters += static_cast<char>(L - u'A' + 'a');
    return Letters;
}

// The same question put to an: its option -u sets letters aside unprinted.
TResults AnResults(const std::string& ALanguage, const std::u16string& ASubject,
                   const std::u16string& ATyped, std::size_t ALimit)
{
    std::vector<std::string> Args = {AnPath, "-d", AnWordListOf(ALanguage), "-n",
                                     std::to_string(ALimit)};
    if (!ATyped.empty())
        Args.insert(Args.end(), {"-u", PlainLetters(ATyped)});
    Args.push_back(PlainLetters(ASubject));
    const TProgramRun Run = RunProgram(Args, 0, SearchCap, true);
    TResults Results;
    for (const std::string& Line : Run.Output)
        Results.push_back({WordsOf(Utf8ToUtf16Replacing(Line))});
    return Results;
}

TResults Results(TOrder AOrder, const std::string& ALanguage, const std::u16string& ASubject,
                 const std::u16string& ATyped, std::size_t ALimit)
{
    return AOrder == TOrder::An ? AnResults(ALanguage, ASubject, ATyped, ALimit)
                                : VerbantoResults(ALanguage, ASubject, ATyped, ALimit);
}

// From 1, the row one of whose spellings holds AWanted's words in any order; none if not.
std::optional<std::size_t> PositionOf(const TResults& AResults,
                                      const std::vector<std::u16string>& AWanted)
{
    const std::vector<std::u16string> Wanted = NormalizedWords(AWanted);
    for (std::size_t I = 0; I < AResults.size(); ++I)
        for (const TAnagramWords& Spelling : AResults[I])
            if (NormalizedWords(Spelling) == Wanted)
                return I + 1;
    return std::nullopt;
}

std::string PositionText(std::optional<std::size_t> APosition)
{
    return APosition ? std::to_string(*APosition) : "-";
}

double Percent(std::size_t APart, std::size_t AWhole)
{
    return AWhole == 0 ? 0 : 100.0 * static_cast<double>(APart) / static_cast<double>(AWhole);
}

bool HaveWordList(benchmark::State& AState, const std::string& ALanguage)
{
    const std::string Path = WordListPathOf(ALanguage);
    if (std::filesystem::exists(Path))
        return true;
    AState.SkipWithError(("no " + Path).c_str());
    return false;
}

bool HaveAn(benchmark::State& AState, TOrder AOrder)
{
    if (AOrder == TOrder::Verbanto || std::filesystem::exists(AnPath))
        return true;
    AState.SkipWithError("no /usr/games/an (apt-get install an)");
    return false;
}

void BM_Published(benchmark::State& State, const std::string& ALanguage, TOrder AOrder)
{
    if (!HaveWordList(State, ALanguage) || !HaveAn(State, AOrder))
        return;
    const bool bDetails = std::getenv("VERBANTO_QUALITY_DETAILS") != nullptr;
    std::vector<TPublishedAnagram> Pairs;
    for (TPublishedAnagram& Pair : ReadPublishedAnagrams(DataPath))
        if (Pair.Language == ALanguage)
            Pairs.push_back(std::move(Pair));
    std::size_t Found = 0;
    std::size_t Typed = 0;
    std::size_t Completed = 0;
    for (auto _ : State) {
        Found = Typed = Completed = 0;
        for (const TPublishedAnagram& Pair : Pairs) {
            const std::vector<std::u16string> Words = WordsOf(Pair.Anagram);
            const auto Position =
                PositionOf(Results(AOrder, ALanguage, Pair.Subject, u"", SubjectLimit), Words);
            Found += Position.has_value();
            // A one-word anagram leaves nothing to complete once typed.
            std::optional<std::size_t> RestPosition;
            if (Words.size() > 1) {
                const std::u16string Longest = LongestWord(Words);
                std::vector<std::u16string> Rest = Words;
                Rest.erase(std::find(Rest.begin(), Rest.end(), Longest));
                RestPosition = PositionOf(
                    Results(AOrder, ALanguage, Pair.Subject, Longest, TypedLimit), Rest);
                ++Typed;
                Completed += RestPosition.has_value();
            }
            if (bDetails)
                std::fprintf(stderr, "%s\t%s\t%s\t%s\t%s = %s\n", ALanguage.c_str(),
                             NameOf(AOrder), PositionText(Position).c_str(),
                             Words.size() > 1 ? PositionText(RestPosition).c_str() : "",
                             Utf16ToUtf8(Pair.Subject).c_str(), Utf16ToUtf8(Pair.Anagram).c_str());
        }
    }
    State.counters["pairs"] = static_cast<double>(Pairs.size());
    State.counters["in_first_100_pct"] = Percent(Found, Pairs.size());
    State.counters["typed_pairs"] = static_cast<double>(Typed);
    State.counters["rest_in_first_10_pct"] = Percent(Completed, Typed);
}

// The first words of ALanguage's frequency file, case-folded.
std::unordered_set<std::u16string> CommonWords(const std::string& ALanguage)
{
    std::unordered_set<std::u16string> Words;
    std::ifstream File(FrequenciesDir + "/" + ALanguage + ".txt");
    std::string Line;
    while (Words.size() < CommonWordCount && std::getline(File, Line))
        Words.insert(FoldCase(Utf8ToUtf16Replacing(Line)));
    return Words;
}

std::vector<std::u16string> PanelWords(TOrder AOrder, const std::string& ALanguage,
                                       const std::u16string& AProverb)
{
    if (AOrder == TOrder::Verbanto) {
        TWordQuery Query;
        Query.Remainder = TallyOf(AProverb);
        Query.Limit = PanelLimit;
        return LexiconOf(ALanguage)->Find(Query).Words;
    }
    // an -w lists the words the letters make, in its own order.
    const TProgramRun Run = RunProgram(
        {AnPath, "-w", "-d", AnWordListOf(ALanguage), PlainLetters(AProverb)}, PanelLimit,
        SearchCap, true);
    std::vector<std::u16string> Words;
    for (const std::string& Line : Run.Output)
        Words.push_back(Utf8ToUtf16Replacing(Line));
    return Words;
}

void BM_Panel(benchmark::State& State, const std::string& ALanguage, TOrder AOrder)
{
    if (!HaveWordList(State, ALanguage) || !HaveAn(State, AOrder))
        return;
    const std::unordered_set<std::u16string> Common = CommonWords(ALanguage);
    if (Common.size() < CommonWordCount) {
        State.SkipWithError(("too few words in " + FrequenciesDir + "/" + ALanguage + ".txt")
                                .c_str());
        return;
    }
    std::size_t Shown = 0;
    std::size_t Commonest = 0;
    for (auto _ : State) {
        Shown = Commonest = 0;
        for (const std::u16string& Proverb : Proverbs.at(ALanguage))
            for (const std::u16string& Word : PanelWords(AOrder, ALanguage, Proverb)) {
                ++Shown;
                Commonest += Common.contains(FoldCase(Word));
            }
    }
    State.counters["proverbs"] = static_cast<double>(Proverbs.at(ALanguage).size());
    State.counters["words"] = static_cast<double>(Shown);
    State.counters["common_pct"] = Percent(Commonest, Shown);
}

const bool Registered = [] {
    for (const std::string Language : {"it", "en"})
        for (const TOrder Order : {TOrder::An, TOrder::Verbanto}) {
            const std::string Suffix = "/" + Language + "/" + NameOf(Order);
            benchmark::RegisterBenchmark(("BM_Published" + Suffix).c_str(), BM_Published,
                                         Language, Order)
                ->Unit(benchmark::kSecond)
                ->UseRealTime()
                ->Iterations(1);
            benchmark::RegisterBenchmark(("BM_Panel" + Suffix).c_str(), BM_Panel, Language,
                                         Order)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    return true;
}();

} // namespace
