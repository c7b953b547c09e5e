#pragma once

#include "runtime/types/TypeRegistry.h"
#include "vantor/core/ServiceProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor
{

/// Declares that a system depends on the loadable system of a type, given as a type or by its full name; a weak
/// dependency is also met while no system of that type is registered.
struct DependsOnSystemAttribute
{
    const Runtime::TypeInfo* dependentType = nullptr;
    std::string dependentTypeFullName;
    bool isWeak = false;

    template <class T>
    static DependsOnSystemAttribute Of(bool isWeak = false);
    static DependsOnSystemAttribute Named(std::string fullName, bool isWeak = false)
    {
        return {nullptr, std::move(fullName), isWeak};
    }

    /// The type; a full name that names no registered class is an `ArgumentError`. Case-sensitive.
    const Runtime::TypeInfo& Resolve() const;
};

/// Declares that a system depends on a service of an interface type in the default provider.
struct DependsOnServiceAttribute
{
    const Runtime::TypeInfo* DependentType = nullptr;

    template <class T>
    static DependsOnServiceAttribute Of();
};

/// What a system class declares, in place of attributes on it. A subclass that declares more calls its base first, so
/// that the declarations are inherited.
struct DependencyAttributes
{
    std::vector<DependsOnSystemAttribute> systems;
    std::vector<DependsOnServiceAttribute> services;

    template <class T>
    DependencyAttributes& System(bool isWeak = false)
    {
        systems.push_back(DependsOnSystemAttribute::Of<T>(isWeak));
        return *this;
    }
    template <class T>
    DependencyAttributes& Service()
    {
        services.push_back(DependsOnServiceAttribute::Of<T>());
        return *this;
    }
};

/// One dependency of a system, as its observer checks it.
class Dependency
{
public:
    enum class Status
    {
        Waiting = 0,
        Failed = 1,
        Done = 2,
    };

    explicit Dependency(const Runtime::TypeInfo& type) : Type(&type) {}
    virtual ~Dependency() = default;
    virtual Status GetStatus() const = 0;

    const Runtime::TypeInfo* Type;
};

/// Done when the loader's system of the type (or a derived one) is ready, failed when it failed; a weak one is also
/// done while no such system is registered.
class SystemDependency : public Dependency
{
public:
    SystemDependency(const Runtime::TypeInfo& type, bool isWeak) : Dependency(type), IsWeak(isWeak) {}
    Status GetStatus() const override;

    bool IsWeak;
};

/// Done once the default provider has a service of the type; never failed.
class ServiceDependency : public Dependency
{
public:
    using Dependency::Dependency;
    Status GetStatus() const override;
};

using DependencyList = std::vector<std::shared_ptr<const Dependency>>;

template <class T>
DependsOnSystemAttribute DependsOnSystemAttribute::Of(bool isWeak)
{
    const auto& type = ServiceProvider::TypeOf<T>();
    return {&type, type.FullName(), isWeak};
}

template <class T>
DependsOnServiceAttribute DependsOnServiceAttribute::Of()
{
    return {&ServiceProvider::TypeOf<T>()};
}

} // namespace Vantor
