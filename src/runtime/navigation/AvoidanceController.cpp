/*
 * Carries an object's place, radius and priority into the agent that an avoidance simulator reads.
 * `Sync` looks for a simulator at every late update until one is found, then joins it once.
 * `OnDisable` leaves but keeps the agent.
 */
#include "runtime/navigation/AvoidanceController.h"

#include "runtime/navigation/PathAgent.h"
#include "runtime/scene/World.h"

namespace Runtime
{

std::shared_ptr<AvoidanceAgent> AvoidanceController::Agent() const
{
    return m_simulator ? m_agent : nullptr;
}

void AvoidanceController::Sync()
{
    if (!IsActiveAndEnabled())
        return;
    if (!m_simulator)
    {
        auto* simulator = AvoidanceSimulator::Active(GetWorld());
        if (!simulator)
            return;
        m_simulator = simulator;
        simulator->AddAgent(m_agent);
    }
    const auto position = Owner().Position();
    m_agent->position = {position.x, position.z};
    const auto pathAgent = Owner().GetComponent<PathAgent>();
    m_agent->radius = pathAgent ? pathAgent->radius : radius;
    m_agent->priority = priority;
    // Zero makes the neighbours reckon with an object that stands still; a path agent's velocity
    // is left alone.
    if (!pathAgent)
        m_agent->velocity = glm::vec2(0.0f);
}

void AvoidanceController::OnDisable()
{
    if (auto* simulator = m_simulator.Get())
        simulator->RemoveAgent(m_agent);
    m_simulator.Reset();
}

} // namespace Runtime
