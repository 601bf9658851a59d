// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "newestquestion.h"
#include "words/lexicon.h"

#include <QObject>
#include <memory>
#include <string>

class TWordWorker;

// Answers which words of a word set fit the letters left, on a thread of
// its own, so a keystroke only posts a question; the newest question wins
// (TNewestQuestion). Answers come back on the thread that owns this object.
class TWordSearch : public QObject
{
    Q_OBJECT
public:
    explicit TWordSearch(QObject* AParent = nullptr);
    ~TWordSearch() override;

    // The words to search in, for the questions asked from now on; null:
    // none, and every answer is empty.
    void SetLexicon(std::shared_ptr<const TLexicon> ALexicon);
    // Asks for the words that fit ARemainder and pass AFilter as typed
    // (ApplyWordFilter), in AOrder. ARemainder must lie within the letters of
    // ASentence.
    void Search(const std::u16string& ASentence, const TLetters& ARemainder,
                const std::u16string& AFilter, TWordOrder AOrder);

    // The most words an answer lists; its count covers them all.
    static constexpr std::size_t Limit = 1000;

signals:
    void found(const TWordMatches& AMatches);

private:
    // Touched by the tasks on the questions' thread only.
    std::unique_ptr<TWordWorker> FWorker;
    TNewestQuestion FQuestions{*this, QStringLiteral("word search")};
};
