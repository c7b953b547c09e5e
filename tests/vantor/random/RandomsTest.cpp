/*
 * Checks two random sources by the numbers they hand out. The scripted one is given a list before
 * each group of draws and repeats it, which lets a test push chosen values through the range
 * arithmetic. The seeded one is compared with a twin that has the same seed.
 */
#include "vantor/random/Randoms.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace Vantor;

TEST(NotRandom, ReplaysScriptedValuesExactly)
{
    NotRandom random({1, 0, 0, 0});
    // Two draws in a row both give 1, so the list is not handed out one number for each int.
    EXPECT_EQ(random.NextInt(), 1);
    EXPECT_EQ(random.NextInt(), 1);
    random.SetNextFloats({0.25f, 0.5f});
    EXPECT_EQ(random.NextFloat(), 0.25f);
    EXPECT_EQ(random.NextFloat(), 0.5f);
    EXPECT_EQ(random.NextFloat(), 0.25f);
    random.SetNextDoubles({0.1});
    EXPECT_EQ(random.NextDouble(), 0.1);
    EXPECT_THROW(NotRandom({}), Base::ArgumentError);
    EXPECT_THROW(random.SetNextInts({}), Base::ArgumentError);
    EXPECT_EQ(random.NextDouble(), 0.1) << "a refused list changes nothing";
}

TEST(NotRandom, KeepsIntegerRangesInBoundsForNegativeDraws)
{
    NotRandom random({0});
    // A plain remainder would leave the range for a negative draw: 10 + (-7 % 10) is 3.
    for (const std::int32_t draw : {-1, -7, std::numeric_limits<std::int32_t>::min(), 15, 19})
    {
        random.SetNextInts({draw});
        const auto value = random.RandomRange(10, 20);
        EXPECT_GE(value, 10);
        EXPECT_LT(value, 20);
    }
    random.SetNextInts({-3});
    // Equal bounds give the bound back, where a remainder by the width of 0 would be undefined.
    EXPECT_EQ(random.RandomRange(5, 5), 5);
    random.SetNextInts({-1, -1});
    const auto wide = random.RandomRange(std::numeric_limits<std::int64_t>::min(), std::int64_t(0));
    EXPECT_LT(wide, 0);
}

TEST(SystemRandom, RepeatsItsDrawsForOneSeed)
{
    SystemRandom first(42), second(42);
    for (int i = 0; i < 5; ++i)
    {
        const auto value = first.NextInt();
        EXPECT_EQ(value, second.NextInt());
        EXPECT_GE(value, 0);
    }
    const double fraction = first.NextDouble();
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
}

} // namespace
