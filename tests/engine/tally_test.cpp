// SPDX-License-Identifier: GPL-3.0-or-later
#include "letters/lettercounts.h"
#include "letters/normalize.h"
#include "letters/tally.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds an expected tally straight from uppercase letters, indexed by the character itself.
TLetters Letters(std::u16string_view AUpper)
{
    TLetters Result;
    for (char16_t L : AUpper)
        ++Result[L];
    return Result;
}

TEST(TallyTest, CountsTheNormalisedLetters)
{
    // Accents are stripped, lowercase becomes uppercase, and the apostrophe and spaces are not
    // counted.
    EXPECT_EQ(TallyOf(u"Città dell'arte"), Letters(u"CITTADELLARTE"));
    EXPECT_EQ(TallyOf(u"perché è più"), Letters(u"PERCHEEPIU"));
    // Text with no letters gives an empty tally.
    EXPECT_EQ(TallyOf(u"123 -- !"), TLetters());
}

struct TFitCase
{
    std::u16string Needed;
    std::u16string Free;
    bool bFits;

    friend void PrintTo(const TFitCase& C, std::ostream* Os)
    {
        *Os << std::string(C.Needed.begin(), C.Needed.end()) << " in "
            << std::string(C.Free.begin(), C.Free.end());
    }
};

class FitsTest : public testing::TestWithParam<TFitCase>
{
};

TEST_P(FitsTest, NeedsEveryLetterAsOften)
{
    // Fits holds only when each letter is needed no more often than it is free.
    EXPECT_EQ(Fits(Letters(GetParam().Needed), Letters(GetParam().Free)), GetParam().bFits);
}

// Empty needs fit anything. CASA needs two A's, so ACS fails while AACS fits. Order does not
// matter: AZ fits ZZAA.
INSTANTIATE_TEST_SUITE_P(Cases, FitsTest,
                         testing::Values(TFitCase{u"", u"", true}, TFitCase{u"", u"ABC", true},
                                         TFitCase{u"CASA", u"AACS", true},
                                         TFitCase{u"CASA", u"ACS", false},
                                         TFitCase{u"Z", u"ABCDEFGHIJKLMNOPQRSTUVWXY", false},
                                         TFitCase{u"AZ", u"ZZAA", true}));

// Counts with their high bit set, at the first and last letter of each
// group of eight, are the ones a mask worked out eight at a time could miss.
struct TMaskCase
{
    const char* Name;
    std::vector<std::pair<int, uint8_t>> Counts;
    uint32_t Mask;

    friend void PrintTo(const TMaskCase& C, std::ostream* Os) { *Os << C.Name; }
};

class MaskOfTest : public testing::TestWithParam<TMaskCase>
{
};

TEST_P(MaskOfTest, MarksTheLettersCounted)
{
    // Letters are indexed 0 to 25, and each count is a uint8_t from 0 to 255.
    TLetterCounts Counts{};
    for (const auto& [Letter, Count] : GetParam().Counts)
        Counts[Letter] = Count;
    EXPECT_EQ(MaskOf(Counts), GetParam().Mask);
}

// MaskOf sets bit L exactly when letter L has a nonzero count, however large the count. For
// example, 255 at index 25 gives 1u << 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskOfTest,
    testing::Values(TMaskCase{"none", {}, 0},
                    TMaskCase{"one_a", {{0, 1}}, 1},
                    TMaskCase{"full_z", {{25, 255}}, 1u << 25},
                    TMaskCase{"high_counts_at_group_edges",
                              {{7, 128}, {8, 127}, {15, 255}, {16, 1}, {23, 129}, {24, 200}},
                              1u << 7 | 1u << 8 | 1u << 15 | 1u << 16 | 1u << 23 | 1u << 24},
                    TMaskCase{"every_letter",
                              {{0, 1},   {1, 2},   {2, 3},   {3, 127}, {4, 128}, {5, 255}, {6, 4},
                               {7, 5},   {8, 6},   {9, 7},   {10, 8},  {11, 9},  {12, 10}, {13, 11},
                               {14, 12}, {15, 13}, {16, 14}, {17, 15}, {18, 16}, {19, 17}, {20, 18},
                               {21, 19}, {22, 20}, {23, 21}, {24, 22}, {25, 23}},
                              (1u << LetterCount) - 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FitsTest, NegativeFreeCountsFitNothingOfThatLetter)
{
    // A negative free count for C leaves A and B fitting but fits no C at all.
    TLetters Free = Letters(u"AB");
    Free[u'C'] = -2;
    EXPECT_TRUE(Fits(Letters(u"AB"), Free));
    EXPECT_FALSE(Fits(Letters(u"C"), Free));
}

TEST(RemainderTest, KeepsOnlyThePositiveCounts)
{
    // Zero and negative counts are dropped and positive ones are kept as they are.
    TLetters Tally = Letters(u"AAB");
    Tally[u'S'] = -1;
    Tally[u'Z'] = -7;
    EXPECT_EQ(RemainderOf(Tally), Letters(u"AAB"));
}

struct TVowelCase
{
    std::u16string Remainder;
    int Percent;

    friend void PrintTo(const TVowelCase& C, std::ostream* Os)
    {
        *Os << std::string(C.Remainder.begin(), C.Remainder.end());
    }
};

class VowelPercentTest : public testing::TestWithParam<TVowelCase>
{
};

TEST_P(VowelPercentTest, RoundsToWholePercent)
{
    // Only A, E, I, O and U are vowels here; Y and W are not.
    EXPECT_EQ(VowelPercent(Letters(GetParam().Remainder)), GetParam().Percent);
}

// The percentage is rounded to the nearest whole: AEB is 2/3 and gives 67, ABC is 1/3 and gives
// 33, and 7 of 16 is 43.75 and gives 44. The empty remainder gives 0 rather than dividing by zero.
INSTANTIATE_TEST_SUITE_P(Cases, VowelPercentTest,
                         testing::Values(TVowelCase{u"", 0}, TVowelCase{u"BCD", 0},
                                         TVowelCase{u"AEIOU", 100}, TVowelCase{u"AB", 50},
                                         TVowelCase{u"AEB", 67}, TVowelCase{u"ABC", 33},
                                         TVowelCase{u"YW", 0}, TVowelCase{u"AAAAAAABBBBBBBBB", 44}));

TEST(VowelPercentTest, IgnoresNegativeCounts)
{
    // The -5 for E is left out of both the vowel count and the total, so AB still gives 1 of 2 =
    // 50.
    TLetters Tally = Letters(u"AB");
    Tally[u'E'] = -5;
    EXPECT_EQ(VowelPercent(Tally), 50);
}

// Each thread has its own converter: two threads normalising at once must
// get what one thread alone gets, whatever the interleaving.
TEST(ConverterThreadTest, TwoThreadsNormaliseAsOneDoes)
{
    const std::vector<std::u16string> Texts = {
        u"Città dell'arte", u"perché è più là", u"Ærøskøbing", u"ÀÉÎÕÜ çœ",
        std::u16string(300, u'é') + u"ß", u"plain ASCII text", u"mèta ñandú"};
    std::vector<std::u16string> Expected;
    std::vector<TLetters> ExpectedTallies;
    for (const auto& Text : Texts) {
        // Computed on this thread before the workers start; these are the single-thread results
        // the workers must match.
        Expected.push_back(Normalize(Text));
        ExpectedTallies.push_back(TallyOf(Text));
    }
    // Checks that the reference results are right before comparing the threads against them.
    ASSERT_EQ(Expected[0], u"CITTADELLARTE");

    // Each thread writes only its own mismatch counter, so the threads share no writable state
    // beyond what Normalize and TallyOf use inside.
    const auto Work = [&](std::size_t AOffset, int& AMismatches) {
        for (int I = 0; I < 3000; ++I) {
            const std::size_t T = (I + AOffset) % Texts.size();
            if (Normalize(Texts[T]) != Expected[T] ||
                TallyOf(Texts[T]) != ExpectedTallies[T])
                ++AMismatches;
        }
    };
    int MismatchesA = 0, MismatchesB = 0;
    // std::ref makes the thread update the caller's counter rather than a copy of it. Offsets 0
    // and 3 start the two threads on different texts.
    std::thread A(Work, 0, std::ref(MismatchesA));
    std::thread B(Work, 3, std::ref(MismatchesB));
    A.join();
    B.join();
    EXPECT_EQ(MismatchesA, 0);
    EXPECT_EQ(MismatchesB, 0);
}

} // namespace
