#pragma once

#include "vantor/systems/Dependency.h"
#include "vantor/systems/LoadableSystem.h"
#include "vantor/systems/SystemDependencyObserver.h"

#include <memory>

namespace Vantor
{

/// What every loadable system base shares: the status with its event, the dependency observer, and the preparation
/// that registers the system with the current loader. The system bases (`BehaviourSystem`, `ClientLoader`) combine
/// it with their component base.
class LoadableSystemBase : public ILoadableSystemWithDependencies
{
public:
    LoadableSystemStatusChanged& onSystemStatusChanged() override { return m_onSystemStatusChanged; }
    SystemStatus systemStatus() const override { return m_systemStatus; }
    void SetSystemStatus(SystemStatus status) override;

    /// Disposes of the previous observer, drops every subscriber of the status event (the earlier loader among them),
    /// makes a new observer (whose first check may already move the status), reports the names it could not resolve,
    /// and registers with the current loader. Without a loader it raises `InvalidStateError`.
    void PrepareSystemForLoader() override;

    /// The class's declared dependencies. A subclass that declares some calls its base's first.
    virtual void DeclareDependencies(DependencyAttributes& /*attributes*/) const {}

    const std::shared_ptr<SystemDependencyObserver>& DependencyObserver() const { return m_dependencyObserver; }

protected:
    /// None when the system has no dependencies; it then waits to initialize at once.
    virtual std::shared_ptr<SystemDependencyObserver> CreateDependencyObserver();

    SystemDependencyObserver::Callback SuccessCallback();
    SystemDependencyObserver::Callback FailureCallback();

private:
    SystemStatus m_systemStatus = SystemStatus::waitingForDependencies;
    std::shared_ptr<SystemDependencyObserver> m_dependencyObserver;
    LoadableSystemStatusChanged m_onSystemStatusChanged;
};

} // namespace Vantor
