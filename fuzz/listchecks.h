// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What must hold for any bytes read as a word list or a personal list,
// shared by the fuzz targets and the replay of their corpus. Each check
// gives what failed, or nothing.
#include "files/fileerror.h"
#include "files/filereading.h"
#include "files/utf8.h"
#include "letters/blanks.h"
#include "letters/casefold.h"
#include "words/listtext.h"
#include "words/personalwords.h"
#include "words/wordlist.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace listchecks {

// A word as a list gives it: trimmed, on one line, without control
// characters.
inline std::string CheckWords(const TWordList& AList)
{
    const std::vector<TWord> Words = AList.Words();
    if (Words.size() != AList.Size())
        return "the list counts " + std::to_string(AList.Size()) + " words and gives " +
               std::to_string(Words.size());
    for (const TWord& Word : Words)
        if (Word.Text.empty() || TrimBlanks(Word.Text) != Word.Text || HoldsControl(Word.Text))
            return "a word that no list holds: \"" + Utf16ToUtf8(Word.Text) + "\"";
    return {};
}

inline bool HasWord(const TWordList& AList, std::u16string_view AWord)
{
    const std::vector<TWord> Words = AList.Words();
    return std::any_of(Words.begin(), Words.end(),
                       [&](const TWord& W) { return FoldCase(W.Text) == FoldCase(AWord); });
}

inline bool SaysWord(const std::vector<TPersonalLine>& ALines, const TPersonalLine& ALine)
{
    return std::any_of(ALines.begin(), ALines.end(), [&](const TPersonalLine& L) {
        return L.bExcluded == ALine.bExcluded && FoldCase(L.Word) == FoldCase(ALine.Word);
    });
}

// Any bytes read as a plain list and as a personal one.
inline std::string CheckWordList(std::string_view ABytes)
{
    for (const bool bPersonal : {false, true}) {
        TWordList List;
        List.AddListBytes(ABytes, bPersonal);
        if (std::string Failed = CheckWords(List); !Failed.empty())
            return Failed;
    }
    for (const TPersonalLine& Line : PersonalLinesOf(ABytes))
        if (HoldsControl(Line.Word) || TrimBlanks(Line.Word) != Line.Word)
            return "a personal line that no list holds: \"" + Utf16ToUtf8(Line.Word) + "\"";
    return {};
}

// A personal list at APath holding ABytes: a word appended to it is read
// as added, the words that were there stay, and an exclusion appended
// after takes the word out again.
inline std::string CheckPersonalList(std::string_view ABytes, const std::string& APath)
{
    static constexpr std::u16string_view Word = u"zuzzurellone";
    std::ofstream(APath, std::ios::binary | std::ios::trunc)
        .write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
    const std::vector<TPersonalLine> Before = PersonalLines(APath);
    AddPersonalWord(APath, Word);
    const std::vector<TPersonalLine> After = PersonalLines(APath);
    if (!SaysWord(After, {std::u16string(Word), false}))
        return "the word appended is not among the personal lines";
    for (const TPersonalLine& Line : Before)
        if (!SaysWord(After, Line))
            return "\"" + Utf16ToUtf8(Line.Word) + "\" went missing when a word was appended";
    TWordList List;
    List.AddPersonalFile(APath);
    if (!HasWord(List, Word))
        return "the word appended is not in the word list";
    ExcludePersonalWord(APath, Word);
    TWordList Excluded;
    Excluded.AddPersonalFile(APath);
    if (HasWord(Excluded, Word))
        return "the word excluded after is still in the word list";
    return CheckWords(Excluded);
}

} // namespace listchecks
