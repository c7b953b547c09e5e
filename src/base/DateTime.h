#pragma once

#include <compare>
#include <cstdint>

namespace Base
{

/// A length of time in ticks of 100 nanoseconds, as the saves and the servers count it.
struct TimeSpan
{
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t ticks = 0;

    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return {seconds * TicksPerSecond}; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

    friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
    friend constexpr TimeSpan operator+(TimeSpan left, TimeSpan right) { return {left.ticks + right.ticks}; }
    friend constexpr TimeSpan operator-(TimeSpan left, TimeSpan right) { return {left.ticks - right.ticks}; }
    friend constexpr TimeSpan operator-(TimeSpan span) { return {-span.ticks}; }
};

enum class DateTimeKind
{
    Unspecified,
    Utc,
    Local,
};

/// A calendar date and time of day, as the proleptic Gregorian calendar has them.
struct DateParts
{
    int year = 1;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0; // ticks within the second
    int dayOfWeek = 1;         // 0 for Sunday; ignored by `FromParts`
};

/// A point in time in ticks of 100 nanoseconds since 0001-01-01 00:00, with the clock that it was read from. Equality,
/// order and arithmetic look at the ticks alone, whatever the kinds.
struct DateTime
{
    /// The ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    /// The ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// Raises `ArgumentError` for a date or time that does not exist, or lies outside years 1 to 9999.
    static DateTime FromParts(const DateParts& parts, DateTimeKind kind = DateTimeKind::Unspecified);
    /// The parts of a date within the range; ticks outside it are taken as the nearest end.
    DateParts Parts() const;

    friend constexpr bool operator==(const DateTime& left, const DateTime& right) { return left.ticks == right.ticks; }
    friend constexpr auto operator<=>(const DateTime& left, const DateTime& right)
    {
        return left.ticks <=> right.ticks;
    }
    friend constexpr DateTime operator+(DateTime date, TimeSpan span) { return {date.ticks + span.ticks, date.kind}; }
    friend constexpr DateTime operator-(DateTime date, TimeSpan span) { return {date.ticks - span.ticks, date.kind}; }
    friend constexpr TimeSpan operator-(DateTime left, DateTime right) { return {left.ticks - right.ticks}; }
};

int DaysInMonth(int year, int month);

} // namespace Base
