#pragma once

#include "base/Errors.h"
#include "base/Object.h"
#include "runtime/types/JsonFields.h"

#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Runtime
{

/// One field that scene data, templates and the inspector can set by name.
struct FieldInfo
{
    std::string name;
    std::function<void(Base::Object&, const boost::json::value&)> set;
    std::function<boost::json::value(const Base::Object&)> get;
};

/// A class that the client can find and create by name at run time.
struct TypeInfo
{
    std::string name;   // "GameController"
    std::string module; // "Game"
    std::type_index type;
    std::vector<const TypeInfo*> bases;
    /// Empty for an abstract class.
    std::function<std::shared_ptr<Base::Object>()> create;
    std::vector<FieldInfo> fields;

    /// "Game.GameController"
    std::string FullName() const { return module + "." + name; }
    bool IsA(const TypeInfo& other) const;
    /// Its own fields first, then those of its bases.
    const FieldInfo* FindField(std::string_view field) const;
    /// Runs `check` on the object each time its own field `field` is set by name; a check that raises refuses the
    /// value, and the scene or template that gave it fails with the field named. Raises `ArgumentError` when the type
    /// has no such field of its own.
    TypeInfo& CheckField(std::string_view field, std::function<void(const Base::Object&)> check);
};

/// The one registry of run-time types. Each module fills it through one explicit function, called in a fixed order at
/// start-up; nothing registers itself from a static initialiser.
class TypeRegistry
{
public:
    static TypeRegistry& Instance();

    /// Registers `T` with the fields that Boost.Describe gives for it (public, protected and private members alike;
    /// describe the class with BOOST_DESCRIBE_CLASS). The bases must be registered first. A second registration of a
    /// type or a name raises.
    template <class T, class... Bases>
    TypeInfo& Register(std::string module, std::string name = Base::ClassName(typeid(T)))
    {
        TypeInfo info{std::move(name), std::move(module), typeid(T), {BaseInfo(typeid(Bases))...}, {}, {}};
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::shared_ptr<Base::Object>(std::make_shared<T>()); };
        if constexpr (boost::describe::has_describe_members<T>::value)
            boost::mp11::mp_for_each<boost::describe::describe_members<
                T, boost::describe::mod_public | boost::describe::mod_protected | boost::describe::mod_private>>(
                [&](auto member) { info.fields.push_back(MakeField<T>(member.name, member.pointer)); });
        return Add(std::move(info));
    }

    /// By "Module.Name", or by the bare name when only one module has it.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const
    {
        return Find(std::type_index(typeid(T)));
    }
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return m_types; }

    /// A new object of the named class; raises `ArgumentError` for an unknown or abstract one.
    std::shared_ptr<Base::Object> Create(std::string_view name) const;

private:
    template <class T, class Member>
    static FieldInfo MakeField(const char* name, Member T::*member)
    {
        return {name,
                [member](Base::Object& object, const boost::json::value& json) {
                    dynamic_cast<T&>(object).*member = FromJson<Member>(json);
                },
                [member](const Base::Object& object) { return ToJson(dynamic_cast<const T&>(object).*member); }};
    }
    // Member functions that Boost.Describe lists are not fields.
    template <class T, class R, class... A>
    static FieldInfo MakeField(const char*, R (T::*)(A...)) = delete;

    const TypeInfo* BaseInfo(std::type_index type) const;
    TypeInfo& Add(TypeInfo info);

    std::vector<std::unique_ptr<TypeInfo>> m_types;
};

} // namespace Runtime
