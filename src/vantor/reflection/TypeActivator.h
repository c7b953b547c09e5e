#pragma once

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "vantor/reflection/TypeImporter.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace Vantor
{

/// The constructors with arguments that a type activator may call, by class and signature. The parameterless one is
/// the type registry's factory.
class TypeConstructors
{
public:
    template <class T, class... Arguments>
    static void Add(const Runtime::TypeInfo& type)
    {
        Factories()[Key<Arguments...>(type)] =
            Factory<Arguments...>([](Arguments... arguments) -> std::shared_ptr<Base::Object> {
                return std::make_shared<T>(std::move(arguments)...);
            });
    }

    /// The factory, or none when the class has no constructor of these arguments.
    template <class... Arguments>
    static std::optional<std::function<std::shared_ptr<Base::Object>(Arguments...)>> Find(const Runtime::TypeInfo& type)
    {
        if constexpr (sizeof...(Arguments) == 0)
        {
            if (!type.create)
                return std::nullopt;
            return type.create;
        }
        else
        {
            const auto& factories = Factories();
            const auto found = factories.find(Key<Arguments...>(type));
            if (found == factories.end())
                return std::nullopt;
            return std::any_cast<Factory<Arguments...>>(found->second);
        }
    }

private:
    template <class... Arguments>
    using Factory = std::function<std::shared_ptr<Base::Object>(Arguments...)>;
    using FactoryKey = std::pair<const Runtime::TypeInfo*, std::type_index>;

    template <class... Arguments>
    static FactoryKey Key(const Runtime::TypeInfo& type)
    {
        return {&type, std::type_index(typeid(Factory<Arguments...>))};
    }
    static std::map<FactoryKey, std::any>& Factories();
};

/// Creates the importable classes derived from T by a short id that data files carry: the id of the class's own
/// activator mark, else its short class name. Each consumer keeps one activator for the life of the process; its map
/// is built on first use, and a later class with an equal id replaces an earlier one.
template <class T>
class TypeActivator
{
public:
    using Types = std::unordered_map<HashedString, const Runtime::TypeInfo*, HashedString::Hasher>;

    /// A new T of the class under `typeID`, made with the constructor of these arguments; none, with the error
    /// logged, for an unknown id or a constructor that is missing or fails; none, silently, when the made object is
    /// no T.
    template <class... Arguments>
    std::shared_ptr<T> CreateInstance(const HashedString& typeID, Arguments... arguments)
    {
        const auto& types = GetActivatibleTypes();
        const auto found = types.find(typeID);
        if (found == types.end())
        {
            Runtime::Log::Error(
                Base::Format("Unknown {0} type \"{1}\"", ServiceProvider::TypeOf<T>().name, typeID.ToString()));
            return nullptr;
        }
        try
        {
            const auto factory = TypeConstructors::Find<Arguments...>(*found->second);
            if (!factory)
                throw Base::ArgumentError(found->second->FullName() + " has no constructor for these arguments");
            return std::dynamic_pointer_cast<T>((*factory)(std::move(arguments)...));
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error(error.what());
            return nullptr;
        }
    }

    /// Built on first use; a failing build raises and keeps what it had filled.
    const Types& GetActivatibleTypes()
    {
        if (!m_types)
        {
            m_types.emplace();
            for (const auto* type : ReflectionTools::typeImporter().ImportTypes<T>())
                (*m_types)[GetTypeID(*type)] = type;
        }
        return *m_types;
    }

    static HashedString GetTypeID(const Runtime::TypeInfo& type)
    {
        auto id = ImportMarks::ActivatorID(type);
        return id.IsNull() ? HashedString(type.name) : id;
    }

private:
    std::optional<Types> m_types;
};

} // namespace Vantor
