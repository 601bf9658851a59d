// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "newestquestion.h"
#include "words/language.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>

// How many words the program's word set holds, or why it could not be read.
struct TWordCount
{
    std::optional<std::size_t> Words;
    QString Error;
    // Lines left out for their control characters.
    std::size_t Dropped = 0;
};

// "116.756 parole lette", with the lines left out when there are any, or
// the error.
QString WordCountText(const TWordCount& ACount);

// Counts the words of the program's default word set, with the list that a
// WORDLIST setting names (or the language's system list) and the personal
// list, on a worker thread: reading a large list takes longer than a
// keystroke.
class TWordListCounter : public QObject
{
    Q_OBJECT
public:
    explicit TWordListCounter(QObject* AParent = nullptr);

    // Counts for ASetting (empty for the system's list of ALanguage) once
    // the event loop runs again. The result of any earlier call is dropped,
    // and settings given meanwhile are not read at all.
    void Count(const QString& ASetting, TLanguage ALanguage);

signals:
    // Only for the setting of the latest call.
    void Counted(const TWordCount& ACount);

private:
    void AskPending();

    struct TSetting
    {
        QString WordList;
        TLanguage Language;
    };

    // The latest setting asked for and not yet handed to the thread.
    std::optional<TSetting> FPending;
    TNewestQuestion FQuestions{*this, QStringLiteral("word count")};
};
