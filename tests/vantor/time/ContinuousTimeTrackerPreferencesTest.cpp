/*
 * Drives the play-time tracker with a device clock set by hand and frames of chosen length. The
 * tracker reads its totals from the preferences, adds each frame to the overall, daily and session
 * times, and counts a new day when the local date differs from the last one played. Stored values
 * are therefore put into the preferences before the tracker is added, and a save is provoked by
 * taking the focus from the world. Dates are compared in local time but stored in UTC, so the
 * expected values are converted with the same tools.
 */
#include "vantor/time/ContinuousTimeTrackerPreferences.h"

#include "base/TextFormat.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/time/DateTimeTools.h"

#include <cstdlib>

namespace
{

using namespace Vantor;
using Base::DateTime;
using Base::TimeSpan;
using Runtime::LogType;
using Tracker = ContinuousTimeTrackerPreferences;

class ContinuousTimeTrackerPreferencesTest : public VantorTesting::SystemFixture
{
protected:
    // The device clock at a local time of day, whatever the zone the test runs in.
    void SetLocalTime(int year, int month, int day, int hour)
    {
        const auto local = DateTime::FromParts({year, month, day, hour}, Base::DateTimeKind::Local);
        const auto utc = DateTimeTools::ToUniversalTime(local);
        application->GetClock() = Runtime::Clock(
            Runtime::Clock::SystemTime(std::chrono::microseconds((utc.ticks - DateTime::UnixEpochTicks) / 10)));
    }
    Runtime::Preferences& Preferences() { return application->GetPreferences(); }
};

TEST_F(ContinuousTimeTrackerPreferencesTest, TheFirstFrameCountsDayOneAndEachFrameItsRoundedMilliseconds)
{
    Start();
    SetLocalTime(2024, 3, 15, 10);
    const auto tracker = Add<Tracker>();
    for (int i = 0; i < 60; ++i)
        application->RunFrame(1.0 / 60.0);
    EXPECT_EQ(tracker->UniqueDaysPlayed(), 1);
    // Each frame is rounded before it is added, so 60 frames make 1020 ms and not 1000.
    EXPECT_EQ(tracker->InGameTime(), TimeSpan{60 * 17 * TimeSpan::TicksPerMillisecond}) << "16.67 ms counts as 17";
    EXPECT_EQ(tracker->InGameTimeToday(), tracker->InGameTime());
    EXPECT_EQ(tracker->InSessionTime(), tracker->InGameTime());
    // Only the date is kept: the clock says ten o'clock, the tracker midnight.
    EXPECT_EQ(tracker->LastDatePlayed(), DateTime::FromParts({2024, 3, 15}, Base::DateTimeKind::Local));

    const auto service = ServiceProvider::DefaultProvider()->GetService<IContinuousTimeTracker>();
    EXPECT_EQ(service.get(), static_cast<IContinuousTimeTracker*>(tracker.get()));
}

TEST_F(ContinuousTimeTrackerPreferencesTest, AnyOtherDateCountsANewDayAndResetsToday)
{
    Start();
    SetLocalTime(2024, 3, 15, 23);
    const auto tracker = Add<Tracker>();
    application->RunFrame(0.5);
    // The date differs, though it is earlier, so the day count rises and today's time restarts
    // with this frame's 250 ms, while the total goes on from 500 to 750 ms.
    SetLocalTime(2024, 3, 14, 23);
    application->RunFrame(0.25);
    EXPECT_EQ(tracker->UniqueDaysPlayed(), 2) << "a day back counts too";
    EXPECT_EQ(tracker->InGameTimeToday(), TimeSpan{250 * TimeSpan::TicksPerMillisecond});
    EXPECT_EQ(tracker->InGameTime(), TimeSpan{750 * TimeSpan::TicksPerMillisecond});
}

TEST_F(ContinuousTimeTrackerPreferencesTest, SavesOnFocusInUtcAndTheGeneralLongSpanFormAndLoadsItBack)
{
    Start();
    SetLocalTime(2024, 3, 15, 10);
    Preferences().SetString(Tracker::SAVE_KEY_IN_GAME_TIME, "1:02:03:04.5000000");
    // Read in this short form, but written back below in the long one with days and seven
    // decimals.
    Preferences().SetString(Tracker::SAVE_KEY_IN_GAME_TIME_TODAY, "00:10:00");
    Preferences().SetInt(Tracker::SAVE_KEY_UNIQUE_DAYS_PLAYED, 6);
    const auto midnight = DateTime::FromParts({2024, 3, 15}, Base::DateTimeKind::Local);
    // Midnight of the clock's own date, so the frame belongs to the same day: the count stays 6
    // and today's ten minutes grow to 601 seconds.
    Preferences().SetString(Tracker::SAVE_KEY_LAST_DATE_PLAYED,
                            Base::FormatDate(DateTimeTools::ToUniversalTime(midnight), "G"));
    const auto tracker = Add<Tracker>();
    application->RunFrame(1);
    EXPECT_EQ(tracker->UniqueDaysPlayed(), 6) << "the same day";
    EXPECT_EQ(tracker->InGameTimeToday(), TimeSpan::FromSeconds(601));

    // Losing the focus is what makes the tracker save.
    World().SetFocus(false);
    EXPECT_EQ(Preferences().GetString(Tracker::SAVE_KEY_IN_GAME_TIME), "1:02:03:05.5000000");
    EXPECT_EQ(Preferences().GetString(Tracker::SAVE_KEY_IN_GAME_TIME_TODAY), "0:00:10:01.0000000");
    EXPECT_EQ(Preferences().GetString(Tracker::SAVE_KEY_LAST_DATE_PLAYED),
              Base::FormatDate(DateTimeTools::ToUniversalTime(midnight), "G"));
    // A second object read from the file sees only what reached the disk, not what the application
    // holds in memory.
    Runtime::Preferences reread(Preferences().File());
    EXPECT_EQ(reread.GetInt(Tracker::SAVE_KEY_UNIQUE_DAYS_PLAYED), 6) << "flushed to disk";
}

TEST_F(ContinuousTimeTrackerPreferencesTest, LocalMidnightIsStoredAsItsUtcMoment)
{
    // The example of a zone eight hours ahead, whatever zone the run has.
    ::setenv("TZ", "Asia/Shanghai", 1);
    ::tzset();
    Start();
    SetLocalTime(2024, 3, 15, 9);
    Add<Tracker>();
    application->RunFrame(0.1);
    World().SetFocus(false);
    // Midnight on 15 March, eight hours ahead of UTC, is 16:00 on the 14th.
    EXPECT_EQ(Preferences().GetString(Tracker::SAVE_KEY_LAST_DATE_PLAYED), "03/14/2024 16:00:00");
}

TEST_F(ContinuousTimeTrackerPreferencesTest, UnreadableValuesLoadAsZeroAndASecondTrackerFailsToStart)
{
    Start();
    Preferences().SetString(Tracker::SAVE_KEY_IN_GAME_TIME, "a long time");
    Preferences().SetString(Tracker::SAVE_KEY_LAST_DATE_PLAYED, "yesterday");
    const auto tracker = Add<Tracker>();
    // A frame of no length lets the tracker load without adding time, so the total can be compared
    // with zero.
    application->RunFrame(0);
    EXPECT_EQ(tracker->InGameTime(), TimeSpan{});
    EXPECT_EQ(tracker->UniqueDaysPlayed(), 1) << "the minimum date is another day";

    // The first tracker already holds the service, so registering the second one throws. That is
    // logged, and the second never gets as far as loading.
    const auto second = Add<Tracker>();
    application->RunFrame(0);
    EXPECT_FALSE(second->hasLoaded());
    EXPECT_TRUE(log.Has(LogType::Exception, "Service of type Vantor.IContinuousTimeTracker already exists"));
}

TEST_F(ContinuousTimeTrackerPreferencesTest, ATrackerThatNeverLoadedWritesNothingOnQuit)
{
    Start();
    // Disabled inside the callback, before any frame can start it. Had it saved on quitting, its
    // zeros would have replaced the play time stored earlier.
    const auto tracker = Add<Tracker>([](Tracker& tracker) { tracker.SetEnabled(false); });
    application->RunFrame(0.5);
    application->End();
    EXPECT_FALSE(Runtime::Preferences(Preferences().File()).HasKey(Tracker::SAVE_KEY_IN_GAME_TIME));
}

} // namespace
