#pragma once

#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/core/IDisposable.h"
#include "vantor/core/SingletonUtility.h"

#include <memory>

namespace Vantor
{

/// Makes a scene component the one live instance of its type T (T is the component's own class), found through
/// `instance()`. A second copy in the scene is reported and keeps running, unregistered.
template <class T>
class BehaviourSingleton : public BaseBehaviour, public IDisposable
{
public:
    /// The registered instance, or none. It may have been destroyed already: ask `exists()` first.
    static std::shared_ptr<T> instance() { return s_instance.lock(); }
    /// An instance is registered and has not been destroyed.
    static bool exists()
    {
        const auto registered = s_instance.lock();
        return registered && registered->IsAlive();
    }

    static void RegisterSingleton(T& system)
    {
        const auto registered = s_instance.lock();
        if (registered && registered->IsAlive() && registered.get() != &system)
        {
            Runtime::Log::Error("There exists two copies of " + Base::ClassName(typeid(T)) + " in the scene. `" +
                                ObjectName(*registered) + " and " + ObjectName(system) + "`");
            return;
        }
        s_instance = std::static_pointer_cast<T>(Base::Share(static_cast<Runtime::Component&>(system)));
        SingletonUtility::RegisterSingleton(system);
    }

    /// Leaves the registry when this component is the registered instance.
    void Dispose() override
    {
        const auto registered = s_instance.lock();
        if (registered.get() != static_cast<T*>(this))
            return;
        s_instance.reset();
        SingletonUtility::RemoveSingleton(*this);
    }

protected:
    void Awake() override { RegisterSingleton(static_cast<T&>(*this)); }
    void OnDestroy() override
    {
        BaseBehaviour::OnDestroy();
        Dispose();
    }

private:
    static std::string ObjectName(const Runtime::Component& component)
    {
        try
        {
            return component.Owner().Name();
        }
        catch (const Base::Error&)
        {
            return {};
        }
    }

    static inline std::weak_ptr<T> s_instance;
};

} // namespace Vantor
