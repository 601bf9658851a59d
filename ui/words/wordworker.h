// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/lexicon.h"

#include <cstddef>
#include <memory>
#include <string>

// What a load of the word set gives.
struct TLoadedWords
{
    std::size_t Count = 0;
    // The share of vowels among all the letters of the words, in percent.
    int AverageVowels = 0;
    // Shared with the anagram searches; it never changes.
    std::shared_ptr<const TLexicon> Lexicon;
};

// The word set and the search state that live on the search thread: only
// that thread ever touches them, so nothing here is locked.
class TWordWorker
{
public:
    // Reads the word set anew (see DefaultWordList). On failure the former
    // set is gone too, and EFOpenError naming the file follows.
    TLoadedWords Load(const std::string& AListPath, const std::string& APersonalPath);

    // The words of the set that fit AQuery, ASentence being the text whose
    // letters the remainder comes from; none while no set is loaded.
    TWordMatches Find(const std::u16string& ASentence, const TWordQuery& AQuery);

private:
    void Forget();

    std::shared_ptr<const TLexicon> FLexicon;
    // The entries that fit FSentence, kept while the sentence stays.
    std::u16string FSentence;
    std::unique_ptr<TSentenceView> FView;
};
