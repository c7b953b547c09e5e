/*
 * Passes a unit's movement settings on to its path agent and avoidance controller. Both are looked
 * up on first use and remembered; setters that change speed, radius or the permission to move then
 * recompute the avoidance priority, which depends on all three.
 */
#include "game/presentation/PathAgentController.h"

#include "runtime/scene/SceneObject.h"

namespace Game
{

Runtime::PathAgent* PathAgentController::pathAgent() const
{
    // An empty reference is looked up again on each call, so a component added later is still
    // found.
    if (!m_pathAgent)
        m_pathAgent = Owner().GetComponent<Runtime::PathAgent>();
    return m_pathAgent.Get();
}

Runtime::AvoidanceController* PathAgentController::rvo() const
{
    if (!m_rvo)
        m_rvo = Owner().GetComponent<Runtime::AvoidanceController>();
    return m_rvo.Get();
}

void PathAgentController::SetSpeed(float speed)
{
    if (auto* agent = pathAgent())
        agent->maxSpeed = speed;
    ResetPriority();
}

void PathAgentController::SetRadius(float radius)
{
    if (auto* agent = pathAgent())
        agent->radius = radius;
    ResetPriority();
}

void PathAgentController::EnableMove(bool enable)
{
    if (auto* agent = pathAgent())
        agent->canMove = enable;
    ResetPriority();
}

void PathAgentController::ResetPriority()
{
    auto* agent = pathAgent();
    auto* controller = rvo();
    if (!agent || !controller)
        return;
    // Radius 0.4 at speed 5 gives 1, the same as a unit that may not move; radius 0.8 at speed 10
    // gives 4.
    controller->priority = agent->canMove ? agent->radius / 0.4f * (agent->maxSpeed / 5) : 1;
}

void PathAgentController::SearchPath(const glm::vec3& position)
{
    if (auto* agent = pathAgent())
    {
        // Set before the search, which takes no target of its own.
        agent->destination = position;
        agent->SearchPath();
    }
}

void PathAgentController::EnableRVO(bool enable)
{
    if (auto* controller = rvo())
        controller->SetEnabled(enable);
}

void PathAgentController::SetObjectData(int objectID, int objectType, int objectCamp)
{
    auto* controller = rvo();
    const auto agent = controller ? controller->Agent() : nullptr;
    if (!agent)
        return;
    agent->objectID = objectID;
    agent->objectType = objectType;
    agent->objectCamp = objectCamp;
}

} // namespace Game
