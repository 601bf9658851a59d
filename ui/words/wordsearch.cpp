// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordsearch.h"

#include "words/wordworker.h"

TWordSearch::TWordSearch(QObject* AParent)
    : QObject(AParent), FWorker(std::make_unique<TWordWorker>())
{
}

TWordSearch::~TWordSearch() = default;

void TWordSearch::SetLexicon(std::shared_ptr<const TLexicon> ALexicon)
{
    FQuestions.Post([this, ALexicon] { FWorker->SetLexicon(ALexicon); });
}

void TWordSearch::Search(const std::u16string& ASentence, const TLetters& ARemainder,
                         const std::u16string& AFilter, TWordOrder AOrder)
{
    FQuestions.Ask([this, ASentence, ARemainder, AFilter, AOrder](const TQuestion& AQuestion) {
        TWordQuery Query;
        Query.Remainder = ARemainder;
        ApplyWordFilter(AFilter, Query);
        Query.Order = AOrder;
        Query.Limit = Limit;
        auto Matches = std::make_shared<const TWordMatches>(FWorker->Find(ASentence, Query));
        AQuestion.Answer([this, Matches] { emit found(*Matches); });
    });
}
