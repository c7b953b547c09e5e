#pragma once

#include "vantor/messaging/SmartDictionary.h"
#include "vantor/support/IPlayerSupportProfile.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vantor
{

/// The support profile as its XML text holds it: a root "PlayerSupportProfile" of format 1.0.0 with "Properties"
/// (each attribute a property) and "Actions" (each child an action). Actions stay the nodes they were read from
/// until a giver asks for their kind, so an action this build cannot read, and any comment, is written back as it
/// came. A profile of another format is malformed: it holds nothing and cannot be written.
class SupportProfile : public Base::Object, public IPlayerSupportProfile
{
public:
    static constexpr std::string_view TAG = "PlayerSupportProfile";
    static constexpr std::string_view TAG_PROPERTIES = "Properties";
    static constexpr std::string_view TAG_ACTIONS = "Actions";
    static constexpr std::string_view ATTRIBUTE_FORMAT = "format";
    static constexpr std::string_view currentFormat = "1.0.0";
    static constexpr std::string_view minimumSupportedFormat = "1.0.0";

    SupportProfile() = default;
    /// Reads the root element; a format other than 1.0.0 gives a malformed profile.
    explicit SupportProfile(const pugi::xml_node& root);

    /// None when the text holds no profile element; a malformed profile when the text is not well formed (logged).
    static std::shared_ptr<SupportProfile> DeserializeXml(std::string_view xml);
    static std::shared_ptr<SupportProfile> Malformed();

    bool isDirty() const override { return m_isDirty; }
    bool isMalformed() const { return m_isMalformed; }
    std::uint64_t revision() const override { return m_revision; }
    void SetDirty();
    void ClearDirty() override { m_isDirty = false; }

    using IPlayerSupportProfile::GetActions;
    using IPlayerSupportProfile::GetProperty;
    Base::Value GetProperty(const HashedString& key) const override;
    bool RemoveProperty(const HashedString& key) override;
    void SetPropertyValue(const HashedString& key, Base::Value value) override;
    std::vector<std::shared_ptr<ISupportAction>> GetActions(std::string_view tag, std::string_view typeName,
                                                            const ActionFilter& isOfType,
                                                            const ActionFactory& make) override;
    bool ConsumeAction(const ISupportAction& action) override;
    std::optional<std::string> ActionDigest(const ISupportAction& action) const override;
    std::vector<std::string> ActionDigests() const override;
    void RebaseOnWrittenForm() override;
    /// The entries of the action list, read or not.
    std::size_t actionCount() const { return m_actions.size(); }

    /// Raises `InvalidStateError` for a malformed profile.
    pugi::xml_node ToXml(pugi::xml_node parent) const override;
    /// Drops everything and leaves the profile malformed and clean.
    void Dispose();

private:
    using Entry = std::variant<pugi::xml_node, std::shared_ptr<ISupportAction>>;
    struct Listed
    {
        Entry entry;
        /// The node that it came from, and its place in the list as the profile came.
        pugi::xml_node source;
        std::size_t place = 0;
    };

    static bool IsUsableFormat(const std::optional<std::string>& format);
    static std::string Digest(const Listed& listed);

    SmartDictionary m_properties;
    std::vector<Listed> m_actions;
    /// Owns the nodes of actions not yet read.
    std::shared_ptr<pugi::xml_document> m_source;
    /// Owns the profile as last written, whose nodes the digests follow once it was stored.
    std::shared_ptr<pugi::xml_document> m_written;
    bool m_isDirty = false;
    bool m_isMalformed = false;
    std::uint64_t m_revision = 0;
};

} // namespace Vantor
