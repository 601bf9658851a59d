// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "newestquestion.h"
#include "search/anagramsearch.h"

#include <QObject>
#include <chrono>
#include <memory>

class TAnagramSearcher;

// Runs anagram searches of one lexicon on a thread of its own, so that a
// keystroke only posts a question; the newest question wins
// (TNewestQuestion): the search under way stops. Answers come back on the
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

signals:
    void finishable(const TFinishability& AAnswer);
    void found(const std::vector<TAnagramResult>& ABatch);
    void searchEnded(const TSearchOutcome& AOutcome);

private:
    // How long a finishable question may take before Unknown is answered:
    // the time of a keystroke.
    static constexpr std::chrono::milliseconds FirstBudget{16};

    // Touched by the tasks on the questions' thread only.
    std::unique_ptr<TAnagramSearcher> FSearcher;
    TNewestQuestion FQuestions{*this, QStringLiteral("anagram search")};
};
