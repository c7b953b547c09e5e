#pragma once

// What the class binder registers: for each bound function, a lua_CFunction that checks the receiver and the
// arguments, calls the C++ side and pushes its result. Everything that the C++ side throws leaves as a Lua error named
// after the member.

#include "script/Objects.h"
#include "script/Stack.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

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
        throw ArgumentMismatch(1, fmt::format("{} expected, got {}{}", ExpectedName(L, KeyOf<T>(), typeid(T)),
                                              TypeName(L, 1),
                                              lua_isuserdata(L, 1) ? "" : " (a method is called with ':')"));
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

/// Where `F`'s arguments start: a plain function bound as an instance operation or property takes the receiver as its
/// first argument, so that a binding can add an operation that its class lacks.
template <int First, auto F>
constexpr int ArgumentsFrom = First == 2 && std::is_void_v<typename Signature<decltype(F)>::Receiver> ? 1 : First;

/// Whether a parameter list ends in the rest of the call.
template <class Arguments>
inline constexpr bool takesRest = false;
template <class... A>
inline constexpr bool takesRest<Types<A...>> = (std::is_same_v<Bare<A>, FormatArguments> || ...);

/// Whether `F`, bound with its arguments from `First`, takes `count` of them.
template <int First, auto F>
constexpr bool Accepts(int count)
{
    using Arguments = typename Signature<decltype(F)>::Arguments;
    const int fixed = Arguments::size - (First - ArgumentsFrom<First, F>);
    return takesRest<Arguments> ? count >= fixed - 1 : count == fixed;
}

/// One function, or several told apart by their number of arguments; the first that takes them is called.
template <int First, auto... F>
int Dispatch(lua_State* L)
{
    return Protect(L, First, [L] {
        if constexpr (sizeof...(F) == 1)
            return Invoke<F...>(L, ArgumentsFrom<First, F...>);
        else
        {
            const int count = lua_gettop(L) - First + 1;
            int results = -1;
            ((results < 0 && Accepts<First, F>(count) ? (results = Invoke<F>(L, ArgumentsFrom<First, F>)) : 0), ...);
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
            return Invoke<Getter>(L, ArgumentsFrom<2, Getter>);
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
            return Invoke<Setter>(L, ArgumentsFrom<2, Setter>);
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

} // namespace Script
