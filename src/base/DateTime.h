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

    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

enum class DateTimeKind
{
    Unspecified,
    Utc,
    Local,
};

/// A point in time in ticks of 100 nanoseconds since 0001-01-01 00:00, with the clock that it was read from. The kind
/// takes part in equality, so a round trip through a save keeps it.
struct DateTime
{
    /// The ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    /// The ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

} // namespace Base
