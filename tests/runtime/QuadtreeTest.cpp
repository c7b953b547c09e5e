/*
 * Checks nearest-agent queries on a line of forty agents whose positions, camps and types follow
 * from their ids, so the expected results can be worked out by hand. One test builds the tree
 * directly and runs a table of queries with different ranges, counts and masks. The other goes
 * through the simulator, which has to hand out a tree that matches its agents after one has moved
 * or left.
 */
#include "runtime/navigation/Quadtree.h"

#include "runtime/navigation/AvoidanceSimulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Forty agents on a line along x, one metre apart: id i at (i, 0), camp 1 << (i % 3), type 1 << (i % 2).
std::vector<std::shared_ptr<Runtime::AvoidanceAgent>> Line()
{
    std::vector<std::shared_ptr<Runtime::AvoidanceAgent>> agents;
    for (int i = 0; i < 40; ++i)
    {
        auto agent = std::make_shared<Runtime::AvoidanceAgent>();
        agent->position = {static_cast<float>(i), 0};
        agent->objectID = i;
        // Camps run through 1, 2, 4 and types through 1, 2, one bit each, so a query mask can
        // combine them. Agent 20 has camp 1 << 2 = 4 and type 1.
        agent->objectCamp = 1 << (i % 3);
        agent->objectType = 1 << (i % 2);
        agents.push_back(agent);
    }
    return agents;
}

// Keeps the order of the query, so comparing the ids also checks that nearer agents come first.
std::vector<int> Ids(const std::vector<std::shared_ptr<Runtime::AvoidanceAgent>>& agents)
{
    std::vector<int> ids;
    for (const auto& agent : agents)
        ids.push_back(agent->objectID);
    return ids;
}

} // namespace

TEST(Quadtree, FindsTheNearestAgentsWithinTheRangesAndMasks)
{
    Runtime::Quadtree tree;
    tree.Build(Line());
    struct Case
    {
        glm::vec2 point;
        float rangeMin, rangeMax;
        // A count of -1 asks for the default, which is ten, and a count of 0 gives nothing. A mask
        // of 0 does not filter.
        int count, campMask, typeMask;
        std::vector<int> expected;
    };
    // In the first case the distances are 0.2, 0.8, 1.2 and 1.8, while agent 18 at 2.2 is out of
    // range. In the third, 17 and 23 lie exactly 3 away and still count, so the far limit is
    // inclusive. The last point is 3 beside the line, beyond its range of 2.
    const std::vector<Case> cases{
        {{20.2f, 0}, 0, 2, -1, 0, 0, {20, 21, 19, 22}},
        {{20, 0}, 0, 100, -1, 0, 0, {20, 19, 21, 18, 22, 17, 23, 16, 24, 15}}, // the default count, ties in order
        {{20, 0}, 1.5f, 3, 10, 0, 0, {18, 22, 17, 23}},
        {{20, 0}, 0, 5, 3, 0, 0, {20, 19, 21}},
        {{20, 0}, 0, 5, 10, 1 | 4, 0, {20, 21, 18, 17, 23, 24, 15}}, // camps 1 and 4: not i % 3 == 1
        {{20, 0}, 0, 5, 10, 1 | 4, 2, {21, 17, 23, 15}},
        {{20, 0}, 0, 5, 0, 0, 0, {}},
        {{20, 3}, 0, 2, 10, 0, 0, {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(
            Ids(tree.QueryNearest(each.point, each.rangeMin, each.rangeMax, each.count, each.campMask, each.typeMask)),
            each.expected)
            << each.point.x << " " << each.rangeMin << ".." << each.rangeMax << " count " << each.count;
}

TEST(Quadtree, TheSimulatorRebuildsItWhenAnAgentMoves)
{
    Runtime::AvoidanceSimulator simulator;
    auto agents = Line();
    for (const auto& agent : agents)
        simulator.AddAgent(agent);
    EXPECT_EQ(Ids(simulator.GetQuadtree().QueryNearest({0, 0}, 0, 0.5f, 5, 0, 0)), std::vector<int>{0});
    // The position is written straight into the shared agent without a call to the simulator, so
    // the next GetQuadtree() has to notice the change by itself.
    agents[30]->position = {0.1f, 0};
    EXPECT_EQ(Ids(simulator.GetQuadtree().QueryNearest({0, 0}, 0, 0.5f, 5, 0, 0)), (std::vector<int>{0, 30}));
    simulator.RemoveAgent(agents[0]);
    EXPECT_EQ(Ids(simulator.GetQuadtree().QueryNearest({0, 0}, 0, 0.5f, 5, 0, 0)), std::vector<int>{30});
}
