#pragma once

#include "base/Json.h"
#include "vantor/serialization/JsonConvert.h"

#include <string>
#include <string_view>

namespace Vantor
{

/// The framework's JSON facade (conventions in `JsonConvert`). The plain writer writes no type names: owners of
/// polymorphic values turn them into trees with `ToTreeWithTypeNames` first. The reader honours the "$type" of
/// registered classes, reads only the first JSON value of the text and refuses depth beyond a bound. Errors reach the
/// caller: `Base::JsonError` for malformed text, `JsonSerializationException` for a value of the wrong form.
class JsonSerializer
{
public:
    static constexpr int maxDepth = 256;

    /// Indented by two spaces with line feeds, or compact.
    template <class T>
    static std::string SerializeObject(const T& value, bool indented)
    {
        return Base::WriteJson(JsonConvert::ToJson(value, false),
                               indented ? Base::JsonStyle::Indented(2) : Base::JsonStyle::Compact());
    }

    /// A list type reads one JSON array, any other type one JSON object.
    template <class T>
    static T DeserializeObject(std::string_view json)
    {
        const auto tree = Parse(json);
        if constexpr (Detail::IsVector<T>::value)
        {
            if (!tree.is_array())
                throw JsonSerializationException("The text holds no JSON array");
        }
        else if (!tree.is_object())
            throw JsonSerializationException("The text holds no JSON object");
        return JsonConvert::FromJson<T>(tree);
    }

    /// What the serializer with type-name handling makes of a value, and back.
    template <class T>
    static boost::json::value ToTreeWithTypeNames(const T& value)
    {
        return JsonConvert::ToJson(value, true);
    }
    template <class T>
    static T FromTree(const boost::json::value& tree)
    {
        return JsonConvert::FromJson<T>(tree);
    }

    static boost::json::value Parse(std::string_view json);
};

} // namespace Vantor
