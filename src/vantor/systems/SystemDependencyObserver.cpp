/*
 * Turns a system's declared dependencies into a watch that reports once. Create stores the
 * callbacks, subscribes to service and status changes and then checks; later events repeat the
 * full check until a result is known. Two empty callbacks mark an observer as finished, so a late
 * event does nothing.
 */
#include "vantor/systems/SystemDependencyObserver.h"

#include "vantor/systems/LoadableSystemBase.h"
#include "vantor/systems/SystemLoader.h"

namespace Vantor
{

std::shared_ptr<SystemDependencyObserver> SystemDependencyObserver::Create(DependencyList dependencies,
                                                                           std::vector<std::string> unknownDependencies,
                                                                           Callback success, Callback failure)
{
    auto observer = std::make_shared<SystemDependencyObserver>();
    observer->m_dependencies = std::move(dependencies);
    observer->m_unknownDependencies = std::move(unknownDependencies);
    observer->m_success = std::move(success);
    observer->m_failure = std::move(failure);
    // Weakly: the system owns its observer, and the events may outlive both.
    const std::weak_ptr<SystemDependencyObserver> weak = observer;
    observer->m_servicesChanged = ServiceProvider::DefaultProvider()->onServicesChanged.Connect([weak] {
        if (const auto held = weak.lock())
            held->Check();
    });
    if (const auto loader = SystemLoader::instance(); loader && loader->IsAlive())
        observer->m_statusChanged =
            loader->onSystemStatusChanged().Connect([weak](ILoadableSystem&, SystemStatus status) {
                // The statuses in between leave a dependency waiting, so they cannot complete a
                // check.
                if (status != SystemStatus::ready && status != SystemStatus::failed)
                    return;
                if (const auto held = weak.lock())
                    held->Check();
            });
    // Needed because the dependencies may be met already, with no event to come. An empty list
    // succeeds here at once, provided a loader exists.
    observer->Check();
    return observer;
}

void SystemDependencyObserver::Dispose()
{
    m_success = nullptr;
    m_failure = nullptr;
    m_servicesChanged.Disconnect();
    m_statusChanged.Disconnect();
}

void SystemDependencyObserver::Check()
{
    // Nothing is decided without a loader, since a weak dependency would count as done there.
    if (!SystemLoader::exists() || (!m_success && !m_failure))
        return;
    bool waiting = false;
    for (const auto& dependency : m_dependencies)
    {
        const auto status = dependency->GetStatus();
        if (status == Dependency::Status::Failed)
        {
            // Disposed before the call: the call changes statuses, and this observer must not report twice.
            const Callback failure = std::exchange(m_failure, nullptr);
            Dispose();
            if (failure)
                failure();
            return;
        }
        // The loop goes on past a waiting dependency, as a later one may have failed: waiting then
        // failed reports failure, done then waiting reports nothing yet.
        waiting = waiting || status == Dependency::Status::Waiting;
    }
    if (waiting)
        return;
    // Taken out first because Dispose empties both callbacks; the subscriptions are gone before
    // the call raises further status events.
    const Callback success = std::exchange(m_success, nullptr);
    Dispose();
    if (success)
        success();
}

std::shared_ptr<SystemDependencyObserver>
SystemDependencyObserver::CreateFromAttributes(const LoadableSystemBase& system, Callback success, Callback failure)
{
    auto dependencies = GetDependentTypeFromAttribute(system);
    if (dependencies.empty())
        return nullptr;
    return Create(std::move(dependencies), std::move(success), std::move(failure));
}

DependencyList SystemDependencyObserver::GetDependentTypeFromAttribute(const LoadableSystemBase& system)
{
    auto dependencies = GetSystemDependenciesFromAttribute(system);
    for (auto& service : GetServiceDependenciesFromAttribute(system))
        dependencies.push_back(std::move(service));
    return dependencies;
}

DependencyList SystemDependencyObserver::GetSystemDependenciesFromAttribute(const LoadableSystemBase& system)
{
    DependencyAttributes attributes;
    // DeclareDependencies runs here and again for the services, so an override should declare the
    // same on each call.
    system.DeclareDependencies(attributes);
    DependencyList dependencies;
    // Resolve raises for an unknown name, which ends the preparation before the system registers.
    for (const auto& attribute : attributes.systems)
        dependencies.push_back(std::make_shared<SystemDependency>(attribute.Resolve(), attribute.isWeak));
    return dependencies;
}

DependencyList SystemDependencyObserver::GetServiceDependenciesFromAttribute(const LoadableSystemBase& system)
{
    DependencyAttributes attributes;
    system.DeclareDependencies(attributes);
    DependencyList dependencies;
    for (const auto& attribute : attributes.services)
        if (attribute.DependentType)
            dependencies.push_back(std::make_shared<ServiceDependency>(*attribute.DependentType));
    return dependencies;
}

} // namespace Vantor
