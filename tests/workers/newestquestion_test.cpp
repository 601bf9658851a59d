// SPDX-License-Identifier: GPL-3.0-or-later
#include "newestquestion.h"
#include "qttestmain.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// An owner as the workers have them: answers come back to it, and the
// questions are its last member.
class TOwner : public QObject
{
public:
    // Asks question ANumber: AWork runs first on the thread, then the
    // number is answered.
    template <typename TWork> void Ask(int ANumber, TWork AWork)
    {
        Questions.Ask([this, ANumber, AWork](const TQuestion& AQuestion) {
            Asked.push_back(ANumber);
            AWork(AQuestion);
            AQuestion.Answer([this, ANumber] { Answered.push_back(ANumber); });
        });
    }
    void Ask(int ANumber)
    {
        Ask(ANumber, [](const TQuestion&) {});
    }

    // Written on the thread only, read once it is idle.
    std::vector<int> Asked;
    std::vector<int> Answered;
    TNewestQuestion Questions{*this, QStringLiteral("test")};
};

// Waits on the worker until the test lets it go, so that what the test
// does meanwhile happens while a question is under way.
class TGate
{
public:
    void Wait() { FOpen.acquire(); }
    void Open() { FOpen.release(); }

private:
    QSemaphore FOpen;
};

// Runs on the worker until its question is stopped; false if it never was.
bool RunUntilStopped(const TQuestion& AQuestion)
{
    const QDeadlineTimer Deadline(10000);
    while (!AQuestion.Stale() && !Deadline.hasExpired())
        QThread::yieldCurrentThread();
    return AQuestion.Stale();
}

} // namespace

class NewestQuestionTest : public QObject
{
    Q_OBJECT
private slots:
    void QuestionsWaitingAreDroppedUnasked();
    void AnAnswerOvertakenIsDropped();
    void AskingStopsTheQuestionUnderWay();
    void CancelLeavesNothingToAnswer();
    void PostedTasksAreNeverDropped();
    void GoingAwayStopsAndWaitsForTheWork();
};

// While the first question holds the thread, three more are asked: only
// the last is asked at all, and only its answer comes.
void NewestQuestionTest::QuestionsWaitingAreDroppedUnasked()
{
    TOwner Owner;
    TGate Gate;
    QSemaphore Started;
    Owner.Ask(1, [&](const TQuestion&) {
        Started.release();
        Gate.Wait();
    });
    Started.acquire();
    for (int Number = 2; Number <= 4; ++Number)
        Owner.Ask(Number);
    Gate.Open();
    QTRY_COMPARE(Owner.Answered, std::vector<int>{4});
    QCOMPARE(Owner.Asked, (std::vector<int>{1, 4}));
}

// The first answer is already on its way to the owner's thread when the
// second question is asked: it never arrives.
void NewestQuestionTest::AnAnswerOvertakenIsDropped()
{
    TOwner Owner;
    QSemaphore Answering;
    Owner.Questions.Ask([&](const TQuestion& AQuestion) {
        AQuestion.Answer([&] { Owner.Answered.push_back(1); });
        Answering.release();
    });
    Answering.acquire();
    Owner.Ask(2);
    QTRY_COMPARE(Owner.Answered, std::vector<int>{2});
    QCoreApplication::processEvents();
    QCOMPARE(Owner.Answered, std::vector<int>{2});
}

void NewestQuestionTest::AskingStopsTheQuestionUnderWay()
{
    TOwner Owner;
    QSemaphore Started;
    std::atomic<bool> bStopped = false;
    Owner.Ask(1, [&](const TQuestion& AQuestion) {
        Started.release();
        bStopped = RunUntilStopped(AQuestion);
    });
    Started.acquire();
    Owner.Ask(2);
    QTRY_COMPARE(Owner.Answered, std::vector<int>{2});
    QVERIFY(bStopped);
}

void NewestQuestionTest::CancelLeavesNothingToAnswer()
{
    TOwner Owner;
    QSemaphore Answered;
    Owner.Ask(1, [&](const TQuestion&) {});
    Owner.Questions.Post([&] { Answered.release(); });
    Answered.acquire();
    Owner.Questions.Cancel();
    QCoreApplication::processEvents();
    QVERIFY(Owner.Answered.empty());
}

// State that later questions read is set in order, whatever is cancelled.
void NewestQuestionTest::PostedTasksAreNeverDropped()
{
    TOwner Owner;
    int State = 0;
    Owner.Ask(1);
    Owner.Questions.Post([&] { State = 1; });
    Owner.Questions.Cancel();
    Owner.Questions.Post([&] { State *= 10; });
    Owner.Ask(2, [&](const TQuestion&) { Owner.Asked.push_back(State); });
    QTRY_COMPARE(Owner.Answered, std::vector<int>{2});
    QCOMPARE(Owner.Asked.back(), 10);
}

// The owner going away stops the question under way and waits for it: the
// work never outlives what it uses.
void NewestQuestionTest::GoingAwayStopsAndWaitsForTheWork()
{
    auto Owner = std::make_unique<TOwner>();
    QSemaphore Started;
    std::atomic<int> Ended = 0;
    Owner->Ask(1, [&](const TQuestion& AQuestion) {
        Started.release();
        if (RunUntilStopped(AQuestion)) {
            // Still at work a while after the stop.
            QThread::msleep(50);
            Ended = 1;
        }
    });
    Started.acquire();
    Owner.reset();
    QCOMPARE(Ended.load(), 1);
    QCoreApplication::processEvents();
}

VERBANTO_QTEST_MAIN(NewestQuestionTest)
#include "newestquestion_test.moc"
