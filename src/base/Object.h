#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace Base
{

/// The root of everything that is shared by reference: what a `Value` can carry, a script can hold and the type
/// registry can create. Always owned by a `std::shared_ptr`.
///
/// Interfaces do not derive from it. They are plain abstract classes, reached from an object by `dynamic_cast`.
class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;

    /// False once the object has been destroyed or unloaded. Its memory may well outlast that moment.
    bool IsAlive() const { return m_alive; }

    /// The full name of the class, unless a class has something better to say.
    virtual std::string ToString() const;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

    void SetAlive(bool alive) { m_alive = alive; }

private:
    bool m_alive = true;
};

/// "Vantor.SaveSystem"
std::string FullClassName(const std::type_info& type);

/// "SaveSystem"
std::string ClassName(const std::type_info& type);

/// A share in `object`, which is an `Object` or an interface of one.
template <class T>
std::shared_ptr<T> Share(T& object)
{
    return {dynamic_cast<const Object&>(object).shared_from_this(), &object};
}

/// Wraps a callback that may outlive `owner`. The result does nothing once the owner is gone, and keeps the owner in
/// memory while it runs, so the callback may capture `this`.
template <class Callback>
auto WhileAlive(const Object& owner, Callback callback)
{
    return [weak = owner.weak_from_this(), callback = std::move(callback)](auto&&... arguments) mutable {
        if (const auto held = weak.lock(); held && held->IsAlive())
            std::invoke(callback, std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace Base
