// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordworker.h"

#include "letters/tally.h"
#include "words/wordlist.h"

namespace {

int AverageVowels(const std::vector<TWord>& AWords)
{
    TLetters Total;
    for (const TWord& Word : AWords) {
        const TLetters Letters = TallyOf(Word.Text);
        for (char16_t L = u'A'; L <= u'Z'; ++L)
            Total[L] += Letters[L];
    }
    return VowelPercent(Total);
}

} // namespace

TLoadedWords TWordWorker::Load(const std::string& AListPath, const std::string& APersonalPath)
{
    Forget();
    std::vector<TWord> Words = DefaultWordList(AListPath, APersonalPath).Words();
    TLoadedWords Loaded{Words.size(), AverageVowels(Words), nullptr};
    FLexicon = std::make_shared<const TLexicon>(std::move(Words));
    Loaded.Lexicon = FLexicon;
    return Loaded;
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

void TWordWorker::Forget()
{
    // The view refers to the lexicon and goes first.
    FView.reset();
    FSentence.clear();
    FLexicon.reset();
}
