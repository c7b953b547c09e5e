#pragma once

#include "script/State.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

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

namespace Detail
{

template <class... T>
struct Types
{
    static constexpr int size = sizeof...(T);
};

/// What a bound function pointer takes and answers. `Receiver` is the class of a member function, else void.
template <class F>
struct Signature;

template <class R, class... A>
struct Signature<R (*)(A...)>
{
    using Result = R;
    using Receiver = void;
    using Arguments = Types<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)>
{};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)>
{
    using Result = R;
    using Receiver = C;
    using Arguments = Types<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)>
{};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)>
{};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)>
{};

/// The receiver at index 1, alive and of class `T`.
template <class T>
T& Self(lua_State* L)
{
    Handle* handle = ToHandle(L, 1);
    if (!handle)
        throw ArgumentMismatch(1, fmt::format("{} expected, got {} (a method is called with ':')",
                                              ExpectedName(L, KeyOf<T>(), typeid(T)), TypeName(L, 1)));
    if (!handle->object->IsAlive())
        throw Base::InvalidStateError("the object has been destroyed");
    if (T* object = Cast<T>(*handle))
        return *object;
    Mismatch(L, 1, ExpectedName(L, KeyOf<T>(), typeid(T)));
}

[[noreturn]] void RaiseMemberError(lua_State* L, int firstArgument, const std::string& message, int argument);

/// Runs a binding's body; what it throws becomes a Lua error under the member's name, which is upvalue 1.
/// Arguments are counted from `firstArgument`; an index below it is the receiver.
template <class Body>
int Protect(lua_State* L, int firstArgument, Body&& body)
{
    std::string message;
    int argument = 0;
    try
    {
        return body();
    }
    catch (const ArgumentMismatch& mismatch)
    {
        message = mismatch.what();
        argument = mismatch.index;
    }
    catch (const std::exception& error)
    {
        message = error.what();
    }
    RaiseMemberError(L, firstArgument, message, argument);
}

template <class R, class Call>
int PushResult(lua_State* L, Call&& call)
{
    if constexpr (std::is_void_v<R>)
    {
        call();
        return 0;
    }
    else
    {
        Stack<Bare<R>>::Push(L, call());
        return 1;
    }
}

/// Calls `F` with the receiver (for a member function) and the arguments from `first`.
template <auto F, class R, class C, class... A, std::size_t... I>
int Invoke(lua_State* L, int first, Types<A...>, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<C>)
    {
        std::tuple<Checked<A>...> arguments{Stack<Bare<A>>::Check(L, first + static_cast<int>(I))...};
        return PushResult<R>(L, [&]() -> R { return std::apply(F, std::move(arguments)); });
    }
    else
    {
        C& self = Self<C>(L);
        std::tuple<Checked<A>...> arguments{Stack<Bare<A>>::Check(L, first + static_cast<int>(I))...};
        return PushResult<R>(L, [&]() -> R {
            return std::apply(
                [&](auto&&... values) -> R { return (self.*F)(std::forward<decltype(values)>(values)...); },
                std::move(arguments));
        });
    }
}

template <auto F>
int Invoke(lua_State* L, int first)
{
    using S = Signature<decltype(F)>;
    return Invoke<F, typename S::Result, typename S::Receiver>(L, first, typename S::Arguments(),
                                                               std::make_index_sequence<S::Arguments::size>());
}

/// One function, or several told apart by their number of arguments.
template <int First, auto... F>
int Dispatch(lua_State* L)
{
    return Protect(L, First, [L] {
        if constexpr (sizeof...(F) == 1)
            return Invoke<F...>(L, First);
        else
        {
            const int count = lua_gettop(L) - First + 1;
            int results = -1;
            ((results < 0 && Signature<decltype(F)>::Arguments::size == count ? (results = Invoke<F>(L, First)) : 0),
             ...);
            if (results < 0)
                throw Base::ArgumentError(fmt::format("no form takes {} arguments", count));
            return results;
        }
    });
}

template <class T, class... A, std::size_t... I>
int Construct(lua_State* L, Types<A...>, std::index_sequence<I...>)
{
    std::tuple<Checked<A>...> arguments{Stack<Bare<A>>::Check(L, 2 + static_cast<int>(I))...};
    auto object =
        std::apply([](auto&&... values) { return std::make_shared<T>(std::forward<decltype(values)>(values)...); },
                   std::move(arguments));
    Stack<std::shared_ptr<T>>::Push(L, object);
    return 1;
}

template <class T, class... Forms>
int ConstructThunk(lua_State* L)
{
    return Protect(L, 2, [L] {
        const int count = lua_gettop(L) - 1;
        int results = -1;
        ((results < 0 && Signature<Forms*>::Arguments::size == count
              ? (results = Construct<T>(L, typename Signature<Forms*>::Arguments(),
                                        std::make_index_sequence<Signature<Forms*>::Arguments::size>()))
              : 0),
         ...);
        if (results < 0)
            throw Base::ArgumentError(fmt::format("no constructor takes {} arguments", count));
        return results;
    });
}

template <auto Member>
struct FieldOf;
template <class C, class V, V C::*Member>
struct FieldOf<Member>
{
    using Class = C;
    using Value = V;
};

/// A property read through a getter (a member function or a field), the receiver at index 1.
template <auto Getter>
int GetThunk(lua_State* L)
{
    return Protect(L, 2, [L] {
        if constexpr (std::is_member_object_pointer_v<decltype(Getter)>)
        {
            using F = FieldOf<Getter>;
            Stack<Bare<typename F::Value>>::Push(L, Self<typename F::Class>(L).*Getter);
            return 1;
        }
        else
            return Invoke<Getter>(L, 2);
    });
}

/// A property written through a setter (a member function or a field), the value at index 2.
template <auto Setter>
int SetThunk(lua_State* L)
{
    return Protect(L, 2, [L] {
        if constexpr (std::is_member_object_pointer_v<decltype(Setter)>)
        {
            using F = FieldOf<Setter>;
            auto& self = Self<typename F::Class>(L);
            self.*Setter = Stack<Bare<typename F::Value>>::Check(L, 2);
            return 0;
        }
        else
            return Invoke<Setter>(L, 2);
    });
}

/// Registers `function` with the member's name as its upvalue under `name` in the table held by `tableRef`.
void SetMember(lua_State* L, int tableRef, const std::string& name, const std::string& fullName,
               lua_CFunction function);

/// Builds the table of an enumeration on the stack.
template <class E>
void PushEnumeration(lua_State* L)
{
    lua_newtable(L);
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([L](auto enumerator) {
        std::string_view name = enumerator.name;
        // `default_` and its kind are keywords in C++ only.
        if (name.size() > 1 && name.back() == '_')
            name.remove_suffix(1);
        lua_pushlstring(L, name.data(), name.size());
        Stack<E>::Push(L, enumerator.value);
        lua_rawset(L, -3);
    });
}

void SetConstructor(lua_State* L, const ClassInfo& cls, lua_CFunction function);

void SetTableField(lua_State* L, int tableRef, const std::string& name); // pops the value

ClassInfo& NewBoundClass(lua_State* L, const std::string& space, const std::string& name, const void* key,
                         bool (*isInstance)(Base::Object&), std::initializer_list<const void*> bases);

void PushUnsupported(lua_State* L, const std::string& qualified);

} // namespace Detail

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
        return *this;
    }

    /// A class-wide function, `Class.Name(...)`.
    template <auto... F>
    ClassBinder& Static(const std::string& name)
    {
        Detail::SetMember(m_L, m_cls.tableRef, name, m_cls.qualified + "." + name, &Detail::Dispatch<1, F...>);
        return *this;
    }

    /// `object.Name`, writable when there is a setter.
    template <auto Getter, auto Setter = nullptr>
    ClassBinder& Property(const std::string& name)
    {
        const std::string fullName = m_cls.qualified + "." + name;
        Detail::SetMember(m_L, m_cls.gettersRef, name, fullName, &Detail::GetThunk<Getter>);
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
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            Detail::SetMember(m_L, m_cls.staticSettersRef, name, fullName, &Detail::Dispatch<1, Setter>);
        return *this;
    }

    /// Calling the class table constructs an object: `Game.Encoder()`. Each form is a function type, `void(int)`.
    template <class... Forms>
    ClassBinder& Constructor()
    {
        Detail::SetConstructor(m_L, m_cls, &Detail::ConstructThunk<T, Forms...>);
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
