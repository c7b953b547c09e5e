/*
 * Runs coroutines on a component of a small world and checks when their steps run and how they
 * end. Most routines leave a trace, in a text or a counter, and the tests compare it after whole
 * frames. A routine runs up to its first wait inside the start call, so the counters are already
 * at one before any frame. Errors, stopping and the end of the owner are checked in the same way.
 */
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Owner : public Runtime::Component
{};

Runtime::Routine Child(std::string* trace)
{
    *trace += "c1 ";
    co_await Runtime::NextFrame();
    *trace += "c2 ";
}

Runtime::Routine Parent(std::string* trace)
{
    *trace += "p1 ";
    // The child starts within the parent's own step and the parent goes on only when the child has
    // ended, which is why c1 and c2 both come before p2.
    co_await Child(trace);
    *trace += "p2 ";
    // The parent gets here during a frame's update, so the end of that same frame is still ahead
    // and p3 follows without another frame.
    co_await Runtime::EndOfFrame();
    *trace += "p3 ";
    co_await Runtime::WaitSeconds(1.0);
    *trace += "p4 ";
}

Runtime::Routine Failing()
{
    // Waiting first moves the error into a later frame, so it is thrown while the world runs the
    // routine and not inside StartRoutine.
    co_await Runtime::NextFrame();
    throw std::runtime_error("inside");
}

Runtime::Routine Catching(std::string* trace)
{
    try
    {
        co_await Failing();
    }
    catch (const std::exception& error)
    {
        *trace += error.what();
    }
}

Runtime::Routine Forever(int* steps)
{
    for (;;)
    {
        ++*steps;
        co_await Runtime::NextFrame();
    }
}

// The handle comes as a pointer because it exists only once StartRoutine has returned, and the
// first step runs before that. So *self must not be read before the first wait. The third
// increment should never be reached.
Runtime::Routine StopsItself(Owner* owner, Runtime::RoutineHandle* self, int* steps)
{
    ++*steps;
    co_await Runtime::NextFrame();
    owner->StopRoutine(*self);
    ++*steps;
    co_await Runtime::NextFrame();
    ++*steps;
}

struct Fixture : testing::Test
{
    Runtime::World world;
    std::shared_ptr<Runtime::SceneObject> object = world.CreateObject("owner");
    std::shared_ptr<Owner> owner = object->AddComponent<Owner>();

    void Frame(double seconds = 0.25)
    {
        world.BeginFrame(seconds);
        world.Update();
        world.LateUpdate();
    }
};

} // namespace

using Routine = Fixture;

TEST_F(Routine, StepsThroughFramesTheEndOfTheFrameAndGameSeconds)
{
    std::string trace;
    owner->StartRoutine(Parent(&trace));
    EXPECT_EQ(trace, "p1 c1 ") << "the first step runs inside the start call";
    Frame();
    EXPECT_EQ(trace, "p1 c1 c2 p2 p3 ");
    world.GetClock().SetTimeScale(0);
    // Five seconds would be more than enough for the wait of one second if it ran on real time.
    Frame(5);
    EXPECT_EQ(trace, "p1 c1 c2 p2 p3 ") << "game time stands still at scale 0";
    world.GetClock().SetTimeScale(1);
    // The two halves add up to exactly 1.0, the length of the wait.
    Frame(0.5);
    Frame(0.5);
    EXPECT_EQ(trace, "p1 c1 c2 p2 p3 p4 ");
}

TEST_F(Routine, AChildsErrorReachesTheAwaitingRoutine)
{
    std::string trace;
    owner->StartRoutine(Catching(&trace));
    Frame();
    EXPECT_EQ(trace, "inside");
}

TEST_F(Routine, AnEscapingErrorIsLoggedAndEndsOnlyThatRoutine)
{
    Runtime::Log::SetEcho(false);
    std::string logged;
    const auto connection =
        Runtime::Log::ConnectMessageLogged([&](Runtime::LogType, std::string_view text) { logged += text; });
    int steps = 0;
    owner->StartRoutine(Failing());
    owner->StartRoutine(Forever(&steps));
    Frame();
    Frame();
    EXPECT_EQ(logged, "Owner.routine: inside");
    // One step runs in the start call and one in each of the two frames, so the other routine's
    // error cost this one nothing.
    EXPECT_EQ(steps, 3);
}

TEST_F(Routine, EndsWithItsOwnerAndCanBeStoppedFromInside)
{
    int forever = 0;
    int stopping = 0;
    owner->StartRoutine(Forever(&forever));
    Runtime::RoutineHandle self;
    self = owner->StartRoutine(StopsItself(owner.get(), &self, &stopping));
    Frame();
    Frame();
    // The start call makes the count 1 and the first frame makes it 2 while stopping the routine.
    // The second frame must not add a third.
    EXPECT_EQ(stopping, 2) << "the step that stopped it runs to its next wait";
    EXPECT_TRUE(self.expired());

    world.Destroy(*owner);
    // Read after the owner was destroyed, so a single further step in the next frame would show.
    const int before = forever;
    Frame();
    EXPECT_EQ(forever, before);
}
