#pragma once

#include "base/Errors.h"
#include "base/Value.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace CorvaneEngine
{

/// Sets the public static field of `Owner` that Boost.Describe names `fieldName`, to a value of the field's own kind:
/// numbers convert when exact, text stays text. An unknown name raises `ArgumentError` (with `missing`, "setting" or
/// "field"), a value of another kind `CastError`; the field keeps its value then. The error names only the kinds, so
/// that no value (a password) reaches a log through it.
template <class Owner>
void SetStaticField(const char* ownerName, const char* missing, std::string_view fieldName, const Base::Value& value)
{
    using Fields = boost::describe::describe_members<Owner, boost::describe::mod_public | boost::describe::mod_static>;
    bool found = false;
    boost::mp11::mp_for_each<Fields>([&](auto member) {
        if (found || fieldName != member.name)
            return;
        found = true;
        using Type = std::remove_reference_t<decltype(*member.pointer)>;
        std::optional<Type> converted;
        if constexpr (std::is_same_v<Type, std::string>)
        {
            if (value.Is<std::string>())
                converted = value.Get<std::string>();
        }
        else
            converted = value.TryAs<Type>();
        if (!converted)
        {
            const char* kind = std::is_same_v<Type, bool>    ? "Bool"
                               : std::is_same_v<Type, int>   ? "Int32"
                               : std::is_same_v<Type, float> ? "Float"
                                                             : "Text";
            throw Base::CastError(std::string(ownerName) + "." + member.name + " takes a " + kind + ", not a " +
                                  std::string(Base::KindName(value.Kind())));
        }
        *member.pointer = *std::move(converted);
    });
    if (!found)
        throw Base::ArgumentError(std::string(ownerName) + " has no " + missing + " " + std::string(fieldName));
}

} // namespace CorvaneEngine
