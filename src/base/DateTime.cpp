/*
 * Converts between tick counts and calendar parts, with the days since 0001-01-01 as the middle
 * step. `FromParts` checks the fields, turns the date into days and adds the time of day; `Parts`
 * splits the ticks into whole days and a remainder and hands the days to `CivilFromDays`. The
 * functions share no state, and the two day conversions do not check their input, so their callers
 * must.
 */
#include "base/DateTime.h"

#include "base/Errors.h"

#include <algorithm>
#include <string>

namespace Base
{

namespace
{

bool IsLeapYear(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from 0001-01-01 to a date, and back, after Howard Hinnant's days_from_civil and civil_from_days, shifted to
// start the year in March so that the leap day comes last.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months count from March as 0, and (153 * m + 2) / 5 gives the days before month m: 31 for
    // April, 61 for May. January 1 of year 1 becomes month 10 of year 0, day 306, and the 306
    // taken off at the end makes it 0.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 306;
}

void CivilFromDays(std::int64_t days, DateParts& parts)
{
    const std::int64_t shifted = days + 306; // from 0000-03-01
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
    // The divisions take out the leap days so that each year counts 365. On the last day of an
    // era, 146096 - 100 + 4 - 1 = 145999 gives year 399, where plain division by 365 would give
    // 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    parts.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    parts.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    parts.year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (parts.month <= 2));
    // Needs a day count of 0 or more, since % keeps a negative sign; the clamp in `Parts` sees to
    // it.
    parts.dayOfWeek = static_cast<int>((days + 1) % 7); // 0001-01-01 was a Monday
}

} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

DateTime DateTime::FromParts(const DateParts& parts, DateTimeKind kind)
{
    // `DaysInMonth` answers 0 for a month outside 1 to 12, so no day passes and the month needs no
    // check of its own.
    if (parts.year < 1 || parts.year > 9999 || parts.day < 1 || parts.day > DaysInMonth(parts.year, parts.month) ||
        parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59 || parts.second < 0 ||
        parts.second > 59 || parts.fraction < 0 || parts.fraction >= TimeSpan::TicksPerSecond)
        throw ArgumentError("No such date: " + std::to_string(parts.year) + "-" + std::to_string(parts.month) + "-" +
                            std::to_string(parts.day) + " " + std::to_string(parts.hour) + ":" +
                            std::to_string(parts.minute) + ":" + std::to_string(parts.second));
    const std::int64_t days =
        DaysFromCivil(parts.year, static_cast<unsigned>(parts.month), static_cast<unsigned>(parts.day));
    return {days * TimeSpan::TicksPerDay + parts.hour * TimeSpan::TicksPerHour +
                parts.minute * TimeSpan::TicksPerMinute + parts.second * TimeSpan::TicksPerSecond + parts.fraction,
            kind};
}

DateParts DateTime::Parts() const
{
    const std::int64_t clamped = std::clamp<std::int64_t>(ticks, 0, MaxTicks);
    DateParts parts;
    CivilFromDays(clamped / TimeSpan::TicksPerDay, parts);
    const std::int64_t ofDay = clamped % TimeSpan::TicksPerDay;
    parts.hour = static_cast<int>(ofDay / TimeSpan::TicksPerHour);
    parts.minute = static_cast<int>(ofDay / TimeSpan::TicksPerMinute % 60);
    parts.second = static_cast<int>(ofDay / TimeSpan::TicksPerSecond % 60);
    parts.fraction = ofDay % TimeSpan::TicksPerSecond;
    return parts;
}

} // namespace Base
