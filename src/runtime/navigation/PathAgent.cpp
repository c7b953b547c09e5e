/*
 * Walks an object along the corners of a path, a step per frame. SearchPath() fills m_corners and
 * sets m_next, the index of the corner being headed for; Update() then moves the object through
 * FollowPath(), or through Avoid() when an avoidance controller supplies an agent. Both advance
 * m_next, and the path is finished once it passes the last corner.
 */
#include "runtime/navigation/PathAgent.h"

#include "runtime/navigation/AvoidanceController.h"
#include "runtime/navigation/NavigationSurface.h"
#include "runtime/scene/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Runtime
{

namespace
{
// Near enough to a corner to turn toward the next one, when avoidance moves the agent off its straight line. The
// last corner is the destination itself, which an unhindered agent lands on.
constexpr float cornerReach = 0.1f;
constexpr float endReach = 0.001f;

// Avoidance works on the horizontal plane, so y is dropped and world z becomes the second
// component.
glm::vec2 Ground(const glm::vec3& v)
{
    return {v.x, v.z};
}
} // namespace

glm::vec3 PathAgent::Position() const
{
    return Owner().Position();
}

void PathAgent::SearchPath()
{
    // Cleared before the query, so a failed search leaves no path instead of the old one.
    m_corners.clear();
    m_next = 0;
    const auto mesh = NavigationSurface::ActiveMesh(GetWorld());
    NavigationPath path;
    if (mesh && mesh->CalculatePath(Owner().Position(), destination, AllAreas, path))
    {
        m_corners = std::move(path.corners);
        m_next = 1; // the first corner is where the agent stands
    }
}

void PathAgent::Update()
{
    const double seconds = GetWorld().GetClock().DeltaTime();
    // Reset before the early return, so an agent that stands reports no velocity.
    m_velocity = glm::vec3(0.0f);
    // The negated comparisons also turn away NaN, and a frame of zero length must not reach the
    // divisions by seconds.
    if (!canMove || !HasPath() || ReachedEndOfPath() || !(seconds > 0) || !(maxSpeed > 0))
        return;
    const auto controller = Owner().GetComponent<AvoidanceController>();
    if (controller && controller->Agent())
    {
        Avoid(static_cast<float>(seconds), *controller);
        controller->Sync();
    }
    else
    {
        const glm::vec3 from = Owner().Position();
        FollowPath(maxSpeed * static_cast<float>(seconds));
        m_velocity = (Owner().Position() - from) / static_cast<float>(seconds);
    }
}

void PathAgent::FollowPath(float distance)
{
    glm::vec3 position = Owner().Position();
    // Distance left over at a corner is spent on the next leg: with 1.5 to go and corners 1 and
    // then 2 further on, the object passes the first and covers 0.5 of the second leg.
    while (distance > 0 && m_next < m_corners.size())
    {
        const glm::vec3 corner = m_corners[m_next];
        const float left = glm::distance(position, corner);
        // Since distance is above 0 here, left is too, and the division holds.
        if (left > distance)
        {
            position += (corner - position) * (distance / left);
            break;
        }
        position = corner;
        distance -= left;
        ++m_next;
    }
    Owner().SetPosition(position);
}

void PathAgent::Avoid(float seconds, AvoidanceController& controller)
{
    const auto agent = controller.Agent();
    const glm::vec3 from = Owner().Position();
    const auto reached = [this](const glm::vec3& at) {
        const float reach = m_next + 1 < m_corners.size() ? cornerReach : endReach;
        return glm::distance(Ground(m_corners[m_next]), Ground(at)) <= reach;
    };
    // Skips corners already within reach, which also guarantees that left below is above zero when
    // toCorner is divided by it.
    while (m_next < m_corners.size() && reached(from))
        ++m_next;
    if (m_next >= m_corners.size())
    {
        agent->velocity = glm::vec2(0.0f);
        return;
    }
    const glm::vec3 corner = m_corners[m_next];
    const glm::vec2 toCorner = Ground(corner) - Ground(from);
    const float left = glm::length(toCorner);
    // No faster than it takes to land on the corner this frame.
    const float speed = std::min(maxSpeed, left / seconds);
    agent->position = Ground(from);
    const glm::vec2 velocity = controller.Simulator()->AvoidingVelocity(*agent, toCorner / left * speed);
    glm::vec3 to = from + glm::vec3(velocity.x, 0, velocity.y) * seconds;
    if (const auto mesh = NavigationSurface::ActiveMesh(GetWorld()))
        if (const auto slid = mesh->MoveAlongSurface(from, to, AllAreas))
            to = *slid;
    Owner().SetPosition(to);
    // Taken from the actual displacement, so sliding along the mesh shows in the velocity that the
    // simulator's agent gets.
    m_velocity = (to - from) / seconds;
    agent->velocity = Ground(m_velocity);
    if (reached(to))
        ++m_next;
}

} // namespace Runtime
