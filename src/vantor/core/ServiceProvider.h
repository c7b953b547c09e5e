#pragma once

#include "base/Errors.h"
#include "base/Event.h"
#include "base/Object.h"
#include "runtime/types/TypeRegistry.h"

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vantor
{

/// The service provider's own error.
struct ServiceException : Base::Error
{
    using Base::Error::Error;
};

/// A configuration type whose members are filled from a provider lists them, the way a marker attribute would:
///
/// ```
/// struct AwardConfiguration
/// {
///     std::shared_ptr<IWallet> wallet;
///     static constexpr auto serviceFields = std::tuple{&AwardConfiguration::wallet};
/// };
/// ```
template <class T>
concept HasServiceFields = requires
{
    T::serviceFields;
};

/// The framework's service locator: an ordered list of (interface type, implementation) pairs. An implementation is
/// found under its registered interface and under every interface that one derives from, which is why interface types
/// are registered with the type registry together with their bases. Implementations are shared objects.
///
/// There is one process-wide default provider, replaced by an empty one at every framework reset: services register
/// again after it, and handlers of the old provider's `onServicesChanged` are not carried over. Main thread only.
class ServiceProvider : public Base::Object
{
public:
    static std::shared_ptr<ServiceProvider> DefaultProvider();
    /// A new, empty default provider.
    static void ResetDefaultProvider();

    /// Raised after every successful add and every removal.
    Base::Event<> onServicesChanged;

    /// Refuses with `ServiceException` when the interface has a match already.
    void AddService(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation);
    /// False, and nothing changes, when the interface has a match already. No implementation is an `ArgumentError`.
    bool TryAddService(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation);
    /// The first registration under the interface or one derived from it.
    bool RemoveService(const Runtime::TypeInfo& type);
    void SetService(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation);
    /// Raises `ServiceException` when there is none.
    std::shared_ptr<Base::Object> GetService(const Runtime::TypeInfo& type) const;
    /// The first registration, in registration order, under the type or one derived from it whose implementation is
    /// one; none when there is no such registration.
    std::shared_ptr<Base::Object> TryGetService(const Runtime::TypeInfo& type) const;
    bool IsServiceRegistered(const Runtime::TypeInfo& type) const { return TryGetService(type) != nullptr; }

    template <class T>
    std::shared_ptr<T> AddService(std::shared_ptr<T> implementation)
    {
        if (!TryAddService(std::move(implementation)))
            throw ServiceException("Service of type " + TypeOf<T>().FullName() + " already exists");
        return TryGetService<T>();
    }
    template <class T>
    bool TryAddService(std::shared_ptr<T> implementation)
    {
        return Add(TypeOf<T>(), AsObject(implementation), true);
    }
    template <class T>
    bool RemoveService()
    {
        return RemoveService(TypeOf<T>());
    }
    template <class T>
    void SetService(std::shared_ptr<T> implementation)
    {
        RemoveService<T>();
        AddService<T>(std::move(implementation));
    }
    template <class T>
    std::shared_ptr<T> TryGetService() const
    {
        const auto& type = TypeOf<T>();
        for (const auto& service : m_services)
            if (service.type->IsA(type))
                if (auto typed = std::dynamic_pointer_cast<T>(service.implementation))
                    return typed;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetService() const
    {
        if (auto found = TryGetService<T>())
            return found;
        throw ServiceException("Unknown service of type " + TypeOf<T>().FullName());
    }
    template <class T>
    bool IsServiceRegistered() const
    {
        return TryGetService<T>() != nullptr;
    }

    /// Fills the configuration's service fields from this provider, in their order. A missing service raises and
    /// leaves the fields filled before it as they are.
    template <HasServiceFields T>
    T& Build(T& configuration) const
    {
        std::apply(
            [&](auto... fields) {
                ((configuration.*fields =
                      GetService<typename std::remove_cvref_t<decltype(configuration.*fields)>::element_type>()),
                 ...);
            },
            T::serviceFields);
        return configuration;
    }
    /// A new T made from the arguments, then filled as above.
    template <HasServiceFields T, class... Arguments>
    requires(!(sizeof...(Arguments) == 1 && (std::is_same_v<std::remove_cvref_t<Arguments>, T> &&
                                             ...))) std::shared_ptr<T> Build(Arguments&&... arguments)
    const
    {
        auto made = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        Build(*made);
        return made;
    }

    /// The interface types of the configuration's service fields, in their order.
    template <class T>
    static std::vector<const Runtime::TypeInfo*> GetServiceFields()
    {
        std::vector<const Runtime::TypeInfo*> types;
        if constexpr (HasServiceFields<T>)
            std::apply(
                [&](auto... fields) {
                    (types.push_back(
                         &TypeOf<typename std::remove_cvref_t<decltype(std::declval<T&>().*fields)>::element_type>()),
                     ...);
                },
                T::serviceFields);
        return types;
    }

    /// The registered type of T; raises when T has not been registered with the type registry.
    template <class T>
    static const Runtime::TypeInfo& TypeOf()
    {
        if (const auto* info = Runtime::TypeRegistry::Instance().Find<T>())
            return *info;
        throw Base::InvalidStateError("The service type " + Base::FullClassName(typeid(T)) +
                                      " is not registered with the type registry");
    }

private:
    struct Service
    {
        const Runtime::TypeInfo* type;
        std::shared_ptr<Base::Object> implementation;
        // Added through the typed form, so the implementation is known to be one of its type.
        bool checked;
    };

    template <class T>
    static std::shared_ptr<Base::Object> AsObject(const std::shared_ptr<T>& implementation)
    {
        if (!implementation)
            throw Base::ArgumentError("serviceImplementation cannot be null");
        if constexpr (std::is_base_of_v<Base::Object, T>)
            return implementation;
        else
        {
            auto object = std::dynamic_pointer_cast<Base::Object>(implementation);
            if (!object)
                throw Base::ArgumentError("serviceImplementation must be a shared object");
            return object;
        }
    }

    bool Add(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation, bool checked);
    static bool IsInstance(const Service& service, const Runtime::TypeInfo& type);

    std::vector<Service> m_services;
};

} // namespace Vantor
