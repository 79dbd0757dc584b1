/*
 * Checks ArrayControl's integer ranges, shuffles and duplicate removal. The shuffles draw from the
 * runtime's random generator, so the tests seed it first to get the same draws on each run. Where
 * the order is random, the result is sorted before it is compared.
 */
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "tesmo/utils/ArrayControl.h"

namespace {

using Ints = std::vector<int>;

TEST(ArrayControlTest, CreateVectorGivesTheRangeInOrder) {
    EXPECT_EQ(ArrayControl::createVector(5, 8), (Ints{5, 6, 7, 8}));
    EXPECT_EQ(ArrayControl::createVector(-2, 0), (Ints{-2, -1, 0}));
    EXPECT_EQ(ArrayControl::createVector(4, 4), (Ints{4}));
    // Both ends belong to the range, so a first value above the last gives an empty vector.
    EXPECT_TRUE(ArrayControl::createVector(3, 2).empty());
}

TEST(ArrayControlTest, RandomVectorIsAPermutationOfTheRange) {
    platform::runtime().seedRandom(7);
    EXPECT_EQ(ArrayControl::randomVector(0, 0), (Ints{0}));
    EXPECT_TRUE(ArrayControl::randomVector(3, 2).empty());
    for (int round = 0; round < 50; ++round) {
        auto drawn = ArrayControl::randomVector(9, 20);
        // Sorting undoes the shuffle, so a lost or repeated value among the twelve would show as a
        // difference.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, ArrayControl::createVector(9, 20));
    }
}

TEST(ArrayControlTest, RandomizeVectorEmptiesItsInputAndKeepsEveryElement) {
    platform::runtime().seedRandom(11);
    Ints input{4, 4, 9, -1, 0};
    auto result = ArrayControl::randomizeVector(input);
    EXPECT_TRUE(input.empty());
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, (Ints{-1, 0, 4, 4, 9}));
}

TEST(ArrayControlTest, EveryOrderOfThreeIsEquallyLikely) {
    platform::runtime().seedRandom(20270101);
    constexpr int DRAWS = 30000;
    std::map<Ints, int> seen;
    for (int i = 0; i < DRAWS; ++i) ++seen[ArrayControl::randomVector(0, 2)];
    // Three values have 3! = 6 orders. The tolerance of 350 is over five standard deviations, yet
    // well below the 556 by which the biased shuffle would be off.
    ASSERT_EQ(seen.size(), 6u);
    // Expected 5000 each with a standard deviation of about 65. The classic biased shuffle
    // (swap with any position) would give 4444 or 5556.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, DRAWS / 6, 350) << order[0] << order[1] << order[2];
}

TEST(ArrayControlTest, RandomizeArrayUsesTheSameShuffle) {
    ArrayControl control;
    platform::runtime().seedRandom(3);
    const auto typed = ArrayControl::randomVector(0, 6);
    // Seeding again with 3 replays the same random numbers, so equal results mean both shuffles
    // use them alike.
    platform::runtime().seedRandom(3);
    const auto untyped = control.randomArray(0, 6);
    ASSERT_EQ(untyped.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(std::get<int>(untyped[i]), typed[i]);
}

TEST(ArrayControlTest, RemoveDuplicatesKeepsFirstOccurrencesAsTexts) {
    ArrayControl control;
    EXPECT_EQ(control.remove_duplicates({1, 2, 1, 3}), (std::vector<std::string>{"1", "2", "3"}));
    // Values that read the same as text count once.
    EXPECT_EQ(control.remove_duplicates({std::string("b"), 1.0, 1, std::string("1"), 2.5, std::string("b")}),
              (std::vector<std::string>{"b", "1", "2.5"}));
    EXPECT_TRUE(control.remove_duplicates({}).empty());
}

}  // namespace
