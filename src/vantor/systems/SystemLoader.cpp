/*
 * Starts registered systems in the order their dependencies allow. RegisterSystem files each
 * system in a list for its status and listens to it; a status change moves the entry and is then
 * raised again on the loader's own event, where dependency observers hear it and may release
 * further systems. Update starts systems from the front of the waitingToInitialize list, and
 * TestCompletion ends the run when only ready and failed ones remain. The lists point to entries
 * that m_allSystems owns, and an entry must sit in one list at a time.
 */
#include "vantor/systems/SystemLoader.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"
#include "vantor/core/DontDestroyOnLoad.h"
#include "vantor/core/VantorResetter.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/LoadableSystemBase.h"
#include "vantor/systems/SystemDependencyObserver.h"

#include <algorithm>
#include <functional>
#include <typeindex>

namespace Vantor
{

std::string LoadableEntry::ToString() const
{
    return system ? Base::ClassName(typeid(*system)) : std::string();
}

Runtime::TypeInfo& SystemLoader::RegisterType()
{
    auto& info = Runtime::TypeRegistry::Instance().Register<SystemLoader, BaseBehaviour>("Vantor");
    info.fields.push_back(Runtime::SceneTemplate::Field("loadOnceObject", &SystemLoader::loadOnceObject));
    return info;
}

SystemLoader::StatusList& SystemLoader::ListOf(SystemStatus status)
{
    // The status invalid has no list, so positions are shifted by one: waitingForDependencies (1)
    // is at 0, failed (5) at 4, and invalid (0) gives -1 and raises.
    const auto index = static_cast<int>(status) - 1;
    if (index < 0 || index >= static_cast<int>(m_systemsByType.size()))
        throw Base::ArgumentError("No system list for the status " + Vantor::ToString(status));
    return m_systemsByType[static_cast<std::size_t>(index)];
}

const SystemLoader::StatusList& SystemLoader::ListOf(SystemStatus status) const
{
    return const_cast<SystemLoader&>(*this).ListOf(status);
}

double SystemLoader::Now() const
{
    return m_world ? m_world->GetClock().RealtimeSinceStartup() : 0.0;
}

void SystemLoader::Awake()
{
    // A second loader reports the two copies and still takes over what an earlier one left.
    BehaviourSingleton::Awake();
    // Set before the branches below, since both the recovery and the instantiation use it.
    m_world = &GetWorld();
    // The loader's object outlives scene loads and goes with the framework reset.
    if (!Owner().GetComponent<DontDestroyOnLoad>())
        Owner().AddComponent<DontDestroyOnLoad>();
    if (!Owner().GetComponent<DestroyOnVantorReset>())
        Owner().AddComponent<DestroyOnVantorReset>();

    // The first loader builds the template's object; a later one finds the flag set and looks for
    // waiting systems in that copy instead of building another.
    if (s_hasLoadedBefore)
    {
        RecoverSystems();
        return;
    }
    s_hasLoadedBefore = true;
    if (!loadOnceObject.IsNone())
        loadOnceObject.Instantiate(*m_world);
}

void SystemLoader::RecoverSystems()
{
    // Without a template there is no copy to recover from.
    if (loadOnceObject.IsNone())
        return;
    // A template named "Systems" is looked up as "Systems(Clone)".
    auto* copy = m_world->Find(loadOnceObject.Name() + "(Clone)");
    if (!copy)
        return;
    std::vector<std::shared_ptr<ILoadableSystemWithDependencies>> waiting;
    std::vector<const Runtime::SceneObject*> pending{copy};
    while (!pending.empty())
    {
        const auto* object = pending.back();
        pending.pop_back();
        if (!object->ActiveInHierarchy())
            continue;
        for (const auto& component : object->Components())
        {
            auto system = std::dynamic_pointer_cast<ILoadableSystemWithDependencies>(component);
            if (!system || !component->IsAlive())
                continue;
            // Only systems not yet started are taken; one that is initializing, ready or failed
            // stays as it is and is not registered here.
            const auto status = system->systemStatus();
            if (status == SystemStatus::invalid || status == SystemStatus::waitingForDependencies ||
                status == SystemStatus::waitingToInitialize)
                waiting.push_back(std::move(system));
        }
        // Pushed in reverse because the stack gives back the last one first: children A and B are
        // visited A before B.
        for (auto child = object->Children().rbegin(); child != object->Children().rend(); ++child)
            pending.push_back(child->get());
    }
    // Prepared after the walk, so that system code does not run while the hierarchy is being
    // traversed.
    for (const auto& system : waiting)
    {
        const std::string name = Base::ClassName(typeid(*system));
        Runtime::Log::Warning("[SystemLoader] Recovering system " + name +
                              " because it was registered to a previous SystemLoader");
        Runtime::World::Guarded("PrepareSystemForLoader", dynamic_cast<const Base::Object&>(*system),
                                [&] { system->PrepareSystemForLoader(); });
    }
}

void SystemLoader::RegisterSystem(ILoadableSystem& system)
{
    const SystemStatus status = system.systemStatus();
    if (status == SystemStatus::invalid)
        throw Base::InvalidStateError(Base::ClassName(typeid(system)) + " cannot register with the status invalid");
    const auto* object = dynamic_cast<const Base::Object*>(&system);
    if (!object || object->weak_from_this().expired())
        throw Base::ArgumentError("A loadable system must be a shared object: " + Base::ClassName(typeid(system)));

    // Held weakly: a system holds its own event, and the loader may go before it.
    const std::weak_ptr<const Base::Object> loader = weak_from_this();
    // Removing first keeps one subscription when the same system registers again; a second would
    // handle every change twice.
    system.onSystemStatusChanged().Remove(this);
    system.onSystemStatusChanged().Add(this, [this, loader](ILoadableSystem& changed, SystemStatus newStatus) {
        if (const auto held = loader.lock())
            OnStatusChanged(changed, newStatus);
    });

    const auto found = std::find_if(m_allSystems.begin(), m_allSystems.end(),
                                    [&](auto& entry) { return entry->system.get() == &system; });
    if (found != m_allSystems.end())
    {
        // A repeated registration keeps the entry with its load times and only moves it.
        Refile(**found, status);
    }
    else
    {
        // Entries are allocated one by one, so the pointers in the status lists stay valid while
        // m_allSystems grows.
        auto entry = std::make_unique<LoadableEntry>();
        entry->system = Base::Share(system);
        // An entry whose type is null can still be started, but GetSystem passes over it, so
        // dependants cannot find it.
        entry->type = Runtime::TypeRegistry::Instance().Find(std::type_index(typeid(system)));
        ListOf(status).push_back(entry.get());
        m_allSystems.push_back(std::move(entry));
    }
    // TestCompletion switches the loader off when it finishes; a late registration needs Update to
    // run again.
    SetEnabled(true);
    if (useVerboseLogging)
        Runtime::Log::Info(
            Base::Format("{0} registered with status {1}", Base::ClassName(typeid(system)), Vantor::ToString(status)));
    // A system may settle at its preparation, before anyone hears it: dependants that wait for it must hear it now,
    // or they wait for ever and the loader never finishes.
    if (status == SystemStatus::ready || status == SystemStatus::failed)
        m_onSystemStatusChanged.Raise(system, status);
    else if (status == SystemStatus::waitingForDependencies)
        ReportWaitingCycle(system);
}

void SystemLoader::ReportWaitingCycle(const ILoadableSystem& system) const
{
    // Systems that wait for each other wait for ever, as a dependency that never registers does; the system that
    // closes the ring names it, so that a loader that never finishes says why.
    std::vector<const ILoadableSystem*> path{&system};
    std::vector<const ILoadableSystem*> visited;
    const auto waitsFor = [this](const ILoadableSystem& waiting) {
        std::vector<const ILoadableSystem*> systems;
        const auto* base = dynamic_cast<const LoadableSystemBase*>(&waiting);
        const auto& observer = base ? base->DependencyObserver() : nullptr;
        if (!observer)
            return systems;
        // Only system dependencies form edges, and only to registered systems that are themselves
        // still waiting for dependencies.
        for (const auto& dependency : observer->dependencies())
            if (dynamic_cast<const SystemDependency*>(dependency.get()))
                if (const auto found = GetSystem(*dependency->Type);
                    found && found->systemStatus() == SystemStatus::waitingForDependencies)
                    systems.push_back(found.get());
        return systems;
    };
    // Searches depth-first for a way back to the starting system. With A waiting for B and B for
    // A, registering B last leaves the path B, A and logs "B -> A -> B".
    const std::function<bool(const ILoadableSystem&)> reaches = [&](const ILoadableSystem& from) {
        for (const auto* next : waitsFor(from))
        {
            if (next == &system)
                return true;
            // Without this check a ring that does not contain the starting system would recurse
            // without end.
            if (std::find(visited.begin(), visited.end(), next) != visited.end())
                continue;
            visited.push_back(next);
            path.push_back(next);
            if (reaches(*next))
                return true;
            path.pop_back();
        }
        return false;
    };
    if (!reaches(system))
        return;
    std::string ring;
    for (const auto* member : path)
        ring += Base::ClassName(typeid(*member)) + " -> ";
    Runtime::Log::Error("[SystemLoader] These systems wait for each other and none can start: " + ring +
                        Base::ClassName(typeid(system)));
}

void SystemLoader::Refile(LoadableEntry& entry, SystemStatus status)
{
    // Looked up first, so that a status without a list raises before the entry has left its old
    // one.
    auto& target = ListOf(status);
    for (auto& list : m_systemsByType)
        std::erase(list, &entry);
    target.push_back(&entry);
}

void SystemLoader::OnStatusChanged(ILoadableSystem& system, SystemStatus status)
{
    const auto found = std::find_if(m_allSystems.begin(), m_allSystems.end(),
                                    [&](auto& entry) { return entry->system.get() == &system; });
    if (found == m_allSystems.end())
        return;
    if (status == SystemStatus::invalid)
        throw Base::InvalidStateError(Base::ClassName(typeid(system)) + " cannot move back to the status invalid");
    LoadableEntry& entry = **found;
    // Filed before the event at the end is raised, because listeners query the loader and may
    // change other systems from inside it.
    Refile(entry, status);

    if (collectLoadTimes)
    {
        if (status == SystemStatus::initializing)
        {
            entry.startedAt = Now();
            entry.endedAt.reset();
        }
        else if ((status == SystemStatus::ready || status == SystemStatus::failed) && entry.startedAt)
            entry.endedAt = Now();
    }
    // Measured to the end time, or to now while there is none: started at 2.0 and ready at 3.5
    // prints 1.50. An entry without a start time prints 0.00.
    const double elapsed = entry.startedAt ? entry.endedAt.value_or(Now()) - *entry.startedAt : 0.0;
    const std::string line = Base::Format("{0} status changed to {1} in {2:0.00} seconds",
                                          Base::ClassName(typeid(system)), Vantor::ToString(status), elapsed);
    if (status == SystemStatus::failed)
        Runtime::Log::Error(line);
    else if (useVerboseLogging)
        Runtime::Log::Info(line);

    m_onSystemStatusChanged.Raise(system, status);
}

void SystemLoader::Update()
{
    // A second copy stays in the scene, but only the registered loader starts systems.
    if (instance().get() != this)
        return;
    // The time must exceed the delay: with a delay of 0 nothing starts while the fixed time is
    // still 0. Completion is not tested before then either.
    if (m_world->GetClock().FixedTime() <= startDelay)
        return;
    // A live reference: a start that ends ready can put dependants into this list, and they start
    // in the same frame while the limits allow.
    auto& waiting = ListOf(SystemStatus::waitingToInitialize);
    for (int calls = 0; calls < maxCallsPerFrame && !waiting.empty(); ++calls)
    {
        // A negative limit becomes 0, since the cast would turn it into a huge number. With a
        // limit of 2, a third start waits until one of two initializing systems settles.
        if (ListOf(SystemStatus::initializing).size() >= static_cast<std::size_t>(std::max(maxParallelSystems, 0)))
            break;
        LoadableEntry* entry = waiting.front();
        const auto system = entry->system;
        system->SetSystemStatus(SystemStatus::initializing);
        // A system that stopped telling the loader of its changes must not be started twice.
        if (!waiting.empty() && waiting.front() == entry)
            Refile(*entry, SystemStatus::initializing);
        try
        {
            system->InitializeSystem();
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error(Base::ClassName(typeid(*system)) + ".InitializeSystem: " + error.what());
            // The failed status frees the place among the initializing systems and reaches the
            // dependants through the event.
            system->SetSystemStatus(SystemStatus::failed);
        }
    }
    TestCompletion();
}

void SystemLoader::TestCompletion()
{
    // Failed systems count as finished, while a system whose dependency never arrives holds the
    // completion back.
    if (!ListOf(SystemStatus::initializing).empty() || !ListOf(SystemStatus::waitingForDependencies).empty() ||
        !ListOf(SystemStatus::waitingToInitialize).empty())
        return;
    // Finished before the message goes out: a listener that fails must not make the message repeat every frame.
    SetEnabled(false);
    m_isLoadingComplete = true;
    try
    {
        Messenger::Dispatch(MESSAGE_SYSTEM_LOADER_FINISHED);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(std::string("[SystemLoader] A listener of systemLoaderFinished failed: ") + error.what());
    }
    Runtime::Log::Info("SystemLoader finished loading");
}

void SystemLoader::OnDestroy()
{
    BehaviourSingleton::OnDestroy();
    m_onSystemStatusChanged.Clear();
}

std::shared_ptr<ILoadableSystem> SystemLoader::GetSystem(const Runtime::TypeInfo& type, bool allowPolymorphism) const
{
    // The lists go in status order, so among several matches the lowest status wins: one that is
    // waitingForDependencies hides another that is ready.
    for (const auto& list : m_systemsByType)
        for (const LoadableEntry* entry : list)
            if (entry->type && (entry->type == &type || (allowPolymorphism && entry->type->IsA(type))))
                return entry->system;
    return nullptr;
}

SystemStatus SystemLoader::GetSystemStatus(const Runtime::TypeInfo& type, bool allowPolymorphism) const
{
    const auto system = GetSystem(type, allowPolymorphism);
    // A type without a system answers invalid, which a weak dependency counts as met.
    return system ? system->systemStatus() : SystemStatus::invalid;
}

std::size_t SystemLoader::GetSystemsCountByStatus(SystemStatus status) const
{
    return ListOf(status).size();
}

std::size_t SystemLoader::completedSystemCount() const
{
    return ListOf(SystemStatus::ready).size() + ListOf(SystemStatus::failed).size();
}

std::vector<const LoadableEntry*> SystemLoader::allLoadableEntries() const
{
    // Filled in order of first registration; the loader keeps ownership of the entries.
    std::vector<const LoadableEntry*> entries;
    for (const auto& entry : m_allSystems)
        entries.push_back(entry.get());
    return entries;
}

} // namespace Vantor
