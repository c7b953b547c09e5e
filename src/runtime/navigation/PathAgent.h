#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Runtime
{

/// Moves its object along a path of the world's navigation mesh, with the game clock. `SearchPath` finds the path
/// from where the object stands to `destination`; each frame, while `canMove` is on, the object then goes on by at
/// most `maxSpeed` × the frame's time, corner by corner. With an enabled avoidance controller on the object, it
/// takes the velocity that the simulator gives instead, and slides along the mesh, never off it.
class PathAgent final : public Component
{
public:
    /// Finds the path now. Without a mesh, or when the path query finds none, the agent has no path and stands.
    void SearchPath();

    bool HasPath() const { return !m_corners.empty(); }
    /// The corners of the current path, its start included.
    const std::vector<glm::vec3>& Corners() const { return m_corners; }
    /// On after the last corner of a path has been reached.
    bool ReachedEndOfPath() const { return HasPath() && m_next >= m_corners.size(); }
    /// Its velocity in the last frame.
    glm::vec3 Velocity() const { return m_velocity; }
    /// Where its object stands.
    glm::vec3 Position() const;

    glm::vec3 destination{0.0f};
    float maxSpeed = 1;
    float radius = 0.5f;
    bool canMove = true;
    BOOST_DESCRIBE_CLASS(PathAgent, (Component), (destination, maxSpeed, radius, canMove), (), ())

protected:
    void Update() override;

private:
    void FollowPath(float distance);
    void Avoid(float seconds, class AvoidanceController& controller);

    std::vector<glm::vec3> m_corners;
    std::size_t m_next = 0;
    glm::vec3 m_velocity{0.0f};
};

} // namespace Runtime
