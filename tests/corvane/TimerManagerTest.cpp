#include "EngineFixture.h"
#include "corvane/timing/Session.h"

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

struct Timers : Engine
{
    Timers()
    {
        Boot();
        timers = facade->TimerManager();
    }

    std::shared_ptr<TimerManager> timers;

    /// Frames of half a second; answers the frames, counted from 1, in which the timer of `session` fired.
    std::vector<int> FiringFrames(int session, int frames)
    {
        std::vector<int> fired;
        const std::string call = "CE.TimerHandler.OnSchedule(" + std::to_string(session) + ")";
        for (int frame = 1; frame <= frames; ++frame)
        {
            Lua().calls.clear();
            Frame(0.5);
            if (std::count(Lua().calls.begin(), Lua().calls.end(), call))
                fired.push_back(frame);
        }
        return fired;
    }
};

} // namespace

TEST_F(Timers, ACountedTimerFiresItsCountAboutAnIntervalApartAndGoes)
{
    const int session = timers->Schedule(1, 3);
    EXPECT_EQ(session, 10001);
    EXPECT_EQ(FiringFrames(session, 8), (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(timers->Timers().empty());
}

TEST_F(Timers, ATimerIsReArmedFromTheFrameThatFiredSoItDrifts)
{
    Frame(0.5);
    const int session = timers->Schedule(1, -1);
    // Due at 1.5 s; a long frame takes it to 2.5 s, so the next firing is due at 3.5 s, not 2.5 s.
    Frame(0.5);
    Frame(1.5);
    Lua().calls.clear();
    Frame(0.5);
    Frame(0.25);
    EXPECT_EQ(Lua().Functions().size(), 4u) << "no timer call yet";
    Frame(0.25);
    EXPECT_EQ(Lua().calls.at(4), "CE.TimerHandler.OnSchedule(" + std::to_string(session) + ")");
}

TEST_F(Timers, AnIntervalOfNoneFiresEveryFrameUntilUnscheduled)
{
    const int session = timers->Schedule(0, Constant::SCHEDULE_REPEAT_FOREVER);
    EXPECT_EQ(FiringFrames(session, 3), (std::vector<int>{1, 2, 3}));
    timers->Unschedule(session);
    timers->Unschedule(424242);
    EXPECT_EQ(FiringFrames(session, 2), std::vector<int>{});
    EXPECT_TRUE(timers->Timers().empty());
}

TEST_F(Timers, ACountOfNoneOrOneOrBelowFiresOnce)
{
    for (const int loop : {0, 1, -2})
    {
        const int session = timers->Schedule(0, loop);
        EXPECT_EQ(FiringFrames(session, 3), std::vector<int>{1}) << loop;
    }
}

TEST_F(Timers, ATimerUnscheduledFromItsOwnCallStaysExpired)
{
    int session = 0;
    Lua().hooks[Constant::LUA_FUNCTION_SCHEDULE] = [&] { timers->Unschedule(session); };
    session = timers->Schedule(0, Constant::SCHEDULE_REPEAT_FOREVER);
    EXPECT_EQ(FiringFrames(session, 3), std::vector<int>{1});
}

TEST_F(Timers, ATimerScheduledDuringTheWalkIsVisitedInTheSameWalk)
{
    Lua().hooks[Constant::LUA_FUNCTION_SCHEDULE] = [&] {
        Lua().hooks.clear();
        timers->Schedule(0, 1);
    };
    timers->Schedule(0, 1);
    Frame();
    EXPECT_EQ(Lua().Functions().front(), "CE.TimerHandler.OnSchedule(10001)");
    EXPECT_EQ(Lua().Functions().at(1), "CE.TimerHandler.OnSchedule(10002)");
}

TEST_F(Timers, AfterCleanupAllSessionTheNextTimerIsNumberOne)
{
    timers->Schedule(5, 1);
    Session::CleanupAllSession();
    EXPECT_EQ(timers->Schedule(5, 1), 1);
}

TEST_F(Timers, TheClocksAreThoseOfTheLastStepAndTicksIsTheTimeOfDay)
{
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(timers->DeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(timers->RealtimeSinceStartup(), 0.5f);
    EXPECT_EQ(timers->FrameCount(), 2);
    const auto now = World().GetClock().Now();
    EXPECT_EQ(timers->Ticks(), std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

TEST_F(Timers, RemovingTheTimerManagerFromATimersCallIsSafe)
{
    Lua().hooks[Constant::LUA_FUNCTION_SCHEDULE] = [&] { facade->RemoveManager(Constant::TIMER_MANAGER); };
    timers->Schedule(0, -1);
    timers->Schedule(0, -1);
    EXPECT_THROW(facade->Update(), Base::InvalidStateError);
    EXPECT_EQ(Lua().Functions(), std::vector<std::string>{"CE.TimerHandler.OnSchedule(10001)"});
    EXPECT_FALSE(facade->IsCommandExists(Constant::LUA_FUNCTION_SCHEDULE));
}
