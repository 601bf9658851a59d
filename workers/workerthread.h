// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThread>
#include <memory>
#include <utility>

// A thread that runs the tasks posted to it one after the other, in the
// order posted. Its owner declares it last, so that it is destroyed first:
// the task under way ends before anything it uses goes.
class TWorkerThread
{
public:
    explicit TWorkerThread(const QString& AName) : FContext(std::make_unique<QObject>())
    {
        FThread.setObjectName(AName);
        FContext->moveToThread(&FThread);
        FThread.start();
    }

    ~TWorkerThread()
    {
        FThread.quit();
        FThread.wait();
    }

    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    template <typename TTask> void Post(TTask&& ATask)
    {
        QMetaObject::invokeMethod(FContext.get(), std::forward<TTask>(ATask),
                                  Qt::QueuedConnection);
    }

private:
    QThread FThread;
    // Lives on FThread: the tasks posted to it run there.
    std::unique_ptr<QObject> FContext;
};
