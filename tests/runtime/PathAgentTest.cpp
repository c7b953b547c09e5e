/*
 * Drives path-following agents through a real world, frame by frame, and checks where their scene
 * objects end up. The walking tests lay a navigation surface first, because a unit searches its
 * path as soon as it is placed. They then step frames, either a fixed few or until the agents
 * report the end of their path. Where agents have to avoid each other, a simulator object is
 * created before them and their controllers take part in it. The last test needs no surface and
 * looks only at how a controller joins and leaves the simulator.
 */
#include "runtime/navigation/PathAgent.h"

#include "runtime/navigation/AvoidanceController.h"
#include "runtime/navigation/NavigationSurface.h"
#include "runtime/scene/World.h"
#include "support/Geometry.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

struct Field : testing::Test
{
    Runtime::World world;

    void Surface(float size, bool block)
    {
        world.CreateObject("ground")->AddComponent<Runtime::NavigationSurface>()->SetGeometry(
            Testing::Field(size, block));
    }

    // The path is searched before this returns, from the position set on the object, so a caller
    // can check HasPath() without stepping a frame. A surface therefore has to be laid before the
    // call if the unit is to walk.
    std::shared_ptr<Runtime::PathAgent> Unit(const std::string& name, glm::vec3 at, glm::vec3 to, bool avoid)
    {
        auto object = world.CreateObject(name);
        object->SetPosition(at);
        auto agent = object->AddComponent<Runtime::PathAgent>([&](Runtime::PathAgent& a) {
            a.maxSpeed = 2;
            a.radius = 0.5f;
            a.destination = to;
        });
        if (avoid)
            object->AddComponent<Runtime::AvoidanceController>();
        agent->SearchPath();
        return agent;
    }

    // The three calls make up one whole frame, in the order the world expects. At the default 0.1
    // seconds a unit of speed 2 covers at most 0.2.
    void Frame(double seconds = 0.1)
    {
        world.BeginFrame(seconds);
        world.Update();
        world.LateUpdate();
    }
};

// The bounds are strict, so a point on the edge, such as x = 4, counts as outside and a path that
// follows the block's side passes. Height is ignored.
bool InsideBlock(const glm::vec3& p)
{
    return p.x > 4 && p.x < 6 && p.z > 3 && p.z < 7;
}

} // namespace

TEST_F(Field, AnAgentWalksAroundTheBlockAtItsSpeedAndStopsAtTheEnd)
{
    Surface(10, true);
    auto agent = Unit("unit", {2, 0, 5}, {8, 0, 5}, false);
    ASSERT_TRUE(agent->HasPath());
    // The straight line runs at z = 5 and would cross the block, so the path needs at least a
    // start, one bend and an end.
    EXPECT_GE(agent->Corners().size(), 3u);
    auto& object = agent->Owner();
    glm::vec3 last = object.Position();
    // A hundred frames are ten seconds, enough for 20 units at speed 2. The limit ends the loop
    // even if the agent never arrives.
    for (int frame = 0; frame < 100 && !agent->ReachedEndOfPath(); ++frame)
    {
        Frame();
        const glm::vec3 now = object.Position();
        EXPECT_LE(glm::distance(now, last), 2 * 0.1f + 1e-4f);
        EXPECT_FALSE(InsideBlock(now)) << now.x << ", " << now.z;
        last = now;
    }
    EXPECT_TRUE(agent->ReachedEndOfPath());
    EXPECT_NEAR(glm::distance(object.Position(), glm::vec3(8, 0, 5)), 0, 0.05f);
    // The velocity is read one frame after the arrival, when no movement may remain at all, hence
    // the exact comparison.
    Frame();
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
}

TEST_F(Field, AnAgentThatMayNotMoveOrHasNoMeshStandsStill)
{
    auto lost = Unit("lost", {2, 0, 5}, {8, 0, 5}, false);
    EXPECT_FALSE(lost->HasPath()) << "no mesh yet";
    Surface(10, false);
    auto held = Unit("held", {2, 0, 5}, {8, 0, 5}, false);
    held->canMove = false;
    Frame();
    Frame();
    EXPECT_EQ(held->Owner().Position(), glm::vec3(2, 0, 5));
    held->canMove = true;
    Frame();
    // One frame at full speed gives 2 + 2 * 0.1 = 2.2. No new search was made here, so the path
    // found before the hold is still in use.
    EXPECT_NEAR(held->Owner().Position().x, 2.2f, 1e-4f);
}

TEST_F(Field, TwoAvoidingAgentsPassEachOtherWithoutTouching)
{
    Surface(20, false);
    world.CreateObject("simulator")->AddComponent<Runtime::AvoidanceSimulator>();
    // Both walk the line z = 10 towards each other's start, so without steering aside they would
    // meet halfway, at x = 10.
    auto a = Unit("a", {3, 0, 10}, {17, 0, 10}, true);
    auto b = Unit("b", {17, 0, 10}, {3, 0, 10}, true);
    // They start 14 apart, so the first frame replaces this value.
    float closest = 100;
    for (int frame = 0; frame < 300 && !(a->ReachedEndOfPath() && b->ReachedEndOfPath()); ++frame)
    {
        Frame();
        closest = std::min(closest, glm::distance(a->Owner().Position(), b->Owner().Position()));
    }
    EXPECT_TRUE(a->ReachedEndOfPath());
    EXPECT_TRUE(b->ReachedEndOfPath());
    // Two radii of 0.5 make 1, and the test allows an overlap of 0.05.
    EXPECT_GE(closest, 0.95f) << "their radii add up to 1";
    EXPECT_NEAR(glm::distance(a->Owner().Position(), glm::vec3(17, 0, 10)), 0, 0.15f);
}

TEST_F(Field, TheAgentOfHigherPriorityGivesWayLess)
{
    Surface(20, false);
    world.CreateObject("simulator")->AddComponent<Runtime::AvoidanceSimulator>();
    auto big = Unit("big", {3, 0, 10}, {17, 0, 10}, true);
    auto small = Unit("small", {17, 0, 10}, {3, 0, 10}, true);
    // Only this controller is changed; the other keeps its default priority.
    big->Owner().GetComponent<Runtime::AvoidanceController>()->priority = 4;
    float bigAside = 0;
    float smallAside = 0;
    for (int frame = 0; frame < 300 && !(big->ReachedEndOfPath() && small->ReachedEndOfPath()); ++frame)
    {
        Frame();
        // The direct line of both agents is z = 10, so the distance from it is how far each one
        // has stepped aside. The largest value over the whole walk is kept.
        bigAside = std::max(bigAside, std::abs(big->Owner().Position().z - 10));
        smallAside = std::max(smallAside, std::abs(small->Owner().Position().z - 10));
    }
    EXPECT_TRUE(big->ReachedEndOfPath());
    EXPECT_TRUE(small->ReachedEndOfPath());
    EXPECT_LT(bigAside, smallAside);
}

TEST_F(Field, AControllerJoinsTheSimulatorWhileEnabledAndKeepsItsAgent)
{
    auto early = world.CreateObject("early")->AddComponent<Runtime::AvoidanceController>();
    EXPECT_FALSE(early->Agent()) << "no simulator yet";
    auto& simulator = *world.CreateObject("simulator")->AddComponent<Runtime::AvoidanceSimulator>();
    // The controller was made before the simulator, and it is expected to have joined by the end
    // of this frame.
    Frame();
    ASSERT_TRUE(early->Agent());
    // The number serves as a mark: finding 7 again after the controller was switched off and on
    // shows that the agent's data was kept, not made anew.
    early->Agent()->objectID = 7;
    early->SetEnabled(false);
    EXPECT_FALSE(early->Agent());
    EXPECT_TRUE(simulator.Agents().empty());
    early->SetEnabled(true);
    ASSERT_TRUE(early->Agent());
    EXPECT_EQ(early->Agent()->objectID, 7);
    EXPECT_EQ(simulator.Agents().size(), 1u);
}
