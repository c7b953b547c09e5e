#pragma once

#include "base/Event.h"
#include "base/Object.h"
#include "vantor/systems/Dependency.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor
{

class LoadableSystemBase;

/// Watches a system's dependencies and reports once: success when every one is done, failure as soon as one has
/// failed, even while others still wait. It checks when it is made, whenever the default provider's services change,
/// and whenever a system of the loader becomes ready or fails; while no loader exists it does not check.
class SystemDependencyObserver : public Base::Object
{
public:
    using Callback = std::function<void()>;

    /// Names that could not be resolved to dependencies are only kept for the error lines of the preparation.
    static std::shared_ptr<SystemDependencyObserver> Create(DependencyList dependencies,
                                                            std::vector<std::string> unknownDependencies,
                                                            Callback success, Callback failure);
    static std::shared_ptr<SystemDependencyObserver> Create(DependencyList dependencies, Callback success,
                                                            Callback failure)
    {
        return Create(std::move(dependencies), {}, std::move(success), std::move(failure));
    }

    /// The dependencies the system's class declares; none (no observer) when it declares none.
    static std::shared_ptr<SystemDependencyObserver> CreateFromAttributes(const LoadableSystemBase& system,
                                                                          Callback success, Callback failure);
    /// The declared system dependencies, then the service dependencies.
    static DependencyList GetDependentTypeFromAttribute(const LoadableSystemBase& system);
    static DependencyList GetSystemDependenciesFromAttribute(const LoadableSystemBase& system);
    static DependencyList GetServiceDependenciesFromAttribute(const LoadableSystemBase& system);

    /// Drops both callbacks and stops listening.
    void Dispose();

    const DependencyList& dependencies() const { return m_dependencies; }
    const std::vector<std::string>& UnknownDependencies() const { return m_unknownDependencies; }

private:
    void Check();

    DependencyList m_dependencies;
    std::vector<std::string> m_unknownDependencies;
    Callback m_success;
    Callback m_failure;
    Base::Connection m_servicesChanged;
    Base::Connection m_statusChanged;
};

} // namespace Vantor
