/*
 * Carries a system from preparation to registration. The observer's callbacks, or the lack of an
 * observer, move the system on through SetSystemStatus, whose event tells the loader of changes
 * after it has registered.
 */
#include "vantor/systems/LoadableSystemBase.h"

#include "runtime/io/Log.h"
#include "vantor/systems/SystemLoader.h"

namespace Vantor
{

void LoadableSystemBase::SetSystemStatus(SystemStatus status)
{
    if (status == m_systemStatus)
        return;
    // Stored before the event goes out, so a subscriber that queries the system sees the new
    // status.
    m_systemStatus = status;
    m_onSystemStatusChanged.Raise(*this, status);
}

SystemDependencyObserver::Callback LoadableSystemBase::SuccessCallback()
{
    // The system owns its observer, which drops the callbacks when it goes, so `this` outlives every call.
    return [this] { SetSystemStatus(SystemStatus::waitingToInitialize); };
}

SystemDependencyObserver::Callback LoadableSystemBase::FailureCallback()
{
    return [this] { SetSystemStatus(SystemStatus::failed); };
}

std::shared_ptr<SystemDependencyObserver> LoadableSystemBase::CreateDependencyObserver()
{
    return SystemDependencyObserver::CreateFromAttributes(*this, SuccessCallback(), FailureCallback());
}

void LoadableSystemBase::PrepareSystemForLoader()
{
    if (m_dependencyObserver)
        m_dependencyObserver->Dispose();
    m_onSystemStatusChanged.Clear();
    // The observer may settle the status while it is being made, when no subscriber is left to
    // hear it; the loader reads that status when the system registers below.
    m_dependencyObserver = CreateDependencyObserver();
    const std::string name = Base::ClassName(typeid(*this));
    if (m_dependencyObserver)
    {
        for (const auto& unknown : m_dependencyObserver->UnknownDependencies())
            Runtime::Log::Error(name + " depends on the type \"" + unknown +
                                "\", but that type is either unknown or does not implement ILoadableSystem");
    }
    else
    {
        SetSystemStatus(SystemStatus::waitingToInitialize);
    }
    const auto loader = SystemLoader::instance();
    if (!loader || !loader->IsAlive())
        throw Base::InvalidStateError(name + " cannot register: there is no SystemLoader");
    loader->RegisterSystem(*this);
}

} // namespace Vantor
