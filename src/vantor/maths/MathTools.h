#pragma once

#include "runtime/random/Random.h"

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

enum class MathComparisonOperator : std::int32_t
{
    equals = 0,
    notEquals = 1,
    lessThan = 2,
    lessThanEquals = 3,
    greaterThan = 4,
    greaterThanEquals = 5,
};
BOOST_DESCRIBE_ENUM(MathComparisonOperator, equals, notEquals, lessThan, lessThanEquals, greaterThan, greaterThanEquals)

/// Left, right.
using NumberComparison = std::function<bool(double, double)>;

/// The framework's small numeric toolbox.
class MathTools
{
public:
    /// One shared function an operator; another value raises `NotSupportedError` "Unknown comparator {0}".
    static const NumberComparison& GetMathComparator(MathComparisonOperator op);
    /// Letters in any case; symbols and words as the number conditions write them; blanks are not trimmed. Anything
    /// else raises `CastError`.
    static MathComparisonOperator ParseMathComparisonOperator(std::string_view text);
    /// "=", "≠", "<", "≤", ">", "≥"; none for another value.
    static std::optional<std::string> GetMathOperatorSymbol(MathComparisonOperator op);

    static std::uint32_t SwapEndianness(std::uint32_t value);
    /// Cuts the value after `decimals` places, toward zero; a negative count cuts to tens, hundreds and so on. A value
    /// that is not finite, or whose scaled form leaves the 64-bit integers, comes back unchanged.
    static double TruncateDecimals(double value, int decimals);

    /// Calls `action` for every defined value, in ascending order of value.
    template <class Enum>
    static void EnumForEach(const std::function<void(Enum)>& action)
    {
        std::vector<Enum> values;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<Enum>>(
            [&](auto enumerator) { values.push_back(enumerator.value); });
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        for (const auto value : values)
            action(value);
    }

    /// An item drawn with a chance proportional to its weight; items of weight 0 or less are never drawn. None (the
    /// default item) for an empty list or one without a positive weight.
    template <class T>
    static T PickRandom(const std::vector<T>& items, const std::function<float(const T&)>& weight)
    {
        float sum = 0;
        for (const auto& item : items)
            sum += weight(item);
        float draw = Runtime::Random::Range(0.0f, sum);
        for (const auto& item : items)
        {
            const float itemWeight = weight(item);
            if (itemWeight <= 0)
                continue;
            draw -= itemWeight;
            if (draw <= 0)
                return item;
        }
        return T{};
    }
};

} // namespace Vantor
