/*
 * Holds the parts of the JSON conversion that need no template: reading numbers, dates and spans,
 * writing dates and spans as text, and reporting a value of the wrong kind. The templates in the
 * header rely on each reader here either returning a usable value or throwing `FormatError`.
 */
#include "runtime/types/JsonFields.h"

#include "base/TextFormat.h"

namespace Runtime::Detail
{

namespace
{
const char* KindName(const boost::json::value& json)
{
    switch (json.kind())
    {
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::bool_:
        return "true or false";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
        return "a number";
    case boost::json::kind::string:
        return "a text";
    case boost::json::kind::array:
        return "a list";
    case boost::json::kind::object:
        return "an object";
    }
    return "something else";
}
} // namespace

// `expected` opens the message, as in "a date expected, found a number".
void JsonKindError(const char* expected, const boost::json::value& json)
{
    throw Base::FormatError(std::string(expected) + " expected, found " + KindName(json));
}

// The library stores a number as one of three kinds, so each is tried in turn. Whole numbers
// beyond 2^53 may be rounded here, which is why integer fields read those kinds themselves.
double JsonNumber(const boost::json::value& json)
{
    if (json.is_int64())
        return static_cast<double>(json.get_int64());
    if (json.is_uint64())
        return static_cast<double>(json.get_uint64());
    if (json.is_double())
        return json.get_double();
    JsonKindError("a number", json);
}

Base::DateTime DateFromJson(const boost::json::value& json)
{
    if (!json.is_string())
        JsonKindError("a date", json);
    // "Z" stays a UTC date and a text without a zone stays without a kind, so that a date reads back as written.
    const auto date = Base::TryParseDate(json.get_string(), {}, Base::DateZones::KeepUtc);
    if (!date)
        throw Base::FormatError("\"" + std::string(json.get_string()) + "\" is no date");
    return *date;
}

Base::TimeSpan SpanFromJson(const boost::json::value& json)
{
    if (!json.is_string())
        JsonKindError("a span", json);
    const auto span = Base::TryParseSpan(json.get_string());
    if (!span)
        throw Base::FormatError("\"" + std::string(json.get_string()) + "\" is no span");
    return *span;
}

std::string DateText(Base::DateTime date)
{
    return Base::FormatDate(date, "o");
}

std::string SpanText(Base::TimeSpan span)
{
    return Base::FormatSpan(span, "c");
}

// Removes one underscore at most, and only at the end: `default_` gives "default", while `in_out`
// stays as it is.
std::string EnumeratorName(std::string_view described)
{
    // C++ keeps "default" for itself: the enumerator is `default_`, its text "default".
    if (!described.empty() && described.back() == '_')
        described.remove_suffix(1);
    return std::string(described);
}

} // namespace Runtime::Detail
