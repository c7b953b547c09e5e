#pragma once

#include "runtime/navigation/AvoidanceSimulator.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <boost/describe/class.hpp>

#include <memory>

namespace Runtime
{

/// Puts its object into the world's active avoidance simulator while it is enabled: its agent stands where the
/// object stands, with the radius of the object's path agent (its own `radius` without one) and its `priority`. A
/// path agent on the same object then moves at the velocity that the simulator chooses.
class AvoidanceController final : public Component
{
public:
    /// Its agent; none while it is disabled or the world has no simulator. The same agent, with the game's data on
    /// it, comes back when the controller is enabled again.
    std::shared_ptr<AvoidanceAgent> Agent() const;
    /// The simulator it has joined, or none.
    AvoidanceSimulator* Simulator() const { return m_simulator.Get(); }

    /// Brings the agent up to date with the object; joins the simulator when it has none yet.
    void Sync();

    float priority = 1;
    float radius = 0.5f;
    BOOST_DESCRIBE_CLASS(AvoidanceController, (Component), (priority, radius), (), ())

protected:
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }
    void OnDisable() override;

private:
    Ref<AvoidanceSimulator> m_simulator;
    std::shared_ptr<AvoidanceAgent> m_agent = std::make_shared<AvoidanceAgent>();
};

} // namespace Runtime
