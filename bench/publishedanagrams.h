// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/wordlist.h"

#include <string>
#include <string_view>
#include <vector>

// Published anagrams, "subject = famous anagram", in Italian and English:
// what the helpers are measured on, whether they put the anagram a person
// once found among the first results.
struct TPublishedAnagram
{
    // "it" or "en".
    std::string Language;
    std::u16string Subject;
    std::u16string Anagram;
    std::string Source;
};

// Reads the tab-separated rows of APath (language, subject, anagram,
// source); lines starting with '#' are comments. Throws std::runtime_error
// naming the file and line when a row is not of that shape.
std::vector<TPublishedAnagram> ReadPublishedAnagrams(const std::string& APath);

// The words of a published text as a word list spells them: split at blanks
// and hyphens, with the punctuation around each word left out ("Alas!" is
// "Alas", "d'oro" stays whole).
std::vector<std::u16string> WordsOf(std::u16string_view AText);

// The words' normalised letters, sorted: two anagrams equal as multisets of
// words whatever their order, case and accents.
std::vector<std::u16string> NormalizedWords(const std::vector<std::u16string>& AWords);

// The longest of AWords in letters, the first of them on a tie.
std::u16string LongestWord(const std::vector<std::u16string>& AWords);

// Where the system's word list of ALanguage is installed.
std::string WordListPathOf(const std::string& ALanguage);

// The word set that the program builds from that list. Throws EFOpenError
// when it cannot be read.
TWordList WordListOf(const std::string& ALanguage);
