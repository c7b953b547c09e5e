/*
 * Converts between loosely typed values or registered objects and JSON. Writing recurses through
 * lists and objects, and a per-thread stack of addresses stops an object from being written inside
 * itself. Reading builds plain values from scalars, and builds objects through the type name
 * stored among their members. The two directions are not exact mirrors, since JSON has fewer kinds
 * than the value type.
 */
#include "vantor/serialization/JsonConvert.h"

#include "base/Json.h"
#include "base/TextFormat.h"
#include "vantor/time/DateTimeTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantor
{

namespace
{

constexpr std::string_view typeMember = "$type";

// The objects being written, innermost last, so that a loop is refused rather than followed for ever.
thread_local std::vector<const void*> writing;

// Checks shape only, up to the minutes: "2024-13-99T10:20:30" passes, and its ranges are left to
// the date parser. The length test must come first, because the indexing after it relies on it.
bool LooksLikeIsoDate(std::string_view text)
{
    auto digits = [&](std::size_t from, std::size_t count) {
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                           text.begin() + static_cast<std::ptrdiff_t>(from + count),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    return text.size() >= 19 && digits(0, 4) && text[4] == '-' && digits(5, 2) && text[7] == '-' && digits(8, 2) &&
           text[10] == 'T' && digits(11, 2) && text[13] == ':' && digits(14, 2);
}

} // namespace

void JsonConvert::Unexpected(const char* expected, const boost::json::value& json)
{
    throw JsonSerializationException(std::string("Expected ") + expected + ", found " +
                                     Base::WriteJson(json).substr(0, 64));
}

// Compares addresses, and only with the objects still open on this thread. An object that appears
// twice side by side is written twice; one that appears within itself is refused.
void JsonConvert::EnterObject(const void* object)
{
    if (std::find(writing.begin(), writing.end(), object) != writing.end())
        throw JsonSerializationException("The object refers back to itself, which JSON cannot hold");
    writing.push_back(object);
}

void JsonConvert::LeaveObject(const void* object)
{
    // Pops only when the object is the innermost one, so a call that does not match leaves the
    // stack alone.
    if (!writing.empty() && writing.back() == object)
        writing.pop_back();
}

std::string JsonConvert::FormatDate(Base::DateTime date)
{
    // The text begins with the date and time shape that LooksLikeIsoDate asks for, which is how
    // ValueFromJson knows it as a date again.
    return DateTimeTools::FormatDate(date, "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
}

std::optional<Base::DateTime> JsonConvert::ParseIsoDate(std::string_view text)
{
    if (!LooksLikeIsoDate(text))
        return std::nullopt;
    // "Z" keeps a UTC date, an offset gives the device's local time of that moment, and a text without a zone stays
    // without a kind.
    return DateTimeTools::ParseDate(text, Base::DateZones::KeepUtc);
}

// Some kinds do not survive a round trip through ValueFromJson: an Int32 comes back as a 64-bit
// integer, an enum as its number and a time span as text.
boost::json::value JsonConvert::ValueToJson(const Base::Value& value, bool typeNames)
{
    using Base::ValueKind;
    switch (value.Kind())
    {
    case ValueKind::None:
        return nullptr;
    case ValueKind::Bool:
        return value.Get<bool>();
    case ValueKind::Int32:
        return value.Get<std::int32_t>();
    case ValueKind::Int64:
        return value.Get<std::int64_t>();
    case ValueKind::UInt64:
        return value.Get<std::uint64_t>();
    case ValueKind::Float:
        return FloatToJson(value.Get<float>());
    case ValueKind::Double:
        return value.Get<double>();
    case ValueKind::Text:
        return boost::json::value(value.Get<std::string>());
    case ValueKind::Date:
        return boost::json::value(FormatDate(value.Get<Base::DateTime>()));
    case ValueKind::Span:
        return boost::json::value(Base::ToText(value.Get<Base::TimeSpan>()));
    case ValueKind::Enum:
        return value.Get<Base::EnumValue>().value;
    case ValueKind::Json:
        return value.Get<boost::json::value>();
    case ValueKind::List:
    {
        boost::json::array array;
        for (const auto& item : value.Get<Base::ValueList>())
            array.push_back(ValueToJson(item, typeNames));
        return array;
    }
    case ValueKind::Object:
    {
        const auto& object = value.Get<std::shared_ptr<Base::Object>>();
        // Hashed names and dictionaries are tried before the general path because they have JSON
        // forms of their own; WritePolymorphic would demand a registered binding for them.
        if (const auto hashed = HashedString::FromValue(value))
            return boost::json::value(hashed->ToString());
        if (const auto* dictionary = dynamic_cast<const SmartDictionary*>(object.get()))
            return ToJson(*dictionary, typeNames);
        // Declaring the type as the base class makes every derived object carry "$type" when type
        // names are on, since a loose value gives a reader no other hint of the class.
        return WritePolymorphic(*object, typeid(Base::Object), typeNames);
    }
    case ValueKind::Script:
        throw Base::CastError("A script's " + value.ToString() + " has no JSON form");
    }
    return nullptr;
}

Base::Value JsonConvert::ValueFromJson(const boost::json::value& json)
{
    switch (json.kind())
    {
    case boost::json::kind::null:
        return {};
    case boost::json::kind::bool_:
        return json.get_bool();
    case boost::json::kind::int64:
        return json.get_int64();
    case boost::json::kind::uint64:
        return json.get_uint64();
    case boost::json::kind::double_:
        return json.get_double();
    case boost::json::kind::string:
    {
        const std::string_view text = json.get_string();
        // Any string of the right shape is tried as a date, even if it was written from plain
        // text.
        if (const auto date = ParseIsoDate(text))
            return *date;
        return text;
    }
    // Arrays and objects stay raw JSON inside the value, so dates nested in them remain strings.
    default:
        return json;
    }
}

boost::json::value JsonConvert::FloatToJson(float value)
{
    if (!std::isfinite(value))
        return static_cast<double>(value);
    // Widening 0.1f directly would give 0.10000000149011612. Parsing the float's own text gives
    // the double nearest to that text, so "0.1" is stored as 0.1.
    return Base::ParseDouble(Base::ToText(value));
}

// Takes integers as well as doubles; integers beyond 2^53 may round, so 9007199254740993 becomes
// 9007199254740992. The three names cover values that JSON numbers cannot express and must match
// exactly, while a text such as "1.5" is refused.
double JsonConvert::DoubleFromJson(const boost::json::value& json)
{
    if (json.is_number())
        return json.to_number<double>();
    if (const auto* text = json.if_string())
    {
        if (*text == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (*text == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (*text == "-Infinity")
            return -std::numeric_limits<double>::infinity();
    }
    Unexpected("a number", json);
}

boost::json::value JsonConvert::WritePolymorphic(const Base::Object& object, std::type_index declared, bool typeNames)
{
    // Looks up the object's runtime class, not the declared one, so that the members of a derived
    // class are written too.
    const auto* binding = RegisteredTypeBinder::Find(std::type_index(typeid(object)));
    if (!binding)
        throw JsonSerializationException("The type " + Base::FullClassName(typeid(object)) +
                                         " is not registered for serialization");
    EnterObject(&object);
    auto members = binding->write(object);
    LeaveObject(&object);
    // A reader that already expects exactly this class needs no name, so "$type" is left out even
    // with type names on.
    if (!typeNames || std::type_index(typeid(object)) == declared)
        return members;
    // "$type" goes first, where readers look for it.
    boost::json::object named;
    // The JSON object keeps insertion order, so the name gets to the front by building a second
    // object and moving the members over. The extra slot is for the name.
    named.reserve(members.size() + 1);
    named[typeMember] = binding->name;
    for (auto& [key, item] : members)
        named[key] = std::move(item);
    return named;
}

std::shared_ptr<Base::Object> JsonConvert::ReadNamedType(const boost::json::object& members)
{
    const auto* name = members.if_contains(typeMember);
    // Null here means that the members name no class, which leaves the choice of type to the
    // caller.
    if (!name)
        return nullptr;
    // Must run before the lookup: it throws unless the name is a string with a binding, and the
    // lines below use both unchecked.
    RefuseUnknownTypeName(members);
    const auto* binding = RegisteredTypeBinder::Find(std::string_view(name->get_string()));
    auto made = binding->type->create();
    binding->read(*made, members);
    return made;
}

// Separate from ReadNamedType so that a name can be checked without creating an object. Members
// without "$type" pass.
void JsonConvert::RefuseUnknownTypeName(const boost::json::object& members)
{
    const auto* name = members.if_contains(typeMember);
    if (!name)
        return;
    if (!name->is_string())
        throw JsonSerializationException("\"$type\" must be a text");
    if (!RegisteredTypeBinder::Find(std::string_view(name->get_string())))
        throw JsonSerializationException("The \"$type\" " + std::string(name->get_string()) +
                                         " names no class registered for type names");
}

} // namespace Vantor
