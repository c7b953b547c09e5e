/*
 * Renders a value as text, compares two values, and words the error for a conversion that fails.
 * Text and equality read a value through Kind() and Held(), so a script's own value with a plain
 * form goes through the same branches as that form. A script value without one is handled before
 * the general path, because its held storage is empty. A failed cast reuses the text rendering, so
 * its message shows what a log would show.
 */
#include "base/Value.h"

#include "base/Json.h"
#include "base/TextFormat.h"

#include <array>

namespace Base
{

// Values travel by the thousand in events and saves; a larger alternative belongs behind a pointer, as enumerators are.
static_assert(sizeof(Value) <= 40);

std::string_view KindName(ValueKind kind)
{
    // Indexed by the enumerator's number, so the names must stay in the order of ValueKind. A
    // number past the end makes at() throw.
    static constexpr std::array<std::string_view, 15> names = {
        "None", "Bool", "Int32", "Int64", "UInt64", "Float",  "Double", "Text",
        "Date", "Span", "Enum",  "Json",  "List",   "Object", "Script",
    };
    return names.at(static_cast<std::size_t>(kind));
}

std::string Value::ToString() const
{
    struct Visitor
    {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
        std::string operator()(std::int32_t value) const { return std::to_string(value); }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(std::uint64_t value) const { return std::to_string(value); }
        std::string operator()(float value) const { return ToText(value); }
        std::string operator()(double value) const { return ToText(value); }
        std::string operator()(const std::string& value) const { return value; }
        std::string operator()(DateTime value) const { return ToText(value); }
        std::string operator()(TimeSpan value) const { return ToText(value); }
        std::string operator()(const std::shared_ptr<const EnumValue>& value) const
        {
            // An enumerator without a name shows its integer instead.
            return value->name.empty() ? std::to_string(value->value) : value->name;
        }
        std::string operator()(const boost::json::value& value) const { return WriteJson(value); }
        std::string operator()(const ValueList& values) const
        {
            std::string text = "[";
            for (const auto& value : values)
            {
                // Comparing addresses finds the first element, so the separator goes only between
                // elements: 1 and 2 give "[1, 2]".
                if (&value != values.data())
                    text += ", ";
                text += value.ToString();
            }
            return text + ']';
        }
        std::string operator()(const std::shared_ptr<Base::Object>& value) const { return value->ToString(); }
        std::string operator()(const std::shared_ptr<const ScriptValue>& value) const { return value->Describe(); }
    };
    // Held() is the empty alternative here, so visiting it would show the value as empty text,
    // like none.
    if (Kind() == ValueKind::Script)
        return Script()->Describe();
    return std::visit(Visitor(), Held());
}

namespace
{

// Calls visit with the number in its stored type. Callers check IsNumber() first: any other kind
// lands in the default case, where Get<double>() throws.
template <class Visit>
bool VisitNumber(const Value& value, Visit visit)
{
    switch (value.Kind())
    {
    case ValueKind::Int32:
        return visit(value.Get<std::int32_t>());
    case ValueKind::Int64:
        return visit(value.Get<std::int64_t>());
    case ValueKind::UInt64:
        return visit(value.Get<std::uint64_t>());
    case ValueKind::Float:
        return visit(value.Get<float>());
    default:
        return visit(value.Get<double>());
    }
}

template <class Left, class Right>
bool NumbersEqual(Left left, Right right) noexcept
{
    // Compares by value across signedness, so Int32 -1 does not equal the largest UInt64.
    if constexpr (std::is_integral_v<Left> && std::is_integral_v<Right>)
        return std::cmp_equal(left, right);
    else if constexpr (std::is_floating_point_v<Left> && std::is_floating_point_v<Right>)
        return static_cast<double>(left) == static_cast<double>(right);
    else if constexpr (std::is_floating_point_v<Left>)
        return NumbersEqual(right, left);
    else
    {
        // Converted exactly or not at all, so 2^53 + 1 never equals the double next to it.
        const auto whole = Detail::ConvertNumber<Left>(right);
        // A fraction or an out-of-range number converts to nothing and so is unequal: 3 equals
        // 3.0, but not 3.5.
        return whole && *whole == left;
    }
}

} // namespace

bool operator==(const Value& left, const Value& right) noexcept
{
    // Two of a script's own values are equal when they are the same value, as objects are; beside a plain value, one
    // counts as its plain form.
    if (left.IsScript() && right.IsScript())
        return left.Script()->Identity() == right.Script()->Identity();
    if (left.Kind() == ValueKind::Script || right.Kind() == ValueKind::Script)
        return false;
    // Comes before the kind check, so that Int32 1 equals Double 1.0.
    if (left.IsNumber() && right.IsNumber())
        return VisitNumber(left, [&](auto first) {
            return VisitNumber(right, [&](auto second) { return NumbersEqual(first, second); });
        });
    if (left.Kind() != right.Kind())
        return false;
    // The storage holds a pointer to the enumerator, so comparing storages would compare
    // addresses; this compares type, number and name.
    if (left.Kind() == ValueKind::Enum)
        return left.Get<EnumValue>() == right.Get<EnumValue>();
    // Lists compare element by element through this same operator, so [1] equals [1.0].
    return left.Held() == right.Held();
}

void Value::ThrowCastError(std::string_view target) const
{
    std::string text = ToString();
    // Keeps the quoted text within 64 bytes: 61 of the text and three dots.
    if (text.size() > 64)
        text = text.substr(0, 61) + "...";
    throw CastError("Cannot read " + std::string(KindName(Kind())) + (IsNone() ? "" : " '" + text + "'") + " as " +
                    std::string(target));
}

} // namespace Base
