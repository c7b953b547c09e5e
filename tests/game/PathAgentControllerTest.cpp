// Units as the scripts move them: the controller over a path agent and an avoidance controller, and the neighbour
// query over the avoidance agents.

#include "game/presentation/PathAgentController.h"

#include "bindings/Bindings.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"
#include "runtime/navigation/AvoidanceController.h"
#include "runtime/navigation/PathAgent.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

struct Units : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    Script::State lua;

    Units()
    {
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        Bindings::BindAll(lua);
    }

    Runtime::World& World() { return application->GetWorld(); }

    // Puts a unit together at a place. Without `avoid` it has no avoidance controller, which is
    // how the tests get an object with a part missing.
    std::shared_ptr<Game::PathAgentController> Unit(const std::string& name, glm::vec3 at, bool avoid = true)
    {
        auto object = World().CreateObject(name);
        object->SetPosition(at);
        // The controller comes first: it finds the others when it needs them.
        auto controller = object->AddComponent<Game::PathAgentController>();
        object->AddComponent<Runtime::PathAgent>();
        if (avoid)
            object->AddComponent<Runtime::AvoidanceController>();
        return controller;
    }
};

} // namespace

TEST_F(Units, ThePriorityGrowsWithRadiusAndSpeedWhileTheUnitMayMove)
{
    const auto unit = Unit("unit", {0, 0, 0});
    struct Case
    {
        float radius, speed;
        bool move;
        float expected;
    };
    // While the unit may move, the rows fit (radius / 0.4) * (speed / 5): 0.8 and 10 give 2 * 2 =
    // 4, and 0.2 and 5 give 0.5. While it may not, the priority is 1 whatever the other two are.
    for (const auto& [radius, speed, move, expected] : std::vector<Case>{
             {0.4f, 5, true, 1}, {0.8f, 10, true, 4}, {0.8f, 10, false, 1}, {2, 1, false, 1}, {0.2f, 5, true, 0.5f}})
    {
        // The same unit goes through all rows, so the last one sets its radius and speed while
        // movement is still off. Turning it on must then bring the priority to 0.5.
        unit->SetRadius(radius);
        unit->SetSpeed(speed);
        unit->EnableMove(move);
        EXPECT_FLOAT_EQ(unit->rvo()->priority, expected) << radius << " " << speed << " " << move;
        EXPECT_EQ(unit->pathAgent()->canMove, move);
    }

    // This unit has no avoidance controller, so EnableRVO and SetObjectData have nothing to act on
    // and must simply return. The speed must still reach the path agent.
    const auto bare = Unit("bare", {0, 0, 0}, false);
    bare->SetSpeed(3);
    bare->EnableRVO(true);
    bare->SetObjectData(1, 2, 3);
    EXPECT_EQ(bare->pathAgent()->maxSpeed, 3) << "what the object lacks is skipped";
}

TEST_F(Units, TheNeighbourQueryFindsAgentsByCampAndType)
{
    auto& manager = *World().CreateObject("MAIN_CONTROLLER")->AddComponent<Game::GameObjectManager>();
    // Joins the ids in the order the manager returns them, so the expectations check the ranking
    // as well as the choice.
    const auto query = lua.Run<Script::Function>(
        "return function(manager, ...)\n"
        "    local ids = {}\n"
        "    for _, agent in ipairs(manager:GetRVONearestList(...)) do ids[#ids + 1] = agent.objectID end\n"
        "    return table.concat(ids, ' ')\n"
        "end",
        "query");
    // The arguments are pasted in as Lua source, so each case can write tables and nil as a script
    // would. Only the query function and the manager are passed as values.
    const auto Query = [&](const std::string& arguments) {
        return lua
            .Run<Script::Function>("return function(query, manager) return query(manager, " + arguments + ") end",
                                   "call")
            .Call<std::string>(query, &manager)
            .value_or("");
    };
    EXPECT_EQ(Query("{x = 0, y = 0, z = 0}, 0, 10, -1, nil, nil"), "") << "no simulator: an empty list";

    World().CreateObject("simulator")->AddComponent<Runtime::AvoidanceSimulator>();
    // Unit n stands at x = n, so its distance from the origin is its id. Its type is 1 for odd ids
    // and 2 for even ones, and its camp is 1, 2 or 4 by n % 3. Unit 6 thus has type 2 and camp 1,
    // and unit 7 has type 1 and camp 2.
    for (int id = 1; id <= 12; ++id)
    {
        auto unit = Unit("unit" + std::to_string(id), {static_cast<float>(id), 0, 0});
        application->RunFrame(0); // the agents join the simulator
        unit->SetObjectData(id, id % 2 ? 1 : 2, 1 << (id % 3));
    }
    // The query's plane is the ground: its x and y are the ground's x and z.
    EXPECT_EQ(Query("{x = 0, y = 0, z = 0}, 0, 20, -1, nil, nil"), "1 2 3 4 5 6 7 8 9 10") << "the default count";
    // Camp 2 belongs to units 1, 4, 7 and 10, which drop out. An empty type list filters nothing,
    // just as nil does.
    EXPECT_EQ(Query("{x = 0, y = 0, z = 0}, 0, 20, 20, {1, 4}, {}"), "2 3 5 6 8 9 11 12") << "camps 1 and 4";
    EXPECT_EQ(Query("{x = 0, y = 0, z = 0}, 0, 20, 20, {1, 4}, {2}"), "2 6 8 12");
    // Unit 6 is at distance 0, below the minimum of 1. Both limits are inclusive: 5 and 7 are at
    // 1, 4 and 8 at 2. The nearest come first, equal distances are in id order here, and the count
    // of 3 cuts off unit 8.
    EXPECT_EQ(Query("{x = 6, y = 0, z = 0}, 1, 2, 3, nil, nil"), "5 7 4");
    // A y of 5 puts the point 5 away from the line the units stand on, beyond the maximum of 2.
    EXPECT_EQ(Query("{x = 6, y = 5, z = 0}, 0, 2, 3, nil, nil"), "");
}
