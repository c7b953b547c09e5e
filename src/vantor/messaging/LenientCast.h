#pragma once

#include "base/Object.h"
#include "base/TypeTraits.h"
#include "base/Value.h"
#include "vantor/messaging/HashedString.h"

#include <boost/describe/enumerators.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Vantor
{

namespace Detail
{

using Base::Detail::IsOptional;
using Base::Detail::Number;

template <class T>
concept DescribedEnum = std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value;

struct ParsedInteger
{
    bool negative = false;
    std::uint64_t magnitude = 0;
};

std::string_view Trim(std::string_view text);
/// Blanks, an optional sign and decimal digits.
std::optional<ParsedInteger> ParseInteger(std::string_view text);
/// Blanks, sign, digits with ',' between those before the point, a fraction, an exponent; "NaN" and the infinities.
std::optional<double> ParseFloat(std::string_view text);
/// "True" or "False" in any letter case, blanks around.
std::optional<bool> ParseBool(std::string_view text);
/// Half-way cases go to the even neighbour.
double RoundHalfEven(double value);
/// For a number; NaN is not zero.
bool IsNonZero(const Base::Value& number);
void LogCastFailure(const Base::Value& value, std::string_view target);
[[noreturn]] void ThrowNoSuchEnumerator(std::string_view text, std::string_view type);
std::string DescribedEnumeratorName(const char* described);

template <class T>
std::string TypeLabel()
{
    if constexpr (std::same_as<T, bool>)
        return "Boolean";
    else if constexpr (std::same_as<T, float>)
        return "Single";
    else if constexpr (std::same_as<T, double>)
        return "Double";
    else if constexpr (std::is_integral_v<T>)
        return (std::is_signed_v<T> ? "Int" : "UInt") + std::to_string(8 * sizeof(T));
    else if constexpr (std::same_as<T, std::string>)
        return "String";
    else
        return Base::ClassName(typeid(T));
}

template <class T>
std::optional<T> FromInteger(const ParsedInteger& parsed)
{
    if (!parsed.negative)
        return std::in_range<T>(parsed.magnitude) ? std::optional<T>(static_cast<T>(parsed.magnitude)) : std::nullopt;
    if constexpr (std::is_unsigned_v<T>)
        return parsed.magnitude == 0 ? std::optional<T>(0) : std::nullopt;
    else
    {
        // The magnitude of the lowest value is one more than that of the highest.
        if (parsed.magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1)
            return std::nullopt;
        return static_cast<T>(-static_cast<std::int64_t>(parsed.magnitude - 1) - 1);
    }
}

/// A floating value in a narrower floating type; beyond its range it becomes an infinity, as the platform has it.
template <class T, class Source>
T NarrowFloat(Source value)
{
    if constexpr (sizeof(T) < sizeof(Source))
    {
        if (value > static_cast<Source>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::infinity();
        if (value < static_cast<Source>(std::numeric_limits<T>::lowest()))
            return -std::numeric_limits<T>::infinity();
    }
    return static_cast<T>(value);
}

template <class T, class Source>
std::optional<T> ConvertNumber(Source value)
{
    if constexpr (std::is_floating_point_v<T> && std::is_floating_point_v<Source>)
        return NarrowFloat<T>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(value);
    else if constexpr (std::is_integral_v<Source>)
        return std::in_range<T>(value) ? std::optional<T>(static_cast<T>(value)) : std::nullopt;
    else
    {
        const double rounded = RoundHalfEven(static_cast<double>(value));
        // Both bounds are exact in a double, so a rounded value inside them converts without overflow.
        if (!(rounded >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
              rounded < std::ldexp(1.0, std::numeric_limits<T>::digits)))
            return std::nullopt;
        return static_cast<T>(rounded);
    }
}

template <DescribedEnum T>
std::optional<T> ParseEnum(std::string_view text)
{
    text = Trim(text);
    std::optional<T> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto enumerator) {
        if (!found && DescribedEnumeratorName(enumerator.name) == text)
            found = enumerator.value;
    });
    if (found)
        return found;
    if (const auto number = ParseInteger(text))
        if (const auto value = FromInteger<std::underlying_type_t<T>>(*number))
            return static_cast<T>(*value);
    return std::nullopt;
}

} // namespace Detail

/// The enumerator as a value, with its type and name, so that a log and a save show its name.
template <Detail::DescribedEnum T>
Base::Value EnumToValue(T value)
{
    std::string name;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto enumerator) {
        if (name.empty() && enumerator.value == value)
            name = Detail::DescribedEnumeratorName(enumerator.name);
    });
    return Base::EnumValue{Base::FullClassName(typeid(T)), static_cast<std::int64_t>(value), std::move(name)};
}

namespace Detail
{

/// The conversions of the invariant culture between numbers, booleans, enumerators and texts.
template <class T>
std::optional<T> StandardConversion(const Base::Value& value)
{
    using Base::ValueKind;
    const auto kind = value.Kind();
    if constexpr (Number<T>)
    {
        switch (kind)
        {
        case ValueKind::Bool:
            return static_cast<T>(value.Get<bool>() ? 1 : 0);
        case ValueKind::Int32:
            return ConvertNumber<T>(value.Get<std::int32_t>());
        case ValueKind::Int64:
            return ConvertNumber<T>(value.Get<std::int64_t>());
        case ValueKind::UInt64:
            return ConvertNumber<T>(value.Get<std::uint64_t>());
        case ValueKind::Float:
            return ConvertNumber<T>(value.Get<float>());
        case ValueKind::Double:
            return ConvertNumber<T>(value.Get<double>());
        case ValueKind::Enum:
            if constexpr (std::is_integral_v<T>)
                return ConvertNumber<T>(value.Get<Base::EnumValue>().value);
            else
                return std::nullopt;
        case ValueKind::Text:
            if constexpr (std::is_integral_v<T>)
            {
                const auto parsed = ParseInteger(value.Get<std::string>());
                return parsed ? FromInteger<T>(*parsed) : std::nullopt;
            }
            else
            {
                const auto parsed = ParseFloat(value.Get<std::string>());
                return parsed ? std::optional<T>(NarrowFloat<T>(*parsed)) : std::nullopt;
            }
        default:
            return std::nullopt;
        }
    }
    else if constexpr (std::same_as<T, bool>)
    {
        if (kind == ValueKind::Bool)
            return value.Get<bool>();
        if (value.IsNumber())
            return IsNonZero(value);
        if (kind == ValueKind::Text)
            return ParseBool(value.Get<std::string>());
        return std::nullopt;
    }
    else if constexpr (std::same_as<T, std::string>)
    {
        if (kind == ValueKind::Text || kind == ValueKind::Bool || kind == ValueKind::Enum || value.IsNumber())
            return value.ToString();
        return std::nullopt;
    }
    else if constexpr (DescribedEnum<T> || std::same_as<T, HashedString>)
    {
        // Numbers never become enumerators, nor anything but a key or a text a key.
        return std::nullopt;
    }
    else
    {
        return value.TryAs<T>();
    }
}

} // namespace Detail

/// The value as a T, leniently: none gives the fallback; a value of the kind asked for is itself; a text gives a key
/// or, parsed, an enumerator (a text that names none raises `ArgumentError`); a key gives its text; otherwise numbers,
/// booleans, enumerators and texts convert as the invariant culture does (a floating number to the nearest whole
/// one, ties to even; "True" and "False" in any case), and a failure is logged and gives the fallback.
template <class T>
T LenientCast(const Base::Value& value, T fallback)
{
    using Base::ValueKind;
    if (value.IsNone())
        return fallback;
    if constexpr (std::same_as<T, Base::Value>)
        return value;
    else if constexpr (std::same_as<T, HashedString>)
    {
        if (auto key = HashedString::FromValue(value))
            return *std::move(key);
        if (value.Kind() == ValueKind::Text)
            return HashedString(value.Get<std::string>());
    }
    else if constexpr (Detail::DescribedEnum<T>)
    {
        if (value.Kind() == ValueKind::Enum && value.Get<Base::EnumValue>().type == Base::FullClassName(typeid(T)))
            return static_cast<T>(value.Get<Base::EnumValue>().value);
        if (value.Kind() == ValueKind::Text)
        {
            if (const auto parsed = Detail::ParseEnum<T>(value.Get<std::string>()))
                return *parsed;
            Detail::ThrowNoSuchEnumerator(value.Get<std::string>(), Base::FullClassName(typeid(T)));
        }
    }
    else if constexpr (std::same_as<T, std::string>)
    {
        if (auto key = HashedString::FromValue(value))
            return key->ToString();
    }
    else if constexpr (Detail::IsOptional<T>::value)
    {
        using Inner = typename T::value_type;
        // Keys have no standard conversion: they come from keys and texts alone, as for a plain key.
        if constexpr (std::same_as<Inner, HashedString>)
        {
            if (auto key = HashedString::FromValue(value))
                return *std::move(key);
            if (value.Kind() == ValueKind::Text)
                return HashedString(value.Get<std::string>());
        }
        if constexpr (std::same_as<Inner, std::string>)
            if (auto key = HashedString::FromValue(value))
                return key->ToString();
        if constexpr (Detail::DescribedEnum<Inner>)
            if (value.Kind() == ValueKind::Enum &&
                value.Get<Base::EnumValue>().type == Base::FullClassName(typeid(Inner)))
                return static_cast<Inner>(value.Get<Base::EnumValue>().value);
        if (auto converted = Detail::StandardConversion<Inner>(value))
            return *std::move(converted);
        Detail::LogCastFailure(value, Detail::TypeLabel<Inner>());
        if constexpr (Detail::DescribedEnum<Inner>)
        {
            if (value.Kind() == ValueKind::Text)
            {
                if (const auto parsed = Detail::ParseEnum<Inner>(value.Get<std::string>()))
                    return *parsed;
                Detail::ThrowNoSuchEnumerator(value.Get<std::string>(), Base::FullClassName(typeid(Inner)));
            }
        }
        return fallback;
    }
    if constexpr (!Detail::IsOptional<T>::value)
    {
        if (auto converted = Detail::StandardConversion<T>(value))
            return *std::move(converted);
        Detail::LogCastFailure(value, Detail::TypeLabel<T>());
        return fallback;
    }
}

} // namespace Vantor
