/*
 * Checks the conversion between calendar parts and a tick count in both directions, the refusal of
 * impossible dates, and arithmetic on ticks. Ticks count from midnight of 1 January of year 1, and
 * ten million of them make a second.
 */
#include "base/DateTime.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

using Base::DateParts;
using Base::DateTime;
using Base::TimeSpan;

TEST(DateTime, PartsAndTicksConvertBothWays)
{
    struct Case
    {
        DateParts parts;
        std::int64_t ticks;
    };
    // The third row adds the seconds up to that midnight, the time of day (12 * 3600 + 34 * 60 +
    // 56 = 45296) and 7 ticks of fraction. The weekday counts Monday as 1.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0, 1}, 0},
        {{1970, 1, 1, 0, 0, 0, 0, 4}, DateTime::UnixEpochTicks},
        {{2000, 2, 29, 12, 34, 56, 7, 2},
         DateTime::UnixEpochTicks + (951782400LL + 45296) * TimeSpan::TicksPerSecond + 7},
        {{2024, 3, 15, 0, 0, 0, 0, 5}, DateTime::UnixEpochTicks + 1710460800LL * TimeSpan::TicksPerSecond},
        {{9999, 12, 31, 23, 59, 59, 9'999'999, 5}, DateTime::MaxTicks},
    };
    for (const auto& [parts, ticks] : cases)
    {
        EXPECT_EQ(DateTime::FromParts(parts).ticks, ticks) << parts.year;
        const DateParts read = DateTime{ticks}.Parts();
        EXPECT_EQ(std::tie(read.year, read.month, read.day, read.hour, read.minute, read.second, read.fraction,
                           read.dayOfWeek),
                  std::tie(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second, parts.fraction,
                           parts.dayOfWeek))
            << parts.year;
    }
}

TEST(DateTime, DatesThatDoNotExistAreRefused)
{
    // Each row breaks one bound: 1900 is no leap year, as it divides by 100 but not by 400, while
    // 2000 below is one. Second 60 is refused too.
    for (const DateParts parts :
         {DateParts{2023, 2, 29}, DateParts{1900, 2, 29}, DateParts{2024, 4, 31}, DateParts{2024, 13, 1},
          DateParts{2024, 0, 1}, DateParts{0, 1, 1}, DateParts{10000, 1, 1}, DateParts{2024, 1, 1, 24},
          DateParts{2024, 1, 1, 0, 60}, DateParts{2024, 1, 1, 0, 0, 60}, DateParts{2024, 1, 1, 0, 0, 0, 10'000'000}})
        EXPECT_THROW(DateTime::FromParts(parts), Base::ArgumentError) << parts.year << "-" << parts.month;
    EXPECT_NO_THROW(DateTime::FromParts({2000, 2, 29}));
}

TEST(DateTime, ComparisonAndArithmeticUseTheTicksAlone)
{
    // Equal ticks compare equal although the kinds differ; a sum keeps the kind of its date.
    const DateTime utc{1000, Base::DateTimeKind::Utc};
    const DateTime local{1000, Base::DateTimeKind::Local};
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, (DateTime{1001}));
    EXPECT_EQ((utc + TimeSpan{5}).ticks, 1005);
    EXPECT_EQ((utc + TimeSpan{5}).kind, Base::DateTimeKind::Utc);
    EXPECT_EQ(DateTime{1500} - utc, TimeSpan{500});
    EXPECT_EQ(TimeSpan::FromSeconds(2).TotalSeconds(), 2.0);
}
