// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"
#include "files/fileerror.h"
#include "tempfolder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every event as a short line: "changed I", "cleared".
class EngineTest : public testing::Test
{
protected:
    // Each handler checks that the sender is this engine and that the attempt passed already sits
    // at the index passed, so an event raised before the list is updated fails here.
    EngineTest()
    {
        Engine.OnAnagramChanged = [this](TAnagramEngine& Sender, TAnagram& Anagram, int32_t Index) {
            EXPECT_EQ(&Sender, &Engine);
            EXPECT_EQ(&Sender.GetAnagram(Index), &Anagram);
            Events.push_back("changed " + std::to_string(Index));
        };
        Engine.OnEngineCleared = [this](TAnagramEngine& Sender) {
            EXPECT_EQ(&Sender, &Engine);
            Events.push_back("cleared");
        };
    }

    // Three empty attempts, told apart by identity as A, B, C; the document
    // is unchanged and no event has been seen.
    void MakeThree(int32_t ACurrent)
    {
        // A new engine holds one attempt; two more make three.
        Engine.AddAnagram();
        Engine.AddAnagram();
        // Setting the index raises a change event even when unchanged, which is why Events is
        // cleared after.
        Engine.SetCurrentIndex(ACurrent);
        // The names are keyed by address: the remove and move tests tell the attempts apart by
        // identity, not by their empty texts.
        for (int32_t I = 0; I < 3; ++I)
            Names[&Engine.GetAnagram(I)] = static_cast<char>('A' + I);
        Events.clear();
    }

    // The attempts in list order, by the names MakeThree gave them.
    std::string Order() const
    {
        // Names.at throws for any attempt MakeThree did not name, so an unexpected attempt fails
        // the test.
        std::string Result;
        for (int32_t I = 0; I < Engine.AnagramsCount(); ++I)
            Result += Names.at(&Engine.GetAnagram(I));
        return Result;
    }

    char Current() const { return Names.at(&Engine.CurrentAnagram()); }

    TAnagramEngine Engine;
    std::vector<std::string> Events;
    std::map<const TAnagram*, char> Names;
};

// A new engine: one empty attempt, current and neither changed nor loading. Each position P holds
// letter P, every count is zero and the status is asEmpty.
void ExpectFreshState(const TAnagramEngine& Engine)
{
    EXPECT_EQ(Engine.AnagramsCount(), 1);
    EXPECT_EQ(Engine.CurrentIndex(), 0);
    EXPECT_FALSE(Engine.Changed());
    EXPECT_FALSE(Engine.Loading());
    EXPECT_EQ(Engine.Sentence(), u"");
    EXPECT_EQ(Engine.CurrentAnagramString(), u"");
    for (char16_t C = u'A'; C <= u'Z'; ++C) {
        EXPECT_EQ(Engine.GetLetterAtPosition(C), C);
        EXPECT_EQ(Engine.GetLetters(C), 0);
    }
    EXPECT_EQ(Engine.CurrentAnagram().Status(), TAnagramStatus::asEmpty);
}

TEST(EngineCreateTest, StartsAsAnEmptyDocument)
{
    TAnagramEngine Engine;
    ExpectFreshState(Engine);
}

// The second attempt is current and the order is shuffled, so every part of Clear has something to
// reset.
TEST_F(EngineTest, ClearRestoresTheFreshStateAnnouncingTheAttemptFirst)
{
    Engine.SetSentence(u"Roma");
    Engine.AddAnagram();
    Engine.SetCurrentIndex(1);
    Engine.SetCurrentAnagramString(u"amor");
    Engine.Shuffle();
    Events.clear();

    std::u16string OrderSeenByEvent;
    // Records the letter order as the change event sees it, to show when the order is reset
    // relative to the event.
    Engine.OnAnagramChanged = [&](TAnagramEngine& Sender, TAnagram&, int32_t Index) {
        Events.push_back("changed " + std::to_string(Index));
        for (char16_t P = u'A'; P <= u'Z'; ++P)
            OrderSeenByEvent.push_back(Sender.GetLetterAtPosition(P));
    };
    const std::u16string OrderBefore = [&] {
        std::u16string S;
        for (char16_t P = u'A'; P <= u'Z'; ++P)
            S.push_back(Engine.GetLetterAtPosition(P));
        return S;
    }();
    Engine.Clear();

    ExpectFreshState(Engine);
    // One change event, for the new attempt 0, comes before "cleared".
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 0", "cleared"}));
    // The event saw the shuffled order: the letter order is restored only after the attempt is
    // announced.
    EXPECT_EQ(OrderSeenByEvent, OrderBefore);
}

// One change event per attempt in index order, and each attempt is recounted: "Casa" has two A.
TEST_F(EngineTest, SentenceRecountsEveryAttemptInOrder)
{
    Engine.AddAnagram();
    Engine.AddAnagram();
    Events.clear();
    Engine.SetSentence(u"Casa");
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 0", "changed 1", "changed 2"}));
    EXPECT_TRUE(Engine.Changed());
    for (int32_t I = 0; I < 3; ++I)
        EXPECT_EQ(Engine.GetAnagram(I).GetLetters(u'A'), 2);
}

// Appending announces the new index but leaves the current attempt at 0 and the document
// unchanged.
TEST_F(EngineTest, AddAnagramAppendsWithoutSelectingOrChanging)
{
    Engine.AddAnagram();
    Events.clear();
    Engine.AddAnagram();
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 2"}));
    EXPECT_EQ(Engine.AnagramsCount(), 3);
    EXPECT_EQ(Engine.CurrentIndex(), 0);
    EXPECT_FALSE(Engine.Changed());
}

// A new attempt is counted against the sentence already set: R is 1 and the attempt is incomplete.
TEST_F(EngineTest, AddedAttemptIsCountedAgainstTheSentence)
{
    Engine.SetSentence(u"Roma");
    Engine.AddAnagram();
    EXPECT_EQ(Engine.GetAnagram(1).GetLetters(u'R'), 1);
    EXPECT_EQ(Engine.GetAnagram(1).Status(), TAnagramStatus::asIncomplete);
}

// The current index before removal, the index removed, and afterwards the order by name and the
// current index and name.
struct TRemoveCase
{
    int32_t Current;
    int32_t Removed;
    std::string OrderAfter;
    int32_t CurrentAfter;
    char CurrentAfterName;

    friend void PrintTo(const TRemoveCase& C, std::ostream* Os)
    {
        *Os << "current " << C.Current << ", removed " << C.Removed;
    }
};

class EngineRemoveTest : public EngineTest, public testing::WithParamInterface<TRemoveCase>
{
};

TEST_P(EngineRemoveTest, KeepsTheRightAttemptCurrent)
{
    const TRemoveCase& Case = GetParam();
    MakeThree(Case.Current);
    Engine.RemoveAnagram(Case.Removed);
    EXPECT_EQ(Order(), Case.OrderAfter);
    EXPECT_EQ(Engine.CurrentIndex(), Case.CurrentAfter);
    EXPECT_EQ(Current(), Case.CurrentAfterName);
    // The base handlers record only change and clear events, and removing raises neither.
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Engine.Changed());
}

// Removing the current last attempt makes the new last, B, current. Removing one before the
// current shifts its index down and keeps B. Removing the current middle one makes the next, C,
// current at the same index. Removing one after the current leaves it alone.
INSTANTIATE_TEST_SUITE_P(Positions, EngineRemoveTest,
                         testing::Values(TRemoveCase{2, 2, "AB", 1, 'B'},
                                         TRemoveCase{1, 0, "BC", 0, 'B'},
                                         TRemoveCase{1, 1, "AC", 1, 'C'},
                                         TRemoveCase{1, 2, "AB", 1, 'B'},
                                         TRemoveCase{0, 0, "BC", 0, 'B'}));

struct TMoveCase
{
    int32_t Current;
    int32_t Target;
    std::string OrderAfter;

    friend void PrintTo(const TMoveCase& C, std::ostream* Os)
    {
        *Os << "from " << C.Current << " to " << C.Target;
    }
};

class EngineMoveTest : public EngineTest, public testing::WithParamInterface<TMoveCase>
{
};

TEST_P(EngineMoveTest, MovesTheCurrentAttemptAndKeepsItCurrent)
{
    const TMoveCase& Case = GetParam();
    MakeThree(Case.Current);
    const char Moved = Current();
    // The moved attempt stays current at Target, and the others shift to make room: C from 2 to 0
    // gives "CAB".
    Engine.MoveCurrentTo(Case.Target);
    EXPECT_EQ(Order(), Case.OrderAfter);
    EXPECT_EQ(Engine.CurrentIndex(), Case.Target);
    EXPECT_EQ(Current(), Moved);
    EXPECT_TRUE(Events.empty());
    // A new order is the user's work to save; staying in place is no change.
    EXPECT_EQ(Engine.Changed(), Case.Current != Case.Target);
}

INSTANTIATE_TEST_SUITE_P(Positions, EngineMoveTest,
                         testing::Values(TMoveCase{2, 0, "CAB"}, TMoveCase{0, 2, "BCA"},
                                         TMoveCase{0, 1, "BAC"}, TMoveCase{1, 1, "ABC"}));

// Positions outside the list are refused before anything changes.
TEST_F(EngineTest, OutOfRangePositionsThrowAndChangeNothing)
{
    MakeThree(1);
    const auto ExpectUntouched = [&] {
        EXPECT_EQ(Order(), "ABC");
        EXPECT_EQ(Engine.CurrentIndex(), 1);
        EXPECT_FALSE(Engine.Changed());
        EXPECT_TRUE(Events.empty());
    };
    // One below the list and two past its end; each refusal must leave the order, the index and
    // the changed flag as they were.
    for (int32_t Index : {-1, 3, 5}) {
        SCOPED_TRACE(Index);
        EXPECT_THROW(Engine.RemoveAnagram(Index), std::out_of_range);
        ExpectUntouched();
        EXPECT_THROW(Engine.MoveCurrentTo(Index), std::out_of_range);
        ExpectUntouched();
        // Reading a position outside the list is refused as well.
        EXPECT_THROW(Engine.GetAnagram(Index), std::out_of_range);
        EXPECT_THROW(Engine.SetCurrentIndex(Index), std::out_of_range);
        ExpectUntouched();
    }
}

TEST_F(EngineTest, OutOfRangeMessageNamesIndexAndCount)
{
    try {
        Engine.RemoveAnagram(5);
        FAIL() << "no exception";
    } catch (const std::out_of_range& Error) {
        // With one attempt, the message must carry both the bad index and the list size.
        EXPECT_NE(std::string(Error.what()).find("index 5"), std::string::npos) << Error.what();
        EXPECT_NE(std::string(Error.what()).find("list of 1"), std::string::npos) << Error.what();
    }
}

TEST_F(EngineTest, CurrentAttemptBeyondTheListIsAnInvariantError)
{
    // Emptying the list leaves the current index at 0, past the end.
    Engine.ClearAnagrams();
    EXPECT_EQ(Engine.AnagramsCount(), 0);
    // std::out_of_range derives from std::logic_error, so these expectations accept either.
    EXPECT_THROW(Engine.CurrentAnagram(), std::logic_error);
    EXPECT_THROW(Engine.AcceptChar(u'a'), std::logic_error);
    EXPECT_THROW(Engine.SetCurrentAnagramString(u"a"), std::logic_error);
}

TEST_F(EngineTest, RemovingTheOnlyAttemptLeavesNoCurrentOne)
{
    Engine.RemoveAnagram(0);
    EXPECT_EQ(Engine.AnagramsCount(), 0);
    // After the only attempt is removed, reading the current one fails as an out-of-range index.
    EXPECT_THROW(Engine.CurrentAnagram(), std::out_of_range);
}

TEST_F(EngineTest, WritingTheCurrentIndexAlwaysAnnounces)
{
    MakeThree(1);
    Engine.SetCurrentIndex(1);
    Engine.SetCurrentIndex(2);
    // Setting index 1 while 1 is current still raises an event.
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 1", "changed 2"}));
}

TEST_F(EngineTest, CurrentAnagramStringWritesTheCurrentAttempt)
{
    MakeThree(1);
    Engine.SetCurrentAnagramString(u"x");
    EXPECT_EQ(Engine.GetAnagram(0).Anagram(), u"");
    EXPECT_EQ(Engine.GetAnagram(1).Anagram(), u"x");
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 1"}));
    EXPECT_TRUE(Engine.Changed());
    // The empty sentence leaves the written X in excess at -1.
    EXPECT_EQ(Engine.GetLetters(u'X'), -1);
}

TEST_F(EngineTest, ShuffleGivesAPermutationAndAnnounces)
{
    MakeThree(2);
    Engine.Shuffle();
    std::set<char16_t> Seen;
    for (char16_t P = u'A'; P <= u'Z'; ++P)
        Seen.insert(Engine.GetLetterAtPosition(P));
    // 26 distinct values with A as the least and Z as the most can only be A to Z, each once.
    EXPECT_EQ(Seen.size(), 26u);
    EXPECT_EQ(*Seen.begin(), u'A');
    EXPECT_EQ(*Seen.rbegin(), u'Z');
    EXPECT_TRUE(Engine.Changed());
    // Only the current attempt, 2, is announced.
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 2"}));
}

// Every letter should reach every position about equally often; the bounds
// are more than six standard deviations wide.
TEST(EngineShuffleTest, DrawsUniformly)
{
    TAnagramEngine Engine;
    constexpr int Rounds = 26000;
    std::vector<int> AtFirst(26), AtLast(26);
    for (int I = 0; I < Rounds; ++I) {
        Engine.Shuffle();
        // 26000 rounds over 26 letters expect 1000 per letter at each of the two positions.
        ++AtFirst[Engine.GetLetterAtPosition(u'A') - u'A'];
        ++AtLast[Engine.GetLetterAtPosition(u'Z') - u'A'];
    }
    for (int L = 0; L < 26; ++L) {
        EXPECT_GT(AtFirst[L], 800) << static_cast<char>('A' + L);
        EXPECT_LT(AtFirst[L], 1200) << static_cast<char>('A' + L);
        EXPECT_GT(AtLast[L], 800) << static_cast<char>('A' + L);
        EXPECT_LT(AtLast[L], 1200) << static_cast<char>('A' + L);
    }
}

TEST_F(EngineTest, SortRestoresTheAlphabetAndAlwaysMarksChanged)
{
    // Sorting an order that is already alphabetical still marks the document changed and raises an
    // event.
    Engine.Sort();
    EXPECT_TRUE(Engine.Changed());
    EXPECT_EQ(Events, (std::vector<std::string>{"changed 0"}));
    Engine.Shuffle();
    Engine.Sort();
    for (char16_t P = u'A'; P <= u'Z'; ++P)
        EXPECT_EQ(Engine.GetLetterAtPosition(P), P);
}

TEST_F(EngineTest, LetterOrderDoesNotAffectCounting)
{
    Engine.SetSentence(u"Casa");
    Engine.Shuffle();
    // Counts are kept by letter, not by position, so shuffling leaves A at 2.
    EXPECT_EQ(Engine.GetLetters(u'A'), 2);
    EXPECT_EQ(Engine.CurrentAnagram().Status(), TAnagramStatus::asIncomplete);
}

TEST_F(EngineTest, NonLetterCodesAreRefused)
{
    // Only uppercase A to Z are accepted; '@' and '[' sit just outside that range.
    EXPECT_THROW(Engine.GetLetters(u'a'), std::out_of_range);
    EXPECT_THROW(Engine.GetLetterAtPosition(u'['), std::out_of_range);
    EXPECT_THROW(Engine.GetLetterAtPosition(u'@'), std::out_of_range);
}

// The list events with the three data events, in the order raised, each as a
// short line naming the index and, where one of A, B, C is concerned, the
// attempt: "reset", "inserted I", "removed I X", "moved F>T X", "changed I",
// "loading N", "cleared". Each handler also checks that the engine already
// stands as the event says.
class EngineListEventsTest : public EngineTest
{
protected:
    // These handlers replace the base change handler, which checked sender and index, with a plain
    // recorder.
    EngineListEventsTest()
    {
        Engine.OnAnagramChanged = [this](TAnagramEngine&, TAnagram&, int32_t AIndex) {
            Events.push_back("changed " + std::to_string(AIndex));
        };
        Engine.OnAnagramsLoading = [this](TAnagramEngine&, int32_t ACount, const std::u16string&) {
            // Loading() is already true when the loading event is raised.
            EXPECT_TRUE(Engine.Loading());
            Events.push_back("loading " + std::to_string(ACount));
        };
        Engine.OnAnagramsReset = [this](TAnagramEngine& Sender) {
            EXPECT_EQ(&Sender, &Engine);
            // By the reset event the list is already empty.
            EXPECT_EQ(Engine.AnagramsCount(), 0);
            Events.push_back("reset");
        };
        Engine.OnAnagramInserted = [this](TAnagramEngine& Sender, TAnagram& AAnagram,
                                          int32_t AIndex) {
            EXPECT_EQ(&Sender, &Engine);
            EXPECT_EQ(&Engine.GetAnagram(AIndex), &AAnagram);
            Events.push_back("inserted " + std::to_string(AIndex));
        };
        Engine.OnAnagramRemoved = [this](TAnagramEngine& Sender, TAnagram& AAnagram,
                                         int32_t AIndex) {
            EXPECT_EQ(&Sender, &Engine);
            // A removed attempt is already out of the list but still alive, with its own text.
            EXPECT_EQ(Position(AAnagram), -1);
            // Still there to be let go of.
            EXPECT_EQ(AAnagram.Anagram(), std::u16string(1, char16_t(Names.at(&AAnagram))));
            Events.push_back("removed " + std::to_string(AIndex) + " " + Names.at(&AAnagram));
        };
        Engine.OnAnagramMoved = [this](TAnagramEngine& Sender, TAnagram& AAnagram, int32_t AFrom,
                                       int32_t ATo) {
            EXPECT_EQ(&Sender, &Engine);
            // A moved attempt is already at its new index and current when announced.
            EXPECT_EQ(Position(AAnagram), ATo);
            EXPECT_EQ(Engine.CurrentIndex(), ATo);
            Events.push_back("moved " + std::to_string(AFrom) + ">" + std::to_string(ATo) + " " +
                             Names.at(&AAnagram));
        };
    }

    // A, B, C hold their own names as text.
    void MakeNamedThree(int32_t ACurrent)
    {
        // Each attempt's text is its own name, so the remove handler can check that it got the
        // right one.
        MakeThree(ACurrent);
        for (int32_t I = 0; I < 3; ++I)
            Engine.GetAnagram(I).SetAnagram(std::u16string(1, char16_t('A' + I)));
        Events.clear();
    }

    int32_t Position(const TAnagram& AAnagram) const
    {
        for (int32_t I = 0; I < Engine.AnagramsCount(); ++I)
            if (&Engine.GetAnagram(I) == &AAnagram)
                return I;
        // -1 means the attempt is not in the list.
        return -1;
    }

    // A document of two attempts.
    std::string TwoAttempts() const
    {
        // A separate engine writes the file, so making the document raises nothing on the engine
        // under test.
        TAnagramEngine Maker;
        Maker.AddAnagram();
        Maker.Save(Folder.File("two.vbf"));
        return Folder.File("two.vbf");
    }

    TTempFolder Folder;
};

struct TListCase
{
    const char* Name;
    int32_t Current;
    std::function<void(TAnagramEngine& AEngine, const std::string& ADocument)> Operation;
    std::vector<std::string> Events;

    friend void PrintTo(const TListCase& C, std::ostream* Os) { *Os << C.Name; }
};

class EngineListEventsTableTest : public EngineListEventsTest,
                                  public testing::WithParamInterface<TListCase>
{
};

TEST_P(EngineListEventsTableTest, RaisesItsEventsInOrder)
{
    const TListCase& Case = GetParam();
    // The document is made before the engine is set up, since MakeNamedThree clears Events last.
    const std::string Document = TwoAttempts();
    MakeNamedThree(Case.Current);
    Case.Operation(Engine, Document);
    EXPECT_EQ(Events, Case.Events);
}

using TEvents = std::vector<std::string>;

// Clear resets the list, then inserts and announces the new attempt, then raises "cleared".
// ClearAnagrams only resets. Removal raises no change event, even for the current attempt. Load
// resets and then inserts attempts one by one after "loading 2", while LoadNew appends after the
// three without a reset. A missing file or an out-of-range index raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, EngineListEventsTableTest,
    testing::Values(
        TListCase{"Clear", 1, [](TAnagramEngine& E, auto&) { E.Clear(); },
                  TEvents{"reset", "inserted 0", "changed 0", "cleared"}},
        TListCase{"ClearAnagrams", 1, [](TAnagramEngine& E, auto&) { E.ClearAnagrams(); },
                  TEvents{"reset"}},
        TListCase{"AddAnagram", 1, [](TAnagramEngine& E, auto&) { E.AddAnagram(); },
                  TEvents{"inserted 3", "changed 3"}},
        TListCase{"RemoveBeforeTheCurrent", 1, [](TAnagramEngine& E, auto&) { E.RemoveAnagram(0); },
                  TEvents{"removed 0 A"}},
        TListCase{"RemoveTheCurrent", 1, [](TAnagramEngine& E, auto&) { E.RemoveAnagram(1); },
                  TEvents{"removed 1 B"}},
        TListCase{"RemoveTheLast", 2, [](TAnagramEngine& E, auto&) { E.RemoveAnagram(2); },
                  TEvents{"removed 2 C"}},
        TListCase{"MoveToTheFront", 2, [](TAnagramEngine& E, auto&) { E.MoveCurrentTo(0); },
                  TEvents{"moved 2>0 C"}},
        TListCase{"MoveToTheEnd", 0, [](TAnagramEngine& E, auto&) { E.MoveCurrentTo(2); },
                  TEvents{"moved 0>2 A"}},
        TListCase{"MoveWhereItIs", 1, [](TAnagramEngine& E, auto&) { E.MoveCurrentTo(1); },
                  TEvents{}},
        TListCase{"Sentence", 1, [](TAnagramEngine& E, auto&) { E.SetSentence(u"abc"); },
                  TEvents{"changed 0", "changed 1", "changed 2"}},
        TListCase{"CurrentIndex", 1, [](TAnagramEngine& E, auto&) { E.SetCurrentIndex(2); },
                  TEvents{"changed 2"}},
        TListCase{"Shuffle", 1, [](TAnagramEngine& E, auto&) { E.Shuffle(); },
                  TEvents{"changed 1"}},
        TListCase{
            "Load", 1, [](TAnagramEngine& E, auto& ADoc) { E.Load(ADoc); },
            TEvents{"reset", "loading 2", "inserted 0", "changed 0", "inserted 1", "changed 1"}},
        TListCase{"LoadNewAppends", 1, [](TAnagramEngine& E, auto& ADoc) { E.LoadNew(ADoc); },
                  TEvents{"loading 2", "inserted 3", "changed 3", "inserted 4", "changed 4"}},
        TListCase{"LoadOfAMissingFile", 1,
                  [](TAnagramEngine& E, auto& ADoc) {
                      EXPECT_THROW(E.Load(ADoc + ".missing"), EFOpenError);
                  },
                  TEvents{}},
        TListCase{"OutOfRange", 1,
                  [](TAnagramEngine& E, auto&) {
                      EXPECT_THROW(E.RemoveAnagram(3), std::out_of_range);
                      EXPECT_THROW(E.MoveCurrentTo(-1), std::out_of_range);
                  },
                  TEvents{}}),
    [](const testing::TestParamInfo<TListCase>& AInfo) { return std::string(AInfo.param.Name); });

// The former attempts come back as they were, and nothing says so: the
// caller of the load shows the engine anew.
TEST_F(EngineListEventsTest, AFailedLoadPutsTheListBackSilently)
{
    const std::string Document = TwoAttempts();
    MakeNamedThree(1);
    // Fails the second insertion of the load, after the first has been inserted and announced.
    Engine.OnAnagramInserted = [this](TAnagramEngine&, TAnagram&, int32_t AIndex) {
        Events.push_back("inserted " + std::to_string(AIndex));
        if (AIndex == 1)
            throw std::bad_alloc();
    };
    EXPECT_THROW(Engine.Load(Document), std::bad_alloc);
    EXPECT_EQ(Events, (TEvents{"reset", "loading 2", "inserted 0", "changed 0", "inserted 1"}));
    // The old attempts, the same objects, are back in their order with B current, and loading has
    // ended.
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(Current(), 'B');
    EXPECT_FALSE(Engine.Loading());
}

TEST_F(EngineTest, EventsRaiseNothingWithoutHandlers)
{
    // With both handlers cleared, every operation must run without calling the recorders.
    Engine.OnAnagramChanged = nullptr;
    Engine.OnEngineCleared = nullptr;
    Engine.SetSentence(u"Roma");
    Engine.AddAnagram();
    Engine.SetCurrentIndex(1);
    Engine.Shuffle();
    Engine.Clear();
    EXPECT_TRUE(Events.empty());
}

} // namespace
