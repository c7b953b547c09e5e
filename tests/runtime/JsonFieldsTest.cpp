/*
 * Checks how dates, time spans and whole numbers turn into JSON values and back, first through
 * ToJson and FromJson directly and then through the fields of a registered class. Input that does
 * not fit the wanted type has to end in a FormatError and not in a rounded, wrapped or default
 * value.
 */
#include "runtime/types/JsonFields.h"

#include "base/Json.h"
#include "base/Object.h"
#include "runtime/types/TypeRegistry.h"

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

namespace
{

using Base::DateTime;
using Base::DateTimeKind;
using Base::TimeSpan;

// The described members are what the registry can find by name. Base::Object is listed as the
// base, and the optional member covers a date that may be null.
class Schedule : public Base::Object
{
public:
    DateTime startsAt;
    TimeSpan lasts;
    std::optional<DateTime> endsAt;

private:
    BOOST_DESCRIBE_CLASS(Schedule, (Base::Object), (startsAt, lasts, endsAt), (), ())
};

// The fraction counts ten-millionths of a second, so 1234567 is written as .1234567.
DateTime At(int year, int month, int day, int hour, int minute, int second, std::int64_t fraction, DateTimeKind kind)
{
    return DateTime::FromParts({year, month, day, hour, minute, second, fraction}, kind);
}

} // namespace

TEST(JsonFields, DatesRoundTripWithTheirKindAndSpansInTheirTextForm)
{
    // The suffix carries the kind: Z for Utc, none for Unspecified, an offset for Local. Writing
    // pads the fraction to seven digits even when it is zero.
    const struct
    {
        DateTime date;
        const char* text;
    } dates[] = {
        {At(2026, 5, 1, 8, 30, 0, 0, DateTimeKind::Utc), "2026-05-01T08:30:00.0000000Z"},
        {At(2026, 5, 1, 8, 30, 0, 1234567, DateTimeKind::Unspecified), "2026-05-01T08:30:00.1234567"},
        {At(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Local), "0001-01-01T00:00:00.0000000+00:00"},
    };
    for (const auto& each : dates)
    {
        const auto json = Runtime::ToJson(each.date);
        EXPECT_EQ(json, boost::json::value(each.text));
        const auto back = Runtime::FromJson<DateTime>(json);
        // Ticks and kind are compared separately, so a date that comes back with the right time
        // but the wrong kind still fails.
        EXPECT_EQ(back.ticks, each.date.ticks) << each.text;
        EXPECT_EQ(back.kind, each.date.kind) << each.text;
    }

    // A span writes its days and its fraction when it has them: 90 seconds need neither. The minus
    // sign applies to the whole span, so a day and 5 ticks below zero is -1.00:00:00.0000005.
    const struct
    {
        TimeSpan span;
        const char* text;
    } spans[] = {
        {TimeSpan::FromSeconds(90), "00:01:30"},
        {{-(TimeSpan::TicksPerDay + 5)}, "-1.00:00:00.0000005"},
    };
    for (const auto& each : spans)
    {
        const auto json = Runtime::ToJson(each.span);
        EXPECT_EQ(json, boost::json::value(each.text));
        EXPECT_EQ(Runtime::FromJson<TimeSpan>(json), each.span) << each.text;
    }
}

TEST(JsonFields, ARegisteredClassReadsAndWritesItsDateAndSpanFields)
{
    auto& type = Runtime::TypeRegistry::Instance().Register<Schedule>("Tests");
    Schedule schedule;
    // Reading accepts a date without the fraction that writing would add.
    type.FindField("startsAt")->set(schedule, boost::json::value("2026-12-29T09:00:00Z"));
    type.FindField("lasts")->set(schedule, boost::json::value("2.00:00:00"));
    type.FindField("endsAt")->set(schedule, boost::json::value(nullptr));

    EXPECT_EQ(schedule.startsAt, At(2026, 12, 29, 9, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(schedule.startsAt.kind, DateTimeKind::Utc);
    EXPECT_EQ(schedule.lasts.ticks, 2 * TimeSpan::TicksPerDay);
    EXPECT_FALSE(schedule.endsAt);
    EXPECT_EQ(type.FindField("lasts")->get(schedule), boost::json::value("2.00:00:00"));
}

TEST(JsonFields, ADateOrSpanThatDoesNotReadIsAFormatError)
{
    // The last entry has the form of a date but a month of 13, so matching the pattern alone is
    // not enough.
    const boost::json::value bad[] = {boost::json::value("tomorrow"), boost::json::value(3), boost::json::value(""),
                                      boost::json::value("2026-13-01T00:00:00Z")};
    for (const auto& json : bad)
    {
        EXPECT_THROW(Runtime::FromJson<DateTime>(json), Base::FormatError) << json;
        EXPECT_THROW(Runtime::FromJson<TimeSpan>(json), Base::FormatError) << json;
    }
}

TEST(JsonFields, WholeNumbersReadOnlyWithinTheirTypesRange)
{
    using Runtime::FromJson;
    // Numbers start as text so that the parser picks how they are stored: 12 becomes an integer,
    // while 12.0 becomes a double.
    const auto parse = [](const char* text) { return Base::ParseJson(text); };
    EXPECT_EQ(FromJson<std::int64_t>(parse("9223372036854775807")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(FromJson<std::int64_t>(parse("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(FromJson<std::uint64_t>(parse("18446744073709551615")), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(FromJson<std::int32_t>(parse("-2147483648")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(FromJson<std::int32_t>(parse("12.0")), 12);

    // Each of these lies just past its type's range, or is no whole number.
    EXPECT_THROW(FromJson<std::int64_t>(parse("9223372036854775808")), Base::FormatError);
    // As a double this is exactly 2^63. The largest int64 also rounds to 2^63 when converted to
    // double, so a plain "not greater than the maximum" comparison would let it through. The
    // uint64 case below is the same at 2^64.
    EXPECT_THROW(FromJson<std::int64_t>(parse("9223372036854775808.0")), Base::FormatError);
    EXPECT_THROW(FromJson<std::uint64_t>(parse("18446744073709551616.0")), Base::FormatError);
    // A plain cast would wrap this to the largest uint64, and the 256 below to 0.
    EXPECT_THROW(FromJson<std::uint64_t>(parse("-1")), Base::FormatError);
    EXPECT_THROW(FromJson<std::int32_t>(parse("2147483648")), Base::FormatError);
    EXPECT_THROW(FromJson<std::uint8_t>(parse("256")), Base::FormatError);
    EXPECT_THROW(FromJson<std::int32_t>(parse("1.5")), Base::FormatError);
}
