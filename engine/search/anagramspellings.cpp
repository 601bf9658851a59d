// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/anagramspellings.h"

#include <algorithm>
#include <limits>
#include <numeric>

TAnagramSpellings::TAnagramSpellings(const TSentenceEntries& AEntries, const TEntryScores& AScores)
    : FEntries(AEntries), FScores(AScores)
{}

TAnagramResult TAnagramSpellings::Spell(std::span<const uint32_t> AEntries,
                                        const TAnagramWords& APrefix)
{
    // Each spelling so far, with the words of every entry so far, entry
    // after entry.
    std::vector<TSpelling> Spellings{TSpelling{0, {}}};
    std::vector<uint32_t> Uses;
    std::vector<std::vector<uint32_t>> Words;
    for (std::size_t Start = 0; Start < AEntries.size();) {
        const uint32_t Entry = AEntries[Start];
        std::size_t End = Start;
        while (End < AEntries.size() && AEntries[End] == Entry)
            ++End;
        const std::vector<TSpelling> OfEntry = OfOneEntry(Entry, static_cast<uint32_t>(End - Start));
        Words.push_back(FWords);
        std::vector<TSpelling> Joined;
        Joined.reserve(Spellings.size() * OfEntry.size());
        for (const TSpelling& Before : Spellings)
            for (const TSpelling& Next : OfEntry) {
                TSpelling Both{Before.Score + Next.Score, Before.Picks};
                Both.Picks.insert(Both.Picks.end(), Next.Picks.begin(), Next.Picks.end());
                Joined.push_back(std::move(Both));
            }
        KeepBest(Joined);
        Spellings.swap(Joined);
        Uses.push_back(static_cast<uint32_t>(End - Start));
        Start = End;
    }

    TAnagramResult Result;
    const auto WordsOf = [&](const TSpelling& ASpelling) {
        TAnagramWords Spelt = APrefix;
        std::size_t Pick = 0;
        std::size_t Group = 0;
        for (std::size_t Start = 0; Start < AEntries.size(); Start += Uses[Group++])
            for (uint32_t U = 0; U < Uses[Group]; ++U)
                Spelt.emplace_back(
                    FEntries.Word(AEntries[Start], Words[Group][ASpelling.Picks[Pick++]]));
        return Spelt;
    };
    Result.Words = WordsOf(Spellings.front());
    for (std::size_t S = 1; S < Spellings.size(); ++S)
        Result.Also.push_back(WordsOf(Spellings[S]));
    const int64_t Penalties =
        AEntries.empty() ? 0 : int64_t{FScores.Penalty()} * (static_cast<int64_t>(AEntries.size()) - 1);
    Result.Score = static_cast<TAnagramScore>(Spellings.front().Score - Penalties);
    return Result;
}

std::vector<TAnagramSpellings::TSpelling> TAnagramSpellings::OfOneEntry(uint32_t AEntry,
                                                                        uint32_t ACount)
{
    FWords.clear();
    for (uint32_t W = 0; W < FEntries.WordCount(AEntry); ++W)
        if (FScores.WordUsable(AEntry, W))
            FWords.push_back(W);
    std::stable_sort(FWords.begin(), FWords.end(), [&](uint32_t A, uint32_t B) {
        return FEntries.WordScore(AEntry, A) > FEntries.WordScore(AEntry, B);
    });
    FWordScores.clear();
    for (const uint32_t W : FWords)
        FWordScores.push_back(FEntries.WordScore(AEntry, W));
    std::vector<TSpelling> Out;
    TSpelling Spelling{0, {}};
    int64_t Threshold = std::numeric_limits<int64_t>::min();
    Choose(0, ACount, Spelling, Out, Threshold);
    KeepBest(Out);
    return Out;
}

// The words are taken in order of their positions, a word again or a later
// one, so that each multiset comes once, and the spellings in order of
// their picks.
void TAnagramSpellings::Choose(uint32_t AFrom, uint32_t ALeft, TSpelling& ASpelling,
                               std::vector<TSpelling>& AOut, int64_t& AThreshold)
{
    if (ALeft == 0) {
        AOut.push_back(ASpelling);
        if (AOut.size() >= 2 * Kept) {
            KeepBest(AOut);
            AThreshold = AOut.back().Score;
        }
        return;
    }
    for (uint32_t P = AFrom; P < FWords.size(); ++P) {
        // Later words score no more: none of them can make it either.
        if (ASpelling.Score + ALeft * FWordScores[P] < AThreshold)
            return;
        ASpelling.Score += FWordScores[P];
        ASpelling.Picks.push_back(P);
        Choose(P, ALeft - 1, ASpelling, AOut, AThreshold);
        ASpelling.Picks.pop_back();
        ASpelling.Score -= FWordScores[P];
    }
}

void TAnagramSpellings::KeepBest(std::vector<TSpelling>& ASpellings)
{
    std::stable_sort(ASpellings.begin(), ASpellings.end(),
                     [](const TSpelling& A, const TSpelling& B) { return A.Score > B.Score; });
    if (ASpellings.size() > Kept)
        ASpellings.resize(Kept);
}
