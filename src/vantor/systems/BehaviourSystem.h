#pragma once

#include "runtime/scene/Ref.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/systems/LoadableSystemBase.h"

#include <optional>
#include <string>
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

/// Resolves the dependencies that scene data gives a system beside those of its class.
struct ExplicitDependencies
{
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

    /// Set by whoever builds the scene.
    std::vector<Runtime::Ref<Runtime::Component>> referencedDependencies;
    /// Set in scene data.
    std::vector<std::optional<std::string>> namedDependencies;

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
        return SystemDependencyObserver::Create(GetKnownDependencies(), GetUnknownDependencies(),
                                                this->SuccessCallback(), this->FailureCallback());
    }
};

} // namespace Vantor
