/*
 * Works out which other systems a system explicitly depends on, from scene references and from
 * class names. ReadSceneNames parses object and class pairs from JSON, and Find turns them into
 * references to live components. Known and Unknown then take the same references and names and
 * split them: what resolves to a loadable type becomes a dependency, and the rest is returned as
 * names. Both rely on the same two helpers, so they cannot disagree about an entry.
 */
#include "vantor/systems/BehaviourSystem.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <boost/json.hpp>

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

// For "weak:Foo" the five-character prefix is cut off, giving isWeak true and the name "Foo". The
// type is null both for an unknown class and for a known one that is not loadable; the bare name
// is kept so that Unknown can report it.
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

// Looks up the component's dynamic type, and gives null if it does not implement ILoadableSystem.
const Runtime::TypeInfo* LoadableType(const Runtime::Component& component)
{
    if (!dynamic_cast<const ILoadableSystem*>(&component))
        return nullptr;
    return Runtime::TypeRegistry::Instance().Find(std::type_index(typeid(component)));
}

} // namespace

std::vector<Runtime::Ref<Runtime::Component>> ExplicitDependencies::Find(const Runtime::Component& system,
                                                                         const std::vector<SceneComponentName>& names)
{
    std::vector<Runtime::Ref<Runtime::Component>> found;
    auto& registry = Runtime::TypeRegistry::Instance();
    for (const auto& name : names)
    {
        const Runtime::TypeInfo* wanted = nullptr;
        try
        {
            wanted = registry.Find(name.className);
        }
        catch (const Base::Error&)
        {
            // An ambiguous class name finds nothing, as an unknown one does.
        }
        std::shared_ptr<Runtime::Component> match;
        // Skips the scene search if the class was not found. Otherwise the first live component of
        // that class, or of one derived from it, is taken.
        if (const auto* object = wanted ? system.GetWorld().Find(name.object) : nullptr)
            for (const auto& component : object->Components())
                if (const auto* type = registry.Find(std::type_index(typeid(*component)));
                    component->IsAlive() && type && type->IsA(*wanted))
                {
                    match = component;
                    break;
                }
        const std::string subject = "[" + Base::ClassName(typeid(system)) + "] The referenced dependency " +
                                    name.className + " on \"" + name.object + "\"";
        // Entries without a match are dropped, so the result can be shorter than the list of names
        // and positions need not correspond.
        if (match)
            found.emplace_back(match);
        else if (!wanted)
            Runtime::Log::Warning(subject + " names no known class; it is left out");
        else
            Runtime::Log::Warning(subject + " is not in the scene; it is left out");
    }
    return found;
}

std::vector<SceneComponentName> ExplicitDependencies::ReadSceneNames(const boost::json::value& json)
{
    const auto* list = json.if_array();
    if (!list)
        throw Base::FormatError("a list of {\"object\", \"class\"} expected");
    std::vector<SceneComponentName> names;
    for (const auto& entry : *list)
    {
        const auto* member = entry.if_object();
        const auto* object = member ? member->if_contains("object") : nullptr;
        const auto* className = member ? member->if_contains("class") : nullptr;
        // With both keys present, a size of two rules out extra members, so a misspelt or
        // additional key raises an error instead of being ignored.
        if (!object || !object->is_string() || !className || !className->is_string() || member->size() != 2)
            throw Base::FormatError("each entry is {\"object\": a path, \"class\": a class name}");
        names.push_back({std::string(object->get_string()), std::string(className->get_string())});
    }
    return names;
}

DependencyList ExplicitDependencies::Known(const LoadableSystemBase& system,
                                           const std::vector<Runtime::Ref<Runtime::Component>>& referenced,
                                           const std::vector<std::optional<std::string>>& named)
{
    // Starts with the dependencies declared on the class and appends to them; duplicates are not
    // filtered here.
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
