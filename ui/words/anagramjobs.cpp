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

namespace {

// Clears the busy flag however the task ends.
class TBusy
{
public:
    explicit TBusy(std::atomic<bool>& AFlag) : FFlag(AFlag) { FFlag = true; }
    ~TBusy() { FFlag = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    std::atomic<bool>& FFlag;
};

} // namespace

TAnagramJobs::TAnagramJobs(QObject* AParent)
    : QObject(AParent), FSearcher(std::make_unique<TAnagramSearcher>(nullptr))
{
}

TAnagramJobs::~TAnagramJobs()
{
    // The thread, destroyed first, waits for the search under way: it stops.
    FStop.request_stop();
}

template <typename TEmit> void TAnagramJobs::Answer(uint64_t ANumber, TEmit&& AEmit)
{
    QMetaObject::invokeMethod(
        this,
        [this, ANumber, Emit = std::forward<TEmit>(AEmit)] {
            if (ANumber == FLatest.load())
                Emit();
        },
        Qt::QueuedConnection);
}

std::stop_token TAnagramJobs::Renew()
{
    FStop.request_stop();
    FStop = std::stop_source();
    ++FLatest;
    return FStop.get_token();
}

void TAnagramJobs::SetLexicon(std::shared_ptr<const TLexicon> ALexicon)
{
    Renew();
    FThread.Post([this, ALexicon] { FSearcher = std::make_unique<TAnagramSearcher>(ALexicon); });
}

void TAnagramJobs::AskFinishable(const TLetters& ASentence, const TLetters& ARemainder)
{
    const std::stop_token Stop = Renew();
    const uint64_t Number = FLatest.load();
    FThread.Post([this, Number, Stop, ASentence, ARemainder] {
        if (Stop.stop_requested() || !FSearcher->HasLexicon())
            return;
        const TBusy Busy(FBusy);
        TAnagramSearch& Search = FSearcher->For(ASentence);
        TFinishability Found = Search.Finishable(ARemainder, FirstBudget, Stop);
        if (Stop.stop_requested())
            return;
        Answer(Number, [this, Found] { emit finishable(Found); });
        if (Found.State != TFinishable::Unknown)
            return;
        // What the first try learnt is kept: the second goes on from there.
        Found = Search.Finishable(ARemainder, std::chrono::milliseconds::zero(), Stop);
        if (!Stop.stop_requested())
            Answer(Number, [this, Found] { emit finishable(Found); });
    });
}

void TAnagramJobs::Search(const TLetters& ASentence, const TAnagramQuery& AQuery)
{
    const std::stop_token Stop = Renew();
    const uint64_t Number = FLatest.load();
    FThread.Post([this, Number, Stop, ASentence, AQuery] {
        if (Stop.stop_requested() || !FSearcher->HasLexicon())
            return;
        const TBusy Busy(FBusy);
        const TSearchOutcome Outcome = FSearcher->For(ASentence).Run(
            AQuery,
            [&](std::vector<TAnagramWords>&& ABatch) {
                auto Batch = std::make_shared<const std::vector<TAnagramWords>>(std::move(ABatch));
                Answer(Number, [this, Batch] { emit found(*Batch); });
                return !Stop.stop_requested();
            },
            Stop);
        if (Outcome.End != TSearchEnd::Cancelled)
            Answer(Number, [this, Outcome] { emit searchEnded(Outcome); });
    });
}

void TAnagramJobs::Cancel()
{
    Renew();
}
