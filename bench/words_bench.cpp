// SPDX-License-Identifier: GPL-3.0-or-later
// Words that fit: the Italian list read and indexed, with and without its
// words scored by frequency, the words of a remainder found and ranked at
// every keystroke, how many of the first words for some proverbs are
// common ones, and one `an -w` on the same sentences for comparison; the
// lexicon read from a warm cache beside the same built from the list, and
// the cache file read into memory beside the same mapped.
#include "attempts/anagramengine.h"
#include "files/checksum.h"
#include "files/filecontent.h"
#include "files/filedescriptor.h"
#include "files/filereading.h"
#include "files/textencoding.h"
#include "letters/blanks.h"
#include "letters/casefold.h"
#include "words/lexicon.h"
#include "words/lexiconcache.h"
#include "process.h"
#include "letters/tally.h"
#include "words/wordfrequencies.h"
#include "words/wordlist.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

const char* const AnPath = "/usr/games/an";
const std::string ItalianFrequencies = std::string(VERBANTO_FREQUENCIES_DIR) + "/it.txt";

// Sentences of 20, 35 and 50 letters.
const std::u16string& Sentence(int64_t ALetters)
{
    static const std::u16string S20 = u"Chi dorme non piglia mai";
    static const std::u16string S35 = u"Chi trova un amico sincero trova un tesoro";
    static const std::u16string S50 =
        u"Tra il dire e il fare c'è di mezzo il mare e la pazienza di chi ama";
    return ALetters <= 20 ? S20 : ALetters <= 35 ? S35 : S50;
}

bool HaveItalianList()
{
    return std::filesystem::exists(SystemWordListPath);
}

const TLexicon& ItalianLexicon()
{
    // Scored, so that the words are ranked as the useful order ranks them.
    static const TLexicon Lexicon = [] {
        std::vector<TWord> Words = DefaultWordList(SystemWordListPath, "").Words();
        ScoreWords(Words, TWordFrequencies::FromFile(ItalianFrequencies));
        return TLexicon(std::move(Words));
    }();
    return Lexicon;
}

double Percentile(std::vector<double> ASamples, double AFraction)
{
    std::sort(ASamples.begin(), ASamples.end());
    const auto Index = static_cast<std::size_t>(AFraction * static_cast<double>(ASamples.size() - 1));
    return ASamples[Index];
}

double MillisecondsSince(TClock::time_point AStart)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

void BM_WordListReadAndIndex(benchmark::State& State)
{
    if (!HaveItalianList()) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    std::size_t Words = 0;
    for (auto _ : State) {
        const TLexicon Lexicon(DefaultWordList(SystemWordListPath, "").Words());
        Words = Lexicon.WordCount();
    }
    State.counters["words"] = static_cast<double>(Words);
}
BENCHMARK(BM_WordListReadAndIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// The thread's own time: on a machine busy with other work, what the
// steps cost rather than how long they waited for a core.
double CpuMillisecondsSince(std::clock_t AStart)
{
    return 1000.0 * static_cast<double>(std::clock() - AStart) / CLOCKS_PER_SEC;
}

// The same with the frequency list read and every word scored before the
// index is built: the difference is what scoring adds to a word set. The
// steps' own times say which of them a change of the reading should aim at.
void BM_WordListReadScoreAndIndex(benchmark::State& State)
{
    if (!HaveItalianList()) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    std::vector<double> ListReads;
    std::vector<double> Reads;
    std::vector<double> Scorings;
    std::vector<double> Indexings;
    for (auto _ : State) {
        const std::clock_t ListStart = std::clock();
        std::vector<TWord> Words = DefaultWordList(SystemWordListPath, "").Words();
        ListReads.push_back(CpuMillisecondsSince(ListStart));
        const std::clock_t Start = std::clock();
        const TWordFrequencies Frequencies = TWordFrequencies::FromFile(ItalianFrequencies);
        Reads.push_back(CpuMillisecondsSince(Start));
        const std::clock_t ScoreStart = std::clock();
        ScoreWords(Words, Frequencies);
        Scorings.push_back(CpuMillisecondsSince(ScoreStart));
        const std::clock_t IndexStart = std::clock();
        const TLexicon Lexicon(std::move(Words));
        Indexings.push_back(CpuMillisecondsSince(IndexStart));
        benchmark::DoNotOptimize(Lexicon.WordCount());
    }
    State.counters["list_read_cpu_ms"] = Percentile(ListReads, 0.5);
    State.counters["freq_read_cpu_ms"] = Percentile(Reads, 0.5);
    State.counters["score_cpu_ms"] = Percentile(Scorings, 0.5);
    State.counters["index_cpu_ms"] = Percentile(Indexings, 0.5);
}
BENCHMARK(BM_WordListReadScoreAndIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// The program's own Italian word set as every start gets it: built (read,
// scored, indexed) with Arg 0, read from a warm cache with Arg 1, which
// still reads the list and the frequencies to check that they are the ones
// cached. first_find_ms is one search of every word afterwards.
void BM_LexiconLoad(benchmark::State& State)
{
    if (!HaveItalianList()) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    const bool bCached = State.range(0) == 1;
    const TLexiconSources Sources =
        TLexiconSources::OwnWordSet(SystemWordListPath, "", TLanguage::lgItalian);
    const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                         ("verbanto-bench-cache-" + std::to_string(::getpid()));
    if (bCached)
        LoadLexicon(Sources, Folder.string());
    std::vector<double> FirstFinds;
    std::size_t Words = 0;
    for (auto _ : State) {
        const std::shared_ptr<const TLexicon> Lexicon =
            bCached ? LoadLexicon(Sources, Folder.string()) : BuildLexicon(Sources);
        State.PauseTiming();
        const TClock::time_point Start = TClock::now();
        TWordQuery Query;
        Query.Remainder = TallyOf(Sentence(50));
        Query.Limit = 20;
        benchmark::DoNotOptimize(Lexicon->Find(Query).Count);
        FirstFinds.push_back(MillisecondsSince(Start));
        Words = Lexicon->WordCount();
        State.ResumeTiming();
    }
    std::filesystem::remove_all(Folder);
    State.SetLabel(bCached ? "warm cache" : "built");
    State.counters["words"] = static_cast<double>(Words);
    State.counters["first_find_ms"] = Percentile(FirstFinds, 0.5);
}
BENCHMARK(BM_LexiconLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The file's bytes read into memory of their own and checked; its size.
std::size_t ReadAndCheck(int AFd, const std::string& APath)
{
    const std::shared_ptr<const TFileContent> Content = TFileContent::Read(AFd, APath);
    benchmark::DoNotOptimize(ChecksumBytes(Content->Bytes().data(), Content->Bytes().size()));
    return Content->Bytes().size();
}

// The same, mapped as the cache was before.
std::size_t MapAndCheck(int AFd, const std::string& APath)
{
    const std::size_t Size = std::filesystem::file_size(APath);
    void* Data = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, AFd, 0);
    benchmark::DoNotOptimize(ChecksumBytes(Data, Size));
    ::munmap(Data, Size);
    return Size;
}

// The warm cache file of the program's own Italian word set as the
// lexicon gets its bytes: read whole into memory of its own (Arg 0, what
// the program does, so that a file changed under it cannot reach it) or
// mapped (Arg 1, what it did before), each checked by the checksum that
// reads every byte, as loading does. The difference is what reading costs.
void BM_LexiconCacheBytes(benchmark::State& State)
{
    if (!HaveItalianList()) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    const bool bMapped = State.range(0) == 1;
    const TLexiconSources Sources =
        TLexiconSources::OwnWordSet(SystemWordListPath, "", TLanguage::lgItalian);
    const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                         ("verbanto-bench-bytes-" + std::to_string(::getpid()));
    LoadLexicon(Sources, Folder.string());
    const std::string Path = LexiconCachePath(Sources, Folder.string());
    std::size_t Size = 0;
    for (auto _ : State) {
        const TFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
        Size = bMapped ? MapAndCheck(Fd.Get(), Path) : ReadAndCheck(Fd.Get(), Path);
    }
    std::filesystem::remove_all(Folder);
    State.SetLabel(bMapped ? "mapped" : "read");
    State.counters["file_MiB"] = static_cast<double>(Size) / (1 << 20);
}
BENCHMARK(BM_LexiconCacheBytes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

// Not a time: the share of the panel's first 20 words, in its default
// order, that are among the 20,000 commonest Italian words, on proverbs
// whose letters fit thousands of words; and the lengths of those words.
void BM_PanelCommonShare(benchmark::State& State)
{
    if (!HaveItalianList()) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    static const std::u16string Proverbs[] = {
        u"chi va piano va sano e va lontano",
        u"tra il dire e il fare c'è di mezzo il mare",
        u"chi dorme non piglia pesci",
        u"l'erba del vicino è sempre più verde",
        u"nel mezzo del cammin di nostra vita",
        u"la donna è mobile qual piuma al vento",
        u"non tutte le ciambelle riescono col buco",
        u"chi trova un amico trova un tesoro",
    };
    constexpr std::size_t Shown = 20;
    constexpr std::size_t Common = 20000;
    const TLexicon& Lexicon = ItalianLexicon();
    std::unordered_set<std::u16string> Commonest;
    const std::u16string Ranked = DecodeText(ReadWholeFile(ItalianFrequencies));
    std::u16string_view Text = Ranked;
    while (!Text.empty() && Commonest.size() < Common) {
        const std::size_t End = std::min(Text.find(u'\n'), Text.size());
        Commonest.insert(std::u16string(TrimBlanks(Text.substr(0, End))));
        Text.remove_prefix(std::min(End + 1, Text.size()));
    }
    std::size_t Found = 0;
    std::size_t InCommon = 0;
    std::size_t Letters = 0;
    std::size_t Shortest = SIZE_MAX;
    std::size_t Longest = 0;
    for (auto _ : State) {
        for (const std::u16string& Proverb : Proverbs) {
            TWordQuery Query;
            Query.Remainder = TallyOf(Proverb);
            Query.Limit = Shown;
            for (const std::u16string& Word : Lexicon.Find(Query).Words) {
                const std::size_t Length = TAnagramEngine::Normalize(Word).size();
                ++Found;
                InCommon += Commonest.contains(FoldCase(Word));
                Letters += Length;
                Shortest = std::min(Shortest, Length);
                Longest = std::max(Longest, Length);
            }
        }
    }
    State.counters["common_pct"] =
        100.0 * static_cast<double>(InCommon) / static_cast<double>(Found);
    State.counters["letters_mean"] = static_cast<double>(Letters) / static_cast<double>(Found);
    State.counters["letters_min"] = static_cast<double>(Shortest);
    State.counters["letters_max"] = static_cast<double>(Longest);
}
BENCHMARK(BM_PanelCommonShare)->Iterations(1);

// The sentence set, then its letters typed one by one as the attempt; each
// keystroke recounts the attempt and ranks the 200 best words.
void BM_WordsPerKeystroke(benchmark::State& State)
{
    if (!HaveItalianList()) {
        State.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
        return;
    }
    const TLexicon& Lexicon = ItalianLexicon();
    const std::u16string& Text = Sentence(State.range(0));
    const std::u16string Letters = TAnagramEngine::Normalize(Text);
    std::vector<double> Keystrokes;
    std::vector<double> SentenceSets;
    std::size_t FirstCount = 0;
    for (auto _ : State) {
        const TClock::time_point SetStart = TClock::now();
        const TLetters SentenceTally = TallyOf(Text);
        const TSentenceView View(Lexicon, SentenceTally);
        SentenceSets.push_back(MillisecondsSince(SetStart));
        for (std::size_t Typed = 0; Typed <= Letters.size(); ++Typed) {
            const TClock::time_point Start = TClock::now();
            TLetters Tally = SentenceTally;
            TAnagram::ProcessString(std::u16string_view(Letters).substr(0, Typed), false, Tally);
            TWordQuery Query;
            Query.Remainder = RemainderOf(Tally);
            Query.Limit = 200;
            const TWordMatches Matches = View.Find(Query);
            benchmark::DoNotOptimize(Matches);
            Keystrokes.push_back(MillisecondsSince(Start));
            if (Typed == 0)
                FirstCount = Matches.Count;
        }
    }
    State.counters["letters"] = static_cast<double>(Letters.size());
    State.counters["fit_0"] = static_cast<double>(FirstCount);
    State.counters["key_p50_ms"] = Percentile(Keystrokes, 0.50);
    State.counters["key_p99_ms"] = Percentile(Keystrokes, 0.99);
    State.counters["key_max_ms"] = Percentile(Keystrokes, 1.0);
    State.counters["sentence_p99_ms"] = Percentile(SentenceSets, 0.99);
}
BENCHMARK(BM_WordsPerKeystroke)->Arg(20)->Arg(35)->Arg(50)->Unit(benchmark::kMillisecond);

// One whole `an -w` process on the same list and sentence, cut after 120 s.
void BM_AnWords(benchmark::State& State)
{
    if (!HaveItalianList() || !std::filesystem::exists(AnPath)) {
        State.SkipWithError("needs /usr/games/an and /usr/share/dict/italian "
                            "(apt-get install an witalian)");
        return;
    }
    const std::u16string Letters = TAnagramEngine::Normalize(Sentence(State.range(0)));
    std::string Phrase(Letters.begin(), Letters.end());
    std::transform(Phrase.begin(), Phrase.end(), Phrase.begin(),
                   [](char C) { return static_cast<char>(C - 'A' + 'a'); });
    for (auto _ : State)
        if (RunProgram({AnPath, "-w", "-d", SystemWordListPath, Phrase}, 0, 120s).ExitStatus != 0)
            State.SkipWithError("an -w failed or took over 120 s");
    State.counters["letters"] = static_cast<double>(Letters.size());
}
BENCHMARK(BM_AnWords)
    ->Arg(20)
    ->Arg(35)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
