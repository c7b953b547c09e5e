/*
 * Turns a hashed name into its JSON text and turns scalars back into names, so numbers and
 * booleans written where a name belongs still load.
 */
#include "vantor/serialization/HashedStringConverter.h"

#include "base/Json.h"
#include "base/TextFormat.h"
#include "vantor/serialization/RegisteredTypeBinder.h"

#include <string>

namespace Vantor
{

boost::json::value HashedStringConverter::WriteJson(const HashedString& name)
{
    return name.IsNull() ? boost::json::value(nullptr) : boost::json::value(name.ToString());
}

HashedString HashedStringConverter::ReadJson(const boost::json::value& json)
{
    switch (json.kind())
    {
    case boost::json::kind::null:
        return {};
    case boost::json::kind::string:
        return HashedString(std::string_view(json.get_string()));
    case boost::json::kind::bool_:
        // The text is capitalised, so a JSON true becomes the name "True", not "true".
        return HashedString(json.get_bool() ? "True" : "False");
    case boost::json::kind::int64:
        return HashedString(std::to_string(json.get_int64()));
    case boost::json::kind::uint64:
        return HashedString(std::to_string(json.get_uint64()));
    case boost::json::kind::double_:
        return HashedString(Base::ToText(json.get_double()));
    default:
        // Arrays and objects end here; the message quotes at most 64 bytes of them to stay short.
        throw JsonSerializationException("Expected a name, found " + Base::WriteJson(json).substr(0, 64));
    }
}

} // namespace Vantor
