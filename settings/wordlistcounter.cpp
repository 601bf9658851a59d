// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlistcounter.h"

#include "settings/settingsfile.h"
#include "settings/settingsfolder.h"
#include "wordlisterror.h"
#include "words/wordlist.h"

#include <QLocale>
#include <string>

namespace {

// Runs on the worker: nothing here may touch the dialog.
TWordCount CountWords(const std::string& AListPath, const std::string& APersonalPath,
                      TLanguage ALanguage)
{
    try {
        const TWordList List = DefaultWordList(AListPath, APersonalPath, ALanguage);
        return {List.Size(), {}, List.Dropped()};
    } catch (...) {
        // An error that is not the user's goes on to the dialog's thread
        // with the result.
        return {std::nullopt, WordListErrorText(std::current_exception(), AListPath)};
    }
}

} // namespace

QString WordCountText(const TWordCount& ACount)
{
    if (!ACount.Words)
        return ACount.Error;
    const QLocale Italian(QLocale::Italian, QLocale::Italy);
    const QString Number = Italian.toString(static_cast<qulonglong>(*ACount.Words));
    QString Text = *ACount.Words == 1 ? Number + QStringLiteral(" parola letta")
                                      : Number + QStringLiteral(" parole lette");
    if (ACount.Dropped == 1)
        Text += QStringLiteral("; 1 riga scartata perché contiene caratteri di controllo");
    else if (ACount.Dropped > 1)
        Text += QStringLiteral("; %1 righe scartate perché contengono caratteri di controllo")
                    .arg(Italian.toString(static_cast<qulonglong>(ACount.Dropped)));
    return Text;
}

TWordListCounter::TWordListCounter(QObject* AParent) : QObject(AParent) {}

void TWordListCounter::Count(const QString& ASetting, TLanguage ALanguage)
{
    // Whatever was asked before is answered no more, from now on.
    FQuestions.Cancel();
    const bool bQueued = FPending.has_value();
    FPending = TSetting{ASetting, ALanguage};
    // A dialog fills its field right after it is made: only the value that
    // stands when the event loop runs is read. A read cannot be stopped
    // halfway; a newer question waits for it, and only the newest of those
    // waiting is read then.
    if (!bQueued)
        QMetaObject::invokeMethod(this, &TWordListCounter::AskPending, Qt::QueuedConnection);
}

void TWordListCounter::AskPending()
{
    // The worker only ever holds its own copies of the paths.
    const TLanguage Language = FPending->Language;
    const std::string ListPath = WordListPath(FPending->WordList.toStdU16String(), Language);
    const std::string PersonalPath = PersonalWordListPath();
    FPending.reset();
    FQuestions.Ask([this, ListPath, PersonalPath, Language](const TQuestion& AQuestion) {
        const TWordCount Result = CountWords(ListPath, PersonalPath, Language);
        AQuestion.Answer([this, Result] { emit Counted(Result); });
    });
}
