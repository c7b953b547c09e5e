#pragma once

#include "base/Object.h"
#include "runtime/navigation/Quadtree.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace Runtime
{

/// One agent of the local-avoidance simulator. Positions and velocities lie on the simulator's plane, whose axes are
/// the ground's x and z. The game tells agents apart by its own object id, object type and camp (types and camps are
/// bits, so that a query can select several).
class AvoidanceAgent : public Base::Object
{
public:
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    float radius = 0.5f;
    /// How little it gives way: between two agents, each avoids in the share of the other's priority.
    float priority = 1;
    int objectID = 0;
    int objectType = 0;
    int objectCamp = 0;
};

/// Keeps agents apart: each agent that moves asks it for a velocity near the one it wants that does not run into
/// its neighbours within the time horizon. Neighbours are found through a quadtree of the agents: the one that
/// `GetQuadtree` gives is rebuilt whenever an agent has come, gone or moved since its last build; avoidance uses one
/// built at most once a frame, reading the neighbours' positions as they stand.
///
/// A world's active simulator is its earliest active one.
class AvoidanceSimulator final : public Component
{
public:
    /// None when the world has no active simulator.
    static AvoidanceSimulator* Active(World& world);

    /// Takes the agent in, once.
    void AddAgent(const std::shared_ptr<AvoidanceAgent>& agent);
    void RemoveAgent(const std::shared_ptr<AvoidanceAgent>& agent);
    const std::vector<std::shared_ptr<AvoidanceAgent>>& Agents() const { return m_agents; }

    /// The quadtree of the agents as they stand now.
    const Quadtree& GetQuadtree();

    /// The velocity closest to `preferred` that keeps `agent` clear of its neighbours, no faster than `preferred`.
    glm::vec2 AvoidingVelocity(const AvoidanceAgent& agent, glm::vec2 preferred);

    /// Seconds ahead in which a collision counts.
    float timeHorizon = 2;
    /// How far away another agent counts as a neighbour, beyond the two radii.
    float neighbourDistance = 5;
    int maxNeighbours = 10;
    BOOST_DESCRIBE_CLASS(AvoidanceSimulator, (Component), (timeHorizon, neighbourDistance, maxNeighbours), (), ())

private:
    void Rebuild(long long frame);

    std::vector<std::shared_ptr<AvoidanceAgent>> m_agents;
    std::vector<glm::vec2> m_builtPositions;
    bool m_changed = true;
    long long m_builtFrame = -1;
    Quadtree m_tree;
};

} // namespace Runtime
