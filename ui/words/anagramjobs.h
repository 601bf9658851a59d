// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "newestquestion.h"
#include "search/anagramsearch.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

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

    // Whether ARemainder, within ASentence's letters, can be finished, with
    // ATyped the start of a word being typed (none when empty): an
    // answer within FirstBudget, or Unknown with bChecking and then the
    // answer found within the ceiling, Unknown without bChecking when
    // that ran out too.
    void AskFinishable(const TLetters& ASentence, const TLetters& ARemainder,
                       const std::u16string& ATyped = {});
    // The anagrams of AQuery's remainder, within ASentence's letters, in
    // batches; then searchEnded.
    void Search(const TLetters& ASentence, const TAnagramQuery& AQuery);
    // Stops the question under way; nothing more of it is passed on.
    void Cancel();

    // How long the check after the first answer may go on; DefaultCeiling
    // unless set. Questions asked later keep to it.
    void SetCeiling(std::chrono::milliseconds ACeiling) { FCeiling = ACeiling; }
    // Whether a question is being worked on at this moment.
    bool Busy() const { return bBusy.load(); }

    // What the views say of a question the search refuses (TooLong).
    static QString TooLongText();

    // A check that has not ended in this time seldom ends while someone
    // waits for it, and would keep a core busy for minutes; what it learnt
    // stays for the next keystroke's check.
    static constexpr std::chrono::milliseconds DefaultCeiling{5000};

signals:
    // bChecking: the answer is Unknown and the check goes on.
    void finishable(const TFinishability& AAnswer, bool bChecking);
    void found(const std::vector<TAnagramResult>& ABatch);
    void searchEnded(const TSearchOutcome& AOutcome);

private:
    // How long a finishable question may take before Unknown is answered:
    // the time of a keystroke.
    static constexpr std::chrono::milliseconds FirstBudget{16};

    class TBusy;

    std::chrono::milliseconds FCeiling = DefaultCeiling;
    std::atomic<bool> bBusy{false};
    // Touched by the tasks on the questions' thread only.
    std::unique_ptr<TAnagramSearcher> FSearcher;
    TNewestQuestion FQuestions{*this, QStringLiteral("anagram search")};
};
