/*
 * Converts between JSON values and C++ field types, with the branch chosen at compile time from
 * `T`. `FromJson` and `ToJson` call themselves for what optionals, lists and described records
 * hold, so nested data follows the same rules at each level. A failed check throws out of the
 * whole conversion, so the caller gets a complete value or none. A type that no branch accepts
 * stops the build.
 */
#pragma once

#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/TypeTraits.h"

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Runtime
{

/// Turns scene data into the value of a field, and back. Numbers must fit their field; an enumerator is given by its
/// name (the described name, "default" for `default_`) or its number; a vector as {"x":…,"y":…,"z":…} or [x, y, z];
/// a date as its round-trip text ("2026-05-01T08:30:00.0000000Z"; the zone, or its absence, keeps the kind); a span as
/// "[-][d.]hh:mm:ss[.fffffff]"; a described record as an object of its fields. Anything else raises `FormatError`.
template <class T>
T FromJson(const boost::json::value& json);

// Writes shapes that `FromJson` accepts for the same `T`, so a change to one branch here usually
// needs its counterpart changed there.
template <class T>
boost::json::value ToJson(const T& value);

namespace Detail
{

// `[[noreturn]]` matters to the callers: they go on to read the value right after a failed check,
// without an `else`.
[[noreturn]] void JsonKindError(const char* expected, const boost::json::value& json);
double JsonNumber(const boost::json::value& json);
Base::DateTime DateFromJson(const boost::json::value& json);
Base::TimeSpan SpanFromJson(const boost::json::value& json);
std::string DateText(Base::DateTime date);
std::string SpanText(Base::TimeSpan span);
std::string EnumeratorName(std::string_view described);

using Base::Detail::IsOptional;
using Base::Detail::IsVector;

// A list must have exactly as many items as the vector, while an object may leave members out,
// which then stay 0. For a `vec3`, {"y": 2} gives (0, 2, 0), but [1, 2] raises an error.
template <class Vector>
Vector VectorFromJson(const boost::json::value& json)
{
    constexpr int size = Vector::length();
    static const char* const names[] = {"x", "y", "z", "w"};
    Vector result(0.0f);
    if (const auto* array = json.if_array())
    {
        if (static_cast<int>(array->size()) != size)
            JsonKindError("a vector", json);
        for (int i = 0; i < size; ++i)
            result[i] = static_cast<float>(JsonNumber((*array)[i]));
        return result;
    }
    const auto* object = json.if_object();
    if (!object)
        JsonKindError("a vector", json);
    for (int i = 0; i < size; ++i)
        if (const auto* member = object->if_contains(names[i]))
            result[i] = static_cast<float>(JsonNumber(*member));
    return result;
}

} // namespace Detail

// The order of the branches counts. `bool` is itself an integral type and has to be caught first,
// because `std::in_range` in the integer branch does not accept it.
template <class T>
T FromJson(const boost::json::value& json)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        if (!json.is_bool())
            Detail::JsonKindError("true or false", json);
        return json.get_bool();
    }
    else if constexpr (std::is_integral_v<T>)
    {
        // Each kind is checked in its own range: the largest 64-bit values have no exact double.
        if (json.is_int64())
        {
            // `std::in_range` compares by value whatever the signs: -1 is refused for an unsigned
            // field and 300 for an 8-bit one, where a plain cast would wrap.
            if (!std::in_range<T>(json.get_int64()))
                Detail::JsonKindError("a whole number in range", json);
            return static_cast<T>(json.get_int64());
        }
        if (json.is_uint64())
        {
            if (!std::in_range<T>(json.get_uint64()))
                Detail::JsonKindError("a whole number in range", json);
            return static_cast<T>(json.get_uint64());
        }
        const double number = Detail::JsonNumber(json);
        // `digits` leaves out the sign bit. A signed 32-bit field has 31, so `end` is 2147483648
        // and `start` is -2147483648. Both limits are powers of two or 0 and therefore exact as
        // doubles, unlike the largest 64-bit integers.
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits); // the first value past the range
        const double start = std::is_signed_v<T> ? -end : 0.0;
        // 3.0 passes as a whole number and 2.5 does not. NaN fails the first test, being unequal
        // to itself, and infinity fails the range. This has to come before the cast, which is
        // undefined for a double outside the range of `T`.
        if (number != std::floor(number) || number < start || number >= end)
            Detail::JsonKindError("a whole number in range", json);
        return static_cast<T>(number);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        return static_cast<T>(Detail::JsonNumber(json));
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (!json.is_string())
            Detail::JsonKindError("a text", json);
        return std::string(json.get_string());
    }
    else if constexpr (std::is_same_v<T, Base::DateTime>)
    {
        return Detail::DateFromJson(json);
    }
    else if constexpr (std::is_same_v<T, Base::TimeSpan>)
    {
        return Detail::SpanFromJson(json);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        if (json.is_string())
        {
            T result{};
            bool found = false;
            // `mp_for_each` cannot be left early, so `found` makes the remaining enumerators do
            // nothing and the first match wins. The comparison is exact, including case.
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto enumerator) {
                if (!found && Detail::EnumeratorName(enumerator.name) == json.get_string())
                {
                    result = enumerator.value;
                    found = true;
                }
            });
            if (!found)
                throw Base::FormatError("\"" + std::string(json.get_string()) + "\" names no enumerator");
            return result;
        }
        // A number is checked against the range of the underlying type only, so one that matches
        // no enumerator is still taken.
        return static_cast<T>(FromJson<std::underlying_type_t<T>>(json));
    }
    else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>)
    {
        return Detail::VectorFromJson<T>(json);
    }
    else if constexpr (Detail::IsOptional<T>::value)
    {
        // Null means no value here; for other field types, apart from a raw JSON value, it is an
        // error.
        if (json.is_null())
            return std::nullopt;
        return FromJson<typename T::value_type>(json);
    }
    else if constexpr (Detail::IsVector<T>::value)
    {
        const auto* array = json.if_array();
        if (!array)
            Detail::JsonKindError("a list", json);
        T result;
        result.reserve(array->size());
        for (const auto& item : *array)
            result.push_back(FromJson<typename T::value_type>(item));
        return result;
    }
    else if constexpr (std::is_same_v<T, boost::json::value>)
    {
        return json;
    }
    else if constexpr (boost::describe::has_describe_members<T>::value)
    {
        const auto* object = json.if_object();
        if (!object)
            Detail::JsonKindError("an object", json);
        T result{};
        // A field missing from the JSON keeps the value that `T{}` gave it. `mod_public` alone
        // visits neither private nor inherited members.
        boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>([&](auto member) {
            if (const auto* field = object->if_contains(member.name))
                result.*member.pointer = FromJson<std::remove_cvref_t<decltype(result.*member.pointer)>>(*field);
        });
        // The pass above looks up known names and would not notice others. This one goes through
        // the keys instead, so a misspelt field is reported: for a record with only `speed`,
        // {"sped": 2} raises an error.
        for (const auto& entry : *object)
        {
            // Named, not bound: a lambda cannot capture a structured binding in every compiler we build with.
            const std::string_view key = entry.key();
            bool known = false;
            boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
                [&](auto member) { known = known || key == member.name; });
            if (!known)
                throw Base::FormatError("unknown field \"" + std::string(key) + "\"");
        }
        return result;
    }
    else
    {
        // The condition depends on `T`, so it fails only when this branch is instantiated, not
        // whenever the header is included.
        static_assert(sizeof(T) == 0, "This field cannot be read from scene data");
    }
}

template <class T>
boost::json::value ToJson(const T& value)
{
    // Numbers keep their nature: an integer is stored as an integer, so a large 64-bit value loses
    // no digits by passing through a double.
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
        return boost::json::value(value);
    else if constexpr (std::is_same_v<T, Base::DateTime>)
        return boost::json::value(Detail::DateText(value));
    else if constexpr (std::is_same_v<T, Base::TimeSpan>)
        return boost::json::value(Detail::SpanText(value));
    else if constexpr (std::is_enum_v<T>)
    {
        // With null as the fallback, a value without a described enumerator gives no name and is
        // written as its number below, which `FromJson` reads back.
        const char* name = boost::describe::enum_to_string(value, nullptr);
        if (name)
            return boost::json::value(Detail::EnumeratorName(name));
        return boost::json::value(static_cast<std::underlying_type_t<T>>(value));
    }
    else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>)
    {
        // The list form is written, never the object form. Each float widens to a double exactly,
        // so reading it back gives the same float.
        boost::json::array array;
        for (int i = 0; i < T::length(); ++i)
            array.push_back(value[i]);
        return array;
    }
    else if constexpr (Detail::IsOptional<T>::value)
        return value ? ToJson(*value) : boost::json::value(nullptr);
    else if constexpr (Detail::IsVector<T>::value)
    {
        boost::json::array array;
        for (const auto& item : value)
            array.push_back(ToJson(item));
        return array;
    }
    else if constexpr (std::is_same_v<T, boost::json::value>)
        return value;
    else if constexpr (boost::describe::has_describe_members<T>::value)
    {
        // Each public described member gets an entry, even an empty optional, which is written as
        // null and read back as empty.
        boost::json::object object;
        boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
            [&](auto member) { object[member.name] = ToJson(value.*member.pointer); });
        return object;
    }
    else
        static_assert(sizeof(T) == 0, "This field cannot be written as scene data");
}

} // namespace Runtime
