/*
 * Checks how objects become XML text and are built again from nodes, along with the helpers for
 * attributes, text nodes and key-value lists. Profile writes itself through ToXml and reads itself
 * in a constructor that takes a node, which is the constructor the deserializer needs. Item exists
 * to fail on demand, so that skipping and passing on errors can be told apart. Matching of names,
 * byte-order marks, nesting depth and entities are covered by literal texts.
 */
#include "vantor/serialization/XmlSerializer.h"

#include "vantor/serialization/SerializableDictionary.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vantor;

class Profile : public Base::Object, public ISerializableToXML
{
public:
    Profile() = default;
    // The fallback "none" differs from the member's default "1.0.0", so a test can tell an
    // attribute that was not found from an object that was never read.
    explicit Profile(const pugi::xml_node& node) : format(XmlExtensions::GetAttribute(node, "format").value_or("none"))
    {
        // Each child is built by this same constructor, so nested items are read recursively. Only
        // their formats are kept, in document order.
        for (const auto& item : XmlSerializer::DeserializeObjects<Profile>(node, "item", false))
            children.push_back(item->format);
    }

    pugi::xml_node ToXml(pugi::xml_node parent) const override
    {
        auto node = XmlExtensions::AddChild(parent, "PlayerSupportProfile");
        XmlExtensions::SetAttribute(node, "format", format);
        XmlExtensions::AddTextNode(XmlExtensions::AddChild(node, "Properties"), "name", "Ana");
        return node;
    }

    std::string format = "1.0.0";
    std::vector<std::string> children;
};

class Item : public Base::Object
{
public:
    explicit Item(const pugi::xml_node& node)
    {
        // The mere presence of the attribute makes the constructor throw; its value is not looked
        // at.
        if (XmlExtensions::GetAttribute(node, "bad"))
            throw Base::FormatError("bad item");
    }
};

TEST(XmlSerializer, WritesTabIndentedTextWithoutDeclarationUnlessAsked)
{
    const Profile profile;
    // The first flag asks for indentation and the second for the declaration. The indented text
    // ends without a line break after the closing tag.
    EXPECT_EQ(XmlSerializer::SerializeObject(profile, true, false),
              "<PlayerSupportProfile format=\"1.0.0\">\n\t<Properties>\n\t\t<name>Ana</name>\n\t</Properties>\n"
              "</PlayerSupportProfile>");
    EXPECT_EQ(XmlSerializer::SerializeObject(profile, false, true),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><PlayerSupportProfile format=\"1.0.0\"><Properties>"
              "<name>Ana</name></Properties></PlayerSupportProfile>");

    // No byte-order mark is left, not even one that the removal of another joins from stray bytes.
    Profile marked;
    // The literal is split because a hex escape takes in every hex digit that follows, so "\xBF1"
    // would be read as one oversized number. Near the end, EF [EF BB BF] BB BF closes up into a
    // new mark once the inner one is removed, so a single pass would leave one behind.
    marked.format = "\xEF\xBB\xBF"
                    "1.0\xEF\xBB\xBF.0\xEF\xEF\xBB\xBF\xBB\xBF";
    EXPECT_EQ(
        XmlSerializer::SerializeObject(marked, false, false),
        "<PlayerSupportProfile format=\"1.0.0\"><Properties><name>Ana</name></Properties></PlayerSupportProfile>");
}

TEST(XmlSerializer, FindsElementsWithoutRegardToCaseButAttributesOnlyExactly)
{
    // The comment before the root is passed over, and "Item" and "item" both match. FORMAT in
    // capitals is not found, which is why the format comes out as "none".
    const auto read = XmlSerializer::DeserializeObject<Profile>(
        "<!-- saved --><PlayerSupportProfile FORMAT=\"2\"><Item format=\"a\"/><other/><item format=\"b\"/>"
        "</PlayerSupportProfile>",
        "playersupportprofile");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->format, "none");
    EXPECT_EQ(read->children, (std::vector<std::string>{"a", "b"}));
    // A root with another name is no error: the result is null, and callers have to check for it.
    EXPECT_EQ(XmlSerializer::DeserializeObject<Profile>("<Other/>", "PlayerSupportProfile"), nullptr);
}

TEST(XmlSerializer, SkipsChildrenThatFailOnlyWhenAsked)
{
    pugi::xml_document document;
    XmlSerializer::Parse(document, "<list><item/><item bad=\"1\"/><item/></list>");
    const auto list = document.child("list");
    // Of three items the middle one throws, so two are left; with the last argument true the same
    // error reaches the caller.
    EXPECT_EQ(XmlSerializer::DeserializeObjects<Item>(list, "ITEM", false).size(), 2u);
    EXPECT_THROW(XmlSerializer::DeserializeObjects<Item>(list, "item", true), Base::FormatError);
    // This overload asks for a factory by tag, so a list could hold several classes. It drops the
    // failing item in the same way.
    const auto resolved = XmlSerializer::DeserializeObjects(
        list,
        [](std::string_view tag) -> XmlSerializer::Factory {
            if (tag != "item")
                return nullptr;
            return [](const pugi::xml_node& node) { return std::make_shared<Item>(node); };
        },
        false);
    EXPECT_EQ(resolved.size(), 2u);
}

TEST(XmlSerializer, RefusesMalformedTextAndResolvesNoOutsideEntity)
{
    EXPECT_THROW(XmlSerializer::DeserializeObject<Profile>("<a><b></a>", "a"), Base::FormatError);
    // These elements are never closed, and 200,000 levels must give a FormatError instead of
    // overflowing the stack.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    EXPECT_THROW(XmlSerializer::DeserializeObject<Profile>(deep, "a"), Base::FormatError);
    const auto read =
        XmlSerializer::DeserializeObject<Profile>("<!DOCTYPE p [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                                                  "<PlayerSupportProfile format=\"&secret;\"/>",
                                                  "PlayerSupportProfile");
    ASSERT_NE(read, nullptr);
    // The reference stays in the value as plain text, which shows that the declared file was not
    // read.
    EXPECT_EQ(read->format, "&secret;");
}

TEST(XmlExtensions, ReadsEmptyAttributesAndSetsOnlyGivenValues)
{
    pugi::xml_document document;
    auto node = XmlExtensions::AddChild(document.root(), "node");
    XmlExtensions::SetAttribute(node, "empty", "");
    XmlExtensions::SetAttribute(node, "kept", "1");
    // An attribute that is present but empty counts as found, so the fallback serves only for a
    // missing one.
    EXPECT_EQ(XmlExtensions::GetAttribute(node, "empty", "fallback"), "");
    EXPECT_EQ(XmlExtensions::GetAttribute(node, "missing", "fallback"), "fallback");
    // Neither an empty text nor nullopt touches the attribute, so "1" stays until "2" is given.
    // The returned flag tells whether something was set.
    EXPECT_FALSE(XmlExtensions::SetAttributeIfNotNull(node, "kept", ""));
    EXPECT_FALSE(XmlExtensions::SetAttributeIfNotNull(node, "kept", std::nullopt));
    EXPECT_TRUE(XmlExtensions::SetAttributeIfNotNull(node, "kept", "2"));
    EXPECT_EQ(XmlExtensions::GetAttribute(node, "kept"), "2");
    // An empty text adds no child element at all, not an empty one.
    XmlExtensions::AddTextNode(node, "none", "");
    EXPECT_FALSE(node.child("none"));
}

TEST(SerializableDictionary, KeepsOnlyEntriesWithValues)
{
    SerializableDictionary dictionary;
    dictionary.items = {{"a", "1"}, {"b", ""}, {"c", "3"}};
    const auto map = dictionary.ToDictionary();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "a");
    EXPECT_EQ(map.at("c"), "3");
    // The index operator tells a missing key (nullopt) from one with an empty value (""), whereas
    // the conversions above leave "b" out.
    EXPECT_EQ(dictionary["x"], std::nullopt);
    EXPECT_EQ(dictionary["b"], "");
    EXPECT_EQ(dictionary.ToSmartDictionary()->GetValue<std::string>("c"), "3");

    // A repeated key makes both conversions throw; neither the first nor the last value quietly
    // wins.
    dictionary.items.push_back({"a", "again"});
    EXPECT_THROW(dictionary.ToDictionary(), Base::ArgumentError);
    EXPECT_THROW(dictionary.ToSmartDictionary(), Base::ArgumentError);
}

} // namespace
