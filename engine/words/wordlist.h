// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/filereading.h"
#include "words/flatindex.h"
#include "words/language.h"
#include "words/wordscore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TWord
{
    std::u16string Text;
    bool bPersonal = false;
    TWordScore Score = 0;
};

// The words of one or more lists, merged in the order they were given.
// Words equal without regard to case are one word, spelt as it came first,
// unless a list spells it later in small letters only ("May", then "may");
// a personal spelling always stays. Words that differ in an accent are
// different words.
class TWordList
{
public:
    // Adds the words of a list file, one per line (LF, CR LF or CR alone),
    // in UTF-16 after its mark, UTF-8 or else Windows-1252, leaving out
    // acronyms (see IsAcronym). Throws EFOpenError naming APath when it
    // cannot be read, EListMemoryError when memory runs out on it.
    void AddListFile(const std::string& APath);
    // The same for a personal list, whose words rank before the others and
    // where a line "-word" removes that word from what came before; an
    // acronym there is the user's own choice and is kept.
    void AddPersonalFile(const std::string& APath);
    // The same for a list file already read: nothing when there was no
    // such file. Throws EListMemoryError naming it.
    void AddList(const TFileSnapshot& AFile, bool bPersonal);
    // The same for the bytes of a list file.
    void AddListBytes(std::string_view ABytes, bool bPersonal);
    // A line holding a control character (NUL, a tab inside the word) is
    // left out and counted: no word holds one, and a list full of them was
    // not written as one.
    void AddListText(std::u16string_view AText, bool bPersonal);

    // A blank word, one without letters or one holding a control character
    // is no word and is left out.
    void Add(std::u16string_view AWord, bool bPersonal);
    void Remove(std::u16string_view AWord);

    // In the order the words were first given.
    std::vector<TWord> Words() const&;
    // The same, taking the words out of a list no longer needed, which is
    // left empty.
    std::vector<TWord> Words() &&;
    std::size_t Size() const { return FIndex.Size(); }
    // The lines left out for holding control characters.
    std::size_t Dropped() const { return FDropped; }

private:
    // AKey is AWord case-folded, AHash its hash.
    void AddFolded(std::u16string_view AWord, std::u16string_view AKey, uint64_t AHash,
                   bool bPersonal);
    void RemoveFolded(std::u16string_view AKey, uint64_t AHash);
    std::u16string_view KeyOf(uint32_t AWord) const;

    // Every word ever added, in order; a removed one is kept but skipped.
    std::vector<TWord> FWords;
    std::vector<bool> FRemoved;
    // The case-folded spellings of FWords one after another, word I's from
    // FFoldedStarts[I] up to FFoldedStarts[I + 1]: one buffer for a whole
    // list instead of a string per word.
    std::u16string FFolded;
    std::vector<std::size_t> FFoldedStarts{0};
    // Positions in FWords of the words present, by their folded spelling.
    TFlatIndex FIndex;
    std::size_t FDropped = 0;
};

// An entry whose first two characters are capitals: an acronym ("CD",
// "HTML") or one of its forms ("ABCs", "AC's", "OSes"), which no anagram is
// made of. A name starts with one capital only ("Roma", "McCarthy",
// "L'Italia").
bool IsAcronym(std::u16string_view AWord);
// Whether C is a capital letter, accented or not.
bool IsCapital(char16_t C);

// Where the system's Italian word list is installed.
inline constexpr const char* SystemWordListPath = "/usr/share/dict/italian";

// The program's own word set: the list at AListPath, for Italian the
// one-letter words that its lists leave out (English lists have them), then
// the personal list at APersonalPath when it exists (an empty path: none).
// Throws EFOpenError as the readers do.
TWordList DefaultWordList(const std::string& AListPath, const std::string& APersonalPath,
                          TLanguage ALanguage = DefaultLanguage);
// The same from the files as already read: the list, and the personal list
// when there is one (its snapshot then holds bytes). Throws
// EListMemoryError naming the list that memory runs out on.
TWordList DefaultWordList(const TFileSnapshot& AList, const TFileSnapshot& APersonal,
                          TLanguage ALanguage);
