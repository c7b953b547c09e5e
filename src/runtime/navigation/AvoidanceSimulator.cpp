/*
 * Steers agents around each other by trying out velocities and taking the cheapest.
 * `AvoidingVelocity` gets the neighbours from the quadtree, predicts with `TimeToCollision` when
 * each candidate would touch them, and weighs that against the distance from the preferred
 * velocity. The tree is refreshed on demand: `GetQuadtree` compares the agents with the positions
 * noted at the last `Rebuild`, so callers may move agents freely between queries.
 */
#include "runtime/navigation/AvoidanceSimulator.h"

#include "runtime/scene/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Runtime
{

namespace
{

constexpr float never = std::numeric_limits<float>::infinity();

// When the neighbour at `offset`, moving at `relative` toward us, first touches us at the distance `reach`; 0 when
// it touches already, never when it does not come near.
float TimeToCollision(glm::vec2 offset, glm::vec2 relative, float reach)
{
    const float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared < reach * reach)
        return 0;
    const float speedSquared = glm::dot(relative, relative);
    const float closing = glm::dot(offset, relative);
    if (speedSquared <= 0 || closing <= 0)
        return never;
    // Solves |offset - relative * t| = reach for the earlier t. With offset (4, 0), relative (2,
    // 0) and reach 1, closing is 8 and the discriminant 64 - 4 * 15 = 4, so t = (8 - 2) / 4 = 1.5:
    // a gap of 3 closed at speed 2.
    const float discriminant = closing * closing - speedSquared * (distanceSquared - reach * reach);
    if (discriminant < 0)
        return never;
    return (closing - std::sqrt(discriminant)) / speedSquared;
}

} // namespace

AvoidanceSimulator* AvoidanceSimulator::Active(World& world)
{
    const auto found = world.FindObjectsOfType<AvoidanceSimulator>();
    return found.empty() ? nullptr : found.front().get();
}

void AvoidanceSimulator::AddAgent(const std::shared_ptr<AvoidanceAgent>& agent)
{
    if (!agent || std::find(m_agents.begin(), m_agents.end(), agent) != m_agents.end())
        return;
    m_agents.push_back(agent);
    m_changed = true;
}

void AvoidanceSimulator::RemoveAgent(const std::shared_ptr<AvoidanceAgent>& agent)
{
    if (std::erase(m_agents, agent) > 0)
        m_changed = true;
}

const Quadtree& AvoidanceSimulator::GetQuadtree()
{
    // Equal sizes must be settled first, as the loop reads both lists by the same index.
    bool moved = m_changed || m_builtPositions.size() != m_agents.size();
    for (std::size_t at = 0; !moved && at < m_agents.size(); ++at)
        moved = m_agents[at]->position != m_builtPositions[at];
    if (moved)
        Rebuild(m_builtFrame);
    return m_tree;
}

void AvoidanceSimulator::Rebuild(long long frame)
{
    m_tree.Build(m_agents);
    m_builtPositions.clear();
    for (const auto& agent : m_agents)
        m_builtPositions.push_back(agent->position);
    m_changed = false;
    m_builtFrame = frame;
}

glm::vec2 AvoidanceSimulator::AvoidingVelocity(const AvoidanceAgent& agent, glm::vec2 preferred)
{
    const float speed = glm::length(preferred);
    // Written as a negation so that a NaN speed is turned away too.
    if (!(speed > 0) || !std::isfinite(speed))
        return glm::vec2(0.0f);
    std::vector<std::shared_ptr<AvoidanceAgent>> neighbours;
    // One more than `maxNeighbours` is asked for, since the answer can hold the agent itself,
    // which the loop drops.
    for (auto& other : GetQuadtree().QueryNearest(agent.position, 0, neighbourDistance + agent.radius * 2,
                                                  std::max(0, maxNeighbours) + 1, 0, 0))
        if (other.get() != &agent)
            neighbours.push_back(std::move(other));
    if (neighbours.empty())
        return preferred;

    // Samples on three rings of speeds around the agent, and the preferred velocity itself: each costs its distance
    // from the preferred one, plus, for every neighbour that it would run into, more the sooner that happens.
    std::vector<glm::vec2> candidates{preferred, glm::vec2(0.0f)};
    constexpr int directions = 16;
    for (const float ring : {1.0f, 0.66f, 0.33f})
        for (int at = 0; at < directions; ++at)
        {
            const float angle = glm::two_pi<float>() * static_cast<float>(at) / directions;
            candidates.emplace_back(std::cos(angle) * speed * ring, std::sin(angle) * speed * ring);
        }
    glm::vec2 best = preferred;
    float bestCost = never;
    for (const auto& candidate : candidates)
    {
        float cost = glm::distance(candidate, preferred);
        for (const auto& other : neighbours)
        {
            const float total = agent.priority + other->priority;
            // With priorities 1 and 3, the agent of 1 takes 0.75 of the avoiding and the other
            // 0.25; two zeros share it evenly.
            const float share = total > 0 ? other->priority / total : 0.5f;
            const glm::vec2 offset = other->position - agent.position;
            const float reach = agent.radius + other->radius;
            const float time = TimeToCollision(offset, candidate - other->velocity, reach);
            if (time == 0)
                cost += glm::dot(candidate, offset) > 0 ? speed * 100 * share : 0; // overlapping: only moving apart
            else if (time < timeHorizon)
                cost += share * speed * (timeHorizon / std::max(time, 0.01f));
        }
        // Strictly less, so on a tie the earlier candidate stays, and the preferred velocity comes
        // first.
        if (cost < bestCost)
        {
            bestCost = cost;
            best = candidate;
        }
    }
    return best;
}

} // namespace Runtime
