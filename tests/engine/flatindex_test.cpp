// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/flatindex.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// The keys are the numbers themselves; the hash decides how they crowd.
struct THashCase
{
    const char* Name;
    std::function<uint64_t(uint32_t)> Hash;

    friend void PrintTo(const THashCase& C, std::ostream* Os) { *Os << C.Name; }
};

class FlatIndexTest : public testing::TestWithParam<THashCase>
{
protected:
    std::pair<uint32_t, bool> Insert(uint32_t AKey)
    {
        return Index.Insert(GetParam().Hash(AKey), AKey, [&](uint32_t N) { return N == AKey; });
    }
    std::optional<uint32_t> Erase(uint32_t AKey)
    {
        return Index.Erase(GetParam().Hash(AKey), [&](uint32_t N) { return N == AKey; });
    }

    TFlatIndex Index;
};

// Random insertions and erasures against a plain set; now and then every
// key is looked for, present or not.
TEST_P(FlatIndexTest, AgreesWithAPlainSet)
{
    constexpr uint32_t Keys = 300;
    std::set<uint32_t> Reference;
    std::mt19937 Random(5);
    for (int Step = 0; Step < 20000; ++Step) {
        const uint32_t Key = Random() % Keys;
        if (Random() % 3 != 0) {
            const auto [Number, bAdded] = Insert(Key);
            ASSERT_EQ(Number, Key);
            ASSERT_EQ(bAdded, Reference.insert(Key).second) << "step " << Step;
        } else {
            const std::optional<uint32_t> Erased = Erase(Key);
            ASSERT_EQ(Erased.has_value(), Reference.erase(Key) == 1) << "step " << Step;
            ASSERT_EQ(Erased.value_or(Key), Key);
        }
        ASSERT_EQ(Index.Size(), Reference.size());
        if (Step % 500 != 0)
            continue;
        for (uint32_t K = 0; K < Keys; ++K) {
            if (Reference.count(K))
                ASSERT_EQ(Insert(K), std::make_pair(K, false)) << "key " << K << " lost";
            else
                ASSERT_EQ(Erase(K), std::nullopt) << "key " << K << " found";
        }
    }
}

TEST_P(FlatIndexTest, KeepsEveryKeyThroughGrowthAndErasure)
{
    constexpr uint32_t Keys = 1000;
    for (uint32_t K = 0; K < Keys; ++K)
        ASSERT_TRUE(Insert(K).second);
    for (uint32_t K = 0; K < Keys; K += 2)
        ASSERT_EQ(Erase(K), K);
    for (uint32_t K = 0; K < Keys; ++K)
        EXPECT_EQ(Insert(K), std::make_pair(K, K % 2 == 0)) << "key " << K;
    EXPECT_EQ(Index.Size(), Keys);
}

INSTANTIATE_TEST_SUITE_P(
    Hashes, FlatIndexTest,
    testing::Values(THashCase{"distinct", [](uint32_t K) { return HashBytes(&K, sizeof K); }},
                    // Equal hashes: only the keys' comparison tells them apart.
                    THashCase{"all_equal", [](uint32_t) { return uint64_t{7}; }},
                    THashCase{"few", [](uint32_t K) { return uint64_t{K % 5}; }},
                    // Runs that start in the last slots and go on at the first.
                    THashCase{"at_the_end",
                              [](uint32_t K) { return uint64_t{UINT32_MAX - K % 3}; }},
                    // Equal low bits, so equal tags in every table, with other high bits.
                    THashCase{"equal_tags", [](uint32_t K) { return uint64_t{K} << 32 | 3; }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Keys of every length up to three words, taken from the middle of a
// buffer: each byte of a key changes its hash, a byte beside it does not,
// however the last few bytes are read.
TEST(HashBytesTest, EveryByteOfTheKeyCountsAndNoOther)
{
    constexpr std::size_t Before = 8;
    for (std::size_t Size = 1; Size <= 24; ++Size) {
        std::array<unsigned char, 48> Buffer{};
        for (std::size_t B = 0; B < Buffer.size(); ++B)
            Buffer[B] = static_cast<unsigned char>(B + 1);
        const unsigned char* Key = Buffer.data() + Before;
        const uint64_t Hash = HashBytes(Key, Size);
        for (std::size_t B = 0; B < Buffer.size(); ++B) {
            const unsigned char Was = Buffer[B];
            Buffer[B] ^= 0x5A;
            const bool bInKey = B >= Before && B < Before + Size;
            EXPECT_EQ(HashBytes(Key, Size) != Hash, bInKey) << "size " << Size << ", byte " << B;
            Buffer[B] = Was;
        }
        // A zero byte more is another key, though its last word reads the same.
        Buffer[Before + Size] = 0;
        EXPECT_NE(HashBytes(Key, Size + 1), Hash) << "size " << Size;
    }
}

} // namespace
