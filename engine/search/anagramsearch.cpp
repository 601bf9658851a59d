// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagramsearch.h"

#include "search/anagrambands.h"
#include "search/anagrambatches.h"
#include "search/anagramenumerator.h"
#include "search/anagrammemo.h"
#include "search/anagramprover.h"
#include "search/anagramspellings.h"
#include "search/entryscores.h"
#include "search/scoreprover.h"
#include "search/searchcontrol.h"
#include "search/sentenceentries.h"
#include "letters/tally.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

bool IsBlank(char16_t C)
{
    return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\u00A0';
}

// The words of a text as typed, split on blanks.
TAnagramWords WordsOf(std::u16string_view AText)
{
    TAnagramWords Words;
    std::size_t Start = 0;
    for (std::size_t I = 0; I <= AText.size(); ++I)
        if (I == AText.size() || IsBlank(AText[I])) {
            if (I > Start)
                Words.emplace_back(AText.substr(Start, I - Start));
            Start = I + 1;
        }
    return Words;
}

// The remainder's letters less those set aside for AContain; none when
// they do not fit.
std::optional<TLetters> LettersLeft(const TLetters& ARemainder, std::u16string_view AContain)
{
    TLetters Left = RemainderOf(ARemainder);
    const TLetters Contained = TallyOf(AContain);
    if (!Fits(Contained, Left))
        return std::nullopt;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Left[L] -= Contained[L];
    return Left;
}

// The entries a search may use, in order.
std::vector<uint32_t> UsableFrom(const TSentenceEntries& AEntries, const TEntryScores& AScores,
                                 uint32_t AMinLength)
{
    const std::span<const uint32_t> Long = AEntries.AtLeast(AMinLength);
    std::vector<uint32_t> Usable;
    Usable.reserve(Long.size());
    std::copy_if(Long.begin(), Long.end(), std::back_inserter(Usable),
                 [&](uint32_t AEntry) { return AScores.Usable(AEntry); });
    return Usable;
}

TSearchEnd EndOf(TSearchControl::TReason AReason)
{
    switch (AReason) {
    case TSearchControl::TReason::None:
        return TSearchEnd::Complete;
    case TSearchControl::TReason::Budget:
    case TSearchControl::TReason::Paused:
        return TSearchEnd::Budget;
    case TSearchControl::TReason::Limit:
        return TSearchEnd::Limit;
    case TSearchControl::TReason::Cancelled:
        break;
    }
    return TSearchEnd::Cancelled;
}

} // namespace

struct TAnagramSearch::TState
{
    std::shared_ptr<const TLexicon> Lexicon;
    std::optional<TSentenceEntries> Entries;
    // What holds with names holds not without them.
    TAnagramMemo Memo;
    TAnagramMemo MemoWithoutNames;
    // The scores of the last search, kept for the next one alike.
    std::optional<TEntryScores> Scores;

    const TEntryScores& ScoresFor(bool bNames, TAnagramScore APenalty)
    {
        if (!Scores || Scores->Names() != bNames || Scores->Penalty() != APenalty)
            Scores.emplace(*Entries, bNames, APenalty);
        return *Scores;
    }

    TAnagramMemo& MemoFor(bool bNames) { return bNames ? Memo : MemoWithoutNames; }

    // A remainder beyond the sentence widens it, so that no entry is
    // missed.
    void Cover(const TLetterCounts& ARemainder)
    {
        if (CountsWithin(ARemainder, Entries->Sentence()))
            return;
        TLetterCounts Wider;
        for (std::size_t I = 0; I < Wider.size(); ++I)
            Wider[I] = std::max(ARemainder[I], Entries->Sentence()[I]);
        Scores.reset();
        Entries.emplace(*Lexicon, Wider);
        // The memo's keys and entries are those of the sentence.
        Memo.Reset(Entries->HasKeys());
        MemoWithoutNames.Reset(Entries->HasKeys());
    }
};

TAnagramSearch::TAnagramSearch(std::shared_ptr<const TLexicon> ALexicon, const TLetters& ASentence)
    : FState(std::make_unique<TState>())
{
    FState->Lexicon = std::move(ALexicon);
    // No word holds more than MaxLetterCount of a letter, so the sentence's
    // counts cut there still give all its entries.
    FState->Entries.emplace(*FState->Lexicon, CountsOf(ASentence));
    FState->Memo.Reset(FState->Entries->HasKeys());
    FState->MemoWithoutNames.Reset(FState->Entries->HasKeys());
}

TAnagramSearch::~TAnagramSearch() = default;

TSearchOutcome
TAnagramSearch::Run(const TAnagramQuery& AQuery,
                    const std::function<bool(std::vector<TAnagramResult>&& ABatch)>& AOnBatch,
                    std::stop_token AStop)
{
    const std::optional<TLetters> Left = LettersLeft(AQuery.Remainder, AQuery.Contain);
    if (!Left)
        return TSearchOutcome{TSearchEnd::Complete, 0};
    // Counts cut short would answer for other letters than those asked.
    if (!CountsHold(*Left))
        return TSearchOutcome{TSearchEnd::TooLong, 0};
    const TLetterCounts Remainder = CountsOf(*Left);
    FState->Cover(Remainder);
    TSearchControl Control(AQuery.Budget, std::move(AStop));
    const uint32_t MinLength = std::max<uint32_t>(AQuery.MinLength, 1);
    const TSentenceEntries& Entries = *FState->Entries;
    const TEntryScores& Scores = FState->ScoresFor(AQuery.bNames, std::max(AQuery.Penalty, 0));
    const std::vector<uint32_t> From = UsableFrom(Entries, Scores, MinLength);
    TAnagramMemo& Memo = FState->MemoFor(AQuery.bNames);

    TAnagramSpellings Spellings(Entries, Scores);
    TAnagramBatches Batches(Spellings, WordsOf(AQuery.Contain), AQuery.Limit, AOnBatch, Control);
    TAnagramProver Prover(Entries, Memo, Control);
    TScoreProver ScoreProver(Entries, Scores, Control);
    TAnagramEnumerator Enumerator(Entries, Scores, Prover, ScoreProver, Memo, Control);
    TAnagramBands Bands(Entries, Scores, Enumerator, Control);
    Control.OnClock([&](TSearchControl::TClock::time_point ANow) { Batches.FlushIfDue(ANow); });
    if (!Control.Stopped())
        Bands.Run(
            Remainder, From, MinLength, AQuery.MaxWords, [&] { return Batches.Wanted(); },
            [&](std::span<const uint32_t> AFound, TAnagramScore) { return Batches.Add(AFound); });
    // What was found before the budget or the limit ran out is given; a
    // cancelled search gives nothing more.
    if (Control.Reason() != TSearchControl::TReason::Cancelled)
        Batches.Finish();
    return TSearchOutcome{EndOf(Control.Reason()), Batches.Given()};
}

TFinishability TAnagramSearch::Finishable(const TLetters& ARemainder,
                                          std::chrono::milliseconds ABudget, std::stop_token AStop)
{
    const TSearchControl::TClock::time_point Start = TSearchControl::TClock::now();
    if (!CountsHold(RemainderOf(ARemainder)))
        return TFinishability{TFinishable::TooLong, {}};
    const TLetterCounts Remainder = CountsOf(RemainderOf(ARemainder));
    FState->Cover(Remainder);
    const TSentenceEntries& Entries = *FState->Entries;
    TSearchControl Control(ABudget, std::move(AStop));
    if (Control.Stopped())
        return TFinishability{};
    TAnagramProver Prover(Entries, FState->Memo, Control);
    switch (Prover.Prove(Remainder, Entries.AtLeast(1), 1, 0)) {
    case TAnagramProver::TProof::None:
        return TFinishability{TFinishable::No, {}};
    case TAnagramProver::TProof::Stopped:
        return TFinishability{};
    case TAnagramProver::TProof::Some:
        break;
    }
    std::vector<uint32_t> Example = Prover.Example(Remainder, 1);
    if (Example.empty() && !CountsEmpty(Remainder))
        return TFinishability{};
    std::sort(Example.begin(), Example.end());
    TFinishability Answer{TFinishable::Yes, {}};
    for (const uint32_t Entry : Example)
        Answer.Example.emplace_back(Entries.Word(Entry, 0));
    if (std::optional<TAnagramWords> Best = BestExample(ARemainder, ABudget, Start, AStop))
        Answer.Example = std::move(*Best);
    return Answer;
}

TFinishability TAnagramSearch::FinishableTyping(const TLetters& ARemainder,
                                                std::u16string_view ATyped,
                                                std::chrono::milliseconds ABudget,
                                                std::stop_token AStop)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const TSearchControl::TClock::time_point End = TSearchControl::TClock::now() + ABudget;
    TFinishability Answer = Finishable(ARemainder, ABudget, AStop);
    if (Answer.State == TFinishable::Yes || Answer.State == TFinishable::TooLong)
        return Answer;
    const TLetters Typed = TallyOf(ATyped);
    for (const std::u16string& Word :
         FState->Lexicon->Extensions(ATyped, RemainderOf(ARemainder), ExtensionLimit)) {
        // Zero would mean no limit: a check with no time left is not begun.
        const milliseconds Left = duration_cast<milliseconds>(End - TSearchControl::TClock::now());
        if (Left <= milliseconds(0) || AStop.stop_requested())
            return TFinishability{};
        TLetters Rest = ARemainder;
        const TLetters Added = TallyOf(Word);
        for (char16_t L = u'A'; L <= u'Z'; ++L)
            Rest[L] -= Added[L] - Typed[L];
        TFinishability Ending = Finishable(Rest, Left, AStop);
        if (Ending.State == TFinishable::Yes) {
            Ending.Example.insert(Ending.Example.begin(), Word);
            return Ending;
        }
        if (Ending.State == TFinishable::Unknown)
            Answer.State = TFinishable::Unknown;
    }
    if (Answer.State == TFinishable::No)
        Explain(*FState->Lexicon, ARemainder, ATyped, Answer);
    return Answer;
}

void TAnagramSearch::Explain(const TLexicon& ALexicon, const TLetters& ARemainder,
                             std::u16string_view ATyped, TFinishability& AAnswer)
{
    TLetters Pool = RemainderOf(ARemainder);
    const TLetters Typed = TallyOf(ATyped);
    bool bVowels = false;
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        Pool[L] += Typed[L];
        bVowels = bVowels || (IsVowel(L) && ARemainder[L] > 0);
    }
    const uint32_t Usable = ALexicon.LettersUsable(Pool);
    const auto Unused = [&](char16_t L) {
        return ARemainder[L] > 0 && (Usable & (1u << (L - u'A'))) == 0;
    };
    // The commonest reason, and the one said best.
    if (Unused(u'Q') && Pool[u'U'] == 0) {
        AAnswer.Why = TDeadEnd::QWithoutU;
        AAnswer.Letter = u'Q';
        return;
    }
    if (Usable == 0 && !bVowels) {
        AAnswer.Why = TDeadEnd::OnlyConsonants;
        return;
    }
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        if (Unused(L)) {
            AAnswer.Why = TDeadEnd::UnusedLetter;
            AAnswer.Letter = L;
            return;
        }
}

std::optional<TAnagramWords> TAnagramSearch::BestExample(const TLetters& ARemainder,
                                                         std::chrono::milliseconds ABudget,
                                                         std::chrono::steady_clock::time_point AStart,
                                                         std::stop_token AStop)
{
    using std::chrono::milliseconds;
    if (CountsTotal(CountsOf(RemainderOf(ARemainder))) > ExampleLetters)
        return std::nullopt;
    milliseconds Left = ExampleBudget;
    if (ABudget.count() > 0)
        Left = std::min(Left, ABudget - std::chrono::duration_cast<milliseconds>(
                                            TSearchControl::TClock::now() - AStart));
    if (Left.count() <= 0)
        return std::nullopt;
    TAnagramQuery Query;
    Query.Remainder = ARemainder;
    Query.Limit = 1;
    Query.Budget = Left;
    std::optional<TAnagramWords> Best;
    const TSearchOutcome Outcome = Run(
        Query,
        [&](std::vector<TAnagramResult>&& ABatch) {
            Best = std::move(ABatch.front().Words);
            return true;
        },
        std::move(AStop));
    // Cut short, it may have given a lesser one.
    if (Outcome.End != TSearchEnd::Limit && Outcome.End != TSearchEnd::Complete)
        return std::nullopt;
    return Best;
}
