#pragma once

#include "runtime/routines/Routine.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/time/Clock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime
{

class Scenes;

/// The scene tree and its frame: every scene object lives in one world, which calls the components' hooks and steps
/// their routines. One frame is `BeginFrame`, `Update`, `LateUpdate`, in that order:
///
/// - `Update`: the steps of additive scene loads, `Start` of the components that have not started, `Update` of every
/// active component, then the routines
///   that wait for a frame, for seconds, for a predicate or for an operation;
/// - `LateUpdate`: `LateUpdate` of every active component, the routines that wait for the end of the frame, then the
///   destruction hooks of what was destroyed during the frame.
///
/// Main thread only.
class World
{
public:
    explicit World(Clock::SystemTime startup = std::chrono::system_clock::now());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& GetClock() { return m_clock; }
    const Clock& GetClock() const { return m_clock; }

    /// A new active object at the roots of the scene that objects are created in, or under `parent`.
    std::shared_ptr<SceneObject> CreateObject(std::string name, SceneObject* parent = nullptr);

    /// An object or a component reads as none at once; its hooks run at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Tears the objects down as a scene unload does: their hooks, and those of everything destroyed before them,
    /// have run when it returns. Each object and component stays reachable until its own hooks have run, so that a
    /// hook still finds what dies beside it. Called from a destruction hook, it leaves them to the teardown under way,
    /// which runs them before it ends, and they read as none at once, as after `Destroy`.
    void DestroyNow(const std::vector<std::shared_ptr<SceneObject>>& objects);

    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return m_roots; }
    /// The first active object of that name, searched depth first in creation order; a name with '/' is a path from
    /// a root.
    SceneObject* Find(std::string_view name) const;

    /// The live components of type T on active objects, in creation order.
    template <class T>
    std::vector<std::shared_ptr<T>> FindObjectsOfType() const
    {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& weak : m_components)
            if (auto component = weak.lock())
                if (auto typed = std::dynamic_pointer_cast<T>(component);
                    typed && component->IsAlive() && component->Owner().ActiveInHierarchy())
                    found.push_back(std::move(typed));
        return found;
    }

    // Scenes, by name. Objects created while a scene loads belong to it.
    const std::string& CreationScene() const { return m_creationScene; }
    void SetCreationScene(std::string scene) { m_creationScene = std::move(scene); }
    /// The loaded scenes and the additive loads; their steps come first in each `Update`.
    Scenes& GetScenes() { return *m_scenes; }
    const Scenes& GetScenes() const { return *m_scenes; }

    // The frame.
    void BeginFrame(double realSeconds) { m_clock.BeginFrame(realSeconds); }
    void Update();
    void LateUpdate();

    // What the operating system tells the application.
    void SetFocus(bool focused);
    void SetPause(bool paused);
    /// `OnApplicationQuit` for every component, then `beforeDestruction`, then every object is destroyed as by
    /// `DestroyNow`.
    void Shutdown(const std::function<void()>& beforeDestruction = {});

    // Routines, for `Component`.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopRoutines(const Component& owner);

    /// Runs `action` and logs what escapes it, naming `where`. Used around every hook.
    static void Guarded(const char* where, const Base::Object& subject, const std::function<void()>& action);

private:
    friend class SceneObject;

    void Register(const std::shared_ptr<Component>& component);
    void AddRoot(const std::shared_ptr<SceneObject>& object);
    std::shared_ptr<SceneObject> TakeRoot(const SceneObject& object);
    void MarkDestroyed(SceneObject& object, bool keepReachable);
    void MarkDestroyed(Component& component);
    void StartPending();
    void StepRoutines(bool endOfFrame);
    void FlushDestroyed();
    template <class Visit>
    void ForEachActive(Visit visit);

    Clock m_clock;
    std::string m_creationScene = "MAIN";
    std::unique_ptr<Scenes> m_scenes;
    std::vector<std::shared_ptr<SceneObject>> m_roots;
    std::vector<std::weak_ptr<Component>> m_components;     // creation order
    std::vector<std::shared_ptr<Base::Object>> m_destroyed; // waiting for their hooks
    std::vector<std::shared_ptr<RoutineRun>> m_routines;    // start order
    std::vector<std::weak_ptr<Component>> m_walk;           // the outermost walk's snapshot, reused
    int m_walkDepth = 0;
    std::vector<std::shared_ptr<RoutineRun>> m_routineWalk; // the same for the routines
    int m_routineWalkDepth = 0;
    std::ptrdiff_t m_unstarted = 0; // components registered, neither started nor destroyed
    bool m_componentsDied = false;  // since the list of components was last pruned
    bool m_flushing = false;        // destruction hooks are running
    bool m_shuttingDown = false;
};

} // namespace Runtime
