// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/lexicon.h"

#include "letters/normalize.h"
#include "letters/tally.h"
#include "words/flatindex.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

constexpr int MaxCount = std::numeric_limits<uint8_t>::max();
constexpr int ScarcityBits = 16;

// ASCII converts to itself, so most words of a list never need the
// converter; the rest go through the normalisation every tally uses.
void AppendLettersOfWord(std::u16string_view AWord, std::string& AOut)
{
    const bool bAscii =
        std::all_of(AWord.begin(), AWord.end(), [](char16_t C) { return C < 0x80; });
    const std::u16string Normalized = bAscii ? std::u16string() : Normalize(AWord);
    const std::u16string_view Text = bAscii ? AWord : std::u16string_view(Normalized);
    // Every unit is written and only a letter kept: no branch on the text.
    std::size_t Length = AOut.size();
    AOut.resize(Length + Text.size());
    for (const char16_t C : Text) {
        const char16_t L = FilterLetter(C);
        AOut[Length] = static_cast<char>(L);
        Length += L != 0;
    }
    AOut.resize(Length);
}

// The first twelve letters, five bits each, as one number that orders as
// they do (a word that ends sooner comes first): most words are told apart
// by it without reading their letters again.
uint64_t LetterPrefix(std::string_view ALetters)
{
    constexpr std::size_t Letters = 12;
    const std::size_t Taken = std::min(ALetters.size(), Letters);
    uint64_t Prefix = 0;
    for (std::size_t I = 0; I < Taken; ++I)
        Prefix = Prefix << 5 | (ALetters[I] - 'A' + 1u);
    return Prefix << 5 * (Letters - Taken);
}

// Sorts AKeys by their Prefix, keys of equal prefix kept in their order: a
// radix sort, twelve bits a pass, where comparing a hundred thousand words'
// prefixes took most of the time of ranking them.
template <typename TKey> void SortByPrefix(std::vector<TKey>& AKeys)
{
    constexpr int DigitBits = 12;
    constexpr int Digits = 5; // the 60 bits of LetterPrefix
    constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
    const auto DigitOf = [](const TKey& AKey, int ADigit) {
        return static_cast<std::size_t>(AKey.Prefix >> (ADigit * DigitBits)) & (Buckets - 1);
    };
    std::vector<std::array<uint32_t, Buckets>> Starts(Digits);
    for (const TKey& Key : AKeys)
        for (int D = 0; D < Digits; ++D)
            ++Starts[D][DigitOf(Key, D)];
    std::vector<TKey> Sorted(AKeys.size());
    for (int D = 0; D < Digits; ++D) {
        // Where every key has the same digit, as the last letters of short
        // words do, the pass would move nothing.
        if (Starts[D][DigitOf(AKeys.front(), D)] == AKeys.size())
            continue;
        uint32_t Start = 0;
        for (uint32_t& Count : Starts[D])
            Start += std::exchange(Count, Start);
        for (const TKey& Key : AKeys)
            Sorted[Starts[D][DigitOf(Key, D)]++] = Key;
        AKeys.swap(Sorted);
    }
}

// A name starts with a capital letter, accented or not ("Élite" too).
bool IsName(std::u16string_view AWord)
{
    return !AWord.empty() && IsCapital(AWord.front());
}

struct TRanked
{
    uint32_t Word;
    int32_t Usefulness;
    uint32_t Length;
    uint32_t Scarcity;
    bool bPersonal;
    uint32_t AlphabeticalRank;
};

// Only the first ACount need an order: a selection, then a sort of those.
template <typename TLess>
void TopInOrder(std::vector<TRanked>& AItems, std::size_t ACount, TLess ALess)
{
    if (ACount < AItems.size())
        std::nth_element(AItems.begin(), AItems.begin() + ACount, AItems.end(), ALess);
    std::sort(AItems.begin(), AItems.begin() + ACount, ALess);
}

} // namespace

// Row L counts one letter L.
constexpr std::array<TLetterCounts, LetterCount> TLexicon::OneHot = [] {
    std::array<TLetterCounts, LetterCount> Rows{};
    for (std::size_t L = 0; L < Rows.size(); ++L)
        Rows[L][L] = 1;
    return Rows;
}();

// Word K's letters, as it spells them, run from LetterStarts[K] up to
// LetterStarts[K + 1]: one buffer for a whole list.
struct TLexicon::TKeptWords
{
    std::string Letters;
    std::vector<std::size_t> LetterStarts{0};
    // Where each word was in the list given, and its entry.
    std::vector<uint32_t> Positions;
    std::vector<uint32_t> Entries;

    std::size_t Size() const { return Positions.size(); }
    void Reserve(std::size_t AWords)
    {
        LetterStarts.reserve(AWords + 1);
        Positions.reserve(AWords);
        Entries.reserve(AWords);
    }

    // Keeps the word at APosition of the list and gives its counts, unless
    // it has no letters, which makes it no word, or more of one letter than
    // a count holds, which no sentence one would type could fit.
    std::optional<TLetterCounts> Take(std::u16string_view AWord, std::size_t APosition)
    {
        const std::size_t Start = Letters.size();
        AppendLettersOfWord(AWord, Letters);
        const std::string_view Taken = std::string_view(Letters).substr(Start);
        const std::optional<TLetterCounts> Counts =
            Taken.empty() ? std::nullopt : CountsOfLetters(Taken);
        if (!Counts) {
            Letters.resize(Start);
            return std::nullopt;
        }
        LetterStarts.push_back(Letters.size());
        Positions.push_back(static_cast<uint32_t>(APosition));
        return Counts;
    }

    std::string_view LettersOf(std::size_t AWord) const
    {
        return std::string_view(Letters).substr(LetterStarts[AWord],
                                                LetterStarts[AWord + 1] - LetterStarts[AWord]);
    }

    // Each word's place in alphabetical order.
    std::vector<uint32_t> AlphabeticalRanks(const std::vector<TWord>& AWords) const
    {
        struct TKey
        {
            uint64_t Prefix;
            uint32_t Word;
        };
        std::vector<TKey> Keys(Size());
        for (uint32_t W = 0; W < Keys.size(); ++W)
            Keys[W] = TKey{LetterPrefix(LettersOf(W)), W};
        if (!Keys.empty())
            SortByPrefix(Keys);
        // Only the few words that share a prefix need all their letters, and
        // then their spelling, compared.
        for (auto Run = Keys.begin(); Run != Keys.end();) {
            const auto End = std::find_if(
                Run, Keys.end(), [&](const TKey& AKey) { return AKey.Prefix != Run->Prefix; });
            std::sort(Run, End, [&](const TKey& A, const TKey& B) {
                if (LettersOf(A.Word) != LettersOf(B.Word))
                    return LettersOf(A.Word) < LettersOf(B.Word);
                return AWords[Positions[A.Word]].Text < AWords[Positions[B.Word]].Text;
            });
            Run = End;
        }
        std::vector<uint32_t> RankOf(Keys.size());
        for (uint32_t R = 0; R < Keys.size(); ++R)
            RankOf[Keys[R].Word] = R;
        return RankOf;
    }
};

TLexicon::TLexicon(std::vector<TWord> AWords)
{
    TKeptWords Kept;
    GroupByLetters(AWords, Kept);
    PlaceWords(AWords, Kept);
}

TLexicon::TLexicon(std::span<const TEntry> AEntries, std::span<const TEntryWord> AWords,
                   std::u16string_view AText, std::shared_ptr<const void> AKeeper)
    : FEntries(AEntries), FWords(AWords), FText(std::span<const char16_t>(AText)),
      FKeeper(std::move(AKeeper))
{}

std::optional<TLetterCounts> TLexicon::CountsOfLetters(std::string_view ALetters)
{
    // No count of a word this short can overflow. Each letter adds its row
    // of OneHot to counts that stay in vector registers: adding to an array
    // of bytes in memory stalls at every letter that comes again.
    if (ALetters.size() <= MaxCount) {
        TLetterCounts Counts{};
        for (const char L : ALetters) {
            const TLetterCounts& Row = OneHot[static_cast<std::size_t>(L - 'A')];
            for (std::size_t I = 0; I < Counts.size(); ++I)
                Counts[I] += Row[I];
        }
        return Counts;
    }
    std::array<std::size_t, LetterCount> Tally{};
    for (const char L : ALetters)
        ++Tally[static_cast<std::size_t>(L - 'A')];
    TLetterCounts Counts{};
    for (int I = 0; I < LetterCount; ++I) {
        if (Tally[I] > MaxCount)
            return std::nullopt;
        Counts[I] = static_cast<uint8_t>(Tally[I]);
    }
    return Counts;
}

void TLexicon::GroupByLetters(const std::vector<TWord>& AWords, TKeptWords& AKept)
{
    // Entries by their counts, in a flat table: a map with a node per entry
    // took most of the time of indexing a large list.
    TFlatIndex EntryOfCounts;
    EntryOfCounts.Reserve(AWords.size());
    // Most letter sets have one word, so the entries come close to the words.
    FEntries.reserve(AWords.size());
    AKept.Reserve(AWords.size());
    const auto HashOf = [](const TLetterCounts& ACounts) {
        return HashBytes(ACounts.data(), ACounts.size());
    };
    std::vector<TLetterCounts> Batch;
    for (std::size_t First = 0; First < AWords.size(); First += TFlatIndex::PrefetchBatch) {
        const std::size_t FirstKept = AKept.Size();
        Batch.clear();
        for (std::size_t P = First; P < std::min(First + TFlatIndex::PrefetchBatch, AWords.size());
             ++P)
            if (const std::optional<TLetterCounts> Counts = AKept.Take(AWords[P].Text, P)) {
                EntryOfCounts.Prefetch(HashOf(*Counts));
                Batch.push_back(*Counts);
            }
        for (std::size_t K = 0; K < Batch.size(); ++K) {
            const TLetterCounts& Counts = Batch[K];
            const auto [Entry, bNew] = EntryOfCounts.Insert(
                HashOf(Counts), static_cast<uint32_t>(FEntries.size()),
                [&](uint32_t AEntry) { return FEntries[AEntry].Counts == Counts; });
            if (bNew) {
                const auto Length = static_cast<uint32_t>(AKept.LettersOf(FirstKept + K).size());
                FEntries.push_back(TEntry{Counts, MaskOf(Counts), Length, 0, 0});
            }
            ++FEntries[Entry].WordCount;
            AKept.Entries.push_back(Entry);
        }
    }
}

void TLexicon::PlaceWords(std::vector<TWord>& AWords, const TKeptWords& AKept)
{
    const std::vector<uint32_t> RankOf = AKept.AlphabeticalRanks(AWords);
    // Grouped by entry, keeping the list's order within each.
    std::vector<uint32_t> Next(FEntries.size());
    uint32_t First = 0;
    for (std::size_t E = 0; E < FEntries.size(); ++E) {
        FEntries[E].FirstWord = Next[E] = First;
        First += FEntries[E].WordCount;
    }
    FWords.resize(AKept.Size());
    std::size_t TextLength = 0;
    for (std::size_t W = 0; W < AKept.Size(); ++W)
        TextLength += AWords[AKept.Positions[W]].Text.size();
    FText.reserve(TextLength);
    for (std::size_t W = 0; W < AKept.Size(); ++W) {
        const TWord& Word = AWords[AKept.Positions[W]];
        // Field by field, so that the padding stays as resize zeroed it and
        // a cache file of the lexicon holds no stray bytes.
        TEntryWord& Placed = FWords[Next[AKept.Entries[W]]++];
        Placed.TextStart = static_cast<uint32_t>(FText.size());
        Placed.TextLength = static_cast<uint32_t>(Word.Text.size());
        Placed.Score = Word.Score;
        Placed.AlphabeticalRank = RankOf[W];
        Placed.bPersonal = Word.bPersonal;
        Placed.bName = IsName(Word.Text);
        FText.append(Word.Text.begin(), Word.Text.end());
    }
}

bool TLexicon::EntryFits(const TEntry& AEntry, const TLetterCounts& AFree, uint32_t AFreeMask)
{
    return (AEntry.Mask & ~AFreeMask) == 0 && CountsWithin(AEntry.Counts, AFree);
}

TWordMatches TLexicon::Find(const TWordQuery& AQuery) const
{
    std::vector<uint32_t> All(FEntries.size());
    for (uint32_t E = 0; E < All.size(); ++E)
        All[E] = E;
    return FindAmong(All, AQuery);
}

TLetters TLexicon::LetterTotals() const
{
    std::array<std::size_t, LetterCount> Totals{};
    for (const TEntry& Entry : FEntries)
        for (int L = 0; L < LetterCount; ++L)
            Totals[L] += std::size_t{Entry.Counts[L]} * Entry.WordCount;
    TLetters Letters;
    for (int L = 0; L < LetterCount; ++L)
        Letters[static_cast<char16_t>(u'A' + L)] = static_cast<int32_t>(
            std::min<std::size_t>(Totals[L], std::numeric_limits<int32_t>::max()));
    return Letters;
}

uint32_t TLexicon::LettersUsable(const TLetters& ARemainder) const
{
    const TLetterCounts Free = CountsOf(ARemainder);
    const uint32_t FreeMask = MaskOf(Free);
    uint32_t Used = 0;
    for (const TEntry& Entry : FEntries)
        if (EntryFits(Entry, Free, FreeMask))
            Used |= Entry.Mask;
    return Used;
}

std::vector<std::u16string> TLexicon::Extensions(std::u16string_view APrefix,
                                                 const TLetters& ARemainder,
                                                 std::size_t ALimit) const
{
    std::string Prefix;
    AppendLettersOfWord(APrefix, Prefix);
    std::vector<std::u16string> Found;
    if (Prefix.empty())
        return Found;
    TWordQuery Query;
    Query.Contains = TLetters();
    for (char L : Prefix)
        ++Query.Contains[static_cast<char16_t>(L)];
    Query.Remainder = ARemainder;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Query.Remainder[L] = std::max(ARemainder[L], 0) + Query.Contains[L];
    std::string Letters;
    for (std::u16string& Word : Find(Query).Words) {
        Letters.clear();
        AppendLettersOfWord(Word, Letters);
        if (Letters.size() > Prefix.size() && Letters.starts_with(Prefix)) {
            Found.push_back(std::move(Word));
            if (Found.size() == ALimit)
                break;
        }
    }
    return Found;
}

void ApplyWordFilter(std::u16string_view AFilter, TWordQuery& AQuery)
{
    AQuery.Pattern = TWordPattern::Of(AFilter);
    AQuery.Contains = AQuery.Pattern.PassesAll() ? TallyOf(AFilter) : AQuery.Pattern.Letters();
}

template <typename TIndices>
TWordMatches TLexicon::FindAmong(const TIndices& AEntries, const TWordQuery& AQuery) const
{
    // No word holds more than MaxCount of a letter: free counts cut there
    // fit the same words, and no word holds more than that of a letter asked.
    TWordMatches Matches;
    if (!CountsHold(AQuery.Contains))
        return Matches;
    const TLetterCounts Free = CountsOf(AQuery.Remainder);
    const uint32_t FreeMask = MaskOf(Free);
    const TLetterCounts Wanted = CountsOf(AQuery.Contains);
    const uint32_t WantedMask = MaskOf(Wanted);
    // 1 / count in fixed point, of the count as it is: a word that fits
    // uses at most the count of each letter, so its sum stays within
    // 26 << ScarcityBits.
    std::array<uint32_t, std::tuple_size_v<TLetterCounts>> Weight{};
    for (int I = 0; I < LetterCount; ++I) {
        const int32_t Count = AQuery.Remainder[static_cast<char16_t>(u'A' + I)];
        Weight[I] = Count > 0 ? (1u << ScarcityBits) / static_cast<uint32_t>(Count) : 0;
    }

    const bool bAllPass = AQuery.Pattern.PassesAll();
    std::vector<TRanked> Ranked;
    for (const uint32_t E : AEntries) {
        const TEntry& Entry = FEntries[E];
        if (!EntryFits(Entry, Free, FreeMask) || (Entry.Mask & WantedMask) != WantedMask ||
            !CountsWithin(Wanted, Entry.Counts))
            continue;
        uint32_t Scarcity = 0;
        for (std::size_t I = 0; I < Weight.size(); ++I)
            Scarcity += Entry.Counts[I] * Weight[I];
        for (uint32_t W = Entry.FirstWord; W < Entry.FirstWord + Entry.WordCount; ++W) {
            if (!bAllPass && !AQuery.Pattern.Matches(TextOf(FWords[W])))
                continue;
            Ranked.push_back(TRanked{W, UsefulnessOf(FWords[W].Score, Entry.Length), Entry.Length,
                                     Scarcity, FWords[W].bPersonal != 0,
                                     FWords[W].AlphabeticalRank});
        }
    }
    Matches.Count = Ranked.size();

    const auto Alphabetical = [](const TRanked& A, const TRanked& B) {
        return A.AlphabeticalRank < B.AlphabeticalRank;
    };
    const auto ByLength = [](const TRanked& A, const TRanked& B) {
        if (A.Length != B.Length)
            return A.Length > B.Length;
        if (A.Scarcity != B.Scarcity)
            return A.Scarcity > B.Scarcity;
        if (A.bPersonal != B.bPersonal)
            return A.bPersonal;
        return A.AlphabeticalRank < B.AlphabeticalRank;
    };
    const std::size_t Shown =
        AQuery.Limit == 0 ? Ranked.size() : std::min(AQuery.Limit, Ranked.size());
    const auto Useful = [&ByLength](const TRanked& A, const TRanked& B) {
        if (A.Usefulness != B.Usefulness)
            return A.Usefulness > B.Usefulness;
        return ByLength(A, B);
    };
    switch (AQuery.Order) {
    case TWordOrder::Useful:
        TopInOrder(Ranked, Shown, Useful);
        break;
    case TWordOrder::ByLength:
        TopInOrder(Ranked, Shown, ByLength);
        break;
    case TWordOrder::Alphabetical:
        TopInOrder(Ranked, Shown, Alphabetical);
        break;
    }
    Matches.Words.reserve(Shown);
    for (std::size_t I = 0; I < Shown; ++I)
        Matches.Words.emplace_back(TextOf(FWords[Ranked[I].Word]));
    return Matches;
}

TSentenceView::TSentenceView(const TLexicon& ALexicon, const TLetters& ASentence)
    : FLexicon(ALexicon)
{
    const TLetterCounts Free = CountsOf(ASentence);
    const uint32_t FreeMask = MaskOf(Free);
    for (uint32_t E = 0; E < ALexicon.FEntries.size(); ++E)
        if (TLexicon::EntryFits(ALexicon.FEntries[E], Free, FreeMask))
            FEntries.push_back(E);
}

TWordMatches TSentenceView::Find(const TWordQuery& AQuery) const
{
    return FLexicon.FindAmong(FEntries, AQuery);
}
