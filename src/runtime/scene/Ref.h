#pragma once

#include "base/Errors.h"
#include "base/Object.h"

#include <memory>
#include <string>

namespace Runtime
{

/// A reference to a scene object, a component or an asset that does not keep it. It reads as none from the moment the
/// target is destroyed, and using it then raises instead of crashing.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : m_target(target) {}
    Ref(T* target) : m_target(target ? Base::Share(*target) : std::shared_ptr<T>()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_target(other.Lock()) {}

    /// The target while it is alive, else nothing.
    std::shared_ptr<T> Lock() const
    {
        auto target = m_target.lock();
        if (target && !AsObject(*target).IsAlive())
            return nullptr;
        return target;
    }

    T* Get() const { return Lock().get(); }

    /// The target; raises when it is gone.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked().get(); }

    explicit operator bool() const { return Lock() != nullptr; }

    /// Equal when both name the same target, or both read as none.
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return !*this; }

    void Reset() { m_target.reset(); }

private:
    static const Base::Object& AsObject(const T& target)
    {
        if constexpr (std::is_base_of_v<Base::Object, T>)
            return target;
        else
            return dynamic_cast<const Base::Object&>(target);
    }

    std::shared_ptr<T> Checked() const
    {
        auto target = Lock();
        if (!target)
            throw Base::InvalidStateError("The " + Base::ClassName(typeid(T)) + " has been destroyed");
        return target;
    }

    std::weak_ptr<T> m_target;
};

} // namespace Runtime
