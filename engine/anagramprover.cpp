// SPDX-License-Identifier: GPL-3.0-or-later
#include "anagramprover.h"

#include <numeric>

namespace {

uint32_t LetterTotal(const TLetterCounts& ACounts)
{
    // Summing the counts gives the remainder's number of letters.
    return std::accumulate(ACounts.begin(), ACounts.end(), 0u);
}

} // namespace

TAnagramProver::TAnagramProver(const TSentenceEntries& AEntries, TAnagramMemo& AMemo,
                               TSearchControl& AControl)
    : FEntries(AEntries), FMemo(AMemo), FControl(AControl)
{}

TAnagramProver::TProof TAnagramProver::Prove(const TLetterCounts& ARemainder,
                                             std::span<const uint32_t> AFrom, uint32_t AMinLength)
{
    // Search reads and writes the memo under this minimum at every depth.
    FMinLength = AMinLength;
    // Each depth takes a letter at least: the lists never move while in use.
    if (FFitting.size() <= LetterTotal(ARemainder))
        FFitting.resize(LetterTotal(ARemainder) + 1);
    return Search(ARemainder, AFrom, 0);
}

TAnagramProver::TProof TAnagramProver::Search(const TLetterCounts& ARemainder,
                                              std::span<const uint32_t> AFrom, std::size_t ADepth)
{
    // An empty remainder is made of no words, so it counts as an anagram.
    if (ARemainder == TLetterCounts{})
        return TProof::Some;
    switch (FMemo.Lookup(ARemainder, FMinLength)) {
    case TAnagramMemo::TKnown::None:
        return TProof::None;
    case TAnagramMemo::TKnown::Some:
        return TProof::Some;
    case TAnagramMemo::TKnown::Nothing:
        break;
    }
    // The step is taken only after the memo misses, so known answers cost no step.
    if (FControl.Step())
        return TProof::Stopped;
    // This depth's list holds the entries that fit here and is passed down, so deeper levels
    // choose only among them.
    std::vector<uint32_t>& Fitting = FFitting[ADepth];
    const TSentenceEntries::TPivot Pivot = FEntries.Fitting(AFrom, ARemainder, Fitting);
    for (const uint32_t I : Fitting) {
        const TSentenceEntries::TEntry& Entry = FEntries[I];
        // Only entries holding the pivot letter are tried; with no holders nothing is tried and
        // the remainder is kept as None.
        if (Pivot.Holders == 0 || !(Entry.Mask >> Pivot.Letter & 1))
            continue;
        switch (Search(CountsMinus(ARemainder, Entry.Counts), Fitting, ADepth + 1)) {
        case TProof::Some:
            FMemo.KeepSome(ARemainder, FMinLength, I);
            return TProof::Some;
        case TProof::Stopped:
            // A stopped search proved nothing, so nothing is kept in the memo.
            return TProof::Stopped;
        case TProof::None:
            break;
        }
    }
    // Every candidate failed, so the remainder has no anagram under this minimum.
    FMemo.KeepNone(ARemainder, FMinLength);
    return TProof::None;
}

std::vector<uint32_t> TAnagramProver::Example(TLetterCounts ARemainder, uint32_t AMinLength)
{
    std::vector<uint32_t> Chosen;
    // The candidates are the first CountAtLeast(AMinLength) entry indices, counting from 0.
    std::vector<uint32_t> All(FEntries.CountAtLeast(AMinLength));
    std::iota(All.begin(), All.end(), 0u);
    while (ARemainder != TLetterCounts{}) {
        // The memo may have forgotten part of the way: prove it again.
        std::optional<uint32_t> First = FMemo.FirstEntry(ARemainder, AMinLength);
        // Prove runs only when the memo has no entry, and if it is stopped First stays empty.
        if (!First && Prove(ARemainder, All, AMinLength) == TProof::Some)
            First = FMemo.FirstEntry(ARemainder, AMinLength);
        // An empty result stands both for no anagram and for a stopped proof.
        if (!First)
            return {};
        Chosen.push_back(*First);
        // The memo promises that what remains after the chosen entry is known to have an anagram,
        // so the loop continues from it.
        ARemainder = CountsMinus(ARemainder, FEntries[*First].Counts);
    }
    return Chosen;
}
