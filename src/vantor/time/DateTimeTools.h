#pragma once

#include "base/DateTime.h"
#include "base/TextFormat.h"

#include <optional>
#include <string_view>

namespace Vantor
{

/// The device's clock and zone as the framework reads them: the time of day comes from the runtime's clock, so that a
/// test steps it, and the zone from the process's time-zone rules. Arithmetic on dates and spans that come from
/// outside (a save, a rule's text, a server) saturates at the ends of the calendar instead of wrapping.
namespace DateTimeTools
{

/// The device clock in UTC.
Base::DateTime UtcNow();
/// The device clock in local time.
Base::DateTime LocalNow();
/// Local midnight of the device clock's day, as a local date.
Base::DateTime LocalToday();

/// The zone's offset from UTC at that UTC moment (daylight saving included).
Base::TimeSpan LocalOffsetAt(Base::DateTime utc);
/// The zone's offset from UTC at the moment that a local date names (a date without a kind is taken as local).
Base::TimeSpan LocalOffsetOf(Base::DateTime local);
/// A UTC date as local time; a local date stays as it is, and one without a kind is taken as UTC.
Base::DateTime ToLocalTime(Base::DateTime date);
/// A local date (or one without a kind) as UTC; a UTC date stays as it is.
Base::DateTime ToUniversalTime(Base::DateTime date);

/// Reads the general or ISO 8601 form. A text with a zone gives the UTC moment it names; one without stays as
/// written, without a kind. None when the text is no date.
std::optional<Base::DateTime> ParseUtc(std::string_view text);
/// Reads the general or ISO 8601 form. A text with an offset gives the local time of the moment it names; "Z" gives
/// that moment in local time too, or as UTC with `KeepUtc`; a text without a zone stays as written, without a kind.
/// None when the text is no date.
std::optional<Base::DateTime> ParseDate(std::string_view text, Base::DateZones zones = Base::DateZones::ToLocal);
/// `Base::FormatDate`, a local date's zone being the offset that the zone has at the moment the date names.
std::string FormatDate(Base::DateTime date, std::string_view format);

/// date + span, held within 0001-01-01 and 9999-12-31 23:59:59.9999999.
Base::DateTime Add(Base::DateTime date, Base::TimeSpan span);
/// a + b, held within the span's range.
Base::TimeSpan Add(Base::TimeSpan a, Base::TimeSpan b);
/// a − b, held within the span's range.
Base::TimeSpan Subtract(Base::DateTime a, Base::DateTime b);
/// span × factor, held within the span's range.
Base::TimeSpan Multiply(Base::TimeSpan span, std::int64_t factor);

} // namespace DateTimeTools

} // namespace Vantor
