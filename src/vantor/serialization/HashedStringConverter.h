#pragma once

#include "vantor/messaging/HashedString.h"

#include <boost/json/value.hpp>

#include <type_traits>

namespace Vantor
{

/// The JSON form of a hashed name: a JSON string of its text. Reading takes any scalar's text, so a number where a
/// name is expected reads as the name of the number's text; a JSON null is no name. As a map key the name is the
/// property name itself (see `JsonConvert`).
class HashedStringConverter
{
public:
    /// Whether the converter handles `T`: a hashed name or a class derived from it.
    template <class T>
    static constexpr bool CanConvert()
    {
        return std::is_base_of_v<HashedString, T>;
    }

    /// The null name writes null.
    static boost::json::value WriteJson(const HashedString& name);
    /// Raises `JsonSerializationException` for an object or an array.
    static HashedString ReadJson(const boost::json::value& json);
};

} // namespace Vantor
