#include "vantor/time/DateTimeTools.h"

#include "base/TextFormat.h"
#include "runtime/Application.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace Vantor::DateTimeTools
{

namespace
{

constexpr std::int64_t MinTicks = 0;
constexpr std::int64_t MaxTicks = Base::DateTime::MaxTicks;

std::int64_t Clamp(std::int64_t ticks)
{
    return ticks < MinTicks ? MinTicks : ticks > MaxTicks ? MaxTicks : ticks;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

} // namespace

Base::DateTime UtcNow()
{
    const auto now =
        Runtime::Application::Exists() ? Runtime::Application::Current().GetClock().Now() : Runtime::Clock().Now();
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() * 10;
    return {Clamp(Base::DateTime::UnixEpochTicks + ticks), Base::DateTimeKind::Utc};
}

Base::DateTime LocalNow()
{
    return ToLocalTime(UtcNow());
}

Base::DateTime LocalToday()
{
    const auto now = LocalNow();
    return {now.ticks - now.ticks % Base::TimeSpan::TicksPerDay, Base::DateTimeKind::Local};
}

Base::TimeSpan LocalOffsetAt(Base::DateTime utc)
{
    // The zone rules know only the years that `time_t` covers; the calendar's far ends take the nearest year's rule.
    constexpr std::int64_t ticksPerSecond = Base::TimeSpan::TicksPerSecond;
    std::int64_t seconds = (utc.ticks - Base::DateTime::UnixEpochTicks) / ticksPerSecond;
    seconds = std::clamp<std::int64_t>(seconds, -62'135'596'800, 253'402'300'799);
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!localtime_r(&moment, &parts))
        return {};
    return Base::TimeSpan::FromSeconds(parts.tm_gmtoff);
}

Base::TimeSpan LocalOffsetOf(Base::DateTime local)
{
    if (local.kind == Base::DateTimeKind::Utc)
        return LocalOffsetAt(local);
    return LocalOffsetAt(ToUniversalTime(local));
}

Base::DateTime ToLocalTime(Base::DateTime date)
{
    if (date.kind == Base::DateTimeKind::Local)
        return date;
    return {Clamp(SaturatingAdd(date.ticks, LocalOffsetAt(date).ticks)), Base::DateTimeKind::Local};
}

Base::DateTime ToUniversalTime(Base::DateTime date)
{
    if (date.kind == Base::DateTimeKind::Utc)
        return date;
    // The offset that belongs to the UTC moment sought: guess with the offset at the local reading, then correct once,
    // which settles every time except those that a change of clocks skips or repeats.
    const auto guess = Base::DateTime{date.ticks - LocalOffsetAt(date).ticks};
    const auto offset = LocalOffsetAt(guess);
    return {Clamp(SaturatingAdd(date.ticks, -offset.ticks)), Base::DateTimeKind::Utc};
}

std::optional<Base::DateTime> ParseUtc(std::string_view text)
{
    // Read with a zero offset and the zone kept: a zoned text then gives its UTC moment; an unzoned one stays as
    // written, without a kind.
    auto date = Base::TryParseDate(text, {}, Base::DateZones::KeepUtc);
    if (date && date->kind == Base::DateTimeKind::Local)
        date->kind = Base::DateTimeKind::Utc;
    return date;
}

std::optional<Base::DateTime> ParseDate(std::string_view text, Base::DateZones zones)
{
    // Read at a zero offset, "Z" kept: an offset then gives the UTC moment with the local kind, which takes the
    // zone's offset of that very moment here rather than one offset for every date.
    auto date = Base::TryParseDate(text, {}, Base::DateZones::KeepUtc);
    if (!date)
    {
        // An offset may put the moment just beyond an end of the calendar, as it does for a local date written at
        // that end: the moment is taken as the end.
        constexpr Base::TimeSpan widest{14 * Base::TimeSpan::TicksPerHour};
        for (const auto shift : {widest, -widest})
            if (const auto shifted = Base::TryParseDate(text, shift, Base::DateZones::KeepUtc);
                shifted && shifted->kind == Base::DateTimeKind::Local)
                return ToLocalTime({Clamp(shifted->ticks - shift.ticks), Base::DateTimeKind::Utc});
        return date;
    }
    if (date->kind == Base::DateTimeKind::Local)
        return ToLocalTime({date->ticks, Base::DateTimeKind::Utc});
    if (date->kind == Base::DateTimeKind::Utc && zones == Base::DateZones::ToLocal)
        return ToLocalTime(*date);
    return date;
}

std::string FormatDate(Base::DateTime date, std::string_view format)
{
    return Base::FormatDate(date, format,
                            date.kind == Base::DateTimeKind::Utc ? Base::TimeSpan{} : LocalOffsetOf(date));
}

Base::DateTime Add(Base::DateTime date, Base::TimeSpan span)
{
    return {Clamp(SaturatingAdd(date.ticks, span.ticks)), date.kind};
}

Base::TimeSpan Add(Base::TimeSpan a, Base::TimeSpan b)
{
    return {SaturatingAdd(a.ticks, b.ticks)};
}

Base::TimeSpan Subtract(Base::DateTime a, Base::DateTime b)
{
    // Both lie within the calendar, so the difference cannot overflow.
    return {a.ticks - b.ticks};
}

Base::TimeSpan Multiply(Base::TimeSpan span, std::int64_t factor)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(span.ticks, factor, &product))
        return {(span.ticks < 0) == (factor < 0) ? std::numeric_limits<std::int64_t>::max()
                                                 : std::numeric_limits<std::int64_t>::min()};
    return {product};
}

} // namespace Vantor::DateTimeTools
