#include "vantor/economy/Awardable.h"

#include "base/Errors.h"
#include "base/TextFormat.h"

namespace Vantor
{

Awardable::Awardable(HashedString kind, double quantity, std::optional<std::string> origin,
                     std::optional<Components> components)
    : kind(std::move(kind)), quantity(quantity), components(std::move(components)), origin(std::move(origin))
{}

std::optional<std::string> Awardable::operator[](int index) const
{
    if (!components || index < 0 || index >= static_cast<int>(components->size()))
        return std::nullopt;
    return (*components)[static_cast<std::size_t>(index)];
}

std::string Awardable::ToString() const
{
    std::string text = kind.ToString() + ", ";
    if (components)
        for (const auto& component : *components)
            text += component.value_or("null") + ", ";
    return text + "x" + Base::ToText(quantity);
}

std::string Awardable::ComponentsToString() const
{
    std::string text;
    if (components)
        for (std::size_t i = 0; i < components->size(); ++i)
            text += (i ? ", " : "") + (*components)[i].value_or("null");
    return text;
}

bool SameKind(const HashedString& left, const HashedString& right)
{
    if (left.IsNull() || right.IsNull())
        return left.IsNull() && right.IsNull();
    return left.GetHashCode() == right.GetHashCode();
}

std::vector<Awardable> BaseAwardableHandler::Expand(const Awardable& awardable)
{
    throw Base::NotSupportedError("The handler of " + awardable.kind.ToString() + " does not expand items");
}

} // namespace Vantor
