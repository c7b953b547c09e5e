#include "runtime/scene/World.h"

#include "base/ScopeExit.h"
#include "runtime/io/Log.h"
#include "runtime/scene/Scenes.h"

#include <algorithm>

namespace Runtime
{

namespace
{

// What `World::Guarded` does, for the hooks that a frame calls on every component without wrapping each call.
template <class Action>
void Guard(const char* where, const Base::Object& subject, const Action& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        Log::Exception(error, Base::ClassName(typeid(subject)) + "." + where + ": ");
    }
}

} // namespace

World::World(Clock::SystemTime startup) : m_clock(startup), m_scenes(std::make_unique<Scenes>(*this)) {}

World::~World()
{
    Shutdown();
}

void World::Guarded(const char* where, const Base::Object& subject, const std::function<void()>& action)
{
    Guard(where, subject, action);
}

std::shared_ptr<SceneObject> World::CreateObject(std::string name, SceneObject* parent)
{
    if (parent && !parent->IsAlive())
        throw Base::InvalidStateError("An object cannot be created under the destroyed object " + parent->Name());
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    if (parent)
    {
        object->m_parent = parent;
        object->m_scene = parent->m_scene;
        parent->m_children.push_back(object);
    }
    else
    {
        AddRoot(object);
    }
    return object;
}

void World::AddRoot(const std::shared_ptr<SceneObject>& object)
{
    object->m_scene = m_creationScene;
    m_roots.push_back(object);
}

std::shared_ptr<SceneObject> World::TakeRoot(const SceneObject& object)
{
    const auto found = std::find_if(m_roots.begin(), m_roots.end(), [&](auto& root) { return root.get() == &object; });
    if (found == m_roots.end())
        return nullptr;
    auto taken = *found;
    m_roots.erase(found);
    return taken;
}

void World::Register(const std::shared_ptr<Component>& component)
{
    m_components.push_back(component);
    ++m_unstarted;
}

SceneObject* World::Find(std::string_view name) const
{
    if (const auto slash = name.find('/'); slash != std::string_view::npos)
    {
        for (const auto& root : m_roots)
            if (root->IsAlive() && root->m_name == name.substr(0, slash))
                if (auto* found = root->FindChild(name.substr(slash + 1)); found && found->ActiveInHierarchy())
                    return found;
        return nullptr;
    }
    std::vector<SceneObject*> pending;
    for (auto root = m_roots.rbegin(); root != m_roots.rend(); ++root)
        pending.push_back(root->get());
    while (!pending.empty())
    {
        SceneObject* object = pending.back();
        pending.pop_back();
        if (!object->IsAlive() || !object->m_active)
            continue;
        if (object->m_name == name)
            return object;
        for (auto child = object->m_children.rbegin(); child != object->m_children.rend(); ++child)
            pending.push_back(child->get());
    }
    return nullptr;
}

void World::Destroy(SceneObject& object)
{
    if (!object.IsAlive() || object.m_dying)
        return;
    MarkDestroyed(object, m_shuttingDown);
    m_destroyed.push_back(Base::Share(object));
}

void World::Destroy(Component& component)
{
    if (!component.IsAlive())
        return;
    MarkDestroyed(component);
    m_destroyed.push_back(Base::Share(component));
}

void World::DestroyNow(const std::vector<std::shared_ptr<SceneObject>>& objects)
{
    // An object already on its way out (a hook of its own teardown asks again) is left to the teardown that has it.
    // A teardown started from a hook joins the one under way, since a nested one would detach components whose hooks
    // are still on the stack; what it names then reads as none at once, so that a scene built straight after meets no
    // old copies.
    for (const auto& object : objects)
        if (object->IsAlive() && !object->m_dying)
        {
            MarkDestroyed(*object, m_shuttingDown || !m_flushing);
            m_destroyed.push_back(object);
        }
    FlushDestroyed();
}

void World::MarkDestroyed(SceneObject& object, bool keepReachable)
{
    // A plain destruction makes the objects and their components read as none at once. A scene that goes as a whole
    // (a single load, an unload, the application's end) runs its hooks straight away instead, and leaves everything
    // reachable until its own hooks run, so that the scene controller's shutdown still reaches the managers beside it
    // and a save still reads its sources. Either way their routines stop here.
    object.m_dying = true;
    if (!keepReachable)
        object.MarkDead();
    for (const auto& component : object.m_components)
        if (keepReachable)
            StopRoutines(*component);
        else
            MarkDestroyed(*component);
    for (const auto& child : object.m_children)
        MarkDestroyed(*child, keepReachable);
}

void World::MarkDestroyed(Component& component)
{
    if (component.m_destroyed)
        return;
    component.m_destroyed = true;
    component.MarkDead();
    if (!component.m_started)
        --m_unstarted;
    m_componentsDied = true;
    StopRoutines(component);
}

template <class Visit>
void World::ForEachActive(Visit visit)
{
    // Components added during the walk wait for the next frame; those destroyed during it are skipped. The outermost
    // walk reuses one buffer, so that a frame allocates nothing.
    std::vector<std::weak_ptr<Component>> local;
    auto& snapshot = m_walkDepth == 0 ? m_walk : local;
    snapshot.assign(m_components.begin(), m_components.end());
    ++m_walkDepth;
    const Base::ScopeExit leave([this] { --m_walkDepth; });
    for (const auto& weak : snapshot)
        if (const auto component = weak.lock())
            if (component->IsAlive() && component->m_awake && component->IsActiveAndEnabled())
                visit(*component);
}

void World::StartPending()
{
    // A component created by another's `Start` starts in the same frame. Once every living component has started,
    // there is nothing to walk.
    for (bool started = true; started && m_unstarted > 0;)
    {
        started = false;
        ForEachActive([&](Component& component) {
            if (component.m_started)
                return;
            component.m_started = started = true;
            --m_unstarted;
            Guard("Start", component, [&] { component.Start(); });
        });
    }
}

void World::Update()
{
    m_scenes->Step();
    StartPending();
    ForEachActive([&](Component& component) {
        if (component.m_started)
            Guard("Update", component, [&] { component.Update(); });
    });
    StepRoutines(false);
}

void World::LateUpdate()
{
    ForEachActive([&](Component& component) {
        if (component.m_started)
            Guard("LateUpdate", component, [&] { component.LateUpdate(); });
    });
    StepRoutines(true);
    FlushDestroyed();
}

void World::SetFocus(bool focused)
{
    ForEachActive([&](Component& component) {
        Guarded("OnApplicationFocus", component, [&] { component.OnApplicationFocus(focused); });
    });
}

void World::SetPause(bool paused)
{
    ForEachActive([&](Component& component) {
        Guarded("OnApplicationPause", component, [&] { component.OnApplicationPause(paused); });
    });
}

void World::Shutdown(const std::function<void()>& beforeDestruction)
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    ForEachActive(
        [&](Component& component) { Guarded("OnApplicationQuit", component, [&] { component.OnApplicationQuit(); }); });
    if (beforeDestruction)
        beforeDestruction();
    // Hooks may create or destroy further objects; go on until nothing is left.
    while (!m_roots.empty() || !m_destroyed.empty())
        DestroyNow(std::vector(m_roots));
    m_routines.clear();
    m_components.clear();
    m_unstarted = 0;
}

void World::FlushDestroyed()
{
    if (m_flushing)
        return;
    m_flushing = true;
    const Base::ScopeExit done([this] { m_flushing = false; });
    // A component goes the same way alone or with its object: disabled, then destroyed, each hook once.
    const auto endHooks = [](Component& component) {
        if (component.m_onEnableCalled)
        {
            component.m_onEnableCalled = false;
            Guarded("OnDisable", component, [&] { component.OnDisable(); });
        }
        if (component.m_awake)
        {
            component.m_awake = false;
            Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
        }
    };
    while (!m_destroyed.empty())
    {
        auto batch = std::exchange(m_destroyed, {});
        for (const auto& subject : batch)
        {
            if (auto* object = dynamic_cast<SceneObject*>(subject.get()))
            {
                // Children first, as their parent still stands for them.
                std::vector<SceneObject*> order;
                std::vector<SceneObject*> pending{object};
                while (!pending.empty())
                {
                    SceneObject* next = pending.back();
                    pending.pop_back();
                    order.push_back(next);
                    for (const auto& child : next->m_children)
                        pending.push_back(child.get());
                }
                for (auto it = order.rbegin(); it != order.rend(); ++it)
                    for (const auto& component : std::vector((*it)->m_components))
                    {
                        MarkDestroyed(*component);
                        endHooks(*component);
                    }
                for (auto* each : order)
                    each->MarkDead();
                if (object->m_parent)
                    std::erase_if(object->m_parent->m_children, [&](auto& child) { return child.get() == object; });
                else
                    TakeRoot(*object);
                for (auto* each : order)
                    for (const auto& component : std::vector(each->m_components))
                        each->Detach(*component);
            }
            else if (auto* component = dynamic_cast<Component*>(subject.get()))
            {
                endHooks(*component);
                if (component->m_owner)
                    component->m_owner->Detach(*component);
            }
        }
    }
    // Only a destruction makes a component of the list dead.
    if (!std::exchange(m_componentsDied, false))
        return;
    std::erase_if(m_components, [](auto& weak) {
        const auto component = weak.lock();
        return !component || !component->IsAlive();
    });
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine)
{
    auto run = std::make_shared<RoutineRun>(std::static_pointer_cast<Component>(Base::Share(owner)), std::move(routine),
                                            m_clock);
    RoutineHandle handle = run;
    const bool goesOn =
        run->Step([&](std::exception_ptr error) { Guarded("routine", owner, [&] { std::rethrow_exception(error); }); });
    if (goesOn)
        m_routines.push_back(std::move(run));
    return handle;
}

void World::StopRoutine(const RoutineHandle& routine)
{
    const auto run = routine.lock();
    if (!run)
        return;
    run->Stop();
    if (!run->IsRunning())
        std::erase(m_routines, run);
}

void World::StopRoutines(const Component& owner)
{
    for (const auto& run : std::vector(m_routines))
        if (run->Owner().lock().get() == &owner)
            StopRoutine(run);
}

void World::StepRoutines(bool endOfFrame)
{
    const auto frame = m_clock.FrameCount();
    const double gameTime = m_clock.Time();
    const double realTime = m_clock.RealtimeSinceStartup();
    // Routines started during the walk wait for the next one. The outermost walk reuses one buffer, so that a frame
    // with routines running allocates nothing; it lets go of them when the walk ends.
    std::vector<std::shared_ptr<RoutineRun>> local;
    auto& snapshot = m_routineWalkDepth == 0 ? m_routineWalk : local;
    snapshot.assign(m_routines.begin(), m_routines.end());
    ++m_routineWalkDepth;
    const Base::ScopeExit leave([this, &snapshot] {
        --m_routineWalkDepth;
        snapshot.clear();
    });
    for (const auto& run : snapshot)
    {
        const auto owner = run->Owner().lock();
        if (!owner || !owner->IsAlive())
            run->Stop();
        if (run->IsOver() || run->IsStopped())
            continue;
        bool due = false;
        try
        {
            due = run->IsDue(frame, gameTime, realTime, endOfFrame);
        }
        catch (const std::exception& error)
        {
            // A predicate that fails ends its routine, as an error inside the routine would.
            Log::Exception(error, Base::ClassName(typeid(*owner)) + ".routine: ");
            run->Stop();
        }
        if (due)
            run->Step(
                [&](std::exception_ptr error) { Guarded("routine", *owner, [&] { std::rethrow_exception(error); }); });
    }
    std::erase_if(m_routines, [](auto& run) { return run->IsOver() || run->IsStopped(); });
}

} // namespace Runtime
