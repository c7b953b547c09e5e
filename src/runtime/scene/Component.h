#pragma once

#include "base/Object.h"
#include "runtime/routines/Routine.h"
#include "runtime/scene/Ref.h"

#include <memory>
#include <string_view>

namespace Runtime
{

class SceneObject;
class World;

/// A started routine, as its starter holds it: it can stop it, and reads as none once the routine is over.
using RoutineHandle = std::weak_ptr<RoutineRun>;

/// A piece of behaviour on a scene object. The world calls its hooks, always on the main thread:
///
/// creation (`Awake`, right when it is added to an active object, after its scene fields were set) → `OnEnable` →
/// `Start` (before its first update) → `Update` and `LateUpdate` each frame → `OnDisable` → `OnDestroy` (at the end of
/// the frame in which it was destroyed, or when the world shuts down). Focus, pause and quit reach every component.
///
/// An error that escapes a hook is logged and the frame goes on.
class Component : public Base::Object
{
public:
    ~Component() override;

    /// The object that carries the component; raises once the component has been detached from it.
    SceneObject& Owner() const;
    World& GetWorld() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active with all its parents, and not destroyed.
    bool IsActiveAndEnabled() const;

    /// Starts a routine that this component owns; its first step runs before this returns. It ends with the component.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops it after the step that runs now, when it is stopped from inside itself.
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A message sent to the object by name, as the host activity sends its replies. True when the component has a
    /// method of that name.
    virtual bool OnMessage(std::string_view /*method*/, std::string_view /*text*/) { return false; }

private:
    friend class SceneObject;
    friend class World;

    void MarkDead() { SetAlive(false); }

    SceneObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_onEnableCalled = false;
    bool m_destroyed = false;
};

} // namespace Runtime
