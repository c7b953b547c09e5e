/*
 * Formats numbers, values and templates with placeholders, and parses numbers. `ReadNumber` first
 * takes a number apart into a `Decimal`, a string of decimal digits, and rounding works on those
 * digits. `FormatNumber` then tries `Standard` for a letter with up to two digits and hands
 * everything else to `Custom`, which splits the pattern into sections and walks the chosen one
 * twice: once to count what it asks for, once to write. `FormatTemplate` calls `FormatValue` for
 * each placeholder, which passes formatted numbers on to `FormatNumber`. `ToText` shares `General`
 * but uses default symbols.
 */
#include "base/TextFormat.h"

#include "base/Errors.h"
#include "base/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace Base
{

namespace
{

// A number as decimal digits: the value is `digits` × 10^(point − digits.size()), so `point` counts the digits before
// the decimal point; it may be negative or larger than the digits.
struct Decimal
{
    bool negative = false;
    std::string digits;
    // With digits "12345", point 3 means 123.45; with "5", point -1 means 0.05 and point 3 means
    // 500.
    int point = 0;

    // Empty digits count as zero too, which is what `Round` leaves when nothing survives.
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }

    // Positions before and after the stored digits read as zeros, so callers need not pad: `Whole`
    // and `Fraction` may run past either end.
    char DigitAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
    }

    // Keeps `decimals` digits after the point, a half going away from zero.
    void Round(int decimals)
    {
        // The half is judged on the decimal digits, not on the binary value, so 2.675 to two
        // places gives 2.68. A negative `keep` means the number lies too far below the last place
        // to round up, and it becomes zero.
        const int keep = point + decimals;
        if (keep >= static_cast<int>(digits.size()))
            return;
        const bool up = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
        if (!up)
            return;
        for (auto at = digits.rbegin(); at != digits.rend(); ++at)
        {
            if (*at != '9')
            {
                ++*at;
                return;
            }
            *at = '0';
        }
        // Every kept digit was a 9, or none was kept, so a new leading 1 moves the point: 9.96 to
        // one place goes from "99" over "00" to "100" with point 2, which is 10.0; 0.6 to no
        // places becomes "1" with point 1.
        digits.insert(digits.begin(), '1');
        ++point;
    }

    // Keeps `count` significant digits.
    void RoundSignificant(int count)
    {
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos)
            return;
        // `Round` keeps point + decimals digits, which here comes to `first` + `count`, so leading
        // zeros do not use up the count.
        Round(count - point + static_cast<int>(first));
    }

    // The digits before the point, without leading zeros; empty for a number below one.
    std::string Whole() const
    {
        std::string whole;
        for (int index = 0; index < point; ++index)
            if (!whole.empty() || DigitAt(index) != '0')
                whole += DigitAt(index);
        return whole;
    }

    std::string Fraction(int count) const
    {
        // Cuts without rounding, so `Round` has to come first. For 0.05, with digits "5" and point
        // -1, two places give "05".
        std::string fraction;
        for (int index = 0; index < count; ++index)
            fraction += DigitAt(point + index);
        return fraction;
    }
};

// Takes the shortest digits that read back as the same value of its own type, so a float 0.1 gives
// "1" and not the long tail it has as a double. The value must be finite, as the code relies on
// the 'e' in the text. 1234.5 prints as "1.2345e+03", which becomes digits "12345" and point 4.
template <class Number>
Decimal FloatingDecimal(Number value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, result.ptr);
    const auto mark = text.find('e');
    Decimal decimal;
    decimal.negative = text.front() == '-';
    for (const char c : text.substr(decimal.negative, mark - decimal.negative))
        if (c != '.')
            decimal.digits += c;
    int exponent = 0;
    const char* exponentText = text.data() + mark + 1;
    // `std::from_chars` takes a '-' but no '+', so a plus is stepped over.
    std::from_chars(exponentText + (*exponentText == '+'), result.ptr, exponent);
    decimal.point = exponent + 1;
    return decimal;
}

Decimal IntegerDecimal(bool negative, std::uint64_t magnitude)
{
    Decimal decimal{negative, std::to_string(magnitude), 0};
    decimal.point = static_cast<int>(decimal.digits.size());
    return decimal;
}

// Puts the separator wherever a multiple of three digits is left to the right, so "1234567" is
// split as 1, 234, 567. It expects whole digits without a sign.
std::string Group(const std::string& whole, const std::string& separator)
{
    std::string grouped;
    for (std::size_t index = 0; index < whole.size(); ++index)
    {
        grouped += whole[index];
        const std::size_t left = whole.size() - 1 - index;
        if (left != 0 && left % 3 == 0)
            grouped += separator;
    }
    return grouped;
}

[[noreturn]] void BadFormat(std::string_view format, std::string_view why)
{
    throw FormatError("Cannot format by '" + std::string(format) + "': " + std::string(why));
}

// What a number is when it comes to formatting.
struct Number
{
    Decimal decimal;
    bool isInteger = false;
    std::uint64_t bits = 0; // the integer as its type's unsigned form, for hex
    // False for NaN and the infinities; `decimal` is then left unset and must not be formatted.
    bool finite = true;
    bool nan = false;
    double floating = 0;
    bool isFloat = false;
};

Number ReadNumber(const Value& value, std::string_view format)
{
    Number number;
    const auto integer = [&](bool negative, std::uint64_t magnitude, std::uint64_t bits) {
        number.decimal = IntegerDecimal(negative, magnitude);
        number.isInteger = true;
        number.bits = bits;
    };
    const auto signedInteger = [&](std::int64_t whole, std::uint64_t bits) {
        // Negating after the cast to unsigned avoids overflow for the least int64, whose magnitude
        // 9223372036854775808 no int64 can hold.
        const auto magnitude = whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
        integer(whole < 0, magnitude, bits);
    };
    // `auto` keeps a float a float, so that `FloatingDecimal` finds the short digits of that type.
    const auto floating = [&](auto whole) {
        number.floating = whole;
        number.nan = std::isnan(whole);
        number.finite = std::isfinite(whole);
        if (number.finite)
            number.decimal = FloatingDecimal(whole);
    };
    switch (value.Kind())
    {
    case ValueKind::Int32:
        // The bits go through the 32-bit unsigned type, so -1 shows as FFFFFFFF in hex; an Int64
        // of -1 shows sixteen F's.
        signedInteger(value.Get<std::int32_t>(), static_cast<std::uint32_t>(value.Get<std::int32_t>()));
        break;
    case ValueKind::Int64:
    case ValueKind::Enum:
    {
        const auto whole = value.As<std::int64_t>();
        signedInteger(whole, static_cast<std::uint64_t>(whole));
        break;
    }
    case ValueKind::UInt64:
        integer(false, value.Get<std::uint64_t>(), value.Get<std::uint64_t>());
        break;
    case ValueKind::Float:
        number.isFloat = true;
        floating(value.Get<float>());
        break;
    case ValueKind::Double:
        floating(value.Get<double>());
        break;
    default:
        BadFormat(format, "a " + std::string(KindName(value.Kind())) + " is no number");
    }
    return number;
}

std::string Signed(const Decimal& decimal, std::string text, const NumberSymbols& symbols)
{
    // `decimal` must be the rounded one: -0.004 to two places is then zero and shows as 0.00
    // without a sign.
    return decimal.negative && !decimal.IsZero() ? symbols.negativeSign + text : text;
}

// Takes the decimal by value because rounding changes it. With a comma to group and a point for
// decimals, 1234.5 to two places gives 1,234.50; 0.5 has no whole digits and gets a "0".
std::string Fixed(Decimal decimal, int decimals, bool grouped, const NumberSymbols& symbols)
{
    decimal.Round(decimals);
    std::string whole = decimal.Whole();
    if (whole.empty())
        whole = "0";
    std::string text = grouped ? Group(whole, symbols.groupSeparator) : whole;
    if (decimals > 0)
        text += symbols.decimalSeparator + decimal.Fraction(decimals);
    return Signed(decimal, std::move(text), symbols);
}

// "G": the digits as they are, plain for a decimal exponent from -4 up to below `scientificFrom`.
std::string General(Decimal decimal, int scientificFrom, const NumberSymbols& symbols)
{
    const auto first = decimal.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    // Dropping leading zeros moves the point back by as many, which leaves the value as it was;
    // dropping trailing zeros needs no such step, because `point` counts from the front.
    decimal.digits = decimal.digits.substr(first);
    decimal.point -= static_cast<int>(first);
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    // The power of ten of the first digit: 0.0001 has -4 and stays plain, 0.00001 has -5 and
    // becomes 1E-05.
    const int exponent = decimal.point - 1;
    const int count = static_cast<int>(decimal.digits.size());
    std::string text;
    if (exponent >= scientificFrom || exponent < -4)
    {
        text = decimal.digits.substr(0, 1);
        if (count > 1)
            text += symbols.decimalSeparator + decimal.digits.substr(1);
        text += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    else
    {
        // Negative without the `max` when the point lies beyond the digits: 1200 is held as "12"
        // with point 4, and `Whole` puts the zeros back.
        const int decimals = std::max(count - decimal.point, 0);
        text = decimal.point > 0 ? decimal.Whole() : "0";
        if (decimals > 0)
            text += symbols.decimalSeparator + decimal.Fraction(decimals);
    }
    return Signed(decimal, std::move(text), symbols);
}

// A standard format: one letter and at most two digits.
std::optional<std::string> Standard(const Number& number, std::string_view format, const NumberSymbols& symbols)
{
    const char letter = format.empty() ? '\0' : format[0];
    // Anything that is not a letter with at most two digits is left to `Custom` by returning
    // nothing; an unknown letter such as "Q" raises an error instead of being taken as a pattern.
    // The test of `letter` also keeps `substr(1)` from running on an empty format.
    if (format.size() > 3 || !((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) ||
        format.substr(1).find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::optional<int> digits;
    if (format.size() > 1)
        digits = std::stoi(std::string(format.substr(1)));

    switch (format[0])
    {
    case 'F':
    case 'f':
        return Fixed(number.decimal, digits.value_or(2), false, symbols);
    case 'N':
    case 'n':
        return Fixed(number.decimal, digits.value_or(2), true, symbols);
    case 'D':
    case 'd':
    {
        if (!number.isInteger)
            BadFormat(format, "only an integer takes it");
        // An integer's digits are the plain number without its sign, so the zeros go between sign
        // and digits: -5 under "D3" gives -005.
        const std::string whole = number.decimal.digits;
        const auto least = static_cast<std::size_t>(digits.value_or(0));
        return Signed(number.decimal, std::string(least > whole.size() ? least - whole.size() : 0, '0') + whole,
                      symbols);
    }
    case 'X':
    case 'x':
    {
        if (!number.isInteger)
            BadFormat(format, "only an integer takes it");
        // Hex shows the two's complement bits and so takes no sign; 255 under "X4" gives 00FF.
        std::string text = format[0] == 'X' ? fmt::format("{:X}", number.bits) : fmt::format("{:x}", number.bits);
        const auto least = static_cast<std::size_t>(digits.value_or(0));
        return std::string(least > text.size() ? least - text.size() : 0, '0') + text;
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r':
    {
        Decimal decimal = number.decimal;
        // "G0" asks for the shortest form just as "G" does, and "R" ignores its digits.
        const bool shortest = !digits || *digits == 0 || format[0] == 'R' || format[0] == 'r';
        if (!shortest)
            decimal.RoundSignificant(*digits);
        // With a digit count, the exponent form starts where the whole part no longer fits: 1234
        // under "G2" gives 1.2E+03. Without one, integers never use it.
        const int scientificFrom = !shortest          ? *digits
                                   : number.isInteger ? std::numeric_limits<int>::max()
                                   : number.isFloat   ? 7
                                                      : 15;
        std::string text = General(decimal, scientificFrom, symbols);
        if (format[0] == 'g')
            std::replace(text.begin(), text.end(), 'E', 'e');
        return text;
    }
    default:
        BadFormat(format, "no such format");
    }
}

// One section of a pattern such as "#,##0.00" read for what it asks.
struct Pattern
{
    std::string_view text;
    int wholePlaceholders = 0;
    // Counts every whole placeholder from the first '0' on: "#,##0" asks for 1 digit, "0##" for 3.
    int leastWhole = 0;
    int decimals = 0;
    // The place of the last '0' after the point: 1 for "0.0##", 3 for "0.0#0".
    int leastDecimals = 0;
    int shift = 0; // powers of ten, from "%" and from thousands commas
    bool grouped = false;
};

// Calls `literal` for the text between placeholders, with quotes and escapes removed, and `special` for the rest.
template <class Literal, class Special>
void WalkPattern(std::string_view text, std::string_view format, Literal literal, Special special)
{
    // `ReadPattern` and `ApplyPattern` both go through this walk, so they agree on what is a
    // placeholder. Plain text passes byte by byte, and UTF-8 survives that, as no byte of a longer
    // sequence equals one of the characters tested.
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        const char c = text[at];
        if (c == '\'' || c == '"')
        {
            const auto end = text.find(c, at + 1);
            if (end == std::string_view::npos)
                BadFormat(format, "a quote is not closed");
            literal(text.substr(at + 1, end - at - 1));
            at = end;
        }
        else if (c == '\\')
        {
            if (++at == text.size())
                BadFormat(format, "it ends in an escape");
            literal(text.substr(at, 1));
        }
        else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%')
            special(c);
        else if ((c == 'E' || c == 'e') && at + 1 < text.size() &&
                 std::string_view("0+-").find(text[at + 1]) != std::string_view::npos)
            BadFormat(format, "exponents are not supported");
        else
            literal(text.substr(at, 1));
    }
}

Pattern ReadPattern(std::string_view text, std::string_view format)
{
    Pattern pattern{text};
    bool afterPoint = false;
    bool sawZero = false;
    int commas = 0;
    WalkPattern(
        text, format, [](std::string_view) {},
        [&](char c) {
            if (c == '0' || c == '#')
            {
                if (afterPoint)
                {
                    ++pattern.decimals;
                    if (c == '0')
                        pattern.leastDecimals = pattern.decimals;
                    return;
                }
                // A comma means grouping only between two whole placeholders; until the next one
                // comes it is merely counted, since it might turn out to be scaling.
                if (commas > 0 && pattern.wholePlaceholders > 0)
                    pattern.grouped = true;
                commas = 0;
                ++pattern.wholePlaceholders;
                sawZero = sawZero || c == '0';
                if (sawZero)
                    ++pattern.leastWhole;
            }
            else if (c == ',' && !afterPoint)
                ++commas;
            else if (c == '.' && !afterPoint)
            {
                afterPoint = true;
                // Commas left over after the last whole placeholder each divide by a thousand, two
                // of them giving a shift of -6.
                pattern.shift -= 3 * commas;
                commas = 0;
            }
            else if (c == '%')
                pattern.shift += 2;
        });
    // Without a point, the end of the section settles the leftover commas: 1234567890 under
    // "#,##0,," becomes 1234.56789 and shows as 1,235.
    if (!afterPoint)
        pattern.shift -= 3 * commas;
    return pattern;
}

std::string ApplyPattern(const Pattern& pattern, Decimal decimal, std::string_view format, const NumberSymbols& symbols)
{
    // Expects a decimal already shifted and rounded for this pattern, as `Fraction` only cuts. A
    // number below one has no whole digits, so "#.##" shows 0.5 as .5, while "0.##" pads it to
    // 0.5.
    std::string whole = decimal.Whole();
    if (static_cast<int>(whole.size()) < pattern.leastWhole)
        whole.insert(0, static_cast<std::size_t>(pattern.leastWhole) - whole.size(), '0');
    std::string fraction = decimal.Fraction(pattern.decimals);
    // Only places past the last '0' may be dropped: 1.5 under "0.00##" goes from "5000" to "50".
    while (static_cast<int>(fraction.size()) > pattern.leastDecimals && fraction.back() == '0')
        fraction.pop_back();

    std::string text;
    const int wholeCount = static_cast<int>(whole.size());
    const auto emitWhole = [&](int index) {
        text += whole[static_cast<std::size_t>(index)];
        const int left = wholeCount - 1 - index;
        if (pattern.grouped && left > 0 && left % 3 == 0)
            text += symbols.groupSeparator;
    };
    int wholeSeen = 0;
    int fractionSeen = 0;
    bool afterPoint = false;
    WalkPattern(
        pattern.text, format, [&](std::string_view literal) { text += literal; },
        [&](char c) {
            if ((c == '0' || c == '#') && !afterPoint)
            {
                // The placeholders take the digits from the right; the first one takes all that are left over.
                const int index = wholeCount - pattern.wholePlaceholders + wholeSeen++;
                // For 1234 under "#0" the first placeholder has index 2, so digits 0 and 1 go out
                // before it.
                if (wholeSeen == 1)
                    for (int extra = 0; extra < index; ++extra)
                        emitWhole(extra);
                // The index is negative when there are more placeholders than digits; 5 under
                // "###" skips two and shows 5.
                if (index >= 0)
                    emitWhole(index);
            }
            else if (c == '0' || c == '#')
            {
                if (fractionSeen < static_cast<int>(fraction.size()))
                    text += fraction[static_cast<std::size_t>(fractionSeen)];
                ++fractionSeen;
            }
            else if (c == '.' && !afterPoint)
            {
                afterPoint = true;
                // With no decimals left the separator goes too, so 3 under "0.##" shows 3.
                if (!fraction.empty())
                    text += symbols.decimalSeparator;
            }
            else if (c == '%')
                text += symbols.percentSymbol;
        });
    return text;
}

std::vector<std::string_view> Sections(std::string_view format)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t at = 0; at < format.size(); ++at)
    {
        const char c = format[at];
        // Escaped and quoted text is skipped so that a ';' inside it does not split. An unclosed
        // quote runs to the end here and raises an error only when its section is walked.
        if (c == '\\')
            ++at;
        else if (c == '\'' || c == '"')
        {
            const auto end = format.find(c, at + 1);
            at = end == std::string_view::npos ? format.size() : end;
        }
        else if (c == ';')
        {
            sections.push_back(format.substr(start, at - start));
            start = at + 1;
        }
    }
    sections.push_back(format.substr(start));
    if (sections.size() > 3)
        BadFormat(format, "more than three sections");
    return sections;
}

std::string Custom(const Number& number, std::string_view format, const NumberSymbols& symbols)
{
    const auto sections = Sections(format);
    const auto formatWith = [&](std::string_view section, bool withSign) {
        const Pattern pattern = ReadPattern(section, format);
        Decimal decimal = number.decimal;
        // Moving the point scales without arithmetic: 0.256 under "0%" shifts by 2 to 25.6 and
        // then rounds to 26.
        decimal.point += pattern.shift;
        decimal.Round(pattern.decimals);
        // Zero is judged after shifting and rounding, so 0.004 under "0.00;-0.00;'none'" shows
        // none.
        if (decimal.IsZero() && sections.size() == 3)
            return ApplyPattern(ReadPattern(sections[2], format), Decimal{false, "0", 1}, format, symbols);
        std::string text = ApplyPattern(pattern, decimal, format, symbols);
        return withSign ? Signed(decimal, std::move(text), symbols) : text;
    };
    // The second section replaces the sign: -5 under "0;(0)" gives (5). An empty one falls back to
    // the first section, with the usual sign.
    if (number.decimal.negative && sections.size() > 1 && !sections[1].empty())
        return formatWith(sections[1], false);
    return formatWith(sections[0], true);
}

std::size_t CodePoints(std::string_view text)
{
    // Counts every byte but the UTF-8 continuation bytes, 10xxxxxx, so a two-byte letter fills one
    // place of a template's width.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

template <class Integer>
std::optional<Integer> TryParseInteger(std::string_view text)
{
    // `std::from_chars` takes no '+', so it is removed by hand, and then "+-5" has to be refused
    // because the rest would parse.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty() || (text.front() == '-' && text.size() == 1))
        return std::nullopt;
    Integer value = 0;
    const auto result = std::from_chars(text.begin(), text.end(), value);
    // Stopping early is a failure too: "12a" gives nothing, just as a number out of range does.
    if (result.ec != std::errc() || result.ptr != text.end())
        return std::nullopt;
    return value;
}

template <class Number>
std::string ShortestText(Number value, int scientificFrom)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // The one zero whose sign the text keeps, so that it reads back as itself.
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    return General(FloatingDecimal(value), scientificFrom, NumberSymbols());
}

} // namespace

std::optional<double> TryParseDouble(std::string_view text)
{
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();

    // The grammar is checked here because std::from_chars also takes "inf", "nan" and hex digits, and no "+".
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    std::size_t at = text.empty() || text.front() != '-' ? 0 : 1;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.')
    {
        ++at;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    if (mantissa == 0)
        return std::nullopt;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        if (digits() == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;

    double value = 0;
    if (std::from_chars(text.begin(), text.end(), value).ec == std::errc())
        return value;
    // Out of range: beyond the largest double an infinity, below the least a zero, with the sign of the text.
    const bool negative = text.front() == '-';
    if (negativeExponent)
        return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

double ParseDouble(std::string_view text)
{
    if (const auto value = TryParseDouble(text))
        return *value;
    throw FormatError("Not a number: '" + std::string(text) + "'");
}

std::optional<std::int32_t> TryParseInt32(std::string_view text)
{
    return TryParseInteger<std::int32_t>(text);
}

std::optional<std::int64_t> TryParseInt64(std::string_view text)
{
    return TryParseInteger<std::int64_t>(text);
}

std::int32_t ParseInt32(std::string_view text)
{
    if (const auto value = TryParseInt32(text))
        return *value;
    throw FormatError("Not a 32-bit integer: '" + std::string(text) + "'");
}

std::int64_t ParseInt64(std::string_view text)
{
    if (const auto value = TryParseInt64(text))
        return *value;
    throw FormatError("Not a 64-bit integer: '" + std::string(text) + "'");
}

namespace NumberSymbolSets
{

namespace
{

NumberSymbols Separators(std::string decimalSeparator, std::string groupSeparator)
{
    // Only the two separators change; the signs and the names of the non-finite values keep their
    // defaults.
    NumberSymbols symbols;
    symbols.decimalSeparator = std::move(decimalSeparator);
    symbols.groupSeparator = std::move(groupSeparator);
    return symbols;
}

// The spaces that French and Russian group with, which never break a number across lines.
constexpr const char* narrowNoBreakSpace = "\u202F";
constexpr const char* noBreakSpace = "\u00A0";

} // namespace

const NumberSymbols invariant;
const NumberSymbols enUS = Separators(".", ",");
const NumberSymbols ar = Separators(".", ",");
const NumberSymbols deDE = Separators(",", ".");
const NumberSymbols frFR = Separators(",", narrowNoBreakSpace);
const NumberSymbols esES = Separators(",", ".");
const NumberSymbols itIT = Separators(",", ".");
const NumberSymbols ptBR = Separators(",", ".");
const NumberSymbols ru = Separators(",", noBreakSpace);
const NumberSymbols tr = Separators(",", ".");

} // namespace NumberSymbolSets

const NumberSymbols* FindNumberSymbols(std::string_view locale)
{
    // The pointers lead to the constants above, so the caller owns nothing. A new language needs
    // both a constant and a row here.
    static const std::pair<std::string_view, const NumberSymbols*> languages[] = {
        {"en", &NumberSymbolSets::enUS}, {"ar", &NumberSymbolSets::ar},   {"de", &NumberSymbolSets::deDE},
        {"fr", &NumberSymbolSets::frFR}, {"es", &NumberSymbolSets::esES}, {"it", &NumberSymbolSets::itIT},
        {"pt", &NumberSymbolSets::ptBR}, {"ru", &NumberSymbolSets::ru},   {"tr", &NumberSymbolSets::tr},
    };
    // Only the language counts: "de-AT" and "de_CH" both find "de", and "pt-PT" gets the `ptBR`
    // set. Without a hyphen or underscore the whole text is compared.
    const std::string_view language = locale.substr(0, locale.find_first_of("-_"));
    for (const auto& [name, symbols] : languages)
        if (EqualsIgnoreCaseAscii(language, name))
            return symbols;
    return nullptr;
}

std::string FormatNumber(const Value& value, std::string_view format, const NumberSymbols& symbols)
{
    const Number number = ReadNumber(value, format);
    // NaN and the infinities ignore the format, even one that would be refused for another number.
    if (!number.finite)
        return number.nan ? symbols.nan : number.floating < 0 ? symbols.negativeInfinity : symbols.positiveInfinity;
    if (format.empty())
        format = "G";
    if (auto text = Standard(number, format, symbols))
        return *std::move(text);
    return Custom(number, format, symbols);
}

std::string FormatValue(const Value& value, std::string_view format, const NumberSymbols& symbols)
{
    if (!format.empty() && value.Kind() == ValueKind::Date)
        return FormatDate(value.Get<DateTime>(), format);
    if (!format.empty() && value.Kind() == ValueKind::Span)
        return FormatSpan(value.Get<TimeSpan>(), format);
    // Without a format, and for kinds that have no use for one, the value's own text is taken and
    // `symbols` play no part.
    if (format.empty() || !(value.IsNumber() || value.Kind() == ValueKind::Enum))
        return value.ToString();
    // An enum under "G" shows its own text, while under "D" or "X" it goes on as its integer.
    if (value.Kind() == ValueKind::Enum && (format == "G" || format == "g"))
        return value.ToString();
    return FormatNumber(value, format, symbols);
}

std::string FormatTemplate(std::string_view pattern, std::span<const Value> arguments, const NumberSymbols& symbols)
{
    // Always throws, and the code below relies on it: `*index` and `*alignment` are read right
    // after their checks.
    const auto fail = [&](std::size_t at, std::string_view why) {
        throw FormatError("Cannot fill '" + std::string(pattern) + "' at " + std::to_string(at) + ": " +
                          std::string(why));
    };
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at)
    {
        const char c = pattern[at];
        if (c == '}')
        {
            if (at + 1 >= pattern.size() || pattern[at + 1] != '}')
                fail(at, "a '}' without its '{'");
            text += '}';
            ++at;
            continue;
        }
        if (c != '{')
        {
            text += c;
            continue;
        }
        if (at + 1 < pattern.size() && pattern[at + 1] == '{')
        {
            text += '{';
            ++at;
            continue;
        }

        const std::size_t start = at++;
        const auto blanks = [&] {
            while (at < pattern.size() && pattern[at] == ' ')
                ++at;
        };
        const auto number = [&]() -> std::optional<std::size_t> {
            const std::size_t first = at;
            // At most six digits are taken, so `std::stoul` cannot overflow; a seventh digit ends
            // in the error for an unclosed placeholder.
            while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9' && at - first < 6)
                ++at;
            if (at == first)
                return std::nullopt;
            return std::stoul(std::string(pattern.substr(first, at - first)));
        };
        const auto index = number();
        if (!index)
            fail(start, "a placeholder needs the number of its argument");
        blanks();
        long width = 0;
        if (at < pattern.size() && pattern[at] == ',')
        {
            ++at;
            blanks();
            const bool left = at < pattern.size() && pattern[at] == '-';
            at += left;
            const auto alignment = number();
            if (!alignment)
                fail(start, "an alignment needs a number");
            // A negative width aligns left: 42 under {0,5} gets three blanks in front, under
            // {0,-5} three behind.
            width = left ? -static_cast<long>(*alignment) : static_cast<long>(*alignment);
            blanks();
        }
        std::string_view format;
        if (at < pattern.size() && pattern[at] == ':')
        {
            const std::size_t first = ++at;
            // The format ends at the first brace of either kind, so it cannot contain one; a '{'
            // here leads to the error below.
            while (at < pattern.size() && pattern[at] != '}' && pattern[at] != '{')
                ++at;
            format = pattern.substr(first, at - first);
        }
        if (at >= pattern.size() || pattern[at] != '}')
            fail(start, "a placeholder is not closed");
        if (*index >= arguments.size())
            fail(start,
                 "there is no argument " + std::to_string(*index) + " among " + std::to_string(arguments.size()));

        std::string shown = FormatValue(arguments[*index], format, symbols);
        const std::size_t length = CodePoints(shown);
        const auto room = static_cast<std::size_t>(std::abs(width));
        // Text longer than the width is shown whole, not cut.
        if (length < room)
        {
            if (width > 0)
                shown.insert(0, room - length, ' ');
            else
                shown.append(room - length, ' ');
        }
        text += shown;
    }
    return text;
}

std::string ToText(double value)
{
    return ShortestText(value, 15);
}

std::string ToText(float value)
{
    // A float needs its own overload: widened to double, 0.1 would show as 0.10000000149011612.
    return ShortestText(value, 7);
}

} // namespace Base
