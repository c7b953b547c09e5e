#pragma once

#include "script/Forms.h"
#include "script/State.h"
#include "script/Thunks.h"

#include <string>

// The class binder. A binding is a list of declarations, one line a member:
//
//     Script::Namespace lua(state, "CorvaneEngine");
//     lua.Class<TimerManager, Manager>("TimerManager")
//         .Method<&TimerManager::Schedule>("Schedule")
//         .Property<&TimerManager::FrameCount>("FrameCount");
//
// Scripts then call instance operations with `:`, read and write properties and fields as fields, call class-wide
// members with `.`, and call the class table to construct. Every call checks its receiver and arguments, in release
// builds too; a wrong argument, a destroyed receiver or a C++ exception becomes a Lua error naming class and member.

namespace Script
{

/// Declares the members of one bound class.
template <class T>
class ClassBinder
{
public:
    ClassBinder(lua_State* L, Detail::ClassInfo& cls) : m_L(L), m_cls(cls) {}

    /// An instance operation, `object:Name(...)`; several functions are told apart by their number of arguments.
    template <auto... F>
    ClassBinder& Method(const std::string& name)
    {
        Detail::SetMember(m_L, m_cls.methodsRef, name, m_cls.qualified + ":" + name, &Detail::Dispatch<2, F...>);
        m_cls.forms[":" + name] = {&Detail::CallForm<2, F>...};
        return *this;
    }

    /// A class-wide function, `Class.Name(...)`.
    template <auto... F>
    ClassBinder& Static(const std::string& name)
    {
        Detail::SetMember(m_L, m_cls.tableRef, name, m_cls.qualified + "." + name, &Detail::Dispatch<1, F...>);
        m_cls.forms["." + name] = {&Detail::CallForm<1, F>...};
        return *this;
    }

    /// `object.Name`, writable when there is a setter.
    template <auto Getter, auto Setter = nullptr>
    ClassBinder& Property(const std::string& name)
    {
        const std::string fullName = m_cls.qualified + "." + name;
        Detail::SetMember(m_L, m_cls.gettersRef, name, fullName, &Detail::GetThunk<Getter>);
        m_cls.forms[name] = {&Detail::ValueForm<Getter>};
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            Detail::SetMember(m_L, m_cls.settersRef, name, fullName, &Detail::SetThunk<Setter>);
        return *this;
    }

    /// A data member as a property, writable unless it is const.
    template <auto Member>
    ClassBinder& Field(const std::string& name)
    {
        if constexpr (std::is_const_v<typename Detail::FieldOf<Member>::Value>)
            return Property<Member>(name);
        else
            return Property<Member, Member>(name);
    }

    /// `Class.Name`, read through a function without arguments and written through one with a single argument.
    template <auto Getter, auto Setter = nullptr>
    ClassBinder& StaticProperty(const std::string& name)
    {
        const std::string fullName = m_cls.qualified + "." + name;
        Detail::SetMember(m_L, m_cls.staticGettersRef, name, fullName, &Detail::Dispatch<1, Getter>);
        m_cls.forms["." + name + "="] = {&Detail::ValueForm<Getter>};
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            Detail::SetMember(m_L, m_cls.staticSettersRef, name, fullName, &Detail::Dispatch<1, Setter>);
        return *this;
    }

    /// Calling the class table constructs an object: `Game.Encoder()`. Each form is a function type, `void(int)`.
    template <class... Forms>
    ClassBinder& Constructor()
    {
        Detail::SetConstructor(m_L, m_cls, &Detail::ConstructThunk<T, Forms...>);
        m_cls.forms["()"] = {&Detail::ConstructorForm<Forms>...};
        return *this;
    }

    /// A described enumeration, nested in the class table as a table of numbers.
    template <class E>
    ClassBinder& Enum(const std::string& name)
    {
        Detail::PushEnumeration<E>(m_L);
        Detail::SetTableField(m_L, m_cls.tableRef, name);
        return *this;
    }

private:
    lua_State* m_L;
    Detail::ClassInfo& m_cls;
};

/// One of the global tables in which classes live.
class Namespace
{
public:
    Namespace(State& state, std::string name);

    /// Registers class `T`, whose bases in `Bases` must be registered already.
    template <class T, class... Bases>
    ClassBinder<T> Class(const std::string& name)
    {
        static_assert(std::is_polymorphic_v<T>, "a bound class is an object or an interface of one");
        auto& cls = Detail::NewBoundClass(m_L, m_name, name, Detail::KeyOf<T>(),
                                          [](Base::Object& object) { return dynamic_cast<T*>(&object) != nullptr; },
                                          {Detail::KeyOf<Bases>()...});
        return ClassBinder<T>(m_L, cls);
    }

    /// A class of class-wide members only, such as a table of settings: no object of it ever reaches Lua, so it
    /// takes `Static`, `StaticProperty` and `Enum` declarations.
    template <class T>
    ClassBinder<T> StaticClass(const std::string& name)
    {
        auto& cls =
            Detail::NewBoundClass(m_L, m_name, name, Detail::KeyOf<T>(), [](Base::Object&) { return false; }, {});
        return ClassBinder<T>(m_L, cls);
    }

    /// A described enumeration as a table of numbers: `Runtime.KeyCode.Escape`.
    template <class E>
    Namespace& Enum(const std::string& name)
    {
        Detail::PushEnumeration<E>(m_L);
        SetField(name);
        return *this;
    }

    /// A class that this runtime does not provide: any use of it raises an error that says so.
    Namespace& Unsupported(const std::string& name);

private:
    void SetField(const std::string& name); // pops the value

    lua_State* m_L;
    std::string m_name;
};

} // namespace Script
