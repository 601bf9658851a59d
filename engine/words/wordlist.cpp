// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordlist.h"

#include "letters/blanks.h"
#include "letters/casefold.h"
#include "files/filereading.h"
#include "files/safefile.h"
#include "letters/letters.h"
#include "letters/normalize.h"
#include "letters/tally.h"
#include "files/fileerror.h"
#include "words/listtext.h"

#include <algorithm>
#include <new>
#include <optional>

namespace {

bool HasLetters(std::u16string_view AWord)
{
    // Most words of a list show a plain letter at once; the converter is
    // needed only to learn whether other characters stand for letters.
    if (std::any_of(AWord.begin(), AWord.end(), [](char16_t C) { return FilterLetter(C) != 0; }))
        return true;
    const TLetters Tally = TallyOf(AWord);
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        if (Tally[L] > 0)
            return true;
    return false;
}

uint64_t HashOf(std::u16string_view AFolded)
{
    return HashBytes(AFolded.data(), AFolded.size() * sizeof(char16_t));
}

// Lines of a list waiting to be looked up, their words' spellings folded
// into one buffer and hashed: the table's slots for all of them are fetched
// before the first lookup waits for its own.
class TLineBatch
{
public:
    struct TLine
    {
        std::u16string_view Word;
        bool bRemove;
        uint64_t Hash;
        std::size_t KeyStart;
        std::size_t KeyLength;
    };

    // Gives the hash of the word's folded spelling.
    uint64_t Push(std::u16string_view AWord, bool bRemove)
    {
        const std::size_t Start = FKeys.size();
        AppendFolded(AWord, FKeys);
        const std::size_t Length = FKeys.size() - Start;
        FLines.push_back(TLine{AWord, bRemove, HashOf(KeyAt(Start, Length)), Start, Length});
        return FLines.back().Hash;
    }

    std::size_t Size() const { return FLines.size(); }
    const TLine& operator[](std::size_t ALine) const { return FLines[ALine]; }
    std::u16string_view KeyOf(std::size_t ALine) const
    {
        return KeyAt(FLines[ALine].KeyStart, FLines[ALine].KeyLength);
    }
    void Clear()
    {
        FLines.clear();
        FKeys.clear();
    }

private:
    std::u16string_view KeyAt(std::size_t AStart, std::size_t ALength) const
    {
        return std::u16string_view(FKeys).substr(AStart, ALength);
    }

    std::vector<TLine> FLines;
    std::u16string FKeys;
};

// CR alone ends a line too, as old Mac editors left it; the CR LF of other
// lists gives an empty line between, which names no word.
template <typename TVisit> void ForEachLine(std::u16string_view AText, TVisit AVisit)
{
    while (!AText.empty()) {
        const auto End = std::find_if(AText.begin(), AText.end(),
                                      [](char16_t C) { return C == u'\n' || C == u'\r'; });
        const auto Length = static_cast<std::size_t>(End - AText.begin());
        AVisit(TrimBlanks(AText.substr(0, Length)));
        AText.remove_prefix(std::min(Length + 1, AText.size()));
    }
}

// Reads a list with AReader; memory that runs out on the way is the list's
// size, and the user is told which list that is.
template <typename TReader> void ReadList(const std::string& APath, TReader AReader)
{
    try {
        AReader();
    } catch (const std::bad_alloc&) {
        throw EListMemoryError(APath);
    }
}

} // namespace

void TWordList::AddListFile(const std::string& APath)
{
    ReadList(APath, [&] { AddListBytes(ReadWholeFile(APath), false); });
}

void TWordList::AddPersonalFile(const std::string& APath)
{
    ReadList(APath, [&] {
        // The list is rewritten when a line is taken out of it: a rewrite
        // cut short is finished before the words are read.
        RestoreInterruptedSave(APath);
        AddListBytes(ReadWholeFile(APath), true);
    });
}

void TWordList::AddList(const TFileSnapshot& AFile, bool bPersonal)
{
    if (AFile.Bytes)
        ReadList(AFile.Path, [&] { AddListBytes(*AFile.Bytes, bPersonal); });
}

void TWordList::AddListBytes(std::string_view ABytes, bool bPersonal)
{
    AddListText(DecodeListText(ABytes), bPersonal);
}

void TWordList::AddListText(std::u16string_view AText, bool bPersonal)
{
    // Roughly one word per ten code units; too small a table would be
    // rebuilt again and again on a large list.
    const std::size_t Expected = AText.size() / 10;
    FIndex.Reserve(FIndex.Size() + Expected);
    FFolded.reserve(FFolded.size() + AText.size());
    // Growing by doubling would move every word several times over.
    if (FWords.size() + Expected > FWords.capacity())
        FWords.reserve(std::max(FWords.size() + Expected, 2 * FWords.capacity()));
    TLineBatch Batch;
    const auto Apply = [&] {
        for (std::size_t I = 0; I < Batch.Size(); ++I) {
            const TLineBatch::TLine& Line = Batch[I];
            if (Line.bRemove)
                RemoveFolded(Batch.KeyOf(I), Line.Hash);
            else
                AddFolded(Line.Word, Batch.KeyOf(I), Line.Hash, bPersonal);
        }
        Batch.Clear();
    };
    ForEachLine(AText, [&](std::u16string_view ALine) {
        if (HoldsControl(ALine)) {
            ++FDropped;
            return;
        }
        const bool bRemove = bPersonal && ALine.starts_with(u'-');
        const std::u16string_view Word = bRemove ? TrimBlanks(ALine.substr(1)) : ALine;
        if (!bRemove && (!HasLetters(Word) || (!bPersonal && IsAcronym(Word))))
            return;
        FIndex.Prefetch(Batch.Push(Word, bRemove));
        if (Batch.Size() == TFlatIndex::PrefetchBatch)
            Apply();
    });
    Apply();
}

void TWordList::Add(std::u16string_view AWord, bool bPersonal)
{
    AWord = TrimBlanks(AWord);
    if (HoldsControl(AWord) || !HasLetters(AWord))
        return;
    const std::u16string Key = FoldCase(AWord);
    AddFolded(AWord, Key, HashOf(Key), bPersonal);
}

void TWordList::Remove(std::u16string_view AWord)
{
    const std::u16string Key = FoldCase(TrimBlanks(AWord));
    RemoveFolded(Key, HashOf(Key));
}

void TWordList::AddFolded(std::u16string_view AWord, std::u16string_view AKey, uint64_t AHash,
                          bool bPersonal)
{
    const auto [Word, bAdded] =
        FIndex.Insert(AHash, static_cast<uint32_t>(FWords.size()),
                      [&](uint32_t AOther) { return KeyOf(AOther) == AKey; });
    if (!bAdded) {
        TWord& Known = FWords[Word];
        if (bPersonal)
            Known.bPersonal = true; // the user's own choice ranks it, spelling stays
        // Lists sort capitals first: one that holds "May" and "may" has the
        // common word, which can also be a name.
        else if (!Known.bPersonal && AWord == AKey)
            Known.Text = AWord;
        return;
    }
    FWords.push_back(TWord{std::u16string(AWord), bPersonal});
    FRemoved.push_back(false);
    FFolded.append(AKey);
    FFoldedStarts.push_back(FFolded.size());
}

void TWordList::RemoveFolded(std::u16string_view AKey, uint64_t AHash)
{
    const std::optional<uint32_t> Word =
        FIndex.Erase(AHash, [&](uint32_t AOther) { return KeyOf(AOther) == AKey; });
    if (Word)
        FRemoved[*Word] = true;
}

std::u16string_view TWordList::KeyOf(uint32_t AWord) const
{
    return std::u16string_view(FFolded).substr(FFoldedStarts[AWord],
                                               FFoldedStarts[AWord + 1] - FFoldedStarts[AWord]);
}

std::vector<TWord> TWordList::Words() &&
{
    std::vector<TWord> Result;
    // Without a removal the words are already the list to give: a copy
    // would touch every word of a large list once more.
    if (FIndex.Size() == FWords.size()) {
        Result = std::move(FWords);
    } else {
        Result.reserve(FIndex.Size());
        for (std::size_t I = 0; I < FWords.size(); ++I)
            if (!FRemoved[I])
                Result.push_back(std::move(FWords[I]));
    }
    // The words are gone: the list left holds none, rather than an index of
    // words no longer there. The lines dropped were still read.
    FWords.clear();
    FRemoved.clear();
    FFolded.clear();
    FFoldedStarts.assign(1, 0);
    FIndex = TFlatIndex();
    return Result;
}

std::vector<TWord> TWordList::Words() const&
{
    std::vector<TWord> Result;
    Result.reserve(FIndex.Size());
    for (std::size_t I = 0; I < FWords.size(); ++I)
        if (!FRemoved[I])
            Result.push_back(FWords[I]);
    return Result;
}

bool IsCapital(char16_t C)
{
    if (C < 0x80)
        return C >= u'A' && C <= u'Z';
    return FoldCase(C) != C;
}

bool IsAcronym(std::u16string_view AWord)
{
    return AWord.size() >= 2 && IsCapital(AWord[0]) && IsCapital(AWord[1]);
}

TWordList DefaultWordList(const std::string& AListPath, const std::string& APersonalPath,
                          TLanguage ALanguage)
{
    TFileSnapshot List{AListPath, std::nullopt, 0};
    ReadList(AListPath, [&] { List.Bytes = ReadWholeFile(AListPath); });
    TFileSnapshot Personal{APersonalPath, std::nullopt, 0};
    if (!APersonalPath.empty())
        ReadList(APersonalPath, [&] { Personal.Bytes = ReadFileIfExists(APersonalPath); });
    return DefaultWordList(List, Personal, ALanguage);
}

TWordList DefaultWordList(const TFileSnapshot& AList, const TFileSnapshot& APersonal,
                          TLanguage ALanguage)
{
    TWordList List;
    List.AddList(AList, false);
    if (ALanguage == TLanguage::lgItalian)
        for (const std::u16string_view Word : {u"a", u"e", u"è", u"i", u"o"})
            List.Add(Word, false);
    List.AddList(APersonal, true);
    return List;
}
