/*
 * Keeps registrations in a list and answers lookups by walking it in order, so the earliest match
 * wins. Adding first runs the same lookup to refuse a second match, and each change to the list is
 * followed by the change event.
 */
#include "vantor/core/ServiceProvider.h"

#include <typeindex>

namespace Vantor
{

namespace
{

std::shared_ptr<ServiceProvider>& Default()
{
    static std::shared_ptr<ServiceProvider> provider;
    return provider;
}

} // namespace

std::shared_ptr<ServiceProvider> ServiceProvider::DefaultProvider()
{
    // A reference to the static slot, so the assignment below fills the slot itself.
    auto& provider = Default();
    if (!provider)
        provider = std::make_shared<ServiceProvider>();
    return provider;
}

void ServiceProvider::ResetDefaultProvider()
{
    // Code that still holds the old provider keeps it alive, with its services, but no longer
    // shares it with new callers of DefaultProvider.
    Default() = std::make_shared<ServiceProvider>();
}

bool ServiceProvider::IsInstance(const Service& service, const Runtime::TypeInfo& type)
{
    if (service.checked)
        return true;
    // Added by type alone: the implementation's class must be known to say what it is.
    const auto* actual = Runtime::TypeRegistry::Instance().Find(std::type_index(typeid(*service.implementation)));
    // An implementation whose class is not in the type registry matches nothing here, so lookups
    // pass over it.
    return actual && actual->IsA(type);
}

std::shared_ptr<Base::Object> ServiceProvider::TryGetService(const Runtime::TypeInfo& type) const
{
    for (const auto& service : m_services)
        if (service.type->IsA(type) && IsInstance(service, type))
            return service.implementation;
    return nullptr;
}

std::shared_ptr<Base::Object> ServiceProvider::GetService(const Runtime::TypeInfo& type) const
{
    if (auto found = TryGetService(type))
        return found;
    throw ServiceException("Unknown service of type " + type.FullName());
}

bool ServiceProvider::Add(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation, bool checked)
{
    if (!implementation)
        throw Base::ArgumentError("serviceImplementation cannot be null");
    // The order of adding matters. With B derived from A, registering B first makes a later add of
    // A fail, since B already answers for A. Registering A first lets B in, and a lookup of A
    // still gives the earlier one.
    if (TryGetService(type))
        return false;
    m_services.push_back({&type, std::move(implementation), checked});
    onServicesChanged.Raise();
    return true;
}

bool ServiceProvider::TryAddService(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation)
{
    return Add(type, std::move(implementation), false);
}

void ServiceProvider::AddService(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation)
{
    if (!TryAddService(type, std::move(implementation)))
        throw ServiceException("Service of type " + type.FullName() + " already exists");
}

bool ServiceProvider::RemoveService(const Runtime::TypeInfo& type)
{
    // Only the registered type is compared, not the implementation. Returning right after the
    // erase matters, because the iterator is invalid from then on.
    for (auto service = m_services.begin(); service != m_services.end(); ++service)
        if (service->type->IsA(type))
        {
            m_services.erase(service);
            onServicesChanged.Raise();
            return true;
        }
    return false;
}

void ServiceProvider::SetService(const Runtime::TypeInfo& type, std::shared_ptr<Base::Object> implementation)
{
    RemoveService(type);
    AddService(type, std::move(implementation));
}

} // namespace Vantor
