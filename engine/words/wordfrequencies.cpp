// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordfrequencies.h"

#include "files/filereading.h"
#include "files/textencoding.h"
#include "letters/blanks.h"
#include "letters/casefold.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A word's spelling as the list is looked up by: folded, with the
// apostrophe of an elision written one way whichever way the list wrote it.
struct TSpellingKey
{
    std::u16string_view Text;
    // Only a spelling with an apostrophe can be an elision.
    bool bApostrophe;
};

// Most words of a list are in lower-case ASCII already, and are their own
// key: they are only read, never copied. The rest are folded into ABuffer.
TSpellingKey SpellingKey(std::u16string_view AWord, std::u16string& ABuffer)
{
    // Without a branch per letter: most letters decide nothing.
    char16_t Seen = 0;
    bool bUpper = false;
    bool bApostrophe = false;
    for (const char16_t C : AWord) {
        Seen |= C;
        bUpper |= static_cast<char16_t>(C - u'A') < 26;
        bApostrophe |= C == u'\'';
    }
    if (Seen < 0x80 && !bUpper)
        return {AWord, bApostrophe};
    ABuffer.clear();
    AppendFolded(AWord, ABuffer);
    std::replace(ABuffer.begin(), ABuffer.end(), u'\u2019', u'\'');
    return {ABuffer, std::find(ABuffer.begin(), ABuffer.end(), u'\'') != ABuffer.end()};
}

uint64_t HashOf(std::u16string_view AKey)
{
    return HashBytes(AKey.data(), AKey.size() * sizeof(char16_t));
}

// The keys of a few words and their hashes, so that the table's slots for
// all of them are fetched before the first lookup waits for its own. Each
// key that needs folding has a buffer of its own, kept from one batch to
// the next: a list has a hundred thousand words.
struct TKeyBatch
{
    std::array<std::u16string, TFlatIndex::PrefetchBatch> Buffers;
    std::array<TSpellingKey, TFlatIndex::PrefetchBatch> Keys;
    std::array<uint64_t, TFlatIndex::PrefetchBatch> Hashes;
    std::size_t Count = 0;

    std::size_t Size() const { return Count; }
    void Clear() { Count = 0; }
    // Gives the hash of AWord's key.
    uint64_t Push(std::u16string_view AWord)
    {
        Keys[Count] = SpellingKey(AWord, Buffers[Count]);
        Hashes[Count] = HashOf(Keys[Count].Text);
        return Hashes[Count++];
    }
};

} // namespace

TWordFrequencies TWordFrequencies::FromFile(const std::string& APath)
{
    return FromBytes(ReadWholeFile(APath));
}

TWordFrequencies TWordFrequencies::FromBytes(std::string_view ABytes)
{
    return FromText(DecodeText(ABytes));
}

TWordFrequencies TWordFrequencies::FromText(std::u16string_view AText)
{
    TWordFrequencies Result;
    // Roughly one word per eight code units.
    Result.FIndex.Reserve(AText.size() / 8);
    Result.FRecords.reserve(AText.size() + RecordHead * AText.size() / 8);
    TKeyBatch Batch;
    std::size_t Rank = 0;
    const auto Apply = [&] {
        for (std::size_t K = 0; K < Batch.Size(); ++K)
            Result.Add(Batch.Keys[K].Text, Batch.Hashes[K], ++Rank);
        Batch.Clear();
    };
    while (!AText.empty()) {
        const std::size_t End = std::min(AText.find(u'\n'), AText.size());
        const std::u16string_view Word = TrimBlanks(AText.substr(0, End));
        AText.remove_prefix(std::min(End + 1, AText.size()));
        if (Word.empty())
            continue;
        Result.FIndex.Prefetch(Batch.Push(Word));
        if (Batch.Size() == TFlatIndex::PrefetchBatch)
            Apply();
    }
    Apply();
    Result.FUnknown = ScoreOfRank(std::max<std::size_t>(Rank, 1)) - UnknownStep;
    return Result;
}

void TWordFrequencies::Add(std::u16string_view AKey, uint64_t AHash, std::size_t ARank)
{
    // No word is that long; a record could not say its length.
    if (AKey.size() > std::numeric_limits<char16_t>::max())
        return;
    const auto Record = static_cast<uint32_t>(FRecords.size());
    const bool bNew =
        FIndex.Insert(AHash, Record, [&](uint32_t AOther) { return KeyOf(AOther) == AKey; })
            .second;
    if (!bNew)
        return;
    FRecords.push_back(static_cast<char16_t>(AKey.size()));
    FRecords.push_back(static_cast<char16_t>(-ScoreOfRank(ARank)));
    FRecords.append(AKey);
}

TWordScore TWordFrequencies::ScoreOfRank(std::size_t ARank)
{
    return -static_cast<TWordScore>(std::lround(100 * std::log(static_cast<double>(ARank))));
}

TWordScore TWordFrequencies::ScoreOf(std::u16string_view AWord) const
{
    std::u16string Buffer;
    const TSpellingKey Key = SpellingKey(AWord, Buffer);
    return ScoreOfKey(Key.Text, Key.bApostrophe);
}

TWordScore TWordFrequencies::ScoreOfKey(std::u16string_view AKey, bool bApostrophe) const
{
    return ScoreOfKey(AKey, HashOf(AKey), bApostrophe);
}

TWordScore TWordFrequencies::ScoreOfKey(std::u16string_view AKey, uint64_t AHash,
                                        bool bApostrophe) const
{
    if (const std::optional<TWordScore> Listed = ListedScore(AKey, AHash))
        return *Listed;
    // The lists were cut to words of two letters or more.
    if (AKey.size() == 1)
        return ScoreOfRank(OneLetterRank);
    if (!bApostrophe)
        return FUnknown;
    // An elision has letters on both sides of its apostrophe; "po'" has not.
    const std::size_t Apostrophe = AKey.find(u'\'');
    if (Apostrophe == 0 || Apostrophe + 1 == AKey.size())
        return FUnknown;
    // Lists split on the apostrophe or keep it, and may hold both spellings.
    const TWordScore Article =
        std::max({ListedScore(AKey.substr(0, Apostrophe + 1)).value_or(FUnknown),
                  ListedScore(AKey.substr(0, Apostrophe)).value_or(FUnknown)});
    const std::u16string_view Word = AKey.substr(Apostrophe + 1);
    return Article + ScoreOfKey(Word, Word.find(u'\'') != std::u16string_view::npos);
}

std::optional<TWordScore> TWordFrequencies::ListedScore(std::u16string_view AKey) const
{
    return ListedScore(AKey, HashOf(AKey));
}

std::optional<TWordScore> TWordFrequencies::ListedScore(std::u16string_view AKey,
                                                        uint64_t AHash) const
{
    const std::optional<uint32_t> Record =
        FIndex.Find(AHash, [&](uint32_t AOther) { return KeyOf(AOther) == AKey; });
    if (!Record)
        return std::nullopt;
    return ScoreAt(*Record);
}

std::u16string_view TWordFrequencies::KeyOf(uint32_t ARecord) const
{
    return std::u16string_view(FRecords).substr(ARecord + RecordHead, FRecords[ARecord]);
}

TWordScore TWordFrequencies::ScoreAt(uint32_t ARecord) const
{
    return -static_cast<TWordScore>(FRecords[ARecord + 1]);
}

void ScoreWords(std::vector<TWord>& AWords, const TWordFrequencies& AFrequencies)
{
    const TWordScore Personal = TWordFrequencies::ScoreOfRank(PersonalWordRank);
    TKeyBatch Batch;
    for (std::size_t First = 0; First < AWords.size(); First += TFlatIndex::PrefetchBatch) {
        const std::size_t Last = std::min(First + TFlatIndex::PrefetchBatch, AWords.size());
        for (std::size_t W = First; W < Last; ++W)
            AFrequencies.FIndex.Prefetch(Batch.Push(AWords[W].Text));
        for (std::size_t W = First; W < Last; ++W) {
            const std::size_t K = W - First;
            TWord& Word = AWords[W];
            Word.Score = AFrequencies.ScoreOfKey(Batch.Keys[K].Text, Batch.Hashes[K],
                                                 Batch.Keys[K].bApostrophe);
            if (Word.bPersonal)
                Word.Score = std::max(Word.Score, Personal);
        }
        Batch.Clear();
    }
}
