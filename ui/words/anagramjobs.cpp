// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/anagramjobs.h"

#include <optional>

// The search of the current sentence, kept while the sentence and the
// lexicon stay, so that what it learnt of the remainders serves every
// later keystroke.
class TAnagramSearcher
{
public:
    explicit TAnagramSearcher(std::shared_ptr<const TLexicon> ALexicon)
        : FLexicon(std::move(ALexicon))
    {
    }

    bool HasLexicon() const { return FLexicon != nullptr; }

    TAnagramSearch& For(const TLetters& ASentence)
    {
        if (!FSearch || !(ASentence == FSentence)) {
            FSearch.reset();
            FSentence = ASentence;
            FSearch.emplace(FLexicon, FSentence);
        }
        return *FSearch;
    }

private:
    std::shared_ptr<const TLexicon> FLexicon;
    TLetters FSentence;
    std::optional<TAnagramSearch> FSearch;
};

// Marks the questions' thread busy while a question is worked on.
class TAnagramJobs::TBusy
{
public:
    explicit TBusy(std::atomic<bool>& ABusy) : FBusy(ABusy) { FBusy = true; }
    ~TBusy() { FBusy = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    std::atomic<bool>& FBusy;
};

TAnagramJobs::TAnagramJobs(QObject* AParent)
    : QObject(AParent), FSearcher(std::make_unique<TAnagramSearcher>(nullptr))
{
}

// The questions' thread, which goes first, waits for the search under way:
// it stops.
TAnagramJobs::~TAnagramJobs() = default;

void TAnagramJobs::SetLexicon(std::shared_ptr<const TLexicon> ALexicon)
{
    FQuestions.Cancel();
    FQuestions.Post([this, ALexicon] { FSearcher = std::make_unique<TAnagramSearcher>(ALexicon); });
}

void TAnagramJobs::AskFinishable(const TLetters& ASentence, const TLetters& ARemainder,
                                 const std::u16string& ATyped)
{
    FQuestions.Ask(
        [this, ASentence, ARemainder, ATyped, Ceiling = FCeiling](const TQuestion& AQuestion) {
            if (!FSearcher->HasLexicon())
                return;
            const TBusy Busy(bBusy);
            TAnagramSearch& Search = FSearcher->For(ASentence);
            TFinishability Found =
                Search.FinishableTyping(ARemainder, ATyped, FirstBudget, AQuestion.Stop());
            if (AQuestion.Stale())
                return;
            const bool bChecking = Found.State == TFinishable::Unknown;
            AQuestion.Answer([this, Found, bChecking] { emit finishable(Found, bChecking); });
            if (!bChecking)
                return;
            // What the first try learnt is kept: the second goes on from there.
            Found = Search.FinishableTyping(ARemainder, ATyped, Ceiling, AQuestion.Stop());
            if (!AQuestion.Stale())
                AQuestion.Answer([this, Found] { emit finishable(Found, false); });
        });
}

void TAnagramJobs::Search(const TLetters& ASentence, const TAnagramQuery& AQuery)
{
    FQuestions.Ask([this, ASentence, AQuery](const TQuestion& AQuestion) {
        if (!FSearcher->HasLexicon())
            return;
        const TBusy Busy(bBusy);
        const TSearchOutcome Outcome = FSearcher->For(ASentence).Run(
            AQuery,
            [&](std::vector<TAnagramResult>&& ABatch) {
                auto Batch = std::make_shared<const std::vector<TAnagramResult>>(std::move(ABatch));
                AQuestion.Answer([this, Batch] { emit found(*Batch); });
                return !AQuestion.Stale();
            },
            AQuestion.Stop());
        if (Outcome.End != TSearchEnd::Cancelled)
            AQuestion.Answer([this, Outcome] { emit searchEnded(Outcome); });
    });
}

QString TAnagramJobs::TooLongText()
{
    return QStringLiteral("La frase \u00E8 troppo lunga per la ricerca delle parole");
}

void TAnagramJobs::Cancel()
{
    FQuestions.Cancel();
}
