/*
 * Converts support actions between XML elements and objects: the constructors read an element, and
 * ToXml appends a new one to the given parent and returns it. Awardables and localized texts have
 * shared readers and writers, which the actions call on their own element, so awardables sit
 * directly beneath the action. Optional attributes that are absent keep their defaults or stay
 * none, and unknown children are skipped. A letter without a valid GUID raises an error, so no
 * object comes of it.
 */
#include "vantor/support/SupportActions.h"

#include "base/Errors.h"
#include "base/TextFormat.h"
#include "runtime/random/Random.h"

#include <cctype>

namespace Vantor
{

namespace
{

bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can become.
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(left[i])) != std::tolower(static_cast<unsigned char>(right[i])))
            return false;
    return true;
}

/// True exactly for "true" in any case; an absent attribute keeps `fallback`.
bool ReadFlag(const pugi::xml_node& node, std::string_view name, bool fallback)
{
    const auto text = XmlExtensions::GetAttribute(node, name);
    return text ? EqualsIgnoringCase(*text, "true") : fallback;
}

// The capitalised spelling reads back correctly because ReadFlag ignores case.
const char* FlagText(bool value)
{
    return value ? "True" : "False";
}

} // namespace

// An absent kind or quantity leaves the value that a fresh Awardable has.
Awardable XmlAwardablesList::DeserializeAwardable(const pugi::xml_node& node)
{
    Awardable awardable;
    if (const auto kind = XmlExtensions::GetAttribute(node, ATTRIBUTE_KIND))
        awardable.kind = HashedString(*kind);
    if (const auto quantity = XmlExtensions::GetAttribute(node, ATTRIBUTE_QUANTITY))
        awardable.quantity = Base::ParseDouble(*quantity);
    awardable.isHidden = ReadFlag(node, ATTRIBUTE_HIDDEN, false);
    for (const auto& child : node.children())
    {
        if (child.type() != pugi::node_element || !XmlSerializer::NameEquals(child, TAG_COMPONENT))
            continue;
        // The list is made at the first component, so an awardable without any keeps none rather
        // than an empty list.
        if (!awardable.components)
            awardable.components.emplace();
        // A component without a value is stored as none and keeps its place: a component "a"
        // followed by a bare one gives two entries, "a" and none.
        awardable.components->push_back(XmlExtensions::GetAttribute(child, ATTRIBUTE_VALUE));
    }
    return awardable;
}

pugi::xml_node XmlAwardablesList::SerializeAwardable(pugi::xml_node parent, const Awardable& awardable)
{
    auto element = XmlExtensions::AddChild(parent, TAG_AWARDABLE);
    XmlExtensions::SetAttribute(element, ATTRIBUTE_KIND, awardable.kind.ToString());
    XmlExtensions::SetAttribute(element, ATTRIBUTE_QUANTITY, Base::ToText(awardable.quantity));
    XmlExtensions::SetAttribute(element, ATTRIBUTE_HIDDEN, FlagText(awardable.isHidden));
    // A list that is present but empty writes no children, and therefore reads back as none.
    if (awardable.components)
        for (const auto& component : *awardable.components)
        {
            auto child = XmlExtensions::AddChild(element, TAG_COMPONENT);
            // The child is added even when the component is none; leaving it out would shift the
            // positions of those after it.
            if (component)
                XmlExtensions::SetAttribute(child, ATTRIBUTE_VALUE, *component);
        }
    return element;
}

// Appends to the list without clearing it; the constructors call it once, on an empty list.
void XmlAwardablesList::ReadAwardables(const pugi::xml_node& node)
{
    for (const auto& child : node.children())
        if (child.type() == pugi::node_element && XmlSerializer::NameEquals(child, TAG_AWARDABLE))
            Awardables.push_back(DeserializeAwardable(child));
}

void XmlAwardablesList::WriteAwardables(pugi::xml_node element) const
{
    for (const auto& awardable : Awardables)
        SerializeAwardable(element, awardable);
}

XmlLocalizedStringList::XmlLocalizedStringList(const pugi::xml_node& node) : tag(node.name())
{
    for (const auto& child : node.children())
    {
        if (child.type() != pugi::node_element || !XmlSerializer::NameEquals(child, TAG_LOCALIZED_STRING))
            continue;
        LocalizedString entry;
        entry.language = XmlExtensions::GetAttribute(child, ATTRIBUTE_LOCALE);
        // Takes the first text or CDATA node directly under the element, and an empty text when
        // there is none.
        entry.value = child.text().get();
        list.entries.push_back(std::move(entry));
    }
}

// The element is written even when the list has no entries, under the tag as it was read.
pugi::xml_node XmlLocalizedStringList::ToXml(pugi::xml_node parent) const
{
    auto element = XmlExtensions::AddChild(parent, tag);
    for (const auto& entry : list.entries)
    {
        auto child = XmlExtensions::AddChild(element, TAG_LOCALIZED_STRING);
        // An entry without a language gets no attribute, so it also reads back without one.
        XmlExtensions::SetAttributeIfNotNull(child, ATTRIBUTE_LOCALE, entry.language);
        child.text().set(entry.value.c_str());
    }
    return element;
}

GiveAwardablesAction::GiveAwardablesAction(const pugi::xml_node& node)
{
    Source = XmlExtensions::GetAttribute(node, "source");
    Reason = XmlExtensions::GetAttribute(node, "reason");
    ReadAwardables(node);
}

pugi::xml_node GiveAwardablesAction::ToXml(pugi::xml_node parent) const
{
    auto element = XmlExtensions::AddChild(parent, TAG);
    XmlExtensions::SetAttributeIfNotNull(element, "source", Source);
    XmlExtensions::SetAttributeIfNotNull(element, "reason", Reason);
    WriteAwardables(element);
    return element;
}

GivePurchasableAction::GivePurchasableAction(const pugi::xml_node& node)
{
    Id = XmlExtensions::GetAttribute(node, "id");
    // The member passed as fallback already holds its initial value from the class, so an absent
    // flag keeps true for the first three and false for the two about viewing. A present flag with
    // other text, such as "1", reads as false.
    CreateTransactionRecord = ReadFlag(node, "createTransactionRecord", CreateTransactionRecord);
    IncrementTimesPurchased = ReadFlag(node, "incrementTimesPurchased", IncrementTimesPurchased);
    UpdateLastTimePurchased = ReadFlag(node, "updateLastTimePurchased", UpdateLastTimePurchased);
    IncrementTimesViewed = ReadFlag(node, "incrementTimesViewed", IncrementTimesViewed);
    UpdateLastTimeViewed = ReadFlag(node, "updateLastTimeViewed", UpdateLastTimeViewed);
    Reason = XmlExtensions::GetAttribute(node, "reason").value_or(Reason);
    Source = XmlExtensions::GetAttribute(node, "source").value_or(Source);
}

pugi::xml_node GivePurchasableAction::ToXml(pugi::xml_node parent) const
{
    auto element = XmlExtensions::AddChild(parent, TAG);
    XmlExtensions::SetAttribute(element, "id", Id.value_or(""));
    // The flags are written even at their defaults, so a stored action keeps its meaning if those
    // defaults change.
    XmlExtensions::SetAttribute(element, "createTransactionRecord", FlagText(CreateTransactionRecord));
    XmlExtensions::SetAttribute(element, "incrementTimesPurchased", FlagText(IncrementTimesPurchased));
    XmlExtensions::SetAttribute(element, "updateLastTimePurchased", FlagText(UpdateLastTimePurchased));
    XmlExtensions::SetAttribute(element, "incrementTimesViewed", FlagText(IncrementTimesViewed));
    XmlExtensions::SetAttribute(element, "updateLastTimeViewed", FlagText(UpdateLastTimeViewed));
    XmlExtensions::SetAttribute(element, "reason", Reason);
    XmlExtensions::SetAttribute(element, "source", Source);
    return element;
}

MailLetterAction::MailLetterAction() : Guid(Runtime::Random::NewGuid()) {}

MailLetterAction::MailLetterAction(const pugi::xml_node& node)
{
    const auto guid = XmlExtensions::GetAttribute(node, "guid");
    if (!guid)
        throw Base::FormatError("The letter has no \"guid\"");
    // The parsed form is stored instead of the raw text, so letters whose GUIDs differ only in
    // letter case end up with the same Guid.
    const auto parsed = ParseGuid(*guid);
    if (!parsed)
        throw Base::FormatError("The letter's \"guid\" is no GUID: " + *guid);
    Guid = *parsed;
    Category = XmlExtensions::GetAttribute(node, "category");
    AutoDisplayLocation = XmlExtensions::GetAttribute(node, "autoDisplayLocation");
    if (const auto date = XmlExtensions::GetAttribute(node, "dateSent"))
        // A zone is converted to UTC; a date without one is taken as written. An unreadable date counts as absent.
        if (auto parsed = Base::TryParseDate(*date, {}, Base::DateZones::KeepUtc))
        {
            // Only the label changes here, not the clock time. This `parsed` is the date and hides
            // the GUID of the same name above.
            if (parsed->kind == Base::DateTimeKind::Local)
                parsed->kind = Base::DateTimeKind::Utc;
            DateSent = parsed;
        }
    ReadAwardables(node);
    for (const auto& child : node.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        // The tag starts as "Title" and takes the spelling of the element read. A later matching
        // element replaces the earlier texts instead of adding to them; the same goes for the
        // bodies.
        if (XmlSerializer::NameEquals(child, Titles.tag))
            Titles = XmlLocalizedStringList(child);
        else if (XmlSerializer::NameEquals(child, Bodies.tag))
            Bodies = XmlLocalizedStringList(child);
    }
}

pugi::xml_node MailLetterAction::ToXml(pugi::xml_node parent) const
{
    auto element = XmlExtensions::AddChild(parent, TAG);
    WriteAwardables(element);
    XmlExtensions::SetAttribute(element, "guid", Guid);
    XmlExtensions::SetAttributeIfNotNull(element, "category", Category);
    XmlExtensions::SetAttributeIfNotNull(element, "autoDisplayLocation", AutoDisplayLocation);
    // Month comes first, on a 24-hour clock, with no zone and no fractions: 5 March 2024, 14:07:09
    // becomes "03/05/2024 14:07:09". Reading that back takes it as written.
    if (DateSent)
        XmlExtensions::SetAttribute(element, "dateSent", Base::FormatDate(*DateSent, "MM/dd/yyyy HH:mm:ss"));
    Titles.ToXml(element);
    Bodies.ToXml(element);
    return element;
}

// The message is the element's own text, not an attribute. Without "where" the location is
// DEFAULT_LOCATION, so an action read from XML has one.
MessageAction::MessageAction(const pugi::xml_node& node)
    : Message(node.text().get()),
      MessageDispatchLocation(XmlExtensions::GetAttribute(node, "where", std::string(DEFAULT_LOCATION)))
{}

pugi::xml_node MessageAction::ToXml(pugi::xml_node parent) const
{
    auto element = XmlExtensions::AddChild(parent, TAG);
    element.text().set(Message.c_str());
    // A location of none is left out, and reading the element again then yields the default
    // location, not none.
    XmlExtensions::SetAttributeIfNotNull(element, "where", MessageDispatchLocation);
    return element;
}

} // namespace Vantor
