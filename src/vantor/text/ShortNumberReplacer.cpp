/*
 * Writes large numbers in short form through a layout taken from the language. For each tag,
 * `AddReplacement` completes the properties with the defaults, has the localizer split the number
 * into a value and a name, and localizes the layout with replacers that hold these parts. The
 * layout's wording thus stays in the language data, and the code supplies only the keys.
 */
#include "vantor/text/ShortNumberReplacer.h"

#include "vantor/text/LocalizationSystem.h"
#include "vantor/text/NumberReplacer.h"
#include "vantor/text/TextReplacer.h"
#include "vantor/text/TextTools.h"

#include <cmath>

namespace Vantor
{

const SmartDictionary& ShortNumberReplacer::DefaultProperties()
{
    static const SmartDictionary defaults = [] {
        SmartDictionary properties;
        properties.Set(NumberReplacer::PropertyTruncateDecimals, 2);
        properties.Set(NumberReplacer::PropertyFormat, "0.00");
        return properties;
    }();
    return defaults;
}

ShortNumberReplacer::ShortNumberReplacer() : m_localizer(&LocalizationSystem::localizer()) {}

const Base::NumberSymbols& ShortNumberReplacer::currentCulture() const
{
    return Base::NumberSymbolSets::invariant;
}

std::string ShortNumberReplacer::FormatText(std::string input)
{
    return TextTools::FindAndReplaceTokens(
        std::move(input), ReplacementPrefix, ReplacementSuffix,
        [this](std::string_view token, std::string& output) { AddReplacement(token, output); },
        [this](std::string_view token) { return DoesTagApply(token); });
}

bool ShortNumberReplacer::DoesTagApply(std::string_view tagInsideText) const
{
    return TextTools::TagStartsWith(tagInsideText, tag());
}

void ShortNumberReplacer::AddReplacement(std::string_view tagInsideText, std::string& output)
{
    TextTools::ParseTagProperties(m_properties, tagInsideText);
    // Fills gaps only, so the tag's own settings win. The default truncation shows 1999, shortened
    // to 1.999 K, as 1.99 rather than rounding it up to 2.00.
    for (const auto& [name, value] : DefaultProperties())
        if (!m_properties.Contains(name))
            m_properties.Set(name, value);

    auto key = m_properties.GetValue<std::optional<std::string>>(PropertySourceNumberKey);
    if (!key)
        key = m_properties.GetValue<std::optional<std::string>>(HashedString(tag()));
    // A missing or empty key takes the same path as an unknown one.
    const auto found = key && !key->empty() ? m_numbers.find(*key) : m_numbers.end();
    if (found == m_numbers.end())
    {
        output += '?';
        return;
    }

    // These names must match the tags used in the chosen layout text.
    const auto localizationKey = m_properties.GetValue<std::string>(PropertyLocalizationKey, DefaultLocalizationKey);
    const auto numberKey =
        m_properties.GetValue<std::string>(PropertyDestinationNumberKey, DefaultDestinationNumberKey);
    const auto nameKey = m_properties.GetValue<std::string>(PropertyDestinationNameKey, DefaultDestinationNameKey);
    const auto spaceKey = m_properties.GetValue<std::string>(PropertyDestinationSpaceKey, DefaultDestinationSpaceKey);

    auto [number, name] = m_localizer->ShortenNumber(found->second);
    // A table entry with an empty name still divides the number, but counts as unnamed here and
    // gets no blank.
    const bool named = name && !name->empty();
    // Happens before both replacers are filled, so each sees the floored value: 7.8 without a name
    // is written as "7.00" by default.
    if (!named && m_properties.GetValue<bool>(PropertyFloorWithoutSuffix, FloorWithoutSuffix))
        number = std::floor(number);

    // Fresh replacers for every tag, so that no value of an earlier tag shows through a later one's layout.
    TextReplacer texts;
    texts[nameKey] = name.value_or("");
    texts[spaceKey] = named ? " " : "";
    // The tag's arithmetic acts on the shortened number: 1500 in thousands with scale 2 gives
    // "3.00". The `numbers` replacer below gets the plain 1.5, so that a number tag in the layout
    // can apply its own arithmetic and format.
    texts[numberKey] = NumberReplacer::Format(number, m_properties, currentCulture());
    NumberReplacer numbers;
    numbers[numberKey] = number;
    // The properties are read before the layout is localized, which may run this replacer again.
    output += m_localizer->Localize(HashedString(localizationKey), texts, numbers);
}

} // namespace Vantor
