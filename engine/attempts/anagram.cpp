// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagram.h"

#include "attempts/anagramengine.h"
#include "letters/blanks.h"
#include "letters/normalize.h"
#include "letters/tally.h"

TAnagram::TAnagram(TAnagramEngine& AEngine) : FEngine(AEngine) {}

TAnagram::TAnagram(TAnagramEngine& AEngine, std::u16string&& AText,
                   const TLetters& ASentenceLetters)
    : FAnagram(std::move(AText)), FLetters(ASentenceLetters), FEngine(AEngine)
{
    // The tally starts from the sentence's letters less this text's, so a negative count is a
    // letter used more often than the sentence has it.
    ProcessString(FAnagram, false);
}

void TAnagram::SetAnagram(std::u16string_view AValue)
{
    FAnagram = AValue;
    // The flag is set before Recalculate so that the handler already sees the change.
    FEngine.FChanged = true;
    Recalculate();
}

void TAnagram::ProcessString(std::u16string_view S, bool bAdd, TLetters& ALetters)
{
    // Each letter adds 1 when bAdd is true and subtracts 1 otherwise.
    CountLetters(S, bAdd ? 1 : -1, ALetters);
}

void TAnagram::Recount()
{
    FLetters = FEngine.FSentenceLetters;
    ProcessString(FAnagram, false);
}

void TAnagram::Recalculate()
{
    Recount();
    if (FEngine.OnAnagramChanged)
        FEngine.OnAnagramChanged(FEngine, *this, FEngine.IndexOf(*this));
}

bool TAnagram::AllAvailable(std::u16string_view AKeyLetters, const TLetters& ALetters)
{
    for (char16_t L : AKeyLetters)
        if (ALetters[L] <= 0)
            return false;
    return true;
}

bool TAnagram::AcceptChar(char16_t Key) const
{
    return AllAvailable(TAnagramEngine::Normalize(Key), FLetters);
}

bool TAnagram::AcceptChar(char16_t Key, std::u16string_view Selection) const
{
    const std::u16string KeyLetters = TAnagramEngine::Normalize(Key);
    // A key that normalizes to no letters is always accepted.
    if (KeyLetters.empty())
        return true;
    // The sentence less the text plus the selection gives the letters free once the selection is
    // replaced.
    TLetters Scratch = FEngine.FSentenceLetters;
    ProcessString(FAnagram, false, Scratch);
    ProcessString(Selection, true, Scratch);
    return AllAvailable(KeyLetters, Scratch);
}

bool TAnagram::AcceptText(std::u16string_view AText, std::u16string_view Selection) const
{
    // The free letters are the tally plus the letters of the selection that the text replaces.
    TLetters Free = FLetters;
    ProcessString(Selection, true, Free);
    return Fits(TallyOf(AText), Free);
}

TAnagramStatus TAnagram::Status() const
{
    if (TrimBlanks(FEngine.Sentence()).empty() && TrimBlanks(FAnagram).empty())
        return TAnagramStatus::asEmpty;
    bool Available = false;
    for (char16_t L = u'A'; L <= u'Z'; ++L) {
        // Any negative count means the attempt uses more of a letter than the sentence has,
        // whatever else is left.
        if (FLetters[L] < 0)
            return TAnagramStatus::asExcess;
        Available = Available || FLetters[L] > 0;
    }
    // Letters left over make the attempt incomplete, and all zeros make it complete.
    return Available ? TAnagramStatus::asIncomplete : TAnagramStatus::asComplete;
}
