// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "workerthread.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <stop_token>
#include <utility>

class TNewestQuestion;

// One question as its work sees it on the worker thread.
class TQuestion
{
public:
    uint64_t Number() const { return FNumber; }
    // Stops once a newer question is asked or the questions are cancelled.
    const std::stop_token& Stop() const { return FStop; }
    bool Stale() const { return FStop.stop_requested(); }
    // Runs AEmit on the owner's thread, unless a newer question has been
    // asked by the time it gets there.
    template <typename TEmit> void Answer(TEmit&& AEmit) const;

private:
    friend class TNewestQuestion;
    TQuestion(const TNewestQuestion& AQuestions, uint64_t ANumber, std::stop_token AStop)
        : FQuestions(&AQuestions), FNumber(ANumber), FStop(std::move(AStop))
    {
    }

    const TNewestQuestion* FQuestions;
    uint64_t FNumber;
    std::stop_token FStop;
};

// Answers questions on a thread of its own, so that a keystroke only posts
// one, and the newest question wins: asking stops the question under way
// (through its stop token) and drops those still waiting unasked; an answer
// reaches the owner only if no newer question was asked meanwhile. So no
// result of an old input is ever shown, however the threads are timed.
//
// The owner is the QObject whose thread the answers run on; it keeps this
// as its last member, so that the thread, which waits for the work under
// way, goes before anything that work uses.
class TNewestQuestion
{
public:
    TNewestQuestion(QObject& AOwner, const QString& AThreadName)
        : FOwner(AOwner), FThread(AThreadName)
    {
    }
    ~TNewestQuestion() { FStop.request_stop(); }

    TNewestQuestion(const TNewestQuestion&) = delete;
    TNewestQuestion& operator=(const TNewestQuestion&) = delete;

    // Asks AWork(const TQuestion&) on the thread, unless a newer question
    // comes before its turn.
    template <typename TWork> void Ask(TWork&& AWork)
    {
        const TQuestion Question = Renew();
        FThread.Post([Question, Work = std::forward<TWork>(AWork)]() mutable {
            if (!Question.Stale())
                Work(Question);
        });
    }
    // Runs ATask on the thread after everything posted before it, never
    // dropped: the state that later questions read (a new word set).
    template <typename TTask> void Post(TTask&& ATask) { FThread.Post(std::forward<TTask>(ATask)); }
    // Stops the question under way and drops the rest: none of them is
    // answered any more.
    void Cancel() { Renew(); }

private:
    friend class TQuestion;

    TQuestion Renew()
    {
        FStop.request_stop();
        FStop = std::stop_source();
        return TQuestion(*this, ++FNewest, FStop.get_token());
    }
    bool IsNewest(uint64_t ANumber) const { return ANumber == FNewest.load(); }

    QObject& FOwner;
    // Touched on the owner's thread only; each question has its own.
    std::stop_source FStop;
    std::atomic<uint64_t> FNewest{0};
    TWorkerThread FThread;
};

template <typename TEmit> void TQuestion::Answer(TEmit&& AEmit) const
{
    // Only while the owner lives does its thread run this; the owner holds
    // FQuestions, so it is there too.
    QMetaObject::invokeMethod(
        &FQuestions->FOwner,
        [Questions = FQuestions, Number = FNumber, Emit = std::forward<TEmit>(AEmit)]() mutable {
            if (Questions->IsNewest(Number))
                Emit();
        },
        Qt::QueuedConnection);
}
