#pragma once

// The four actions of a support profile and the XML pieces they share. Each reads itself from its element (raising
// `FormatError` for what cannot be read) and writes the same shape back.

#include "base/DateTime.h"
#include "base/Text.h"
#include "vantor/economy/Awardable.h"
#include "vantor/support/IPlayerSupportProfile.h"
#include "vantor/text/LocalizedStringList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// The awardables that an action carries, as "Awardable" children with their "Component"s.
class XmlAwardablesList
{
public:
    static constexpr std::string_view TAG_AWARDABLE = "Awardable";
    static constexpr std::string_view TAG_COMPONENT = "Component";
    static constexpr std::string_view ATTRIBUTE_KIND = "kind";
    static constexpr std::string_view ATTRIBUTE_QUANTITY = "quantity";
    static constexpr std::string_view ATTRIBUTE_VALUE = "value";
    static constexpr std::string_view ATTRIBUTE_HIDDEN = "hidden";

    std::vector<Awardable> Awardables;

    static Awardable DeserializeAwardable(const pugi::xml_node& node);
    static pugi::xml_node SerializeAwardable(pugi::xml_node parent, const Awardable& awardable);

protected:
    void ReadAwardables(const pugi::xml_node& node);
    void WriteAwardables(pugi::xml_node element) const;
};

/// Texts by language under one element ("Title", "Body"), as "LocalizedString" children.
class XmlLocalizedStringList : public ISerializableToXML
{
public:
    static constexpr std::string_view TAG_LOCALIZED_STRING = "LocalizedString";
    static constexpr std::string_view ATTRIBUTE_LOCALE = "locale";

    explicit XmlLocalizedStringList(std::string tag) : tag(std::move(tag)) {}
    /// Keeps the element's name as it was written.
    explicit XmlLocalizedStringList(const pugi::xml_node& node);

    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    std::string tag;
    LocalizedStringList list;
};

class GiveAwardablesAction : public ISupportAction, public XmlAwardablesList
{
public:
    static constexpr std::string_view TAG = "GiveAwardables";

    GiveAwardablesAction() = default;
    explicit GiveAwardablesAction(const pugi::xml_node& node);
    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    std::optional<std::string> Source;
    std::optional<std::string> Reason;
};

class GivePurchasableAction : public ISupportAction
{
public:
    static constexpr std::string_view TAG = "GivePurchasable";

    GivePurchasableAction() = default;
    explicit GivePurchasableAction(const pugi::xml_node& node);
    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    std::optional<std::string> Id;
    bool CreateTransactionRecord = true;
    bool IncrementTimesPurchased = true;
    bool UpdateLastTimePurchased = true;
    bool IncrementTimesViewed = false;
    bool UpdateLastTimeViewed = false;
    std::string Reason = "Player Support";
    std::string Source = "PlayerSupportProfile";
};

class MailLetterAction : public ISupportAction, public XmlAwardablesList
{
public:
    static constexpr std::string_view TAG = "MailLetter";

    /// A new random GUID.
    MailLetterAction();
    /// Raises `FormatError` without a readable "guid".
    explicit MailLetterAction(const pugi::xml_node& node);
    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    /// The 36-character lower-case form.
    std::string Guid;
    std::optional<std::string> Category;
    std::optional<std::string> AutoDisplayLocation;
    /// UTC when the text named a zone.
    std::optional<Base::DateTime> DateSent;
    XmlLocalizedStringList Titles{"Title"};
    XmlLocalizedStringList Bodies{"Body"};
};

class MessageAction : public ISupportAction
{
public:
    static constexpr std::string_view TAG = "Message";
    static constexpr std::string_view DEFAULT_LOCATION = "systemLoaderCompletes";

    MessageAction() = default;
    explicit MessageAction(const pugi::xml_node& node);
    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    std::string Message;
    std::optional<std::string> MessageDispatchLocation = std::string(DEFAULT_LOCATION);
};

using Base::ParseGuid;

} // namespace Vantor
