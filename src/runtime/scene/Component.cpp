/*
 * Gives a component checked access to its object and world, and turns changes of its enabled flag
 * into paired hook calls. Routine requests go through the owner to the world. A component without
 * an owner raises when used, except that stopping routines is then a no-op.
 */
#include "runtime/scene/Component.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

namespace Runtime
{

Component::~Component() = default;

SceneObject& Component::Owner() const
{
    if (!m_owner)
        throw Base::InvalidStateError("The " + Base::ClassName(typeid(*this)) + " is on no scene object");
    return *m_owner;
}

World& Component::GetWorld() const
{
    return Owner().GetWorld();
}

bool Component::IsActiveAndEnabled() const
{
    return IsAlive() && m_enabled && m_owner && m_owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // The new flag is kept even when no hook may run yet; SceneObject::ChangeActivity reads it
    // once the object becomes active.
    if (!IsAlive() || !m_owner || !m_owner->ActiveInHierarchy() || !m_awake)
        return;
    if (enabled && !m_onEnableCalled)
    {
        // Set before the hook, so that a SetEnabled call from inside OnEnable sees the current
        // state.
        m_onEnableCalled = true;
        World::Guarded("OnEnable", *this, [this] { OnEnable(); });
    }
    else if (!enabled && m_onEnableCalled)
    {
        m_onEnableCalled = false;
        World::Guarded("OnDisable", *this, [this] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!IsActiveAndEnabled())
        throw Base::InvalidStateError("A routine cannot start on the inactive " + Base::ClassName(typeid(*this)));
    return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine)
{
    if (m_owner)
        m_owner->GetWorld().StopRoutine(routine);
}

void Component::StopAllRoutines()
{
    if (m_owner)
        m_owner->GetWorld().StopRoutines(*this);
}

} // namespace Runtime
