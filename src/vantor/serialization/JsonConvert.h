#pragma once

#include "base/DateTime.h"
#include "base/TextFormat.h"
#include "base/TypeTraits.h"
#include "base/Value.h"
#include "runtime/types/JsonFields.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/messaging/SmartDictionary.h"
#include "vantor/serialization/HashedStringConverter.h"
#include "vantor/serialization/RegisteredTypeBinder.h"

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Vantor
{

namespace Detail
{

using Base::Detail::IsSharedPointer;
using Base::Detail::IsVector;

template <class T>
concept JsonMap = requires
{
    typename T::key_type;
    typename T::mapped_type;
};

constexpr auto jsonMembers = boost::describe::mod_public | boost::describe::mod_inherited;

} // namespace Detail

/// The framework's conversions between values and JSON trees, the conventions of every framework file: null and
/// default members are written, members that the reading type lacks are ignored, hashed names are their texts (also
/// as map keys), dates keep their kind in the ISO 8601 round-trip form ("2025-03-03T14:05:09.5Z"), spans take the
/// constant form, enumerations are their numbers, doubles round-trip exactly (NaN and the infinities as the texts
/// "NaN", "Infinity", "-Infinity"), and 64-bit integers stay exact.
///
/// Records are described with Boost.Describe (their public members, inherited ones included). A shared object whose
/// class differs from the declared one is written with a leading "$type" when type names are asked for; "$type" is
/// always honoured when read, for the classes of `RegisteredTypeBinder` only. Errors are `JsonSerializationException`
/// or another `FormatError`.
class JsonConvert
{
public:
    template <class T>
    static boost::json::value ToJson(const T& value, bool typeNames = false);
    template <class T>
    static T FromJson(const boost::json::value& json);

    template <class T>
    static boost::json::object WriteMembers(const T& value, bool typeNames);
    template <class T>
    static void ReadMembers(T& target, const boost::json::object& members);

    /// The round-trip form; a local date carries the offset that the device's zone has at its moment.
    static std::string FormatDate(Base::DateTime date);
    /// An ISO 8601 date and time, or nothing: "Z" gives a UTC date, an offset the device's local time of the moment
    /// named, and a text without a zone a date without a kind.
    static std::optional<Base::DateTime> ParseIsoDate(std::string_view text);

    static boost::json::value ValueToJson(const Base::Value& value, bool typeNames);
    /// What the reader makes of any value: none, a boolean, a 64-bit integer (unsigned above that), a double, a date
    /// for a text in ISO 8601 date form, another text, or a JSON tree for objects and arrays.
    static Base::Value ValueFromJson(const boost::json::value& json);
    static double DoubleFromJson(const boost::json::value& json);
    /// The double of the float's shortest text, so that 0.1f is written 0.1.
    static boost::json::value FloatToJson(float value);

    static boost::json::value WritePolymorphic(const Base::Object& object, std::type_index declared, bool typeNames);
    /// The object that "$type" names, filled from the members; none when the document names no type.
    static std::shared_ptr<Base::Object> ReadNamedType(const boost::json::object& members);
    /// Raises when the object has a "$type" that names no registered class.
    static void RefuseUnknownTypeName(const boost::json::object& members);

private:
    [[noreturn]] static void Unexpected(const char* expected, const boost::json::value& json);
    static void EnterObject(const void* object);
    static void LeaveObject(const void* object);
};

template <class T>
boost::json::object JsonConvert::WriteMembers(const T& value, bool typeNames)
{
    boost::json::object object;
    boost::mp11::mp_for_each<boost::describe::describe_members<T, Detail::jsonMembers>>(
        [&](auto member) { object[member.name] = ToJson(value.*member.pointer, typeNames); });
    return object;
}

template <class T>
void JsonConvert::ReadMembers(T& target, const boost::json::object& members)
{
    boost::mp11::mp_for_each<boost::describe::describe_members<T, Detail::jsonMembers>>([&](auto member) {
        if (const auto* field = members.if_contains(member.name))
            target.*member.pointer = FromJson<std::remove_cvref_t<decltype(target.*member.pointer)>>(*field);
    });
}

template <class T>
boost::json::value JsonConvert::ToJson(const T& value, bool typeNames)
{
    if constexpr (std::is_same_v<T, float>)
        return FloatToJson(value);
    else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
        return boost::json::value(value);
    else if constexpr (HashedStringConverter::CanConvert<T>())
        return HashedStringConverter::WriteJson(value);
    else if constexpr (std::is_same_v<T, Base::DateTime>)
        return boost::json::value(FormatDate(value));
    else if constexpr (std::is_same_v<T, Base::TimeSpan>)
        return boost::json::value(Base::ToText(value));
    else if constexpr (std::is_same_v<T, Base::Value>)
        return ValueToJson(value, typeNames);
    else if constexpr (std::is_same_v<T, boost::json::value>)
        return value;
    else if constexpr (std::is_enum_v<T>)
        return boost::json::value(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (Runtime::Detail::IsOptional<T>::value)
        return value ? ToJson(*value, typeNames) : boost::json::value(nullptr);
    else if constexpr (Detail::IsVector<T>::value)
    {
        boost::json::array array;
        for (const auto& item : value)
            array.push_back(ToJson(item, typeNames));
        return array;
    }
    else if constexpr (std::is_same_v<T, SmartDictionary>)
    {
        boost::json::object object;
        for (const auto& [key, item] : value)
            object[key.ToString()] = ValueToJson(item, typeNames);
        return object;
    }
    else if constexpr (Detail::JsonMap<T>)
    {
        boost::json::object object;
        for (const auto& [key, item] : value)
        {
            if constexpr (std::is_same_v<typename T::key_type, HashedString>)
                object[key.ToString()] = ToJson(item, typeNames);
            else
                object[std::string(key)] = ToJson(item, typeNames);
        }
        return object;
    }
    else if constexpr (Detail::IsSharedPointer<T>::value)
    {
        using Element = typename T::element_type;
        if (!value)
            return nullptr;
        if constexpr (boost::describe::has_describe_members<Element>::value)
            if (typeid(*value) == typeid(Element))
            {
                EnterObject(value.get());
                auto object = WriteMembers(*value, typeNames);
                LeaveObject(value.get());
                return object;
            }
        return WritePolymorphic(dynamic_cast<const Base::Object&>(*value), typeid(Element), typeNames);
    }
    else if constexpr (boost::describe::has_describe_members<T>::value)
        return WriteMembers(value, typeNames);
    else
        static_assert(sizeof(T) == 0, "This type has no JSON form");
}

template <class T>
T JsonConvert::FromJson(const boost::json::value& json)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        if (!json.is_bool())
            Unexpected("a boolean", json);
        return json.get_bool();
    }
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(DoubleFromJson(json));
    else if constexpr (std::is_integral_v<T>)
        return Runtime::FromJson<T>(json);
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (json.is_null())
            return {};
        if (!json.is_string())
            Unexpected("a text", json);
        return std::string(json.get_string());
    }
    else if constexpr (std::is_same_v<T, HashedString>)
        return HashedStringConverter::ReadJson(json);
    else if constexpr (std::is_same_v<T, Base::DateTime>)
    {
        const auto* text = json.if_string();
        const auto date = text ? ParseIsoDate(*text) : std::nullopt;
        if (!date)
            Unexpected("a date", json);
        return *date;
    }
    else if constexpr (std::is_same_v<T, Base::TimeSpan>)
    {
        const auto* text = json.if_string();
        const auto span = text ? Base::TryParseSpan(*text) : std::nullopt;
        if (!span)
            Unexpected("a span", json);
        return *span;
    }
    else if constexpr (std::is_same_v<T, Base::Value>)
        return ValueFromJson(json);
    else if constexpr (std::is_same_v<T, boost::json::value>)
        return json;
    else if constexpr (std::is_enum_v<T>)
    {
        if constexpr (boost::describe::has_describe_enumerators<T>::value)
            if (json.is_string())
            {
                std::optional<T> found;
                boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto enumerator) {
                    if (!found && Runtime::Detail::EnumeratorName(enumerator.name) == json.get_string())
                        found = enumerator.value;
                });
                if (!found)
                    Unexpected("an enumerator", json);
                return *found;
            }
        return static_cast<T>(Runtime::FromJson<std::underlying_type_t<T>>(json));
    }
    else if constexpr (Runtime::Detail::IsOptional<T>::value)
    {
        if (json.is_null())
            return std::nullopt;
        return FromJson<typename T::value_type>(json);
    }
    else if constexpr (Detail::IsVector<T>::value)
    {
        const auto* array = json.if_array();
        if (!array)
            Unexpected("an array", json);
        T result;
        result.reserve(array->size());
        for (const auto& item : *array)
            result.push_back(FromJson<typename T::value_type>(item));
        return result;
    }
    else if constexpr (std::is_same_v<T, SmartDictionary>)
    {
        const auto* object = json.if_object();
        if (!object)
            Unexpected("an object", json);
        SmartDictionary result;
        for (const auto& [key, item] : *object)
            result.Set(HashedString(std::string_view(key)), ValueFromJson(item));
        return result;
    }
    else if constexpr (Detail::JsonMap<T>)
    {
        const auto* object = json.if_object();
        if (!object)
            Unexpected("an object", json);
        T result;
        if constexpr (requires { result.reserve(object->size()); })
            result.reserve(object->size());
        for (const auto& [key, item] : *object)
            result.insert_or_assign(typename T::key_type(std::string(key)), FromJson<typename T::mapped_type>(item));
        return result;
    }
    else if constexpr (Detail::IsSharedPointer<T>::value)
    {
        using Element = typename T::element_type;
        if (json.is_null())
            return nullptr;
        const auto* object = json.if_object();
        if (!object)
            Unexpected("an object", json);
        if (auto named = ReadNamedType(*object))
        {
            auto typed = std::dynamic_pointer_cast<Element>(named);
            if (!typed)
                throw JsonSerializationException("The type in \"$type\" is not a " + Base::ClassName(typeid(Element)));
            return typed;
        }
        if constexpr (boost::describe::has_describe_members<Element>::value &&
                      std::is_default_constructible_v<Element> && !std::is_abstract_v<Element>)
        {
            auto made = std::make_shared<Element>();
            ReadMembers(*made, *object);
            return made;
        }
        else
            throw JsonSerializationException("Could not create an instance of " + Base::ClassName(typeid(Element)) +
                                             ": it is abstract, and the object names no type");
    }
    else if constexpr (boost::describe::has_describe_members<T>::value)
    {
        const auto* object = json.if_object();
        if (!object)
            Unexpected("an object", json);
        // An unknown "$type" is refused even where the declared type is read.
        RefuseUnknownTypeName(*object);
        T result{};
        ReadMembers(result, *object);
        return result;
    }
    else
        static_assert(sizeof(T) == 0, "This type has no JSON form");
}

template <class T>
void RegisteredTypeBinder::Register()
{
    const auto* type = Runtime::TypeRegistry::Instance().Find<T>();
    if (!type)
        throw Base::InvalidStateError(Base::FullClassName(typeid(T)) +
                                      " must be registered with the type registry first");
    Add({type, NameOf(*type),
         [](const Base::Object& object) { return JsonConvert::WriteMembers(dynamic_cast<const T&>(object), true); },
         [](Base::Object& object, const boost::json::object& members) {
             JsonConvert::ReadMembers(dynamic_cast<T&>(object), members);
         }});
}

} // namespace Vantor
