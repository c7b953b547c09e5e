#include "vantor/maths/MathTools.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace Vantor;

TEST(MathTools, ParsesOperatorsInAnyCaseButUntrimmed)
{
    EXPECT_EQ(MathTools::ParseMathComparisonOperator("GreaterThanEquals"), MathComparisonOperator::greaterThanEquals);
    EXPECT_EQ(MathTools::ParseMathComparisonOperator("≥"), MathComparisonOperator::greaterThanEquals);
    EXPECT_EQ(MathTools::ParseMathComparisonOperator("=="), MathComparisonOperator::equals);
    try
    {
        MathTools::ParseMathComparisonOperator(" >=");
        FAIL();
    }
    catch (const Base::CastError& error)
    {
        EXPECT_STREQ(error.what(), "Cannot convert \" >=\" into a math comparison operator");
    }
    EXPECT_THROW(MathTools::ParseMathComparisonOperator(">= "), Base::CastError);
    MathTools::EnumForEach<MathComparisonOperator>([](MathComparisonOperator op) {
        EXPECT_EQ(MathTools::ParseMathComparisonOperator(*MathTools::GetMathOperatorSymbol(op)), op);
    });
    EXPECT_FALSE(MathTools::GetMathOperatorSymbol(static_cast<MathComparisonOperator>(9)));
}

TEST(MathTools, ComparesWithNaNAsTheFloatingPointRulesSay)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(MathTools::GetMathComparator(MathComparisonOperator::lessThanEquals)(1, 1));
    EXPECT_FALSE(MathTools::GetMathComparator(MathComparisonOperator::equals)(nan, nan));
    EXPECT_TRUE(MathTools::GetMathComparator(MathComparisonOperator::notEquals)(nan, 1));
    EXPECT_EQ(&MathTools::GetMathComparator(MathComparisonOperator::greaterThan),
              &MathTools::GetMathComparator(MathComparisonOperator::greaterThan));
    EXPECT_THROW(MathTools::GetMathComparator(static_cast<MathComparisonOperator>(6)), Base::NotSupportedError);
}

TEST(MathTools, TruncatesTowardZeroAndLeavesWhatItCannotScale)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto& [value, decimals, expected] : std::vector<Case>{{2.789, 2, 2.78},
                                                                     {-2.789, 2, -2.78},
                                                                     {1234.5, -2, 1200},
                                                                     {1e300, 2, 1e300},
                                                                     {infinity, 2, infinity},
                                                                     {9.3e18, 0, 9.3e18}})
        EXPECT_EQ(MathTools::TruncateDecimals(value, decimals), expected) << value << " to " << decimals;
    EXPECT_TRUE(std::isnan(MathTools::TruncateDecimals(std::nan(""), 2)));
    EXPECT_EQ(MathTools::SwapEndianness(0x01020304u), 0x04030201u);
}

TEST(MathTools, PicksByWeightAndNeverAWeightless)
{
    Runtime::Random::InitState(7);
    const std::vector<int> items = {0, 1, 2};
    const std::vector<float> weights = {0, 3, 1};
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i)
        ++counts[MathTools::PickRandom<int>(items, [&](const int& item) { return weights[item]; })];
    EXPECT_EQ(counts[0], 0);
    EXPECT_NEAR(static_cast<double>(counts[1]) / counts[2], 3.0, 0.4);
    EXPECT_EQ(MathTools::PickRandom<int>({}, [](const int&) { return 1.0f; }), 0);
}

} // namespace
