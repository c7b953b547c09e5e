#pragma once

#include "base/Errors.h"
#include "base/Object.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// An object that writes itself into an XML document. Nodes cannot stand outside a tree here, so `ToXml` appends the
/// object's element (as a rule one) to `parent` and returns it. An object that can be read back has a constructor
/// that takes its node.
class ISerializableToXML
{
public:
    virtual ~ISerializableToXML() = default;
    virtual pugi::xml_node ToXml(pugi::xml_node parent) const = 0;
};

class IXmlRequirement : public ISerializableToXML
{
public:
    virtual bool isSatisfied() const = 0;
};

/// The base of requirements read from XML; subclasses read their node themselves.
class XmlRequirement : public Base::Object, public IXmlRequirement
{
public:
    XmlRequirement() = default;
    explicit XmlRequirement(const pugi::xml_node& /*node*/) {}
};

/// The framework's XML text: UTF-8 without byte-order mark, one tab a level and line feeds when indented, the
/// declaration only on request; elements are found by name without regard to case. Reading expands no entity and
/// fetches nothing; malformed text raises `FormatError`.
class XmlSerializer
{
public:
    /// For the resolver form: the factory of an element name, or none to skip the element.
    using Factory = std::function<std::shared_ptr<Base::Object>(const pugi::xml_node&)>;
    using TagTypeResolver = std::function<Factory(std::string_view tag)>;

    static std::string SerializeObject(const ISerializableToXML& value, bool indented, bool includeDeclaration);
    static void SerializeObjects(pugi::xml_node parent, const std::vector<const ISerializableToXML*>& values);

    /// The T built from the first top-level node named `tag`, or none.
    template <class T>
    static std::shared_ptr<T> DeserializeObject(std::string_view xml, std::string_view tag)
    {
        pugi::xml_document document;
        Parse(document, xml);
        for (const auto& node : document.children())
            if (NameEquals(node, tag))
                if (auto made = std::make_shared<T>(node))
                    return made;
        return nullptr;
    }

    /// A T from each child named `tag`, in document order. A constructor's error is raised when `throwExceptions`,
    /// else the child is skipped.
    template <class T>
    static std::vector<std::shared_ptr<T>> DeserializeObjects(const pugi::xml_node& parent, std::string_view tag,
                                                              bool throwExceptions)
    {
        std::vector<std::shared_ptr<T>> objects;
        for (const auto& child : parent.children())
        {
            if (!NameEquals(child, tag))
                continue;
            try
            {
                objects.push_back(std::make_shared<T>(child));
            }
            catch (const std::exception&)
            {
                if (throwExceptions)
                    throw;
            }
        }
        return objects;
    }

    static std::vector<std::shared_ptr<Base::Object>>
    DeserializeObjects(const pugi::xml_node& parent, const TagTypeResolver& tagTypeResolver, bool throwExceptions);

    /// Raises `FormatError` for text that is not well formed.
    static void Parse(pugi::xml_document& document, std::string_view xml);
    /// Names compared without regard to ASCII case.
    static bool NameEquals(const pugi::xml_node& node, std::string_view tag);
};

/// Helpers on nodes; attribute names match exactly.
class XmlExtensions
{
public:
    static pugi::xml_node SetAttribute(pugi::xml_node node, std::string_view name, std::string_view value);
    /// Nothing, and none, when the name or the value is none or empty.
    static std::optional<pugi::xml_node> SetAttributeIfNotNull(pugi::xml_node node, std::string_view name,
                                                               const std::optional<std::string>& value);
    /// The value, an empty one included, or `fallback` when there is no such attribute.
    static std::optional<std::string> GetAttribute(const pugi::xml_node& node, std::string_view name,
                                                   std::optional<std::string> fallback = std::nullopt);
    /// A child `tag` holding the text, unless the text is none or empty.
    static void AddTextNode(pugi::xml_node node, std::string_view tag, const std::optional<std::string>& value);
    static pugi::xml_node AddChild(pugi::xml_node node, std::string_view tag);
    static pugi::xml_node AddComment(pugi::xml_node node, std::string_view comment);
};

} // namespace Vantor
