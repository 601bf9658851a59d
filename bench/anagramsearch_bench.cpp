// SPDX-License-Identifier: GPL-3.0-or-later
// The anagram search on the Italian list, its words scored by their ranks
// in the Italian frequency list: the first anagram of a sentence, the ten
// best, all anagrams in three words, a remainder without any, whether the
// remainder can be finished at each keystroke, results per second, and
// how often every anagram of a long remainder of a smaller list is given.
#include "search/anagramsearch.h"
#include "files/utf8.h"
#include "letters/tally.h"
#include "words/wordlist.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Sentences of 20, 35 and 50 letters.
const std::u16string& Sentence(int64_t ALetters)
{
    static const std::u16string S20 = u"Chi dorme non piglia mai";
    static const std::u16string S35 = u"Chi trova un amico sincero trova un tesoro";
    static const std::u16string S50 =
        u"nel mezzo del cammin di nostra vita mi ritrovai per una selva";
    return ALetters <= 20 ? S20 : ALetters <= 35 ? S35 : S50;
}

// Without an anagram in the Italian list: it has a Q but no U.
const std::u16string NoAnagram = u"aaacdeeefgillmmmmnnooqrrrrssstttttv";

bool HaveItalianList(benchmark::State& AState)
{
    if (std::filesystem::exists(SystemWordListPath))
        return true;
    AState.SkipWithError("no /usr/share/dict/italian (apt-get install witalian)");
    return false;
}

std::u16string LowerCase(std::u16string AWord)
{
    for (char16_t& C : AWord)
        if ((C >= u'A' && C <= u'Z') || (C >= u'\u00C0' && C <= u'\u00DE' && C != u'\u00D7'))
            C = static_cast<char16_t>(C + 0x20);
    return AWord;
}

// A word's score from its rank r in the frequency list, lower-cased:
// -round(100 ln r); a word the list lacks ranks just after its last.
void ScoreWords(std::vector<TWord>& AWords)
{
    std::unordered_map<std::u16string, std::size_t> Ranks;
    std::ifstream List(std::string(VERBANTO_DATA_DIR) + "/frequencies/it.txt");
    for (std::string Line; std::getline(List, Line);)
        Ranks.emplace(LowerCase(Utf8ToUtf16Replacing(Line)), Ranks.size() + 1);
    const auto ScoreOf = [](std::size_t ARank) {
        return static_cast<TWordScore>(-std::lround(100.0 * std::log(static_cast<double>(ARank))));
    };
    for (TWord& Word : AWords) {
        const auto Rank = Ranks.find(LowerCase(Word.Text));
        Word.Score = ScoreOf(Rank == Ranks.end() ? Ranks.size() + 1 : Rank->second);
    }
}

std::shared_ptr<const TLexicon> ItalianLexicon()
{
    static const auto Lexicon = [] {
        std::vector<TWord> Words = DefaultWordList(SystemWordListPath, "").Words();
        ScoreWords(Words);
        return std::make_shared<const TLexicon>(std::move(Words));
    }();
    return Lexicon;
}

double MillisecondsSince(TClock::time_point AStart)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

double Percentile(std::vector<double> ASamples, double AFraction)
{
    std::sort(ASamples.begin(), ASamples.end());
    const auto Index =
        static_cast<std::size_t>(AFraction * static_cast<double>(ASamples.size() - 1));
    return ASamples[Index];
}

int LetterCount(const TLetters& ALetters)
{
    int Count = 0;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Count += ALetters[L];
    return Count;
}

// From a new search object for the sentence to the first result in hand.
void BM_FirstAnagram(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    const TLetters Letters = TallyOf(Sentence(State.range(0)));
    std::vector<double> Times;
    for (auto _ : State) {
        const TClock::time_point Start = TClock::now();
        TAnagramSearch Search(Lexicon, Letters);
        TAnagramQuery Query;
        Query.Remainder = Letters;
        Query.Limit = 1;
        Search.Run(Query, [](std::vector<TAnagramResult>&& ABatch) {
            benchmark::DoNotOptimize(ABatch);
            return true;
        });
        Times.push_back(MillisecondsSince(Start));
    }
    State.counters["letters"] = LetterCount(Letters);
    State.counters["first_ms_p50"] = Percentile(Times, 0.5);
    State.counters["first_ms_max"] = Percentile(Times, 1.0);
}
BENCHMARK(BM_FirstAnagram)->Arg(35)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(20);

// The ten best anagrams of the 50-letter sentence, from a new search object
// to the tenth in hand.
void BM_BestTen(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    const TLetters Letters = TallyOf(Sentence(50));
    std::vector<double> Times;
    std::u16string Best;
    for (auto _ : State) {
        const TClock::time_point Start = TClock::now();
        TAnagramSearch Search(Lexicon, Letters);
        TAnagramQuery Query;
        Query.Remainder = Letters;
        Query.Limit = 10;
        Best.clear();
        Search.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
            if (Best.empty())
                for (const std::u16string& Word : ABatch.front().Words)
                    Best += Word + u" ";
            return true;
        });
        Times.push_back(MillisecondsSince(Start));
    }
    State.SetLabel(Utf16ToUtf8(Best));
    State.counters["ten_ms_p50"] = Percentile(Times, 0.5);
    State.counters["ten_ms_max"] = Percentile(Times, 1.0);
}
BENCHMARK(BM_BestTen)->Unit(benchmark::kMillisecond)->Iterations(10);

// Subjects of up to 25 letters.
const std::vector<std::u16string> ShortSubjects = {
    u"Chi dorme non piglia mai",      u"La donna è mobile",
    u"Chi va piano va sano",          u"Roma non fu fatta in un giorno",
    u"Tanto va la gatta al lardo",    u"Tra il dire e il fare",
    u"Il mattino ha l'oro in bocca",  u"Chi la fa l'aspetti"};

// The hundred best anagrams of each short subject, from a new search object
// to the hundredth in hand: the percentiles over the subjects.
void BM_BestHundredShort(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    std::vector<double> Times;
    for (auto _ : State)
        for (const std::u16string& Subject : ShortSubjects) {
            const TLetters Letters = TallyOf(Subject);
            const TClock::time_point Start = TClock::now();
            TAnagramSearch Search(Lexicon, Letters);
            TAnagramQuery Query;
            Query.Remainder = Letters;
            Query.Limit = 100;
            Search.Run(Query, [](std::vector<TAnagramResult>&&) { return true; });
            Times.push_back(MillisecondsSince(Start));
        }
    State.counters["ms_p50"] = Percentile(Times, 0.5);
    State.counters["ms_p90"] = Percentile(Times, 0.9);
    State.counters["ms_max"] = Percentile(Times, 1.0);
}
BENCHMARK(BM_BestHundredShort)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every anagram in at most three words, the search complete.
void BM_AllInThreeWords(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    const TLetters Letters = TallyOf(Sentence(50));
    TSearchOutcome Outcome;
    for (auto _ : State) {
        TAnagramSearch Search(Lexicon, Letters);
        TAnagramQuery Query;
        Query.Remainder = Letters;
        Query.MaxWords = 3;
        Outcome = Search.Run(Query, [](std::vector<TAnagramResult>&&) { return true; });
    }
    State.counters["results"] = static_cast<double>(Outcome.Count);
    State.counters["complete"] = Outcome.End == TSearchEnd::Complete;
}
BENCHMARK(BM_AllInThreeWords)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 35-letter remainder shown to have no anagram, by both questions.
void BM_NoAnagram(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    const TLetters Letters = TallyOf(NoAnagram);
    const bool bRun = State.range(0) == 0;
    bool bProven = false;
    for (auto _ : State) {
        TAnagramSearch Search(Lexicon, Letters);
        if (bRun) {
            TAnagramQuery Query;
            Query.Remainder = Letters;
            const TSearchOutcome Outcome =
                Search.Run(Query, [](std::vector<TAnagramResult>&&) { return true; });
            bProven = Outcome.End == TSearchEnd::Complete && Outcome.Count == 0;
        } else {
            bProven = Search.Finishable(Letters, 0ms).State == TFinishable::No;
        }
    }
    State.SetLabel(bRun ? "run" : "finishable");
    State.counters["proven"] = bProven;
}
BENCHMARK(BM_NoAnagram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The text typed at each keystroke: the sentence itself, then the example
// anagram the finishable question gives, one letter at a time.
std::vector<std::u16string> TypedTexts(const std::shared_ptr<const TLexicon>& ALexicon,
                                       const std::u16string& ASentence)
{
    TAnagramSearch Search(ALexicon, TallyOf(ASentence));
    std::u16string Anagram;
    for (const std::u16string& Word : Search.Finishable(TallyOf(ASentence), 0ms).Example)
        Anagram += Word + u" ";
    return {ASentence, Anagram};
}

// One search object kept across the keystrokes, as the window keeps it
// while the sentence stays; each keystroke asks with a 16 ms budget.
void BM_FinishablePerKeystroke(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    const std::u16string& Text = Sentence(State.range(0));
    const TLetters Letters = TallyOf(Text);
    std::vector<double> Times;
    std::size_t Answered = 0;
    for (auto _ : State) {
        for (const std::u16string& Typed : TypedTexts(Lexicon, Text)) {
            TAnagramSearch Search(Lexicon, Letters);
            for (std::size_t End = 0; End <= Typed.size(); ++End) {
                TLetters Remainder = Letters;
                const TLetters Used = TallyOf(std::u16string_view(Typed).substr(0, End));
                for (char16_t L = u'A'; L <= u'Z'; ++L)
                    Remainder[L] -= Used[L];
                const TClock::time_point Start = TClock::now();
                const TFinishability Answer = Search.Finishable(Remainder, 16ms);
                Times.push_back(MillisecondsSince(Start));
                Answered += Answer.State != TFinishable::Unknown;
            }
        }
    }
    State.counters["letters"] = LetterCount(Letters);
    State.counters["keystrokes"] = static_cast<double>(Times.size());
    State.counters["answered_pct"] =
        100.0 * static_cast<double>(Answered) / static_cast<double>(Times.size());
    State.counters["key_p50_ms"] = Percentile(Times, 0.50);
    State.counters["key_p99_ms"] = Percentile(Times, 0.99);
    State.counters["key_max_ms"] = Percentile(Times, 1.0);
}
BENCHMARK(BM_FinishablePerKeystroke)
    ->Arg(20)
    ->Arg(35)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Results handed to a consumer that counts them, in five seconds.
void BM_ResultsPerSecond(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const auto Lexicon = ItalianLexicon();
    const TLetters Letters = TallyOf(Sentence(50));
    std::size_t Results = 0;
    for (auto _ : State) {
        TAnagramSearch Search(Lexicon, Letters);
        TAnagramQuery Query;
        Query.Remainder = Letters;
        Query.Limit = 3'000'000;
        Query.Budget = 5s;
        Search.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
            Results += ABatch.size();
            return true;
        });
    }
    State.counters["results_per_s"] =
        benchmark::Counter(static_cast<double>(Results), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResultsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Some words of the Italian list, of three to eight plain letters, and 40
// remainders of 26 to 40 letters spelt with them.
struct TLongRemainders
{
    std::shared_ptr<const TLexicon> Lexicon;
    std::vector<TLetters> Remainders;
};

bool IsPlain(const std::u16string& AWord)
{
    return AWord.size() >= 3 && AWord.size() <= 8 &&
           std::all_of(AWord.begin(), AWord.end(),
                       [](char16_t C) { return C >= u'a' && C <= u'z'; });
}

TLongRemainders LongRemainders(std::size_t AWords)
{
    std::vector<TWord> All = DefaultWordList(SystemWordListPath, "").Words();
    ScoreWords(All);
    std::mt19937 Random(7);
    std::shuffle(All.begin(), All.end(), Random);
    std::vector<TWord> Words;
    for (const TWord& Word : All)
        if (Words.size() < AWords && IsPlain(Word.Text))
            Words.push_back(Word);
    TLongRemainders Result{std::make_shared<const TLexicon>(Words), {}};
    while (Result.Remainders.size() < 40) {
        TLetters Letters;
        const int Wanted = 26 + static_cast<int>(Random() % 15);
        while (LetterCount(Letters) < Wanted) {
            const TLetters Word = TallyOf(Words[Random() % Words.size()].Text);
            for (char16_t L = u'A'; L <= u'Z'; ++L)
                Letters[L] += Word[L];
        }
        if (LetterCount(Letters) <= 40)
            Result.Remainders.push_back(Letters);
    }
    return Result;
}

// Every anagram of each long remainder of a list of so many words, from a
// new search object: the share of searches that end done (beyond 25
// letters, only when every first word's branch ended within its time), the
// results given, and the times.
void BM_LongRemaindersDone(benchmark::State& State)
{
    if (!HaveItalianList(State))
        return;
    const TLongRemainders Long = LongRemainders(static_cast<std::size_t>(State.range(0)));
    std::vector<double> Times;
    std::size_t Done = 0;
    std::size_t Results = 0;
    for (auto _ : State)
        for (const TLetters& Remainder : Long.Remainders) {
            const TClock::time_point Start = TClock::now();
            TAnagramSearch Search(Long.Lexicon, Remainder);
            TAnagramQuery Query;
            Query.Remainder = Remainder;
            const TSearchOutcome Outcome =
                Search.Run(Query, [](std::vector<TAnagramResult>&&) { return true; });
            Times.push_back(MillisecondsSince(Start));
            Done += Outcome.End == TSearchEnd::Complete;
            Results += Outcome.Count;
        }
    State.counters["done_pct"] =
        100.0 * static_cast<double>(Done) / static_cast<double>(Times.size());
    State.counters["results"] = static_cast<double>(Results);
    State.counters["ms_p50"] = Percentile(Times, 0.5);
    State.counters["ms_p90"] = Percentile(Times, 0.9);
}
BENCHMARK(BM_LongRemaindersDone)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
