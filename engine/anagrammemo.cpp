// SPDX-License-Identifier: GPL-3.0-or-later
#include "anagrammemo.h"

#include <algorithm>

// Answers None when AMinLength is at least NoneFrom and Some when it is at most SomeUpTo, and
// Nothing otherwise; for example, with NoneFrom 5 and SomeUpTo 3, a minimum of 6 gives None, 2
// gives Some and 4 gives Nothing.
TAnagramMemo::TKnown TAnagramMemo::Lookup(const TLetterCounts& ARemainder,
                                          uint32_t AMinLength) const
{
    const auto Found = FFacts.find(ARemainder);
    if (Found == FFacts.end())
        return TKnown::Nothing;
    if (AMinLength >= Found->second.NoneFrom)
        return TKnown::None;
    if (AMinLength <= Found->second.SomeUpTo)
        return TKnown::Some;
    return TKnown::Nothing;
}

std::optional<uint32_t> TAnagramMemo::FirstEntry(const TLetterCounts& ARemainder,
                                                 uint32_t AMinLength) const
{
    const auto Found = FFacts.find(ARemainder);
    // The stored entry starts an anagram only for minimums up to SomeUpTo, so larger ones get no
    // entry.
    if (Found == FFacts.end() || AMinLength > Found->second.SomeUpTo)
        return std::nullopt;
    return Found->second.FirstEntry;
}

TAnagramMemo::TFact& TAnagramMemo::FactFor(const TLetterCounts& ARemainder)
{
    // Forgetting is always sound: what is forgotten is found again.
    if (FFacts.size() >= MaxFacts)
        FFacts.clear();
    // Creates a fact with the defaults, which claim nothing, when the remainder is new.
    return FFacts[ARemainder];
}

void TAnagramMemo::KeepNone(const TLetterCounts& ARemainder, uint32_t AMinLength)
{
    TFact& Fact = FactFor(ARemainder);
    // Keeping the smaller length widens the None answer to more minimums.
    Fact.NoneFrom = std::min(Fact.NoneFrom, AMinLength);
}

void TAnagramMemo::KeepSome(const TLetterCounts& ARemainder, uint32_t AMinLength,
                            uint32_t AFirstEntry)
{
    TFact& Fact = FactFor(ARemainder);
    // The entry is replaced only together with a larger SomeUpTo, so FirstEntry always belongs to
    // the length it is kept under.
    if (AMinLength > Fact.SomeUpTo) {
        Fact.SomeUpTo = AMinLength;
        Fact.FirstEntry = AFirstEntry;
    }
}
