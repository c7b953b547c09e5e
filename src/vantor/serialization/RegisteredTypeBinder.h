#pragma once

#include "runtime/types/TypeRegistry.h"

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Vantor
{

/// Reading or writing JSON failed: a value of the wrong kind, an unknown "$type", a loop.
struct JsonSerializationException : Base::FormatError
{
    using Base::FormatError::FormatError;
};

/// The program's own data types that are stored as polymorphic values, under the name that "$type" gives them:
/// "Vantor.ConstantNumber, Vantor" (the registry's module and name, a comma and a blank, the module). Only these are
/// honoured when a document names a type. Filled by the owners of the types before the first read; never emptied.
class RegisteredTypeBinder
{
public:
    struct Binding
    {
        const Runtime::TypeInfo* type = nullptr;
        std::string name;
        std::function<boost::json::object(const Base::Object&)> write;
        /// Fills an object made by the type's factory from the members of a document.
        std::function<void(Base::Object&, const boost::json::object&)> read;
    };

    /// `T` must be registered with the type registry, concrete and described (see `JsonConvert`).
    template <class T>
    static void Register();

    static const Binding* Find(std::type_index type);
    static const Binding* Find(std::string_view name);
    /// "Vantor.ConstantNumber, Vantor"
    static std::string NameOf(const Runtime::TypeInfo& type) { return type.FullName() + ", " + type.module; }

private:
    static void Add(Binding binding);
};

} // namespace Vantor
