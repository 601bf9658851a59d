// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordworker.h"

#include "letters/tally.h"

void TWordWorker::SetLexicon(std::shared_ptr<const TLexicon> ALexicon)
{
    // The view refers to the lexicon and goes first.
    FView.reset();
    FSentence.clear();
    FLexicon = std::move(ALexicon);
}

TWordMatches TWordWorker::Find(const std::u16string& ASentence, const TWordQuery& AQuery)
{
    if (!FLexicon)
        return {};
    if (!FView || ASentence != FSentence) {
        FSentence = ASentence;
        FView = std::make_unique<TSentenceView>(*FLexicon, TallyOf(FSentence));
    }
    return FView->Find(AQuery);
}
