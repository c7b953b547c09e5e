#pragma once

#include "base/Value.h"

#include <string>
#include <type_traits>
#include <utility>

// Class-wide settings as properties: `StaticProperty<&Read<X>, &Write<X>>` reads and writes the variable X.

namespace Bindings
{

template <auto& Variable>
auto Read()
{
    return Variable;
}

template <auto& Variable>
void Write(std::remove_cvref_t<decltype(Variable)> value)
{
    Variable = std::move(value);
}

/// `SetProperty` as scripts call it on a class of settings: the field by its name, or by its number in the class's
/// `FIELD_NAME`; both forms take two arguments.
template <class Settings>
void SetNamedOrNumbered(const Base::Value& fieldName, const Base::Value& fieldValue)
{
    if (fieldName.IsNumber())
        Settings::SetProperty(fieldName.As<typename Settings::FIELD_NAME>(), fieldValue);
    else
        Settings::SetProperty(fieldName.As<std::string>(), fieldValue);
}

} // namespace Bindings
