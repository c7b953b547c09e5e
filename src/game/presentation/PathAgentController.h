#pragma once

#include "runtime/navigation/AvoidanceController.h"
#include "runtime/navigation/PathAgent.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

namespace Game
{

/// Moves a unit for the scripts: it drives the path agent and the avoidance controller of its own object, found when
/// first needed. What the object lacks is skipped.
class PathAgentController final : public Runtime::Component
{
public:
    void SetSpeed(float speed);
    void SetRadius(float radius);
    void EnableMove(bool enable);
    /// The avoidance priority: radius / 0.4 × (maximum speed / 5) while the unit may move, 1 while it may not, so
    /// that big, quick units give way least.
    void ResetPriority();
    /// Heads for the point along a path of the navigation mesh.
    void SearchPath(const glm::vec3& position);
    void EnableRVO(bool enable);
    /// Tells the unit's avoidance agent who it is, for the neighbour query; nothing without an agent.
    void SetObjectData(int objectID, int objectType, int objectCamp);

    Runtime::PathAgent* pathAgent() const;
    Runtime::AvoidanceController* rvo() const;

    /// Set in the editor; not read.
    bool debug = false;
    BOOST_DESCRIBE_CLASS(PathAgentController, (Runtime::Component), (debug), (), ())

private:
    mutable Runtime::Ref<Runtime::PathAgent> m_pathAgent;
    mutable Runtime::Ref<Runtime::AvoidanceController> m_rvo;
};

} // namespace Game
