#include "base/TextFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Base
{

namespace
{

// Lays out the shortest digits that std::to_chars found.
template <class Number>
std::string ShortestText(Number value, int scientificFrom)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";

    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, result.ptr);
    const auto mark = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (const char c : scientific.substr(negative, mark - negative))
        if (c != '.')
            digits += c;
    int exponent = 0;
    const char* exponentText = buffer + mark + 1;
    std::from_chars(exponentText + (*exponentText == '+'), result.ptr, exponent);

    std::string text = negative ? "-" : "";
    if (exponent >= scientificFrom || exponent < -4)
    {
        text += digits.front();
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        text += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    else if (exponent >= 0)
    {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole)
            text += digits + std::string(whole - digits.size(), '0');
        else
            text += digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    else
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    return text;
}

struct CivilDate
{
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 0001-01-01 to the proleptic Gregorian calendar, after Howard Hinnant's civil_from_days.
CivilDate ToCivil(std::int64_t days)
{
    const std::int64_t shifted = days + 306; // from 0000-03-01
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

} // namespace

std::string ToText(double value)
{
    return ShortestText(value, 15);
}

std::string ToText(float value)
{
    return ShortestText(value, 7);
}

std::string ToText(DateTime value)
{
    const std::int64_t ticks = std::clamp<std::int64_t>(value.ticks, 0, DateTime::MaxTicks);
    const auto date = ToCivil(ticks / TimeSpan::TicksPerDay);
    const std::int64_t seconds = ticks % TimeSpan::TicksPerDay / TimeSpan::TicksPerSecond;
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.month, date.day, date.year, seconds / 3600,
                       seconds / 60 % 60, seconds % 60);
}

std::string ToText(TimeSpan value)
{
    // Through the magnitude, which the most negative span also has.
    const bool negative = value.ticks < 0;
    const std::uint64_t ticks =
        negative ? 0 - static_cast<std::uint64_t>(value.ticks) : static_cast<std::uint64_t>(value.ticks);
    const std::uint64_t perSecond = TimeSpan::TicksPerSecond;
    const std::uint64_t days = ticks / TimeSpan::TicksPerDay;
    const std::uint64_t seconds = ticks % TimeSpan::TicksPerDay / perSecond;
    const std::uint64_t fraction = ticks % perSecond;

    std::string text = negative ? "-" : "";
    if (days != 0)
        text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction != 0)
        text += fmt::format(".{:07}", fraction);
    return text;
}

} // namespace Base
