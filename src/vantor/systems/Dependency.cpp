/*
 * Answers what an observer asks of a dependency, afresh at every call: a system's status comes
 * from the current loader, a service's presence from the default provider.
 */
#include "vantor/systems/Dependency.h"

#include "vantor/systems/SystemLoader.h"

namespace Vantor
{

const Runtime::TypeInfo& DependsOnSystemAttribute::Resolve() const
{
    if (dependentType)
        return *dependentType;
    const auto* type = Runtime::TypeRegistry::Instance().Find(dependentTypeFullName);
    // The exact comparison keeps names case-sensitive: "vantor.assetloader" is refused even if the
    // lookup returns Vantor.AssetLoader.
    if (!type || type->FullName() != dependentTypeFullName)
        throw Base::ArgumentError("The system type \"" + dependentTypeFullName + "\" is unknown");
    return *type;
}

Dependency::Status SystemDependency::GetStatus() const
{
    const auto loader = SystemLoader::instance();
    const SystemStatus status = loader && loader->IsAlive() ? loader->GetSystemStatus(*Type) : SystemStatus::invalid;
    switch (status)
    {
    case SystemStatus::failed:
        return Status::Failed;
    case SystemStatus::ready:
        return Status::Done;
    case SystemStatus::invalid:
        // With no live loader the status is also invalid, so a weak dependency is done and a
        // strong one waits.
        return IsWeak ? Status::Done : Status::Waiting;
    default:
        return Status::Waiting;
    }
}

Dependency::Status ServiceDependency::GetStatus() const
{
    return ServiceProvider::DefaultProvider()->IsServiceRegistered(*Type) ? Status::Done : Status::Waiting;
}

} // namespace Vantor
