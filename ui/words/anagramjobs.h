// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/anagramsearch.h"
#include "words/workerthread.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stop_token>

class TAnagramSearcher;

// Runs anagram searches of one lexicon on a thread of its own, so that a
// keystroke only posts a question. Posting a question stops the one under
// way and drops any still waiting; an answer to a question that a newer
// one has since replaced is never passed on. Answers come back on the
// thread that owns this object.
class TAnagramJobs : public QObject
{
    Q_OBJECT
public:
    explicit TAnagramJobs(QObject* AParent = nullptr);
    ~TAnagramJobs() override;

    // The words to search in; null: none, and questions go unanswered.
    void SetLexicon(std::shared_ptr<const TLexicon> ALexicon);

    // Whether ARemainder, within ASentence's letters, can be finished: an
    // answer within FirstBudget, or Unknown and then the answer found
    // without a budget.
    void AskFinishable(const TLetters& ASentence, const TLetters& ARemainder);
    // The anagrams of AQuery's remainder, within ASentence's letters, in
    // batches; then searchEnded.
    void Search(const TLetters& ASentence, const TAnagramQuery& AQuery);
    // Stops the question under way; nothing more of it is passed on.
    void Cancel();

    // Whether the thread is working on a question, for tests.
    bool Busy() const { return FBusy.load(); }

signals:
    void finishable(const TFinishability& AAnswer);
    void found(const std::vector<TAnagramWords>& ABatch);
    void searchEnded(const TSearchOutcome& AOutcome);

private:
    // How long a finishable question may take before Unknown is answered:
    // the time of a keystroke.
    static constexpr std::chrono::milliseconds FirstBudget{16};

    // A new number and stop token for a question; the former one stops.
    std::stop_token Renew();
    // Runs AEmit on this object's thread if question ANumber is still the latest.
    template <typename TEmit> void Answer(uint64_t ANumber, TEmit&& AEmit);

    // Touched by the tasks on FThread only.
    std::unique_ptr<TAnagramSearcher> FSearcher;
    std::stop_source FStop;
    std::atomic<uint64_t> FLatest{0};
    std::atomic<bool> FBusy{false};
    TWorkerThread FThread{QStringLiteral("anagram search")};
};
