// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"
#include "words/lexicon.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// How natural a result reads: the sum of its words' scores less a penalty
// for each word beyond the first.
using TAnagramScore = int32_t;

// What a word beyond the first costs a result, in the words' units: three
// nats, so that a word less outweighs a word twenty times commoner.
inline constexpr TAnagramScore WordPenalty = 300;

// What to look for: the anagrams of a remainder, each a multiset of words of
// a lexicon whose letters are exactly the remainder's. Plain values, so that
// a question can be handed to a worker thread.
struct TAnagramQuery
{
    // The letters to use, all of them; counts below zero are taken as zero.
    TLetters Remainder;
    // Text whose letters are set aside first; its words stand first, as
    // typed, in every result. Empty: none.
    std::u16string Contain;
    // The most words found (Contain's not counted); 0 for any number.
    uint32_t MaxWords = 0;
    // The shortest word found, in letters; 0 for any.
    uint32_t MinLength = 0;
    // The most results given; 0 for all.
    std::size_t Limit = 0;
    // How long the search may take; zero for no limit.
    std::chrono::milliseconds Budget{0};
    // Whether names (words spelt with a capital) may be used.
    bool bNames = true;
    // What each word found beyond the first costs a result; at least 0.
    TAnagramScore Penalty = WordPenalty;
};

// Contain's words, then the words found.
using TAnagramWords = std::vector<std::u16string>;

// One result, and the same result with words spelt otherwise from the same
// letters ("vena", "nave").
struct TAnagramResult
{
    // The best spelling; Contain's words count for nothing in scores, being
    // in every result.
    TAnagramWords Words;
    // The others, best first, at most 20.
    std::vector<TAnagramWords> Also;
    TAnagramScore Score = 0;

    bool operator==(const TAnagramResult&) const = default;
};

enum class TSearchEnd
{
    // Every result was given: none left out.
    Complete,
    // Stopped after Limit results.
    Limit,
    // Stopped when the budget ran out.
    Budget,
    // Stopped by the stop token or by the consumer.
    Cancelled,
    // Not begun: the letters to use hold more of one letter than the
    // search counts (MaxLetterCount).
    TooLong,
};

struct TSearchOutcome
{
    TSearchEnd End = TSearchEnd::Complete;
    // The results given.
    std::size_t Count = 0;
};

enum class TFinishable
{
    Yes,
    No,
    Unknown,
    // Not asked: the remainder holds more of one letter than the search
    // counts (MaxLetterCount).
    TooLong,
};

// Why letters left cannot be finished, where a simple reason exists.
enum class TDeadEnd
{
    // None found: some search was needed to know.
    Unexplained,
    // A Q and no U left, and no word that fits uses the Q.
    QWithoutU,
    // No vowel left, and no word fits.
    OnlyConsonants,
    // No word that fits uses the letter.
    UnusedLetter,
};

struct TFinishability
{
    TFinishable State = TFinishable::Unknown;
    // With Yes: one anagram of the remainder.
    TAnagramWords Example;
    // With No.
    TDeadEnd Why = TDeadEnd::Unexplained;
    // With UnusedLetter and QWithoutU: the letter, 'A' to 'Z'.
    char16_t Letter = 0;
};

// The anagrams of the remainders of one sentence. The lexicon is shared and
// never changes; what the object learns (remainders known to have no
// anagram) is kept across questions, so one object serves one thread at a
// time, for as long as the sentence stays.
class TAnagramSearch
{
public:
    // A remainder asked of it must lie within ASentence's letters.
    TAnagramSearch(std::shared_ptr<const TLexicon> ALexicon, const TLetters& ASentence);
    ~TAnagramSearch();
    TAnagramSearch(const TAnagramSearch&) = delete;
    TAnagramSearch& operator=(const TAnagramSearch&) = delete;

    // Gives the results to AOnBatch in batches, best first: one result per
    // multiset of letter sets, its words longest first. Among equal scores
    // the results come in the order of the search, which tries longer words
    // first. The first 20 results keep to the variety rule: none of them
    // shares its first word found with three others while another result
    // exists; those that would come after, or at the end. A search cut by
    // Limit or the budget gives the best it found, in the same order.
    // AOnBatch returning false stops the search (Cancelled), as does AStop.
    TSearchOutcome Run(const TAnagramQuery& AQuery,
                       const std::function<bool(std::vector<TAnagramResult>&& ABatch)>& AOnBatch,
                       std::stop_token AStop = {});

    // Whether ARemainder has at least one anagram; Unknown when ABudget (zero
    // for no limit) ran out or AStop was asked first; TooLong when it holds
    // more of one letter than the search counts. The example is the
    // best result when the budget left, and at most ExampleBudget, finds it
    // for a remainder of at most ExampleLetters letters, else any one.
    TFinishability Finishable(const TLetters& ARemainder, std::chrono::milliseconds ABudget,
                              std::stop_token AStop = {});

    // As Finishable, with ATyped the start of a word still being typed:
    // Yes also when one of the first ExtensionLimit words that finish it
    // leaves a remainder that can be finished, the example then beginning
    // with that word. ABudget (not zero) covers every check.
    TFinishability FinishableTyping(const TLetters& ARemainder, std::u16string_view ATyped,
                                    std::chrono::milliseconds ABudget, std::stop_token AStop = {});

    // Why ARemainder, with the letters of ATyped still to be ended into a
    // word, has no anagram: a Q no word fitting them uses and no U; no
    // vowel and no word at all; else its first letter no word fitting
    // them uses. The list decides, not the language.
    static void Explain(const TLexicon& ALexicon, const TLetters& ARemainder,
                        std::u16string_view ATyped, TFinishability& AAnswer);

    // Ways of ending a word checked: enough for the common ones, few
    // enough that a keystroke's check stays short.
    static constexpr std::size_t ExtensionLimit = 200;

    // The most the best example may take, and the longest remainder it is
    // looked for: beyond, it is seldom found in time, and looking would
    // only slow the answer.
    static constexpr std::chrono::milliseconds ExampleBudget{1};
    static constexpr uint32_t ExampleLetters = 15;

private:
    struct TState;

    // The best anagram of ARemainder, when what is left of ABudget since
    // AStart, and at most ExampleBudget, finds it.
    std::optional<TAnagramWords> BestExample(const TLetters& ARemainder,
                                             std::chrono::milliseconds ABudget,
                                             std::chrono::steady_clock::time_point AStart,
                                             std::stop_token AStop);

    std::unique_ptr<TState> FState;
};
