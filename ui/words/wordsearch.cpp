// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordsearch.h"

#include "files/fileerror.h"
#include "letters/tally.h"
#include "words/wordworker.h"

#include <exception>

TWordSearch::TWordSearch(QObject* AParent)
    : QObject(AParent), FWorker(std::make_unique<TWordWorker>())
{
}

TWordSearch::~TWordSearch()
{
    // A load under way is finished first: reading a list cannot be cut short.
    FHold.release();
}

void TWordSearch::Load(const std::string& AListPath, const std::string& APersonalPath)
{
    const uint64_t Number = ++FLatestLoad;
    FThread.Post([this, Number, AListPath, APersonalPath] {
        if (Number != FLatestLoad.load())
            return;
        try {
            const TLoadedWords Loaded = FWorker->Load(AListPath, APersonalPath);
            QMetaObject::invokeMethod(
                this,
                [this, Number, Loaded] {
                    if (Number != FLatestLoad.load())
                        return;
                    emit lexiconChanged(Loaded.Lexicon);
                    emit loaded(Loaded.Count, Loaded.AverageVowels);
                },
                Qt::QueuedConnection);
        } catch (...) {
            const std::exception_ptr Error = std::current_exception();
            QMetaObject::invokeMethod(
                this,
                [this, Number, Error] {
                    // On the window's thread, where an error that is not
                    // the user's ends the program, stale or not.
                    const QString Message = QString::fromStdString(UserErrorMessage(Error));
                    if (Number != FLatestLoad.load())
                        return;
                    emit lexiconChanged(nullptr);
                    emit loadFailed(Message);
                },
                Qt::QueuedConnection);
        }
    });
}

void TWordSearch::Search(const std::u16string& ASentence, const TLetters& ARemainder,
                         const std::u16string& AContains, bool bAlphabetical)
{
    const uint64_t Number = ++FLatestSearch;
    FThread.Post([this, Number, ASentence, ARemainder, AContains, bAlphabetical] {
        if (Number != FLatestSearch.load())
            return;
        const TWordQuery Query{ARemainder, TallyOf(AContains), bAlphabetical, Limit};
        auto Matches = std::make_shared<const TWordMatches>(FWorker->Find(ASentence, Query));
        QMetaObject::invokeMethod(
            this,
            [this, Number, Matches] {
                if (Number == FLatestSearch.load())
                    emit found(*Matches);
            },
            Qt::QueuedConnection);
        ++FAnswered;
    });
}

void TWordSearch::Hold()
{
    FThread.Post([this] { FHold.acquire(); });
}

void TWordSearch::Release()
{
    FHold.release();
}
