#include "vantor/serialization/RegisteredTypeBinder.h"

#include <vector>

namespace Vantor
{

namespace
{

std::vector<RegisteredTypeBinder::Binding>& Bindings()
{
    static std::vector<RegisteredTypeBinder::Binding> bindings;
    return bindings;
}

} // namespace

void RegisteredTypeBinder::Add(Binding binding)
{
    if (!binding.type->create)
        throw Base::ArgumentError(binding.type->FullName() + " cannot be made, so it cannot be read by its name");
    for (auto& existing : Bindings())
        if (existing.type == binding.type)
        {
            existing = std::move(binding);
            return;
        }
    Bindings().push_back(std::move(binding));
}

const RegisteredTypeBinder::Binding* RegisteredTypeBinder::Find(std::type_index type)
{
    for (const auto& binding : Bindings())
        if (binding.type->type == type)
            return &binding;
    return nullptr;
}

const RegisteredTypeBinder::Binding* RegisteredTypeBinder::Find(std::string_view name)
{
    for (const auto& binding : Bindings())
        if (binding.name == name)
            return &binding;
    return nullptr;
}

} // namespace Vantor
