#include "vantor/serialization/XmlSerializer.h"

#include "base/Text.h"

namespace Vantor
{

namespace
{

class StringWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

void RemoveByteOrderMarks(std::string& text)
{
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    // Bytes that are no UTF-8 on their own may make a new mark once one is cut from between them: look again from
    // just before the cut.
    for (auto at = text.find(bom); at != std::string::npos; at = text.find(bom, at < 2 ? 0 : at - 2))
        text.erase(at, bom.size());
}

} // namespace

std::string XmlSerializer::SerializeObject(const ISerializableToXML& value, bool indented, bool includeDeclaration)
{
    pugi::xml_document document;
    if (includeDeclaration)
    {
        auto declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
    }
    value.ToXml(document.root());
    StringWriter writer;
    unsigned flags = pugi::format_no_declaration;
    flags |= indented ? pugi::format_indent : pugi::format_raw;
    document.save(writer, "\t", flags, pugi::encoding_utf8);
    // The last line feed is the writer's, not the document's.
    if (indented && !writer.text.empty() && writer.text.back() == '\n')
        writer.text.pop_back();
    RemoveByteOrderMarks(writer.text);
    return writer.text;
}

void XmlSerializer::SerializeObjects(pugi::xml_node parent, const std::vector<const ISerializableToXML*>& values)
{
    for (const auto* value : values)
        value->ToXml(parent);
}

std::vector<std::shared_ptr<Base::Object>> XmlSerializer::DeserializeObjects(const pugi::xml_node& parent,
                                                                             const TagTypeResolver& tagTypeResolver,
                                                                             bool throwExceptions)
{
    std::vector<std::shared_ptr<Base::Object>> objects;
    for (const auto& child : parent.children())
    {
        const auto factory = tagTypeResolver(child.name());
        if (!factory)
            continue;
        try
        {
            if (auto made = factory(child))
                objects.push_back(std::move(made));
        }
        catch (const std::exception&)
        {
            if (throwExceptions)
                throw;
        }
    }
    return objects;
}

void XmlSerializer::Parse(pugi::xml_document& document, std::string_view xml)
{
    // The default parse knows only the five predefined entities and character references; a document type
    // declaration is skipped, so nothing from outside the text is ever read.
    const auto result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw Base::FormatError(std::string("The XML text is not well formed: ") + result.description() +
                                " at offset " + std::to_string(result.offset));
}

bool XmlSerializer::NameEquals(const pugi::xml_node& node, std::string_view tag)
{
    return Base::EqualsIgnoreCaseAscii(node.name(), tag);
}

pugi::xml_node XmlExtensions::SetAttribute(pugi::xml_node node, std::string_view name, std::string_view value)
{
    const std::string key(name);
    auto attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    attribute.set_value(std::string(value).c_str());
    return node;
}

std::optional<pugi::xml_node> XmlExtensions::SetAttributeIfNotNull(pugi::xml_node node, std::string_view name,
                                                                   const std::optional<std::string>& value)
{
    if (name.empty() || !value || value->empty())
        return std::nullopt;
    return SetAttribute(node, name, *value);
}

std::optional<std::string> XmlExtensions::GetAttribute(const pugi::xml_node& node, std::string_view name,
                                                       std::optional<std::string> fallback)
{
    const auto attribute = node.attribute(std::string(name).c_str());
    if (!attribute)
        return fallback;
    return std::string(attribute.value());
}

void XmlExtensions::AddTextNode(pugi::xml_node node, std::string_view tag, const std::optional<std::string>& value)
{
    if (!value || value->empty())
        return;
    AddChild(node, tag).append_child(pugi::node_pcdata).set_value(value->c_str());
}

pugi::xml_node XmlExtensions::AddChild(pugi::xml_node node, std::string_view tag)
{
    return node.append_child(std::string(tag).c_str());
}

pugi::xml_node XmlExtensions::AddComment(pugi::xml_node node, std::string_view comment)
{
    node.append_child(pugi::node_comment).set_value(std::string(comment).c_str());
    return node;
}

} // namespace Vantor
