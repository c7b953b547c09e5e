#pragma once

// What the reference page says of a bound member: its argument forms and result, in the words that a script uses,
// written from the very function pointer that the binding declares.

#include "script/Stack.h"
#include "script/Thunks.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Script::Detail
{

/// Whether `T` is a `Wrapper<Inner, ...>`: a list, an optional or a shared object of `Inner`.
template <template <class...> class Wrapper, class T>
struct Wraps : std::false_type
{};
template <template <class...> class Wrapper, class Inner, class... Rest>
struct Wraps<Wrapper, Wrapper<Inner, Rest...>> : std::true_type
{
    using Type = Inner;
};

/// A bound class by the name that scripts know it by; any object for the root of all objects.
template <class T>
std::string ObjectForm(lua_State* L)
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Base::Object>)
        return "object";
    else
        return ExpectedName(L, KeyOf<U>(), typeid(U));
}

/// How a script writes a value of `T`. A `Stack` specialisation names its own with a static `FormName(L)`.
template <class T>
std::string FormName([[maybe_unused]] lua_State* L)
{
    using U = Bare<T>;
    if constexpr (requires { Stack<U>::FormName(L); })
        return Stack<U>::FormName(L);
    else if constexpr (std::is_same_v<U, bool>)
        return "boolean";
    else if constexpr (std::is_enum_v<U>)
        return "number";
    else if constexpr (std::is_integral_v<U>)
        return "integer";
    else if constexpr (std::is_floating_point_v<U>)
        return "number";
    else if constexpr (std::is_same_v<U, std::string> || isView<U> || std::is_array_v<U>)
        return "string";
    else if constexpr (std::is_same_v<U, std::nullopt_t>)
        return "nil";
    else if constexpr (Wraps<std::optional, U>::value)
        return FormName<typename Wraps<std::optional, U>::Type>(L) + " or nil";
    else if constexpr (std::is_same_v<U, glm::vec2>)
        return "{x, y}";
    else if constexpr (std::is_same_v<U, glm::vec3>)
        return "{x, y, z}";
    else if constexpr (std::is_same_v<U, glm::vec4>)
        return "{r, g, b, a}";
    else if constexpr (std::is_same_v<U, glm::quat>)
        return "{x, y, z, w}";
    else if constexpr (Wraps<std::vector, U>::value)
        return "{" + FormName<typename Wraps<std::vector, U>::Type>(L) + "}";
    else if constexpr (Wraps<std::shared_ptr, U>::value)
        return ObjectForm<typename Wraps<std::shared_ptr, U>::Type>(L);
    else if constexpr (std::is_pointer_v<U>)
        return ObjectForm<std::remove_pointer_t<U>>(L);
    else if constexpr (std::is_polymorphic_v<U>)
        return ObjectForm<U>(L);
    else
        return "value";
}

template <class... A>
std::string FormList([[maybe_unused]] lua_State* L, Types<A...>, [[maybe_unused]] int skip)
{
    std::string text;
    [[maybe_unused]] int at = 0;
    ((at++ < skip ? void() : void(text += (text.empty() ? "" : ", ") + FormName<A>(L))), ...);
    return "(" + text + ")";
}

template <class R>
std::string ResultForm([[maybe_unused]] lua_State* L)
{
    if constexpr (std::is_void_v<R>)
        return "";
    else
        return " → " + FormName<R>(L);
}

/// `(integer, integer) → integer` for a function bound with its arguments from `First` (see `ArgumentsFrom`).
template <int First, auto F>
std::string CallForm(lua_State* L)
{
    using S = Signature<decltype(F)>;
    return FormList(L, typename S::Arguments(), First - ArgumentsFrom<First, F>) + ResultForm<typename S::Result>(L);
}

/// The type of a property read through `Getter`, a member function, a plain function of the receiver or a field.
template <auto Getter>
std::string ValueForm(lua_State* L)
{
    if constexpr (std::is_member_object_pointer_v<decltype(Getter)>)
        return FormName<typename FieldOf<Getter>::Value>(L);
    else
        return FormName<typename Signature<decltype(Getter)>::Result>(L);
}

/// A constructor form, given as a function type: `void(int)` reads `(integer)`.
template <class Form>
std::string ConstructorForm(lua_State* L)
{
    return FormList(L, typename Signature<Form*>::Arguments(), 0);
}

} // namespace Script::Detail
