#pragma once

#include "base/TextFormat.h"
#include "vantor/messaging/SmartDictionary.h"
#include "vantor/text/ITextFormatter.h"

#include <tsl/ordered_map.h>

#include <string>
#include <string_view>

namespace Vantor
{

class Localizer;

/// Replaces tags such as "<shortnumber=coins>" by the caller's number shortened with the localizer's number names
/// (1500 as 1.50 K). The layout comes from a language text ("shortened_number" unless the tag names another with
/// "locKey"), localized with two replacers: one of texts holding the number, the name and a blank between them
/// ("{number}{numberSpace}{numberName}"), and one of numbers holding the shortened number ("<number format=0.0>").
/// Every tag gets "truncatePlaces=2" and "format=0.00" unless it says otherwise. An unknown key gives "?".
class ShortNumberReplacer : public ITextFormatter
{
public:
    using Map = tsl::ordered_map<std::string, double>;

    static inline const HashedString PropertySourceNumberKey{"key"};
    static inline const HashedString PropertyDestinationNumberKey{"destNumber"};
    static inline const HashedString PropertyLocalizationKey{"locKey"};
    static inline const HashedString PropertyDestinationNameKey{"destNameKey"};
    static inline const HashedString PropertyDestinationSpaceKey{"destSpaceKey"};
    static inline const HashedString PropertyFloorWithoutSuffix{"floorWithoutSuffix"};

    /// Added to every tag that lacks them.
    static const SmartDictionary& DefaultProperties();

    /// Texts come from the process-wide localizer of the localization system.
    ShortNumberReplacer();
    /// The localizer must outlive the replacer.
    explicit ShortNumberReplacer(Localizer& localizer) : m_localizer(&localizer) {}

    virtual std::string_view tag() const { return "shortnumber"; }
    virtual const Base::NumberSymbols& currentCulture() const;
    std::string FormatText(std::string input) override;

    /// Adds or replaces.
    double& operator[](const std::string& key) { return m_numbers[key]; }
    bool Contains(const std::string& key) const { return m_numbers.contains(key); }
    bool Remove(const std::string& key) { return m_numbers.erase(key) > 0; }
    void Clear() { m_numbers.clear(); }

    char ReplacementPrefix = '<';
    char ReplacementSuffix = '>';
    std::string DefaultLocalizationKey = "shortened_number";
    std::string DefaultDestinationNumberKey = "number";
    std::string DefaultDestinationNameKey = "numberName";
    std::string DefaultDestinationSpaceKey = "numberSpace";
    /// Rounds down the numbers that get no name, before the format ("floorWithoutSuffix" in a tag overrides it).
    bool FloorWithoutSuffix = false;

private:
    bool DoesTagApply(std::string_view tagInsideText) const;
    void AddReplacement(std::string_view tagInsideText, std::string& output);

    Localizer* m_localizer;
    Map m_numbers;
    SmartDictionary m_properties;
};

} // namespace Vantor
