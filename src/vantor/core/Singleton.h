#pragma once

#include "runtime/io/Log.h"
#include "vantor/core/IDisposable.h"
#include "vantor/core/SingletonUtility.h"

#include <memory>
#include <utility>

namespace Vantor
{

/// Makes a plain object the one registered instance of its type T (T is the object's own class). Instances are made
/// through `GetOrConstruct` or `Create`, which register them; a second one is reported and left unregistered. The
/// registered instance is held until it is disposed of.
template <class T>
class Singleton : public Base::Object, public IDisposable
{
public:
    static std::shared_ptr<T> instance() { return s_instance; }
    static bool exists() { return s_instance != nullptr; }

    /// The instance, made with the parameterless constructor when there is none.
    static std::shared_ptr<T> GetOrConstruct()
    {
        if (s_instance)
            return s_instance;
        return Create();
    }

    /// A new object, registered unless an instance exists already (then it is reported and left unregistered).
    template <class... Arguments>
    static std::shared_ptr<T> Create(Arguments&&... arguments)
    {
        auto made = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        if (s_instance && s_instance != made)
        {
            Runtime::Log::Error("There exists two copies of " + Base::ClassName(typeid(T)));
            return made;
        }
        s_instance = made;
        SingletonUtility::RegisterSingleton(*made);
        return made;
    }

    void Dispose() override
    {
        if (s_instance.get() != static_cast<T*>(this))
            return;
        SingletonUtility::RemoveSingleton(*this);
        // Last: the instance may hold the only share in this object.
        const auto keep = std::exchange(s_instance, nullptr);
    }

private:
    static inline std::shared_ptr<T> s_instance;
};

} // namespace Vantor
