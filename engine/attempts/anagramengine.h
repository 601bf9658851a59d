// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempts/anagram.h"
#include "letters/letters.h"
#include "letters/normalize.h"
#include "files/safefile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TAnagramEngine;
struct TDocument;

using TEngineClearedEvent = std::function<void(TAnagramEngine& Sender)>;
using TAnagramsLoadingEvent =
    std::function<void(TAnagramEngine& Sender, int32_t ACount, const std::u16string& ASentence)>;
using TAnagramChangedEvent =
    std::function<void(TAnagramEngine& Sender, TAnagram& AAnagram, int32_t AIndex)>;
// The list of attempts itself: one attempt joined it or left it, the current
// one moved, or the whole list was emptied at once.
using TAnagramInsertedEvent =
    std::function<void(TAnagramEngine& Sender, TAnagram& AAnagram, int32_t AIndex)>;
using TAnagramRemovedEvent =
    std::function<void(TAnagramEngine& Sender, TAnagram& AAnagram, int32_t AIndex)>;
using TAnagramMovedEvent = std::function<void(TAnagramEngine& Sender, TAnagram& AAnagram,
                                              int32_t AFromIndex, int32_t AToIndex)>;
using TAnagramsResetEvent = std::function<void(TAnagramEngine& Sender)>;
using TDocumentRestoredEvent =
    std::function<void(TAnagramEngine& Sender, const std::string& AFileName)>;

// The working state of one document: the sentence, its attempts, the current
// attempt and the order in which residual letters are listed.
class TAnagramEngine
{
public:
    TAnagramEngine();
    ~TAnagramEngine();
    TAnagramEngine(const TAnagramEngine&) = delete;
    TAnagramEngine& operator=(const TAnagramEngine&) = delete;

    // Letter normalisation, usable without an engine; the letters layer
    // does the work.
    static char16_t Filter(char16_t C) { return FilterLetter(C); }
    static char Filter(char C) { return FilterLetter(C); }
    static std::u16string Normalize(char16_t AChar) { return ::Normalize(AChar); }
    static std::u16string Normalize(std::u16string_view AString) { return ::Normalize(AString); }

    void Clear();
    void ClearAnagrams();
    void AddAnagram();
    void RemoveAnagram(int32_t AIndex);
    void MoveCurrentTo(int32_t ANewIndex);
    void Shuffle();
    void Sort();

    // Documents. A load that fails in any way, an event handler that throws
    // included, leaves the engine exactly as it was; a file that cannot be
    // read or parsed throws EFileError. A save that fails leaves the engine
    // as it was, too.
    void Save(const std::string& FileName, TFileOps& AOps = TFileOps::System());
    void Load(const std::string& FileName);
    // The two readers append to the attempts held; Load empties them first.
    void LoadNew(const std::string& FileName);
    void LoadOld(const std::string& FileName);

    bool AcceptChar(char16_t Key) const;
    bool AcceptChar(char16_t Key, std::u16string_view Selection) const;
    bool AcceptText(std::u16string_view AText, std::u16string_view Selection) const;

    int32_t GetLetters(char16_t C) const;
    char16_t GetLetterAtPosition(char16_t C) const;
    TAnagram& GetAnagram(int32_t Index) const;

    const std::u16string& Sentence() const { return FSentence; }
    void SetSentence(std::u16string_view AValue);

    int32_t CurrentIndex() const { return FAnagramIndex; }
    void SetCurrentIndex(int32_t AValue);

    TAnagram& CurrentAnagram() const;
    const std::u16string& CurrentAnagramString() const { return CurrentAnagram().Anagram(); }
    void SetCurrentAnagramString(std::u16string_view AValue)
    {
        CurrentAnagram().SetAnagram(AValue);
    }

    int32_t AnagramsCount() const { return static_cast<int32_t>(FAnagramList.size()); }
    bool Loading() const { return FLoading; }
    bool Changed() const { return FChanged; }

    // One handler per slot, raised synchronously inside the operation.
    TEngineClearedEvent OnEngineCleared;
    TAnagramsLoadingEvent OnAnagramsLoading;
    TAnagramChangedEvent OnAnagramChanged;

    // What happens to the list, so that a view of it follows without
    // comparing. Each is raised once the list holds the change:
    // - OnAnagramsReset: the list was emptied at once, and is empty in the
    //   handler (ClearAnagrams, and so Clear, and a load that replaces the
    //   attempts, before its first).
    // - OnAnagramInserted: an attempt joined the list at AIndex (AddAnagram,
    //   each attempt a load creates), before its OnAnagramChanged.
    // - OnAnagramRemoved: the attempt left the list from AIndex, the current
    //   index is already adjusted, and the attempt is freed once the handler
    //   returns.
    // - OnAnagramMoved: MoveCurrentTo took the current attempt from
    //   AFromIndex to AToIndex; those between shifted by one toward AFromIndex.
    // A load that fails puts the former list back without a word: its
    // caller shows the engine anew.
    TAnagramsResetEvent OnAnagramsReset;
    TAnagramInsertedEvent OnAnagramInserted;
    TAnagramRemovedEvent OnAnagramRemoved;
    TAnagramMovedEvent OnAnagramMoved;
    // A load found that the last save of AFileName, made in place, had been
    // cut short, and put the saved content in from the copy kept for it
    // (RestoreInterruptedSave) before reading; so that the user is told.
    TDocumentRestoredEvent OnDocumentRestored;

private:
    friend class TAnagram;

    int32_t IndexOf(const TAnagram& AAnagram) const;
    void CheckIndex(int32_t AIndex, const char* AOperation) const;
    std::out_of_range OutsideTheList(int32_t AIndex, const char* AOperation) const;
    void RaiseCurrentChanged();
    std::string ReadDocumentFile(const std::string& FileName);
    void TakeDocument(TDocument&& ADocument, bool AReplace);
    void AnnounceLoaded(std::vector<std::unique_ptr<TAnagram>>& AAttempts, bool AReplace);
    void Append(std::unique_ptr<TAnagram> AAnagram);
    void AssignSentence(std::u16string_view AValue);

    bool FChanged = false;
    bool FLoading = false;
    std::u16string FSentence;
    // The sentence's letters, counted once per change of the sentence rather
    // than once per attempt: loading thousands of attempts would otherwise
    // count the same sentence thousands of times.
    TLetters FSentenceLetters;
    TLetterOrder FOrder;
    std::vector<std::unique_ptr<TAnagram>> FAnagramList;
    int32_t FAnagramIndex = 0;
    std::mt19937 FRandom;
};
