/*
 * Prints the awardable record, converts it to and from JSON and decides when two kinds match.
 * Reading is lenient about missing or null members but raises a FormatError for a member of the
 * wrong type. Throughout, a record without components differs from one with an empty list, and a
 * null component keeps its place in the list.
 */
#include "vantor/economy/Awardable.h"

#include "base/Errors.h"
#include "base/TextFormat.h"

#include <boost/json.hpp>

namespace Vantor
{

Awardable::Awardable(HashedString kind, double quantity, std::optional<std::string> origin,
                     std::optional<Components> components)
    : kind(std::move(kind)), quantity(quantity), components(std::move(components)), origin(std::move(origin))
{}

std::optional<std::string> Awardable::operator[](int index) const
{
    // The sign is checked before the cast to an unsigned index. With components "red" and null,
    // index 1 and index 2 both give none, so a caller cannot tell a null component from a missing
    // one.
    if (!components || index < 0 || index >= static_cast<int>(components->size()))
        return std::nullopt;
    return (*components)[static_cast<std::size_t>(index)];
}

std::string Awardable::ToString() const
{
    std::string text = kind.ToString() + ", ";
    // Kind "gem" with components "red" and null and quantity 5 gives "gem, red, null, x5".
    if (components)
        for (const auto& component : *components)
            text += component.value_or("null") + ", ";
    return text + "x" + Base::ToText(quantity);
}

std::string Awardable::ComponentsToString() const
{
    std::string text;
    // Separators go only between components: "red" and null give "red, null", and no components
    // give an empty text.
    if (components)
        for (std::size_t i = 0; i < components->size(); ++i)
            text += (i ? ", " : "") + (*components)[i].value_or("null");
    return text;
}

boost::json::value Awardable::ToJson() const
{
    boost::json::object json;
    // Kind, quantity and isHidden are written every time, a null kind as JSON null; only
    // components and origin can be left out.
    json["kind"] = kind.IsNull() ? boost::json::value(nullptr) : boost::json::value(kind.ToString());
    json["quantity"] = quantity;
    if (components)
    {
        boost::json::array list;
        for (const auto& component : *components)
            list.push_back(component ? boost::json::value(*component) : boost::json::value(nullptr));
        json["components"] = std::move(list);
    }
    if (origin)
        json["origin"] = *origin;
    json["isHidden"] = isHidden;
    return json;
}

Awardable Awardable::FromJson(const boost::json::value& json)
{
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("An awardable is a JSON object");
    // Reads an optional text member: missing and null both give none, any other non-text value
    // raises.
    const auto text = [&](std::string_view name) -> std::optional<std::string> {
        const auto* member = object->if_contains(name);
        if (!member || member->is_null())
            return std::nullopt;
        if (!member->is_string())
            throw Base::FormatError("The awardable's \"" + std::string(name) + "\" is not a text");
        return std::string(member->as_string());
    };
    Awardable item(HashedString(text("kind")), 0, text("origin"));
    if (const auto* quantity = object->if_contains("quantity"); quantity && !quantity->is_null())
    {
        if (!quantity->is_number())
            throw Base::FormatError("The awardable's \"quantity\" is not a number");
        // Accepts integers as well as fractions, so 5 reads as 5.0.
        item.quantity = quantity->to_number<double>();
    }
    if (const auto* list = object->if_contains("components"); list && !list->is_null())
    {
        if (!list->is_array())
            throw Base::FormatError("The awardable's \"components\" is not a list");
        // An empty JSON array still ends up as a present, empty list, which does not compare equal
        // to absent components when items are merged.
        Components components;
        for (const auto& component : list->as_array())
        {
            if (component.is_null())
                components.emplace_back(std::nullopt);
            else if (component.is_string())
                components.emplace_back(std::string(component.as_string()));
            else
                throw Base::FormatError("An awardable's component is not a text");
        }
        item.components = std::move(components);
    }
    if (const auto* hidden = object->if_contains("isHidden"); hidden && !hidden->is_null())
    {
        if (!hidden->is_bool())
            throw Base::FormatError("The awardable's \"isHidden\" is not a flag");
        item.isHidden = hidden->as_bool();
    }
    return item;
}

bool SameKind(const HashedString& left, const HashedString& right)
{
    // Nulls are settled before the hashes, so a null kind cannot match a present one through its
    // hash.
    if (left.IsNull() || right.IsNull())
        return left.IsNull() && right.IsNull();
    return left.GetHashCode() == right.GetHashCode();
}

std::vector<Awardable> BaseAwardableHandler::Expand(const Awardable& awardable)
{
    // Reached when a handler reports an item as expandable without overriding this method, so
    // IsExpandable and Expand have to be overridden together.
    throw Base::NotSupportedError("The handler of " + awardable.kind.ToString() + " does not expand items");
}

} // namespace Vantor
