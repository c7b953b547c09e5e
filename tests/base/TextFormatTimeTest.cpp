#include "base/TextFormat.h"

#include <gtest/gtest.h>

#include <limits>

using Base::DateTime;
using Base::DateTimeKind;
using Base::TimeSpan;

namespace
{

DateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, std::int64_t fraction = 0,
              DateTimeKind kind = DateTimeKind::Unspecified)
{
    return DateTime::FromParts({year, month, day, hour, minute, second, fraction}, kind);
}

constexpr TimeSpan Hours(std::int64_t hours)
{
    return {hours * TimeSpan::TicksPerHour};
}

const DateTime Sample = Date(2024, 3, 15, 8, 5, 9, 1'234'567);
const TimeSpan SampleSpan{TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
                          4 * TimeSpan::TicksPerSecond + 5'000'000};

} // namespace

TEST(TextFormatTime, DatesFollowTheirFormat)
{
    struct Case
    {
        DateTime date;
        std::string_view format;
        std::string_view text;
    };
    const Case cases[] = {
        {Sample, "", "03/15/2024 08:05:09"},
        {Sample, "G", "03/15/2024 08:05:09"},
        {Sample, "d", "03/15/2024"},
        {Sample, "D", "Friday, 15 March 2024"},
        {Sample, "g", "03/15/2024 08:05"},
        {Sample, "o", "2024-03-15T08:05:09.1234567"},
        {DateTime{Sample.ticks, DateTimeKind::Utc}, "o", "2024-03-15T08:05:09.1234567Z"},
        {DateTime{Sample.ticks, DateTimeKind::Local}, "o", "2024-03-15T08:05:09.1234567+08:00"},
        {Sample, "s", "2024-03-15T08:05:09"},
        {Sample, "u", "2024-03-15 08:05:09Z"},
        {Sample, "T", "08:05:09"},
        {Sample, "MMM dd yyyy HH:mm:ss", "Mar 15 2024 08:05:09"},
        {Sample, "yy-M-d h:m:s tt", "24-3-15 8:5:9 AM"},
        {Sample, "HH:mm:ss.fff", "08:05:09.123"},
        {Date(2024, 3, 15, 8, 5, 9), "ss.FFF", "09"},
        {Date(2024, 3, 15, 8, 5, 9, 1'200'000), "ss.FFF", "09.12"},
        {Sample, "dddd ddd MMMM", "Friday Fri March"},
        {Sample, "'Day' d \"of\" M", "Day 15 of 3"},
        {Sample, "\\d%d", "d15"},
        {Sample, "%d", "15"},
        {Date(2024, 3, 15, 20), "hh tt t", "08 PM P"},
        {Date(2024, 3, 15, 0, 30), "h:mm tt", "12:30 AM"},
        {DateTime{Sample.ticks, DateTimeKind::Local}, "zzz|zz|z", "+08:00|+08|+8"},
        {Date(5, 1, 1), "yyyy yy y", "0005 05 5"},
    };
    for (const auto& [date, format, text] : cases)
        EXPECT_EQ(Base::FormatDate(date, format, Hours(8)), text) << format;

    for (const std::string_view format : {"Q", "'abc", "ffffffff", "HH\\"})
        EXPECT_THROW(Base::FormatDate(Sample, format), Base::FormatError) << format;

    const Base::Value arguments[] = {Sample};
    EXPECT_EQ(Base::FormatTemplate("AutoSave/Game Loaded/{0:MMM dd yyyy HH:mm:ss}", arguments),
              "AutoSave/Game Loaded/Mar 15 2024 08:05:09");
}

TEST(TextFormatTime, SpansFollowTheirFormat)
{
    struct Case
    {
        TimeSpan span;
        std::string_view format;
        std::string_view text;
    };
    const Case cases[] = {
        {SampleSpan, "c", "1.02:03:04.5000000"},
        {SampleSpan, "", "1.02:03:04.5000000"},
        {SampleSpan, "g", "1:2:03:04.5"},
        {SampleSpan, "G", "1:02:03:04.5000000"},
        {TimeSpan{-TimeSpan::TicksPerSecond}, "c", "-00:00:01"},
        {TimeSpan{-TimeSpan::TicksPerSecond}, "g", "-0:00:01"},
        {TimeSpan{-TimeSpan::TicksPerSecond}, "G", "-0:00:00:01.0000000"},
        {SampleSpan, "hh\\:mm\\:ss", "02:03:04"},
        {SampleSpan, "d' days'", "1 days"},
        {SampleSpan, "fff\\|FFF", "500|5"},
        {SampleSpan, "dd\\.h", "01.2"},
        {TimeSpan{std::numeric_limits<std::int64_t>::min()}, "c", "-10675199.02:48:05.4775808"},
    };
    for (const auto& [span, format, text] : cases)
        EXPECT_EQ(Base::FormatSpan(span, format), text) << format;
    for (const std::string_view format : {"mm:ss", "hhh", "x", "ffffffff", "'open"})
        EXPECT_THROW(Base::FormatSpan(SampleSpan, format), Base::FormatError) << format;
}

TEST(TextFormatTime, DatesReadInTheGeneralAndTheIsoForms)
{
    struct Case
    {
        std::string_view text;
        DateTime date;
    };
    const Case cases[] = {
        {"03/15/2024 08:05:09", Date(2024, 3, 15, 8, 5, 9)},
        {"3/5/2024", Date(2024, 3, 5)},
        {"3/5/2024 8:05 PM", Date(2024, 3, 5, 20, 5)},
        {"3/5/2024 12:05:00 AM", Date(2024, 3, 5, 0, 5)},
        {"03/15/2024 08:05:09.5", Date(2024, 3, 15, 8, 5, 9, 5'000'000)},
        {"2024-03-15T08:05:09.1234567", Sample},
        {"2024-03-15", Date(2024, 3, 15)},
        {"2024-03-15 08:05", Date(2024, 3, 15, 8, 5)},
        {"2024-03-15T08:05:09Z", Date(2024, 3, 15, 16, 5, 9)},
        {"2024-03-15T08:05:09+02:00", Date(2024, 3, 15, 14, 5, 9)},
        {"2024-03-15T08:05:09-0130", Date(2024, 3, 15, 17, 35, 9)},
        {" 2024-03-15T08:05:09.123456789Z ", Date(2024, 3, 15, 16, 5, 9, 1'234'567)},
    };
    for (const auto& [text, date] : cases)
    {
        const DateTime read = Base::ParseDate(text, Hours(8));
        EXPECT_EQ(read, date) << text;
        const bool zoned = text.find_first_of("Z+", 10) != std::string_view::npos || text.find('-', 11) != text.npos;
        EXPECT_EQ(read.kind, zoned ? DateTimeKind::Local : DateTimeKind::Unspecified) << text;
    }

    for (const std::string_view text :
         {"", "2024-13-01", "2024-02-30", "02/30/2024", "2024-03-15T24:00", "13/01/2024", "2024-3-15",
          "2024-03-15T08:05:09+15:00", "0000-01-01", "2024-03-15X", "3/5/2024 13:00 PM", "0001-01-01T00:00:00+09:00",
          "2024-03-15T08", "3/5/24", "2024-03-15T08:05:09.", "3/5/2024 8:05 XM"})
        EXPECT_THROW(Base::ParseDate(text, Hours(8)), Base::FormatError) << text;

    for (const DateTime date : {Sample, DateTime{Sample.ticks, DateTimeKind::Utc}, DateTime{0, DateTimeKind::Utc},
                                DateTime{Sample.ticks, DateTimeKind::Local}})
    {
        const DateTime read =
            Base::ParseDate(Base::FormatDate(date, "o", Hours(8)), Hours(8), Base::DateZones::KeepUtc);
        EXPECT_EQ(read, date);
        EXPECT_EQ(read.kind, date.kind);
    }
    const DateTime utc{Sample.ticks, DateTimeKind::Utc};
    EXPECT_EQ(Base::ParseDate(Base::FormatDate(utc, "o"), Hours(8)), Sample + Hours(8));
    EXPECT_EQ(Base::ParseDate(Base::ToText(Sample)), Date(2024, 3, 15, 8, 5, 9));
}

TEST(TextFormatTime, SpansReadInTheirForms)
{
    struct Case
    {
        std::string_view text;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {"1", TimeSpan::TicksPerDay},
        {"01:02", Hours(1).ticks + 2 * TimeSpan::TicksPerMinute},
        {"1.02:03:04.5", SampleSpan.ticks},
        {"1:02:03:04.5", SampleSpan.ticks},
        {" 1:2:3 ", Hours(1).ticks + 2 * TimeSpan::TicksPerMinute + 3 * TimeSpan::TicksPerSecond},
        {"-00:00:01", -TimeSpan::TicksPerSecond},
        {"00:00:00.0000001", 1},
        {"10675199.02:48:05.4775807", std::numeric_limits<std::int64_t>::max()},
        {"-10675199.02:48:05.4775808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [text, ticks] : cases)
        EXPECT_EQ(Base::ParseSpan(text).ticks, ticks) << text;

    for (const std::string_view text :
         {"", "-", "24:00", "00:60", "00:00:60", "1.", "1:2:3:4:5", "1.2", "10675199.02:48:05.4775808",
          "1.02:03:04.12345678", "abc", "1 day", "00:00:00.", "01:02.5", "99999999", "1.1:2:3:4", "--1"})
        EXPECT_THROW(Base::ParseSpan(text), Base::FormatError) << text;

    for (const TimeSpan span :
         {SampleSpan, -SampleSpan, TimeSpan{1}, TimeSpan{}, TimeSpan{std::numeric_limits<std::int64_t>::min()}})
        for (const std::string_view format : {"c", "g", "G"})
            EXPECT_EQ(Base::ParseSpan(Base::FormatSpan(span, format)), span) << Base::FormatSpan(span, format);
}
