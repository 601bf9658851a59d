// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordsearch.h"

#include "letters/tally.h"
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
                         const std::u16string& AContains, TWordOrder AOrder)
{
    FQuestions.Ask([this, ASentence, ARemainder, AContains, AOrder](const TQuestion& AQuestion) {
        const TWordQuery Query{ARemainder, TallyOf(AContains), AOrder, Limit};
        auto Matches = std::make_shared<const TWordMatches>(FWorker->Find(ASentence, Query));
        AQuestion.Answer([this, Matches] { emit found(*Matches); });
    });
}
