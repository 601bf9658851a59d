// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlistcounter.h"

#include "files/fileerror.h"
#include "settings/settingsfile.h"
#include "settings/settingsfolder.h"
#include "words/wordlist.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <string>

namespace {

// Runs on the worker: nothing here may touch the dialog.
TWordCount CountWords(const std::string& AListPath, const std::string& APersonalPath)
{
    try {
        return {DefaultWordList(AListPath, APersonalPath).Size(), {}};
    } catch (...) {
        // An error that is not the user's goes on to the dialog's thread
        // with the result.
        return {std::nullopt, QString::fromStdString(UserErrorMessage(std::current_exception()))};
    }
}

} // namespace

QString WordCountText(const TWordCount& ACount)
{
    if (!ACount.Words)
        return ACount.Error;
    const QString Number =
        QLocale(QLocale::Italian, QLocale::Italy).toString(static_cast<qulonglong>(*ACount.Words));
    return *ACount.Words == 1 ? Number + QStringLiteral(" parola letta")
                              : Number + QStringLiteral(" parole lette");
}

TWordListCounter::TWordListCounter(QObject* AParent) : QObject(AParent) {}

void TWordListCounter::Count(const QString& ASetting)
{
    const bool bIdle = !Busy();
    FPending = ASetting;
    // A dialog fills its field right after it is made: only the value that
    // stands when the event loop runs is read. A read cannot be stopped
    // halfway, so while one runs the newest setting waits for it rather
    // than pile up reads as the user types.
    if (bIdle)
        QMetaObject::invokeMethod(this, &TWordListCounter::StartPending, Qt::QueuedConnection);
}

void TWordListCounter::StartPending()
{
    if (FRunning || !FPending)
        return;
    const std::string ListPath = WordListPath(FPending->toStdU16String());
    FPending.reset();
    // A watcher that goes with this object takes the result with it; the
    // worker only ever holds its own copies of the paths.
    FRunning = new QFutureWatcher<TWordCount>(this);
    connect(FRunning, &QFutureWatcherBase::finished, this, &TWordListCounter::RunningFinished);
    FRunning->setFuture(QtConcurrent::run(CountWords, ListPath, PersonalWordListPath()));
}

void TWordListCounter::RunningFinished()
{
    const TWordCount Result = FRunning->result();
    FRunning->deleteLater();
    FRunning = nullptr;
    if (FPending)
        StartPending();
    else
        emit Counted(Result);
}
