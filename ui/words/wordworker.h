// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/lexicon.h"

#include <memory>
#include <string>

// The word set searched and the search state that live on the search
// thread: only that thread ever touches them, so nothing here is locked.
class TWordWorker
{
public:
    // The words to search in from now on; null: none.
    void SetLexicon(std::shared_ptr<const TLexicon> ALexicon);

    // The words of the set that fit AQuery, ASentence being the text whose
    // letters the remainder comes from; none while there is no set.
    TWordMatches Find(const std::u16string& ASentence, const TWordQuery& AQuery);

private:
    std::shared_ptr<const TLexicon> FLexicon;
    // The entries that fit FSentence, kept while the sentence stays.
    std::u16string FSentence;
    std::unique_ptr<TSentenceView> FView;
};
