// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

// The generator is seeded from the steady clock, so Shuffle gives a different order on each run;
// the single attempt added here means a new engine has a current attempt at index 0 straight away.
TAnagramEngine::TAnagramEngine()
    : FRandom(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count()))
{
    AddAnagram();
}

TAnagramEngine::~TAnagramEngine() = default;

void TAnagramEngine::Clear()
{
    // The sentence is emptied before the attempts are dropped and rebuilt, so the fresh attempt is
    // recalculated against an empty sentence rather than the old one.
    AssignSentence(u"");
    // Zero is the index of the one attempt AddAnagram puts in below; ClearAnagrams leaves the
    // index alone.
    FAnagramIndex = 0;
    ClearAnagrams();
    // The new attempt is announced while the old letter order still stands.
    AddAnagram();
    // The letter order is reset only after the new attempt has been announced, as the comment
    // above requires.
    FOrder.Sort();
    // Clear leaves the document unchanged whatever the steps above did; OnEngineCleared comes
    // last, when the engine holds exactly one attempt at index 0.
    FChanged = false;
    if (OnEngineCleared)
        OnEngineCleared(*this);
}

void TAnagramEngine::ClearAnagrams()
{
    // This frees every attempt but touches neither the current index nor FChanged; until an
    // attempt is added, CurrentAnagram throws.
    FAnagramList.clear();
    if (OnAnagramsReset)
        OnAnagramsReset(*this);
}

void TAnagramEngine::AddAnagram()
{
    Append(std::make_unique<TAnagram>(*this));
    // Recalculate runs after Append has raised OnAnagramInserted, so that handler sees the attempt
    // before it is recalculated; AddAnagram changes neither the current index nor FChanged.
    FAnagramList.back()->Recalculate();
}

void TAnagramEngine::Append(std::unique_ptr<TAnagram> AAnagram)
{
    FAnagramList.push_back(std::move(AAnagram));
    // The index reported is always the last one, since the attempt was pushed onto the back.
    if (OnAnagramInserted)
        OnAnagramInserted(*this, *FAnagramList.back(), AnagramsCount() - 1);
}

void TAnagramEngine::RemoveAnagram(int32_t AIndex)
{
    CheckIndex(AIndex, "RemoveAnagram");
    // Kept until the listener has let go of it.
    const std::unique_ptr<TAnagram> Removed = std::move(FAnagramList[AIndex]);
    FAnagramList.erase(FAnagramList.begin() + AIndex);
    // Examples with five attempts and current 3: removing 1 makes it 2, the same attempt; removing
    // 3 keeps it 3, now the next attempt; with current 4, removing 4 clamps it to 3. Removing the
    // only attempt leaves it at -1.
    if (AIndex < FAnagramIndex)
        --FAnagramIndex;
    else if (FAnagramIndex >= AnagramsCount())
        FAnagramIndex = AnagramsCount() - 1;
    FChanged = true;
    if (OnAnagramRemoved)
        OnAnagramRemoved(*this, *Removed, AIndex);
}

void TAnagramEngine::MoveCurrentTo(int32_t ANewIndex)
{
    // This returns before the index checks, so moving to the same place raises no event and leaves
    // FChanged alone, even on an empty list.
    if (ANewIndex == FAnagramIndex)
        return;
    CheckIndex(FAnagramIndex, "MoveCurrentTo");
    CheckIndex(ANewIndex, "MoveCurrentTo");
    const auto From = FAnagramList.begin() + FAnagramIndex;
    const auto To = FAnagramList.begin() + ANewIndex;
    // Both rotations shift by one the attempts in between: with a b c d e and current 1 moving to
    // 3, the second gives a c d b e; moving 3 to 1, the first gives a d b c e.
    if (ANewIndex < FAnagramIndex)
        std::rotate(To, From, From + 1);
    else
        std::rotate(From, From + 1, To + 1);
    // FromIndex keeps the old position for the event, and the current index follows the moved
    // attempt.
    const int32_t FromIndex = std::exchange(FAnagramIndex, ANewIndex);
    // The order is the user's arrangement and is saved with the attempts.
    FChanged = true;
    if (OnAnagramMoved)
        OnAnagramMoved(*this, *FAnagramList[ANewIndex], FromIndex, ANewIndex);
}

void TAnagramEngine::Shuffle()
{
    // A Fisher–Yates shuffle over the positions 'A' to 'Z': each step swaps position N with one
    // drawn uniformly from 'A' to N, so every order is equally likely. The loop stops at 'B'
    // because 'A' has nothing left to swap with.
    for (char16_t N = u'Z'; N >= u'B'; --N) {
        // N - u'A' is the last offset the draw may pick: 25 for 'Z', 1 for 'B'.
        std::uniform_int_distribution<int> Draw(0, N - u'A');
        const auto J = static_cast<char16_t>(u'A' + Draw(FRandom));
        std::swap(FOrder[N], FOrder[J]);
    }
    FChanged = true;
    // The current attempt is announced because the order in which its residual letters are listed
    // has changed.
    RaiseCurrentChanged();
}

void TAnagramEngine::Sort()
{
    FOrder.Sort();
    // FChanged is set even when the order was already sorted.
    FChanged = true;
    RaiseCurrentChanged();
}

bool TAnagramEngine::AcceptChar(char16_t Key) const
{
    // All three accept checks go to the current attempt, so they throw when there is none.
    return CurrentAnagram().AcceptChar(Key);
}

bool TAnagramEngine::AcceptChar(char16_t Key, std::u16string_view Selection) const
{
    return CurrentAnagram().AcceptChar(Key, Selection);
}

bool TAnagramEngine::AcceptText(std::u16string_view AText, std::u16string_view Selection) const
{
    return CurrentAnagram().AcceptText(AText, Selection);
}

int32_t TAnagramEngine::GetLetters(char16_t C) const
{
    if (!IsLetterCode(C))
        throw std::out_of_range("GetLetters: " + std::to_string(C) + " is no letter code");
    return CurrentAnagram().GetLetters(C);
}

char16_t TAnagramEngine::GetLetterAtPosition(char16_t C) const
{
    if (!IsLetterCode(C))
        throw std::out_of_range("GetLetterAtPosition: " + std::to_string(C) +
                                " is no letter position");
    // FOrder maps a position to the letter shown there.
    return FOrder[C];
}

TAnagram& TAnagramEngine::GetAnagram(int32_t Index) const
{
    CheckIndex(Index, "GetAnagram");
    // The reference points into the engine's list and stays valid until that attempt is removed,
    // cleared or replaced by a load.
    return *FAnagramList[Index];
}

void TAnagramEngine::SetSentence(std::u16string_view AValue)
{
    AssignSentence(AValue);
    FChanged = true;
    // By index: finding each attempt in the list would cost the square of their number.
    for (int32_t I = 0; I < AnagramsCount(); ++I) {
        // Each attempt is recounted against the new sentence, and each gets its own
        // OnAnagramChanged; the list itself is untouched, so no reset is raised.
        FAnagramList[I]->Recount();
        if (OnAnagramChanged)
            OnAnagramChanged(*this, *FAnagramList[I], I);
    }
}

void TAnagramEngine::SetCurrentIndex(int32_t AValue)
{
    CheckIndex(AValue, "CurrentIndex");
    FAnagramIndex = AValue;
    // The event is raised even when AValue equals the current index.
    RaiseCurrentChanged();
}

TAnagram& TAnagramEngine::CurrentAnagram() const
{
    // Past the end the engine broke its own promise; below it, a caller
    // removed the last attempt.
    if (FAnagramIndex >= AnagramsCount())
        throw std::logic_error("CurrentAnagram: current index " + std::to_string(FAnagramIndex) +
                               " is not below the count " + std::to_string(AnagramsCount()));
    // This is the case after RemoveAnagram took the only attempt: the index is -1 and the count 0.
    if (FAnagramIndex < 0)
        throw OutsideTheList(FAnagramIndex, "CurrentAnagram");
    return *FAnagramList[FAnagramIndex];
}

void TAnagramEngine::AssignSentence(std::u16string_view AValue)
{
    // This neither marks the document changed nor raises events; Clear and SetSentence each add
    // what they need.
    FSentence = AValue;
    // The tally is emptied first, so only the new sentence's letters end up in FSentenceLetters.
    FSentenceLetters.Clear();
    TAnagram::ProcessString(FSentence, true, FSentenceLetters);
}

int32_t TAnagramEngine::IndexOf(const TAnagram& AAnagram) const
{
    // Almost always the attempt being typed in.
    if (FAnagramIndex < AnagramsCount() && FAnagramList[FAnagramIndex].get() == &AAnagram)
        return FAnagramIndex;
    // The result is -1 when the attempt is not in the list.
    const auto Found = std::find_if(FAnagramList.begin(), FAnagramList.end(),
                                    [&](const auto& Entry) { return Entry.get() == &AAnagram; });
    return Found == FAnagramList.end() ? -1 : static_cast<int32_t>(Found - FAnagramList.begin());
}

void TAnagramEngine::CheckIndex(int32_t AIndex, const char* AOperation) const
{
    if (AIndex < 0 || AIndex >= AnagramsCount())
        throw OutsideTheList(AIndex, AOperation);
}

std::out_of_range TAnagramEngine::OutsideTheList(int32_t AIndex, const char* AOperation) const
{
    // The exception is returned rather than thrown so each caller throws it itself, for example
    // "RemoveAnagram: index 5 is outside the list of 3 attempts".
    return std::out_of_range(std::string(AOperation) + ": index " + std::to_string(AIndex) +
                             " is outside the list of " + std::to_string(AnagramsCount()) +
                             " attempts");
}

void TAnagramEngine::RaiseCurrentChanged()
{
    // CurrentAnagram is called only when a handler is set, so with no listener an empty list
    // raises nothing.
    if (OnAnagramChanged)
        OnAnagramChanged(*this, CurrentAnagram(), FAnagramIndex);
}
