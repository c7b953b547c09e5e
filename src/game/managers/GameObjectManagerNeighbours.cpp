/*
 * Answers which avoidance agents are nearest to a point, by turning the script's lists into bit
 * masks and handing the search to the active simulator's quadtree.
 */
#include "game/managers/GameManagers.h"
#include "runtime/navigation/AvoidanceSimulator.h"
#include "runtime/scene/World.h"

namespace Game
{

namespace
{
// The numbers are masks themselves, not bit positions: {1, 4} gives 5, and {3} sets the two lowest
// bits.
int Mask(const std::optional<std::vector<int>>& bits)
{
    int mask = 0;
    if (bits)
        for (const int bit : *bits)
            mask |= bit;
    return mask;
}
} // namespace

std::vector<std::shared_ptr<Runtime::AvoidanceAgent>>
GameObjectManager::GetRVONearestList(const glm::vec3& pos, float rangeMin, float rangeMax, int num,
                                     const std::optional<std::vector<int>>& objectCamp,
                                     const std::optional<std::vector<int>>& objectType)
{
    // Looked up on each call, so no pointer to the simulator is kept.
    auto* simulator = Runtime::AvoidanceSimulator::Active(GetWorld());
    if (!simulator)
        return {};
    // -1 asks the quadtree for its default count, which it knows by the same number.
    return simulator->GetQuadtree().QueryNearest({pos.x, pos.y}, rangeMin, rangeMax, num, Mask(objectCamp),
                                                 Mask(objectType));
}

} // namespace Game
