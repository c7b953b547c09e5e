#pragma once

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

} // namespace Bindings
