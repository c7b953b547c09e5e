#pragma once

#include "runtime/scene/Ref.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/systems/LoadableSystemBase.h"

#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vantor
{

/// A framework system: a scene singleton that, on its first frame, declares its dependencies (`DeclareDependencies`),
/// registers with the system loader and waits for its start (`InitializeSystem`), which must end with the status set
/// to ready or failed, at once or later.
template <class T>
class BehaviourSystem : public BehaviourSingleton<T>, public LoadableSystemBase
{
protected:
    void Start() override { PrepareSystemForLoader(); }
};

/// A component that scene data names as a referenced dependency: the path of its object ("VANTOR", "UI/Panel", as
/// `World::Find` takes it) and its class as the type registry knows it ("Vantor.AssetLoader").
struct SceneComponentName
{
    std::string object;
    std::string className;
};

/// Resolves the dependencies that scene data gives a system beside those of its class.
struct ExplicitDependencies
{
    /// The components that the names give, in their order, from the system's world; a name that finds no component
    /// gives none and a warning line that names it.
    static std::vector<Runtime::Ref<Runtime::Component>> Find(const Runtime::Component& system,
                                                              const std::vector<SceneComponentName>& names);
    /// Reads the scene-data form, a list of {"object": path, "class": name}; raises `FormatError` for another.
    static std::vector<SceneComponentName> ReadSceneNames(const boost::json::value& json);
    /// The class's own, then one strong dependency for every referenced system, then the named ones.
    static DependencyList Known(const LoadableSystemBase& system,
                                const std::vector<Runtime::Ref<Runtime::Component>>& referenced,
                                const std::vector<std::optional<std::string>>& named);
    /// The referenced components that are no loadable systems, then the names that name none.
    static std::vector<std::string> Unknown(const std::vector<Runtime::Ref<Runtime::Component>>& referenced,
                                            const std::vector<std::optional<std::string>>& named);
};

/// A system whose scene data adds dependencies: components by reference, always strong, and systems by full type
/// name ("Vantor.AssetLoader", letters in any case), weak when written "weak:Vantor.AssetLoader". A name or reference
/// that resolves to no loadable system is reported when the system prepares, and ignored.
template <class T>
class BehaviourSystemWithExplicitDependencies : public BehaviourSystem<T>
{
public:
    static constexpr std::string_view WEAK_PREFIX = "weak:";

    /// Set by whoever builds the scene, or in scene data by name (below).
    std::vector<Runtime::Ref<Runtime::Component>> referencedDependencies;
    /// The scene data's `referencedDependencies`, found and added to them when the system prepares, once every object
    /// of its scene has been built.
    std::vector<SceneComponentName> referencedDependencyNames;
    /// Set in scene data.
    std::vector<std::optional<std::string>> namedDependencies;

    /// The scene-data form of `referencedDependencyNames`.
    static std::vector<SceneComponentName> ReadReferencedDependencyNames(const boost::json::value& json)
    {
        return ExplicitDependencies::ReadSceneNames(json);
    }

    virtual DependencyList GetKnownDependencies() const
    {
        return ExplicitDependencies::Known(*this, referencedDependencies, namedDependencies);
    }
    virtual std::vector<std::string> GetUnknownDependencies() const
    {
        return ExplicitDependencies::Unknown(referencedDependencies, namedDependencies);
    }

protected:
    std::shared_ptr<SystemDependencyObserver> CreateDependencyObserver() override
    {
        for (auto& found : ExplicitDependencies::Find(*this, std::exchange(referencedDependencyNames, {})))
            referencedDependencies.push_back(std::move(found));
        return SystemDependencyObserver::Create(GetKnownDependencies(), GetUnknownDependencies(),
                                                this->SuccessCallback(), this->FailureCallback());
    }
};

} // namespace Vantor
