// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/lexicon.h"
#include "words/workerthread.h"

#include <QObject>
#include <QSemaphore>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class TWordWorker;

// Reads a word set and answers questions about it on a thread of its own,
// so a keystroke only posts a question. Every question is numbered: one
// still waiting when a newer one is posted is dropped unasked, and an answer
// arriving after a newer question was posted is never passed on. Answers
// come back on the thread that owns this object.
class TWordSearch : public QObject
{
    Q_OBJECT
public:
    explicit TWordSearch(QObject* AParent = nullptr);
    ~TWordSearch() override;

    // Reads the word set anew (see DefaultWordList); a newer load posted
    // before this one began replaces it.
    void Load(const std::string& AListPath, const std::string& APersonalPath);
    // Asks for the words that fit ARemainder and hold the letters of
    // AContains. ARemainder must lie within the letters of ASentence.
    void Search(const std::u16string& ASentence, const TLetters& ARemainder,
                const std::u16string& AContains, bool bAlphabetical);

    // The most words an answer lists; its count covers them all.
    static constexpr std::size_t Limit = 1000;

    // For tests: the search thread stops before its next task until
    // Release(), and counts the questions it answered.
    void Hold();
    void Release();
    int Answered() const { return FAnswered.load(); }

signals:
    void loaded(std::size_t ACount, int AAverageVowels);
    // With every load: the words read, shared read-only; null when it failed.
    void lexiconChanged(std::shared_ptr<const TLexicon> ALexicon);
    void loadFailed(const QString& AMessage);
    void found(const TWordMatches& AMatches);

private:
    // Touched by the tasks on FThread only.
    std::unique_ptr<TWordWorker> FWorker;
    std::atomic<uint64_t> FLatestSearch{0};
    std::atomic<uint64_t> FLatestLoad{0};
    std::atomic<int> FAnswered{0};
    QSemaphore FHold;
    TWorkerThread FThread{QStringLiteral("word search")};
};
