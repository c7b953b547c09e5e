/*
 * Checks that play-time counters survive being written out and read back. A tracker counts time
 * while the application runs frames, hands its counters to a PersistentData, and a second tracker
 * is filled from that data. The first test goes through JSON text in memory, the second feeds in
 * hand-written strings, and the last lets a SaveSystem write a file that a second application run
 * loads.
 */
#include "vantor/time/ContinuousTimeTracker.h"

#include "vantor/assets/SystemFixture.h"
#include "vantor/save/PersistentData.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/time/DateTimeTools.h"

namespace
{

using namespace Vantor;
using Base::DateTime;
using Base::TimeSpan;

class ContinuousTimeTrackerTest : public VantorTesting::SystemFixture
{};

TEST_F(ContinuousTimeTrackerTest, ItsCountersTravelThroughTheSavesJsonAndTheSessionTimeDoesNot)
{
    Start();
    const auto tracker = Add<ContinuousTimeTracker>();
    for (int i = 0; i < 30; ++i)
        application->RunFrame(1.0 / 60.0);
    EXPECT_EQ(tracker->UniqueDaysPlayed(), 1);
    // A frame of 1/60 s is 16.67 ms but counts as 17 whole milliseconds, so 30 frames give 510 ms
    // and not 500.
    EXPECT_EQ(tracker->InGameTime(), TimeSpan{30 * 17 * TimeSpan::TicksPerMillisecond});

    PersistentData saved;
    tracker->SaveData(saved);
    // What a file gives back: the JSON kinds only.
    const auto reread = PersistentData::FromJson(saved.ToJson());
    // This tracker is never added to the world and runs no frames, so its counters can only come
    // from LoadData.
    const auto again = std::make_shared<ContinuousTimeTracker>();
    EXPECT_EQ(again->LoadData(*reread), PersistentLoadResolution::successful);
    EXPECT_EQ(again->InGameTime(), tracker->InGameTime());
    EXPECT_EQ(again->InGameTimeToday(), tracker->InGameTimeToday());
    EXPECT_EQ(again->UniqueDaysPlayed(), 1);
    EXPECT_EQ(again->LastDatePlayed(), DateTimeTools::LocalToday()) << "the local day, whatever the zone";
    EXPECT_EQ(again->InSessionTime(), TimeSpan{});
}

TEST_F(ContinuousTimeTrackerTest, UnreadableValuesLoadAsZeroAndTheLongSpanFormReads)
{
    Start();
    PersistentData data;
    data.SaveObject(ContinuousTimeTracker::SAVE_KEY_IN_GAME_TIME, "1:02:03:04.5000000");
    data.SaveObject(ContinuousTimeTracker::SAVE_KEY_IN_GAME_TIME_TODAY, "soon");
    data.SaveObject(ContinuousTimeTracker::SAVE_KEY_UNIQUE_DAYS_PLAYED, "many");
    data.SaveObject(ContinuousTimeTracker::SAVE_KEY_LAST_DATE_PLAYED, "yesterday");
    const auto tracker = std::make_shared<ContinuousTimeTracker>();
    // Text that can't be parsed is no load failure: the three bad values fall back to zero and the
    // good one is kept.
    EXPECT_EQ(tracker->LoadData(data), PersistentLoadResolution::successful);
    EXPECT_EQ(tracker->InGameTime(), TimeSpan{TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour +
                                              3 * TimeSpan::TicksPerMinute + 45 * TimeSpan::TicksPerSecond / 10});
    EXPECT_EQ(tracker->InGameTimeToday(), TimeSpan{});
    EXPECT_EQ(tracker->UniqueDaysPlayed(), 0);
    EXPECT_EQ(tracker->LastDatePlayed(), DateTime{});
}

TEST_F(ContinuousTimeTrackerTest, TheSaveSystemFindsItInTheSceneAndTheNextRunReadsItBack)
{
    Start();
    const auto tracker = Add<ContinuousTimeTracker>();
    const auto saves = Add<SaveSystem>();
    Frames(8);
    ASSERT_EQ(saves->systemStatus(), SystemStatus::ready);
    EXPECT_TRUE(saves->Save("test"));
    const auto played = tracker->InGameTime();
    EXPECT_GT(played, TimeSpan{});

    // The first run has to be gone before the second starts. Messenger observers are static state
    // that outlives the application, so they are removed by hand.
    application->GetWorld().Shutdown();
    application.reset();
    Messenger::RemoveAllObservers();
    Start();
    const auto next = Add<ContinuousTimeTracker>();
    Add<SaveSystem>();
    Frames(4);
    // The second tracker has counted frames of its own on top of the loaded time, hence "at least"
    // and not "equal".
    EXPECT_GE(next->InGameTime(), played) << "loaded from the file the first run wrote";
    EXPECT_EQ(next->UniqueDaysPlayed(), 1);
}

} // namespace
