/*
 * Converts comparison operators between enum value, text and callable through constant tables, and
 * holds two independent number helpers. The comparator and symbol lookups index their tables by
 * the enum's number, so the order of those rows must follow the values 0 to 5 in the header.
 * Parsing searches text and operator pairs instead, so several spellings can lead to one operator.
 * The tables are function-local statics, built on the first call and only read afterwards.
 */
#include "vantor/maths/MathTools.h"

#include "base/Errors.h"
#include "base/Text.h"
#include "base/TextFormat.h"

#include <array>
#include <cmath>
#include <utility>

namespace Vantor
{

const NumberComparison& MathTools::GetMathComparator(MathComparisonOperator op)
{
    static const std::array<NumberComparison, 6> comparators = {
        [](double left, double right) { return left == right; },
        [](double left, double right) { return left != right; },
        [](double left, double right) { return left < right; },
        [](double left, double right) { return left <= right; },
        [](double left, double right) { return left > right; },
        [](double left, double right) { return left >= right; },
    };
    const auto index = static_cast<std::int32_t>(op);
    // Checked while still signed, so that a negative value is caught before the cast to an
    // unsigned index.
    if (index < 0 || index >= static_cast<std::int32_t>(comparators.size()))
        throw Base::NotSupportedError(Base::Format("Unknown comparator {0}", index));
    return comparators[static_cast<std::size_t>(index)];
}

MathComparisonOperator MathTools::ParseMathComparisonOperator(std::string_view text)
{
    // The size must equal the number of rows: a spare row would hold an empty text and the value
    // 0, so empty input would parse as equals.
    static const std::array<std::pair<std::string_view, MathComparisonOperator>, 20> texts = {{
        {"=", MathComparisonOperator::equals},
        {"==", MathComparisonOperator::equals},
        {"equals", MathComparisonOperator::equals},
        {"!=", MathComparisonOperator::notEquals},
        {"≠", MathComparisonOperator::notEquals},
        {"notequals", MathComparisonOperator::notEquals},
        {"<", MathComparisonOperator::lessThan},
        {"less", MathComparisonOperator::lessThan},
        {"lessthan", MathComparisonOperator::lessThan},
        {"<=", MathComparisonOperator::lessThanEquals},
        {"≤", MathComparisonOperator::lessThanEquals},
        {"lessequals", MathComparisonOperator::lessThanEquals},
        {"lessthanequals", MathComparisonOperator::lessThanEquals},
        {">", MathComparisonOperator::greaterThan},
        {"greater", MathComparisonOperator::greaterThan},
        {"greaterthan", MathComparisonOperator::greaterThan},
        {">=", MathComparisonOperator::greaterThanEquals},
        {"≥", MathComparisonOperator::greaterThanEquals},
        {"greaterequals", MathComparisonOperator::greaterThanEquals},
        {"greaterthanequals", MathComparisonOperator::greaterThanEquals},
    }};
    // Only the input is lowered, so the words in the table must stay in lower case; "LessThan" is
    // found as "lessthan".
    const auto lower = Base::ToLowerAscii(text);
    for (const auto& [accepted, op] : texts)
        if (accepted == lower)
            return op;
    throw Base::CastError("Cannot convert \"" + std::string(text) + "\" into a math comparison operator");
}

std::optional<std::string> MathTools::GetMathOperatorSymbol(MathComparisonOperator op)
{
    static const std::array<std::string_view, 6> symbols = {"=", "≠", "<", "≤", ">", "≥"};
    const auto index = static_cast<std::int32_t>(op);
    if (index < 0 || index >= static_cast<std::int32_t>(symbols.size()))
        return std::nullopt;
    return std::string(symbols[static_cast<std::size_t>(index)]);
}

std::uint32_t MathTools::SwapEndianness(std::uint32_t value)
{
    // Each byte moves to its mirrored place: 0x11223344 becomes 0x44332211.
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) | ((value & 0x00FF0000u) >> 8) |
           ((value & 0xFF000000u) >> 24);
}

double MathTools::TruncateDecimals(double value, int decimals)
{
    // With 2 decimals, 12.789 scales to 1278.9, is cut to 1278 and returns as 12.78. A very
    // negative count underflows the scale to 0, which the check below catches before the division.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // 2^63 is exact as a double; at or beyond it the cast would be undefined.
    if (!std::isfinite(scaled) || !(scaled > -0x1p63 && scaled < 0x1p63) || scale == 0)
        return value;
    return static_cast<double>(static_cast<std::int64_t>(scaled)) / scale;
}

} // namespace Vantor
