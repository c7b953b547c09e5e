#pragma once

#include "base/Errors.h"
#include "base/Value.h"
#include "script/Objects.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// How each C++ type crosses the Lua stack, written once for every binding: `Stack<T>::Push(L, value)` pushes one
// value and `Stack<T>::Check(L, index)` reads one or raises `ArgumentMismatch`. Objects are taken by reference,
// pointer or shared pointer and arrive in Lua as their userdata; any other type needs a specialisation here.

namespace Script
{

/// The value at a stack index is not what the C++ side takes. The binder turns it into a Lua error that names the
/// member and the argument.
struct ArgumentMismatch : Base::CastError
{
    ArgumentMismatch(int index, const std::string& message) : Base::CastError(message), index(index) {}
    int index;
};

template <class T>
struct Stack;

namespace Detail
{

template <class T>
using Bare = std::remove_cvref_t<T>;

/// What `Check` answers for a parameter of type `T`.
template <class T>
using Checked = decltype(Stack<Bare<T>>::Check(std::declval<lua_State*>(), 0));

/// `index` counted from the bottom, so that it stays put while values are pushed.
inline int Absolute(lua_State* L, int index)
{
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

[[noreturn]] void Mismatch(lua_State* L, int index, std::string_view expected);
[[noreturn]] void OutOfRange(int index, std::string_view type);

/// What kind of 64-bit integer a cdata value is.
enum class CdataKind
{
    other,
    int64,
    uint64,
};
constexpr int cdataType = 10; // LuaJIT's type number for cdata, which lua.h does not name
CdataKind KindOf(lua_State* L, int index);

std::int64_t CheckSigned(lua_State* L, int index, std::int64_t min, std::int64_t max, std::string_view type);
std::uint64_t CheckUnsigned(lua_State* L, int index, std::uint64_t max, std::string_view type);
void PushSigned(lua_State* L, std::int64_t value);
void PushUnsigned(lua_State* L, std::uint64_t value);
double CheckNumber(lua_State* L, int index);
std::string_view CheckString(lua_State* L, int index);
/// A table's key as the name of an object member: a string as it is, a number as the text that lua_tostring would
/// make of it in place; none for a key of any other type.
std::optional<std::string> KeyText(lua_State* L, int index);

/// The name by which scripts know class `key`, for messages.
std::string ExpectedName(lua_State* L, const void* key, const std::type_info& type);

template <class T>
constexpr std::string_view IntegerName()
{
    if constexpr (std::is_signed_v<T>)
        return sizeof(T) == 1 ? "int8" : sizeof(T) == 2 ? "int16" : sizeof(T) == 4 ? "int32" : "int64";
    else
        return sizeof(T) == 1 ? "uint8" : sizeof(T) == 2 ? "uint16" : sizeof(T) == 4 ? "uint32" : "uint64";
}

template <class T>
T& CheckObject(lua_State* L, int index)
{
    if (Handle* handle = ToHandle(L, index))
        if (T* object = Cast<T>(*handle))
            return *object;
    Mismatch(L, index, ExpectedName(L, KeyOf<T>(), typeid(T)));
}

template <class T>
std::shared_ptr<Base::Object> AsObject(const std::shared_ptr<T>& object)
{
    if constexpr (std::is_convertible_v<T*, Base::Object*>)
        return object;
    else
        return {object, dynamic_cast<Base::Object*>(object.get())};
}

/// Views into Lua strings, which live only as long as the value on the stack that holds them.
template <class T>
constexpr bool isView = std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*>;

/// Whether a list of `T` can hold none, so that its length cannot be read from the array alone.
template <class T>
constexpr bool canHoldNone = std::is_pointer_v<T>;

template <class T>
inline constexpr bool canHoldNone<std::optional<T>> = true;

template <class T>
inline constexpr bool canHoldNone<std::shared_ptr<T>> = true;

// A full specialisation is a variable of its own: `inline`, or every file that includes this defines it.
template <>
inline constexpr bool canHoldNone<Base::Value> = true;

void PushValue(lua_State* L, const Base::Value& value);
Base::Value CheckValue(lua_State* L, int index);
/// Whether the table at `index` reads as a list (its keys 1 to its length, and `n`), not as an object.
bool IsListTable(lua_State* L, int index);

} // namespace Detail

template <>
struct Stack<bool>
{
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool Check(lua_State* L, int index)
    {
        if (!lua_isboolean(L, index))
            Detail::Mismatch(L, index, "boolean");
        return lua_toboolean(L, index);
    }
};

/// Integers are numbers. A 64-bit one that a double cannot hold exactly is an `int64_t` or `uint64_t` cdata, and
/// either form is read back. A fraction is cut toward zero; a value beyond the type's range is an error.
template <std::integral T>
requires(!std::is_same_v<T, bool>) struct Stack<T>
{
    static void Push(lua_State* L, T value)
    {
        if constexpr (sizeof(T) < 8)
            lua_pushnumber(L, static_cast<lua_Number>(value));
        else if constexpr (std::is_signed_v<T>)
            Detail::PushSigned(L, value);
        else
            Detail::PushUnsigned(L, value);
    }
    static T Check(lua_State* L, int index)
    {
        using Limits = std::numeric_limits<T>;
        if constexpr (sizeof(T) < 8)
        {
            // The common case, inline: the cast cuts toward zero, and these bounds are exact doubles that NaN fails.
            if (lua_type(L, index) == LUA_TNUMBER)
            {
                const double number = lua_tonumber(L, index);
                if (number > double{Limits::min()} - 1 && number < double{Limits::max()} + 1)
                    return static_cast<T>(number);
                Detail::OutOfRange(index, Detail::IntegerName<T>());
            }
        }
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(
                Detail::CheckSigned(L, index, Limits::min(), Limits::max(), Detail::IntegerName<T>()));
        else
            return static_cast<T>(Detail::CheckUnsigned(L, index, Limits::max(), Detail::IntegerName<T>()));
    }
};

template <std::floating_point T>
struct Stack<T>
{
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static T Check(lua_State* L, int index) { return static_cast<T>(Detail::CheckNumber(L, index)); }
};

/// Enumerations are their numbers.
template <class T>
requires std::is_enum_v<T>
struct Stack<T>
{
    using Underlying = std::underlying_type_t<T>;
    static void Push(lua_State* L, T value) { Stack<Underlying>::Push(L, static_cast<Underlying>(value)); }
    static T Check(lua_State* L, int index) { return static_cast<T>(Stack<Underlying>::Check(L, index)); }
};

/// Texts and byte arrays are strings, NUL bytes included. A number reads as its text, as in Lua itself.
template <>
struct Stack<std::string_view>
{
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string_view Check(lua_State* L, int index) { return Detail::CheckString(L, index); }
};

template <>
struct Stack<std::string>
{
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string Check(lua_State* L, int index) { return std::string(Detail::CheckString(L, index)); }
};

template <>
struct Stack<const char*>
{
    static void Push(lua_State* L, const char* value) { lua_pushstring(L, value); }
    static const char* Check(lua_State* L, int index) { return Detail::CheckString(L, index).data(); }
};

template <std::size_t N>
struct Stack<char[N]> : Stack<const char*>
{};

/// None is nil.
template <class T>
struct Stack<std::optional<T>>
{
    static void Push(lua_State* L, const std::optional<T>& value)
    {
        if (value)
            Stack<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
    static std::optional<T> Check(lua_State* L, int index)
    {
        if (lua_isnoneornil(L, index))
            return std::nullopt;
        return Stack<T>::Check(L, index);
    }
};

template <>
struct Stack<std::nullopt_t>
{
    static void Push(lua_State* L, std::nullopt_t) { lua_pushnil(L); }
};

/// Any table with `x`, `y` and `z` is a vector.
template <>
struct Stack<glm::vec3>
{
    static void Push(lua_State* L, const glm::vec3& value);
    static glm::vec3 Check(lua_State* L, int index);
};

/// Any table with `x` and `y` is a two-component vector.
template <>
struct Stack<glm::vec2>
{
    static void Push(lua_State* L, const glm::vec2& value);
    static glm::vec2 Check(lua_State* L, int index);
};

/// Four components are a colour: `r`, `g`, `b` and `a`, each from 0 to 1.
template <>
struct Stack<glm::vec4>
{
    static void Push(lua_State* L, const glm::vec4& value);
    static glm::vec4 Check(lua_State* L, int index);
};

/// A rotation: any table with `x`, `y`, `z` and `w`.
template <>
struct Stack<glm::quat>
{
    static void Push(lua_State* L, const glm::quat& value);
    static glm::quat Check(lua_State* L, int index);
};

/// A list is an array from 1. When it can hold none, its length is in `n` as well.
template <class T>
struct Stack<std::vector<T>>
{
    static void Push(lua_State* L, const std::vector<T>& values)
    {
        lua_createtable(L, static_cast<int>(values.size()), Detail::canHoldNone<T> ? 1 : 0);
        int at = 0;
        for (const auto& value : values)
        {
            Stack<T>::Push(L, value);
            lua_rawseti(L, -2, ++at);
        }
        if constexpr (Detail::canHoldNone<T>)
        {
            lua_pushnumber(L, at);
            lua_setfield(L, -2, "n");
        }
    }
    static std::vector<T> Check(lua_State* L, int index)
    {
        static_assert(!Detail::isView<T>, "the elements are popped as they are read: take a list of std::string");
        if (!lua_istable(L, index))
            Detail::Mismatch(L, index, "table");
        index = Detail::Absolute(L, index);
        lua_getfield(L, index, "n");
        const std::size_t size = lua_isnumber(L, -1)
                                     ? static_cast<std::size_t>(std::clamp(lua_tonumber(L, -1), 0.0, double{INT_MAX}))
                                     : lua_objlen(L, index);
        lua_pop(L, 1);
        std::vector<T> values;
        values.reserve(std::min<std::size_t>(size, lua_objlen(L, index) + 1));
        for (std::size_t at = 1; at <= size; ++at)
        {
            lua_rawgeti(L, index, static_cast<int>(at));
            values.push_back(Stack<T>::Check(L, -1));
            lua_pop(L, 1);
        }
        return values;
    }
};

/// Shared objects arrive as their userdata; a null pointer is nil.
template <class T>
struct Stack<std::shared_ptr<T>>
{
    static void Push(lua_State* L, const std::shared_ptr<T>& object)
    {
        Detail::PushObject(L, Detail::AsObject(object));
    }
    static std::shared_ptr<T> Check(lua_State* L, int index)
    {
        if (lua_isnoneornil(L, index))
            return nullptr;
        T& object = Detail::CheckObject<T>(L, index);
        return {Detail::ToHandle(L, index)->object, &object};
    }
};

template <class T>
struct Stack<T*>
{
    static void Push(lua_State* L, T* object)
    {
        if (object)
            Stack<std::shared_ptr<T>>::Push(L, Base::Share(*object));
        else
            lua_pushnil(L);
    }
    static T* Check(lua_State* L, int index)
    {
        if (lua_isnoneornil(L, index))
            return nullptr;
        return &Detail::CheckObject<T>(L, index);
    }
};

/// A value arrives as what it holds: none as nil, numbers as numbers (64-bit ones as above), an enumerator as its
/// number, a date or a span as its text, a JSON tree or a list as tables, an object as its userdata. From Lua, a
/// number is a double, an array (keys 1..n, or up to `n`) is a list, any other table a JSON object with sorted keys.
template <>
struct Stack<Base::Value>
{
    static void Push(lua_State* L, const Base::Value& value) { Detail::PushValue(L, value); }
    static Base::Value Check(lua_State* L, int index) { return Detail::CheckValue(L, index); }
    static std::string FormName(lua_State*) { return "any"; }
};

/// The arguments of a "{0}" format, as a script writes them after it: `Debugger.LogInfo("{0} of {1}", a, b)`. A
/// bound function whose last parameter is of this type takes any number of arguments from there on; a single table
/// that is not an object stands for the list itself, as the form with an array of arguments always had it.
struct FormatArguments
{
    Base::ValueList values;
};

template <>
struct Stack<FormatArguments>
{
    static FormatArguments Check(lua_State* L, int index);
};

/// Objects taken by reference.
template <class T>
requires std::is_polymorphic_v<T>
struct Stack<T>
{
    static void Push(lua_State* L, const T& object)
    {
        Stack<std::shared_ptr<T>>::Push(L, Base::Share(const_cast<T&>(object)));
    }
    static T& Check(lua_State* L, int index) { return Detail::CheckObject<T>(L, index); }
};

} // namespace Script
