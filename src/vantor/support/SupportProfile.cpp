/*
 * Holds a support profile read from XML, tracks changes to it and writes it back. The constructor
 * lists the children of the actions element as raw nodes; GetActions later replaces those of a
 * requested kind with objects, and ConsumeAction removes them by identity. Each list entry also
 * keeps its source node and place, from which its digest is made, so reading an action does not
 * alter its digest. After the profile has been written, RebaseOnWrittenForm moves sources and
 * places to the new text. Nodes are mere handles, so the documents they point into must outlive
 * the entries.
 */
#include "vantor/support/SupportProfile.h"

#include "base/Digest.h"
#include "base/Errors.h"
#include "runtime/io/Log.h"

#include <charconv>
#include <sstream>

namespace Vantor
{

SupportProfile::SupportProfile(const pugi::xml_node& root)
{
    // A missing format attribute counts as unusable too. The profile then stays empty and ToXml
    // will refuse it.
    if (!IsUsableFormat(XmlExtensions::GetAttribute(root, ATTRIBUTE_FORMAT)))
    {
        m_isMalformed = true;
        return;
    }
    m_source = std::make_shared<pugi::xml_document>();
    // The caller's document may be gone soon, as the local one in DeserializeXml is, so the nodes
    // kept in the list have to come from a copy this object owns.
    const auto copy = m_source->append_copy(root);
    for (const auto& child : copy.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (XmlSerializer::NameEquals(child, TAG_PROPERTIES))
        {
            for (const auto& attribute : child.attributes())
                m_properties.Set(HashedString(attribute.name()), std::string(attribute.value()));
        }
        else if (XmlSerializer::NameEquals(child, TAG_ACTIONS))
            for (const auto& action : child.children())
                m_actions.push_back({action, action, m_actions.size()});
    }
}

bool SupportProfile::IsUsableFormat(const std::optional<std::string>& format)
{
    if (!format)
        return false;
    // Two to four numbers, compared field by field, a missing field below any present one: 1.0 < 1.0.0 < 1.0.0.0.
    std::vector<int> fields;
    std::string_view rest = *format;
    while (true)
    {
        const auto dot = rest.find('.');
        const auto part = rest.substr(0, dot);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Rejects empty parts, signs, blanks, trailing characters and numbers too large for int.
        // For example "1..0" and "1.0.0." both fail on an empty part.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0)
            return false;
        fields.push_back(value);
        if (dot == std::string_view::npos)
            break;
        rest = rest.substr(dot + 1);
    }
    if (fields.size() < 2 || fields.size() > 4)
        return false;
    // The supported range is the one version 1.0.0 from both ends.
    return fields == std::vector<int>{1, 0, 0};
}

std::shared_ptr<SupportProfile> SupportProfile::DeserializeXml(std::string_view xml)
{
    try
    {
        // As the framework's XML facade reads, but keeping comments: support staff's notes travel with the actions.
        pugi::xml_document document;
        const auto result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_comments,
                                                 pugi::encoding_utf8);
        if (!result)
            throw Base::FormatError(std::string("The XML text is not well formed: ") + result.description() +
                                    " at offset " + std::to_string(result.offset));
        // The first top-level element with the right tag wins; comments before it are passed over.
        // The null result below means well-formed text without a profile, which callers can tell
        // apart from a malformed one.
        for (const auto& node : document.children())
            if (node.type() == pugi::node_element && XmlSerializer::NameEquals(node, TAG))
                return std::make_shared<SupportProfile>(node);
        return nullptr;
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[SupportProfile] Encountered error while deserializing XML");
        Runtime::Log::Error(error.what());
        return Malformed();
    }
}

std::shared_ptr<SupportProfile> SupportProfile::Malformed()
{
    auto profile = std::make_shared<SupportProfile>();
    profile->m_isMalformed = true;
    return profile;
}

// The revision only counts up and ClearDirty leaves it alone, so a changed number reveals an edit
// even after the flag was cleared.
void SupportProfile::SetDirty()
{
    m_isDirty = true;
    ++m_revision;
}

Base::Value SupportProfile::GetProperty(const HashedString& key) const
{
    const auto found = m_properties.Entries().find(key);
    return found == m_properties.Entries().end() ? Base::Value() : found->second;
}

bool SupportProfile::RemoveProperty(const HashedString& key)
{
    if (!m_properties.Remove(key))
        return false;
    SetDirty();
    return true;
}

void SupportProfile::SetPropertyValue(const HashedString& key, Base::Value value)
{
    // Marks the profile dirty even if the new value equals the old one, unlike RemoveProperty,
    // which does so only when something was removed.
    m_properties.Set(key, std::move(value));
    SetDirty();
}

std::vector<std::shared_ptr<ISupportAction>> SupportProfile::GetActions(std::string_view tag, std::string_view typeName,
                                                                        const ActionFilter& isOfType,
                                                                        const ActionFactory& make)
{
    std::vector<std::shared_ptr<ISupportAction>> actions;
    for (auto& listed : m_actions)
    {
        auto& entry = listed.entry;
        // An entry read by an earlier call is returned as the same object, not built again.
        // ConsumeAction and ActionDigest compare addresses and depend on this.
        if (const auto* action = std::get_if<std::shared_ptr<ISupportAction>>(&entry))
        {
            if (*action && isOfType(**action))
                actions.push_back(*action);
            continue;
        }
        const auto node = std::get<pugi::xml_node>(entry);
        if (node.type() != pugi::node_element || !XmlSerializer::NameEquals(node, tag))
            continue;
        try
        {
            auto made = make(node);
            // Replaces the node inside the list itself, which is why the loop takes its entries by
            // reference. The profile is not marked dirty, because its content is unchanged.
            entry = made;
            actions.push_back(std::move(made));
        }
        catch (const std::exception& error)
        {
            // Left as it is: tried again next time, and written back unchanged.
            Runtime::Log::Error("[SupportProfile] Could not read an action of type " + std::string(typeName) + ": " +
                                error.what());
        }
    }
    return actions;
}

bool SupportProfile::ConsumeAction(const ISupportAction& action)
{
    // An equal copy of an action is not found, nor is one consumed before; both give false and
    // leave the revision as it was.
    const auto found = std::find_if(m_actions.begin(), m_actions.end(), [&](const Listed& listed) {
        const auto* made = std::get_if<std::shared_ptr<ISupportAction>>(&listed.entry);
        return made && made->get() == &action;
    });
    if (found == m_actions.end())
        return false;
    // Drops the list's own reference, so a caller who goes on using the action needs to hold one
    // too.
    m_actions.erase(found);
    SetDirty();
    return true;
}

// The place goes into the hash so that two actions with identical XML at places 0 and 1 get
// different digests. Consuming the first does not renumber the second, which keeps its digest
// until the next rebase.
std::string SupportProfile::Digest(const Listed& listed)
{
    std::ostringstream text;
    text << listed.place << '\n';
    listed.source.print(text, "", pugi::format_raw);
    return Base::Md5Hex(text.str());
}

std::optional<std::string> SupportProfile::ActionDigest(const ISupportAction& action) const
{
    for (const auto& listed : m_actions)
        if (const auto* made = std::get_if<std::shared_ptr<ISupportAction>>(&listed.entry);
            made && made->get() == &action)
            return Digest(listed);
    return std::nullopt;
}

void SupportProfile::RebaseOnWrittenForm()
{
    if (m_isMalformed)
        return;
    auto written = std::make_shared<pugi::xml_document>();
    const auto root = ToXml(*written);
    auto node = root.child(std::string(TAG_ACTIONS).c_str()).first_child();
    // Walks list and written nodes in step, relying on ToXml to write one node per entry in list
    // order. If the first of three entries was consumed, the remaining places 1 and 2 become 0 and
    // 1.
    for (std::size_t place = 0; place < m_actions.size() && node; ++place, node = node.next_sibling())
    {
        m_actions[place].source = node;
        m_actions[place].place = place;
    }
    // Replaces the previous written document only now that the sources point into the new one.
    // Entries not yet read still refer to m_source, so that one is kept.
    m_written = std::move(written);
}

std::vector<std::string> SupportProfile::ActionDigests() const
{
    std::vector<std::string> digests;
    // Covers unread nodes and comments as well, while ActionDigest finds only actions already
    // turned into objects.
    for (const auto& listed : m_actions)
        digests.push_back(Digest(listed));
    return digests;
}

pugi::xml_node SupportProfile::ToXml(pugi::xml_node parent) const
{
    if (m_isMalformed)
        throw Base::InvalidStateError("Cannot serialize a malformed SupportProfile");
    auto root = XmlExtensions::AddChild(parent, TAG);
    XmlExtensions::SetAttribute(root, ATTRIBUTE_FORMAT, currentFormat);
    auto properties = XmlExtensions::AddChild(root, TAG_PROPERTIES);
    for (const auto& [key, value] : m_properties)
        if (!value.IsNone())
            XmlExtensions::SetAttribute(properties, key.ToString(), value.ToString());
    auto actions = XmlExtensions::AddChild(root, TAG_ACTIONS);
    for (const auto& listed : m_actions)
    {
        const auto& entry = listed.entry;
        if (const auto* node = std::get_if<pugi::xml_node>(&entry))
            actions.append_copy(*node);
        else if (const auto& action = std::get<std::shared_ptr<ISupportAction>>(entry))
            action->ToXml(actions);
    }
    return root;
}

void SupportProfile::Dispose()
{
    m_isDirty = false;
    // Makes a later ToXml throw instead of writing an empty profile over a real one.
    m_isMalformed = true;
    m_properties.Clear();
    m_actions.clear();
    m_source.reset();
    m_written.reset();
}

} // namespace Vantor
