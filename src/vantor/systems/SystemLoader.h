#pragma once

#include "runtime/scene/SceneTemplate.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/systems/LoadableSystem.h"

#include <boost/describe/class.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{
class World;
}

namespace Vantor
{

/// One registration with the loader.
struct LoadableEntry
{
    std::shared_ptr<ILoadableSystem> system;
    /// The system's registered class, or none when its class is not registered.
    const Runtime::TypeInfo* type = nullptr;
    /// Real seconds since start-up when the system's start began and, once it ended, when it ended; only while load
    /// times are collected.
    std::optional<double> startedAt;
    std::optional<double> endedAt;

    std::string ToString() const;
};

/// Starts the framework's systems from scene content alone. Each system registers on its first frame; the loader then
/// starts, once the fixed-step clock has passed the start delay, the systems whose dependencies are met: oldest first,
/// at most `maxCallsPerFrame` a frame and never while `maxParallelSystems` are starting. When nothing is waiting or
/// starting any more it dispatches "systemLoaderFinished", again after every later system.
///
/// Its object lives across scene loads until the framework reset. The first loader of the process also makes one copy
/// of `loadOnceObject`; a later one takes over the copy's systems that are still waiting.
class SystemLoader : public BehaviourSingleton<SystemLoader>
{
public:
    static inline const HashedString MESSAGE_SYSTEM_LOADER_FINISHED{"systemLoaderFinished"};

    // Set in scene data.
    float startDelay = 0.5f;
    int maxParallelSystems = 32;
    int maxCallsPerFrame = 2;
    bool useVerboseLogging = false;
    bool collectLoadTimes = false;
    Runtime::SceneTemplate loadOnceObject;

    /// Files the system under its present status, or refiles it when it is registered already, and wakes the loader.
    /// A system in `invalid` is refused.
    void RegisterSystem(ILoadableSystem& system);

    /// The first registered system of the type, or of a derived one when polymorphism is allowed, searched through
    /// the statuses from waiting to failed.
    std::shared_ptr<ILoadableSystem> GetSystem(const Runtime::TypeInfo& type, bool allowPolymorphism = true) const;
    template <class T>
    std::shared_ptr<T> GetSystem(bool allowPolymorphism = true) const
    {
        return std::dynamic_pointer_cast<T>(GetSystem(ServiceProvider::TypeOf<T>(), allowPolymorphism));
    }
    SystemStatus GetSystemStatus(const Runtime::TypeInfo& type, bool allowPolymorphism = true) const;
    template <class T>
    SystemStatus GetSystemStatus(bool allowPolymorphism = true) const
    {
        return GetSystemStatus(ServiceProvider::TypeOf<T>(), allowPolymorphism);
    }
    /// `invalid` has no list and is an `ArgumentError`.
    std::size_t GetSystemsCountByStatus(SystemStatus status) const;
    std::size_t totalSystemCount() const { return m_allSystems.size(); }
    std::size_t completedSystemCount() const;
    std::vector<const LoadableEntry*> allLoadableEntries() const;
    bool isLoadingComplete() const { return m_isLoadingComplete; }

    /// Raised after every status change of a registered system.
    LoadableSystemStatusChanged& onSystemStatusChanged() { return m_onSystemStatusChanged; }

    /// Whether a loader has been created before in this process.
    static bool hasLoadedBefore() { return s_hasLoadedBefore; }

    /// The described fields, and the template field.
    static Runtime::TypeInfo& RegisterType();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using StatusList = std::vector<LoadableEntry*>;

    void RecoverSystems();
    void OnStatusChanged(ILoadableSystem& system, SystemStatus status);
    void Refile(LoadableEntry& entry, SystemStatus status);
    void TestCompletion();
    void ReportWaitingCycle(const ILoadableSystem& system) const;
    StatusList& ListOf(SystemStatus status);
    const StatusList& ListOf(SystemStatus status) const;
    double Now() const;

    std::vector<std::unique_ptr<LoadableEntry>> m_allSystems;
    // One list a status from waitingForDependencies to failed.
    std::array<StatusList, 5> m_systemsByType;
    LoadableSystemStatusChanged m_onSystemStatusChanged;
    bool m_isLoadingComplete = false;
    Runtime::World* m_world = nullptr;

    static inline bool s_hasLoadedBefore = false;

    BOOST_DESCRIBE_CLASS(SystemLoader, (),
                         (startDelay, maxParallelSystems, maxCallsPerFrame, useVerboseLogging, collectLoadTimes), (),
                         ())
};

} // namespace Vantor
