#pragma once

#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/Object.h"
#include "base/TypeTraits.h"

#include <boost/json/value.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Base
{

/// The kinds of `Value`, in the order of its alternatives.
enum class ValueKind : std::uint8_t
{
    None,
    Bool,
    Int32,
    Int64,
    UInt64,
    Float,
    Double,
    Text,
    Date,
    Span,
    Enum,
    Json,
    List,
    Object,
    Script,
};

/// "Int32", "Text", ...
std::string_view KindName(ValueKind kind);

/// One enumerator of a named enumeration, kept with its names so that a log, a save and a script see the same thing.
struct EnumValue
{
    std::string type;
    std::int64_t value = 0;
    std::string name;

    friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

class Value;
class ScriptValue;
using ValueList = std::vector<Value>;

namespace Detail
{
/// The integers that a value takes as numbers. Characters are left out, so that `Value('a')` does not compile.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;
} // namespace Detail

/// Carries event data, message parameters, save entries and script arguments. Copying is cheap except for text, lists
/// and JSON trees, which are copied whole; objects and a script's own values are shared.
///
/// A script's own value (`ScriptValue`) goes back to its script as itself; everything here reads its plain form
/// instead, as if the value held that form.
///
/// `As<T>()` is the one set of conversions: numbers convert between kinds when the value survives the trip (a double
/// narrows to a float by rounding), an enumerator reads as its integer, a C++ enumeration reads from an integer or an
/// enumerator, none reads as an empty object or optional, and everything else only as itself. Text never becomes a
/// number, nor a number text: `ToString()` is for that.
class Value
{
public:
    Value() noexcept = default;
    Value(bool value) noexcept : m_storage(value) {}
    template <Detail::Integer T>
    Value(T value) noexcept : m_storage(Widen(value))
    {}
    Value(float value) noexcept : m_storage(value) {}
    Value(double value) noexcept : m_storage(value) {}
    Value(std::string value) noexcept : m_storage(std::move(value)) {}
    Value(std::string_view value) : m_storage(std::string(value)) {}
    /// A null pointer makes none.
    Value(const char* value)
    {
        if (value)
            m_storage = std::string(value);
    }
    Value(DateTime value) noexcept : m_storage(value) {}
    Value(TimeSpan value) noexcept : m_storage(value) {}
    Value(EnumValue value) : m_storage(std::make_shared<const EnumValue>(std::move(value))) {}
    Value(boost::json::value value) noexcept : m_storage(std::move(value)) {}
    Value(ValueList value) noexcept : m_storage(std::move(value)) {}
    /// An empty optional makes none.
    template <class T>
    Value(std::optional<T> value)
    {
        if (value)
            *this = Value(*std::move(value));
    }
    /// An empty pointer makes none.
    template <std::derived_from<Base::Object> T>
    Value(std::shared_ptr<T> object) noexcept
    {
        if (object)
            m_storage = std::shared_ptr<Base::Object>(std::move(object));
    }

    /// A script's own value; what the host reads of it is its plain form.
    Value(std::shared_ptr<const ScriptValue> script) noexcept
    {
        if (script)
            m_storage = std::move(script);
    }

    /// A script's own value answers the kind of its plain form, or `Script` when it has none.
    ValueKind Kind() const noexcept
    {
        const auto kind = static_cast<ValueKind>(Held().index());
        return kind == ValueKind::None && IsScript() ? ValueKind::Script : kind;
    }
    bool IsNone() const noexcept { return Kind() == ValueKind::None; }
    bool IsNumber() const noexcept { return Kind() >= ValueKind::Int32 && Kind() <= ValueKind::Double; }
    bool IsScript() const noexcept { return std::holds_alternative<std::shared_ptr<const ScriptValue>>(m_storage); }
    /// The script's own value, or an empty pointer.
    const std::shared_ptr<const ScriptValue>& Script() const noexcept;

    /// Whether the value is held as exactly `T`, one of the stored kinds. For a class, whether it holds an object of
    /// it.
    template <class T>
    bool Is() const noexcept;

    /// The value as `T`, converted as the class comment says, or a `CastError`.
    template <class T>
    T As() const
    {
        if (auto converted = TryAs<T>())
            return *std::move(converted);
        ThrowCastError(TargetName<T>());
    }

    /// The same conversion, with nothing where `As` would raise.
    template <class T>
    std::optional<T> TryAs() const;

    /// The object, or an empty pointer for none. An object of another class is a `CastError`.
    template <class T>
    std::shared_ptr<T> AsObject() const
    {
        if (IsNone())
            return nullptr;
        if (auto object = Is<std::shared_ptr<Base::Object>>()
                              ? std::dynamic_pointer_cast<T>(std::get<std::shared_ptr<Base::Object>>(Held()))
                              : nullptr)
            return object;
        ThrowCastError(FullClassName(typeid(T)));
    }

    /// A reference to the stored alternative `T`, without conversion, or a `CastError`.
    template <class T>
    const T& Get() const
    {
        if (const auto* held = std::get_if<T>(&Held()))
            return *held;
        ThrowCastError(TargetName<T>());
    }

    /// The text that a log or a script shows: numbers in their shortest round-trip form, "True" and "False", none as
    /// the empty text, dates as "MM/dd/yyyy HH:mm:ss", JSON compact, lists as "[a, b]".
    std::string ToString() const;

    /// Numbers are equal by their value whatever their kinds; everything else by kind and content (dates by their
    /// ticks), objects and two of a script's own values by identity.
    friend bool operator==(const Value& left, const Value& right) noexcept;

private:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint64_t, float, double,
                                 std::string, DateTime, TimeSpan, std::shared_ptr<const EnumValue>, boost::json::value,
                                 ValueList, std::shared_ptr<Base::Object>, std::shared_ptr<const ScriptValue>>;

    /// What is read: the storage, or a script value's plain form.
    const Storage& Held() const noexcept;

    template <class T>
    static auto Widen(T value) noexcept
    {
        if constexpr (sizeof(T) < 4 || (std::is_signed_v<T> && sizeof(T) == 4))
            return static_cast<std::int32_t>(value);
        else if constexpr (std::is_signed_v<T> || sizeof(T) == 4)
            return static_cast<std::int64_t>(value);
        else
            return static_cast<std::uint64_t>(value);
    }

    template <class T>
    static std::string TargetName();

    template <class T>
    std::optional<T> TryNumber() const noexcept;

    [[noreturn]] void ThrowCastError(std::string_view target) const;

    Storage m_storage;
};

/// A value of a script's own, held by reference for as long as the host carries it, and given back to its script as
/// itself. Its plain form (a list or a JSON tree, taken when it arrived) is what the host reads; a value without one
/// (a function, a table that holds one) reads as kind `Script`. The script layer makes these; it lets go of the value
/// from whatever thread the last copy goes on, and does nothing once its script has gone.
class ScriptValue
{
public:
    explicit ScriptValue(Value form) noexcept : m_form(std::move(form)) {}
    virtual ~ScriptValue() = default;
    ScriptValue(const ScriptValue&) = delete;
    ScriptValue& operator=(const ScriptValue&) = delete;

    const Value& Form() const noexcept { return m_form; }
    /// Tells one script value from another: the same for two holds of the same value.
    virtual const void* Identity() const noexcept = 0;
    /// What a log shows of a value without a plain form, such as "function".
    virtual std::string Describe() const = 0;

private:
    Value m_form;
};

inline const Value::Storage& Value::Held() const noexcept
{
    if (const auto* script = std::get_if<std::shared_ptr<const ScriptValue>>(&m_storage))
        return (*script)->Form().m_storage;
    return m_storage;
}

inline const std::shared_ptr<const ScriptValue>& Value::Script() const noexcept
{
    static const std::shared_ptr<const ScriptValue> none;
    if (const auto* script = std::get_if<std::shared_ptr<const ScriptValue>>(&m_storage))
        return *script;
    return none;
}

template <class T>
bool Value::Is() const noexcept
{
    if constexpr (std::same_as<T, EnumValue>)
        return Kind() == ValueKind::Enum;
    else if constexpr (std::is_class_v<T> && std::is_polymorphic_v<T>)
        return Kind() == ValueKind::Object &&
               dynamic_cast<const T*>(std::get<std::shared_ptr<Base::Object>>(Held()).get()) != nullptr;
    else
        return std::holds_alternative<T>(Held());
}

template <class T>
std::optional<T> Value::TryAs() const
{
    if constexpr (std::same_as<T, Value>)
        return *this;
    else if constexpr (Detail::IsOptional<T>::value)
    {
        if (IsNone())
            return T();
        if (auto inner = TryAs<typename T::value_type>())
            return T(*std::move(inner));
        return std::nullopt;
    }
    else if constexpr (Detail::IsSharedPointer<T>::value)
    {
        using Class = typename T::element_type;
        if (IsNone())
            return T();
        if (Kind() != ValueKind::Object)
            return std::nullopt;
        if (auto object = std::dynamic_pointer_cast<Class>(std::get<std::shared_ptr<Base::Object>>(Held())))
            return object;
        return std::nullopt;
    }
    else if constexpr (std::is_enum_v<T>)
    {
        // Scripts pass enumerators as their numbers; which numbers are enumerators is for the caller to judge.
        if (const auto number = TryNumber<std::underlying_type_t<T>>())
            return static_cast<T>(*number);
        return std::nullopt;
    }
    else if constexpr (std::same_as<T, bool>)
        return Is<bool>() ? std::optional<bool>(std::get<bool>(Held())) : std::nullopt;
    else if constexpr (Detail::Number<T>)
        return TryNumber<T>();
    else if constexpr (std::same_as<T, std::string_view>)
        return Is<std::string>() ? std::optional<std::string_view>(std::get<std::string>(Held())) : std::nullopt;
    else if constexpr (std::same_as<T, EnumValue>)
        return Is<EnumValue>() ? std::optional<EnumValue>(*std::get<std::shared_ptr<const EnumValue>>(Held()))
                               : std::nullopt;
    else
        return Is<T>() ? std::optional<T>(std::get<T>(Held())) : std::nullopt;
}

template <>
inline const EnumValue& Value::Get<EnumValue>() const
{
    if (const auto* held = std::get_if<std::shared_ptr<const EnumValue>>(&Held()))
        return **held;
    ThrowCastError("Enum");
}

namespace Detail
{
// Exact conversions between the number kinds; a double narrows to a float by rounding, as every caller expects.
template <class T, class Source>
std::optional<T> ConvertNumber(Source value) noexcept
{
    if constexpr (std::is_integral_v<Source> && std::is_integral_v<T>)
    {
        if (std::in_range<T>(value))
            return static_cast<T>(value);
        return std::nullopt;
    }
    else if constexpr (std::is_integral_v<Source>)
    {
        const T converted = static_cast<T>(value);
        // 2^63 and 2^64 are exact in both float and double, so these bounds keep the cast back defined.
        constexpr T limit = std::is_signed_v<Source> ? T(0x1p63) : T(0x1p64);
        if (converted < limit && (std::is_unsigned_v<Source> || converted >= -limit) &&
            static_cast<Source>(converted) == value)
            return converted;
        return std::nullopt;
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        if constexpr (sizeof(T) < sizeof(Source))
        {
            if (!std::isnan(value) &&
                (value > Source(std::numeric_limits<T>::max()) || value < Source(std::numeric_limits<T>::lowest())) &&
                value != Source(std::numeric_limits<Source>::infinity()) &&
                value != -Source(std::numeric_limits<Source>::infinity()))
                return std::nullopt;
        }
        return static_cast<T>(value);
    }
    else
    {
        if (!(value >= Source(-0x1p63) && value < Source(0x1p64)))
            return std::nullopt;
        if (value < Source(0x1p63))
        {
            const auto whole = static_cast<std::int64_t>(value);
            if (static_cast<Source>(whole) != value)
                return std::nullopt;
            return ConvertNumber<T>(whole);
        }
        const auto whole = static_cast<std::uint64_t>(value);
        if (static_cast<Source>(whole) != value)
            return std::nullopt;
        return ConvertNumber<T>(whole);
    }
}
} // namespace Detail

template <class T>
std::optional<T> Value::TryNumber() const noexcept
{
    switch (Kind())
    {
    case ValueKind::Int32:
        return Detail::ConvertNumber<T>(std::get<std::int32_t>(Held()));
    case ValueKind::Int64:
        return Detail::ConvertNumber<T>(std::get<std::int64_t>(Held()));
    case ValueKind::UInt64:
        return Detail::ConvertNumber<T>(std::get<std::uint64_t>(Held()));
    case ValueKind::Float:
        return Detail::ConvertNumber<T>(std::get<float>(Held()));
    case ValueKind::Double:
        return Detail::ConvertNumber<T>(std::get<double>(Held()));
    case ValueKind::Enum:
        if constexpr (std::is_integral_v<T>)
            return Detail::ConvertNumber<T>(std::get<std::shared_ptr<const EnumValue>>(Held())->value);
        else
            return std::nullopt;
    default:
        return std::nullopt;
    }
}

template <class T>
std::string Value::TargetName()
{
    if constexpr (std::same_as<T, bool>)
        return "Bool";
    else if constexpr (std::same_as<T, float>)
        return "Float";
    else if constexpr (std::same_as<T, double>)
        return "Double";
    else if constexpr (std::is_integral_v<T>)
        return (std::is_signed_v<T> ? "Int" : "UInt") + std::to_string(8 * sizeof(T));
    else if constexpr (std::same_as<T, std::string> || std::same_as<T, std::string_view>)
        return "Text";
    else if constexpr (std::same_as<T, DateTime>)
        return "Date";
    else if constexpr (std::same_as<T, TimeSpan>)
        return "Span";
    else if constexpr (std::same_as<T, EnumValue>)
        return "Enum";
    else if constexpr (std::same_as<T, boost::json::value>)
        return "Json";
    else if constexpr (std::same_as<T, ValueList>)
        return "List";
    else if constexpr (Detail::IsOptional<T>::value)
        return TargetName<typename T::value_type>();
    else if constexpr (Detail::IsSharedPointer<T>::value)
        return FullClassName(typeid(typename T::element_type));
    else
        return FullClassName(typeid(T));
}

} // namespace Base
