#include "vantor/systems/BehaviourSystem.h"

#include "vantor/systems/LoadableSystemTypes.h"

#include <typeindex>

namespace Vantor
{

namespace
{

struct NamedSystem
{
    const Runtime::TypeInfo* type;
    bool isWeak;
    std::string name;
};

NamedSystem Resolve(const std::string& entry)
{
    std::string_view name = entry;
    bool isWeak = false;
    if (name.starts_with("weak:"))
    {
        isWeak = true;
        name.remove_prefix(5);
    }
    const auto* type = LoadableSystemTypes::FindClass(name);
    return {type && LoadableSystemTypes::Contains(*type) ? type : nullptr, isWeak, std::string(name)};
}

const Runtime::TypeInfo* LoadableType(const Runtime::Component& component)
{
    if (!dynamic_cast<const ILoadableSystem*>(&component))
        return nullptr;
    return Runtime::TypeRegistry::Instance().Find(std::type_index(typeid(component)));
}

} // namespace

DependencyList ExplicitDependencies::Known(const LoadableSystemBase& system,
                                           const std::vector<Runtime::Ref<Runtime::Component>>& referenced,
                                           const std::vector<std::optional<std::string>>& named)
{
    auto dependencies = SystemDependencyObserver::GetDependentTypeFromAttribute(system);
    for (const auto& reference : referenced)
        if (const auto component = reference.Lock())
            if (const auto* type = LoadableType(*component))
                dependencies.push_back(std::make_shared<SystemDependency>(*type, false));
    for (const auto& entry : named)
        if (entry)
            if (const auto resolved = Resolve(*entry); resolved.type)
                dependencies.push_back(std::make_shared<SystemDependency>(*resolved.type, resolved.isWeak));
    return dependencies;
}

std::vector<std::string> ExplicitDependencies::Unknown(const std::vector<Runtime::Ref<Runtime::Component>>& referenced,
                                                       const std::vector<std::optional<std::string>>& named)
{
    std::vector<std::string> unknown;
    for (const auto& reference : referenced)
        if (const auto component = reference.Lock(); component && !LoadableType(*component))
            unknown.push_back(Base::FullClassName(typeid(*component)));
    for (const auto& entry : named)
        if (entry)
            if (const auto resolved = Resolve(*entry); !resolved.type)
                unknown.push_back(resolved.name);
    return unknown;
}

} // namespace Vantor
