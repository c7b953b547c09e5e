/*
 * Reads integers, floating numbers and booleans out of text, and carries the shared helpers that
 * the conversion templates of the header call. Each parser trims its text first and answers
 * unreadable input with an empty optional, so that the caller chooses between logging, falling
 * back and throwing. Integers leave here as a sign and a magnitude, and the templates fit them to
 * the wanted type afterwards. Nothing here keeps state between calls.
 */
#include "vantor/messaging/LenientCast.h"

#include "runtime/io/Log.h"
#include "runtime/types/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Vantor
{

namespace Detail
{

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    // The sizes must match first, since `std::equal` reads as many characters from the right as
    // the left has. The casts matter because `std::tolower` is undefined for a negative `char`.
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a number out of a double's range is too large rather than too small: the power of ten of its first
// significant digit, moved by its exponent, is above zero. The size may come from the digits alone ("1000...") as
// well as from the exponent.
bool IsTooLarge(std::string_view plain)
{
    const auto exponentAt = std::min(plain.find('e'), plain.size());
    const auto mantissa = plain.substr(0, exponentAt);
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return false;
    // "1000" gives 4 - 0 - 1 = 3, and "0.005" gives -(4 - 1) = -3.
    long long magnitude =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    // Saturated: a long exponent must not overflow the sum.
    constexpr long long limit = 1'000'000'000'000'000LL;
    long long exponent = 0;
    // Without an exponent the position is already the size, and one more would make `substr`
    // throw.
    std::string_view digits = plain.substr(std::min(exponentAt + 1, plain.size()));
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    for (const char digit : digits)
        exponent = exponent < limit ? exponent * 10 + (digit - '0') : limit;
    magnitude += negative ? -exponent : exponent;
    // The sign is enough because numbers near one fit a double: "1e400" gives 400 and "0.001e-400"
    // gives -403.
    return magnitude > 0;
}

} // namespace

// The result points into the caller's characters and is valid only as long as they are.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<ParsedInteger> ParseInteger(std::string_view text)
{
    text = Trim(text);
    ParsedInteger parsed;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        // "-0" keeps the sign with a zero magnitude, which `FromInteger` turns into 0 for signed
        // and unsigned types alike.
        parsed.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed.magnitude);
    // With only digits left, what fails here is a magnitude beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return parsed;
}

std::optional<double> ParseFloat(std::string_view text)
{
    text = Trim(text);
    std::string_view unsignedText = text;
    bool negative = false;
    if (!unsignedText.empty() && (unsignedText.front() == '+' || unsignedText.front() == '-'))
    {
        negative = unsignedText.front() == '-';
        unsignedText.remove_prefix(1);
    }
    // Compared with its sign still on, so "-NaN" is refused while "+Infinity" is read.
    if (EqualsIgnoringCase(text, "NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (EqualsIgnoringCase(unsignedText, "Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // The thousands separators go; what remains must be digits, a point, digits and an exponent.
    std::string plain;
    std::size_t at = 0;
    bool digitsBefore = false;
    // Group sizes are not checked: "1,234" gives 1234 and "1,2" gives 12, but ",5" is refused.
    for (; at < unsignedText.size() && (IsDigit(unsignedText[at]) || (unsignedText[at] == ',' && digitsBefore)); ++at)
        if (unsignedText[at] != ',')
        {
            plain.push_back(unsignedText[at]);
            digitsBefore = true;
        }
    bool digitsAfter = false;
    if (at < unsignedText.size() && unsignedText[at] == '.')
    {
        plain.push_back('.');
        for (++at; at < unsignedText.size() && IsDigit(unsignedText[at]); ++at)
        {
            plain.push_back(unsignedText[at]);
            digitsAfter = true;
        }
    }
    // One side of the point is enough: "5." and ".5" pass, "." does not.
    if (!digitsBefore && !digitsAfter)
        return std::nullopt;
    if (at < unsignedText.size() && (unsignedText[at] == 'e' || unsignedText[at] == 'E'))
    {
        plain.push_back('e');
        ++at;
        if (at < unsignedText.size() && (unsignedText[at] == '+' || unsignedText[at] == '-'))
            plain.push_back(unsignedText[at++]);
        const std::size_t exponentStart = at;
        for (; at < unsignedText.size() && IsDigit(unsignedText[at]); ++at)
            plain.push_back(unsignedText[at]);
        // An exponent mark needs digits, so "1e" and "1e+" are refused.
        if (at == exponentStart)
            return std::nullopt;
    }
    if (at != unsignedText.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Checked before the range error, because `from_chars` consumes the whole number even when it
    // is out of range, and leaves the value untouched then.
    if (end != plain.data() + plain.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
    {
        // Too large reads as an infinity and too small as zero, as the platform's reader has it.
        value = IsTooLarge(plain) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    else if (error != std::errc())
        return std::nullopt;
    // The sign comes last, so it also reaches the special results: "-1e400" gives negative
    // infinity and "-0" a negative zero.
    return negative ? -value : value;
}

// Only the two words count: the text "1" gives nothing, although the number 1 converts to true.
std::optional<bool> ParseBool(std::string_view text)
{
    text = Trim(text);
    if (EqualsIgnoringCase(text, "True"))
        return true;
    if (EqualsIgnoringCase(text, "False"))
        return false;
    return std::nullopt;
}

double RoundHalfEven(double value)
{
    const double rounded = std::round(value);
    // `std::round` takes halves away from zero, so they are rounded at half scale: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. For an infinity or NaN the difference is
    // NaN, and the value passes through for `ConvertNumber` to refuse.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return rounded;
}

bool IsNonZero(const Base::Value& number)
{
    switch (number.Kind())
    {
    case Base::ValueKind::Int32:
        return number.Get<std::int32_t>() != 0;
    case Base::ValueKind::Int64:
        return number.Get<std::int64_t>() != 0;
    case Base::ValueKind::UInt64:
        return number.Get<std::uint64_t>() != 0;
    case Base::ValueKind::Float:
        return number.Get<float>() != 0;
    case Base::ValueKind::Double:
        return number.Get<double>() != 0;
    // Enumerators and texts end here as false, so callers check `IsNumber` first.
    default:
        return false;
    }
}

void LogCastFailure(const Base::Value& value, std::string_view target)
{
    std::string text = value.ToString();
    // A shortened text is 61 characters and three dots, 64 again.
    if (text.size() > 64)
        text = text.substr(0, 61) + "...";
    Runtime::Log::Error("[SmartDictionary] Cannot convert " + std::string(Base::KindName(value.Kind())) + " '" + text +
                        "' to " + std::string(target));
}

void ThrowNoSuchEnumerator(std::string_view text, std::string_view type)
{
    throw Base::ArgumentError("Requested value '" + std::string(text) + "' was not found in " + std::string(type));
}

// `ParseEnum` and `EnumToValue` both take names from here, so a name written by one is found by
// the other.
std::string DescribedEnumeratorName(const char* described)
{
    return Runtime::Detail::EnumeratorName(described);
}

} // namespace Detail

} // namespace Vantor
