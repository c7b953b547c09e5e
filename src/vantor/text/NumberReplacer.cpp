/*
 * Turns each matching tag into a formatted number. `FormatText` finds the tags and
 * `AddReplacement` parses their properties into one member dictionary, then asks the virtual
 * `GetKey`, `ContainsKey` and `GetNumber` for the value. `Format` does the arithmetic from its
 * arguments alone, so other replacers can use it without an instance.
 */
#include "vantor/text/NumberReplacer.h"

#include "vantor/maths/MathTools.h"
#include "vantor/text/TextTools.h"

#include <cmath>

namespace Vantor
{

const Base::NumberSymbols& NumberReplacer::CurrentCulture() const
{
    return Base::NumberSymbolSets::invariant;
}

bool NumberReplacer::DoesTagApply(std::string_view tagInsideText) const
{
    return TextTools::TagStartsWith(tagInsideText, tag());
}

std::optional<std::string> NumberReplacer::GetKey(const SmartDictionary& tagProperties) const
{
    if (auto key = tagProperties.GetValue<std::optional<std::string>>(PropertyKey))
        return key;
    // Follows the virtual `tag()`, so a subclass with another tag word also reads its key from
    // that word.
    return tagProperties.GetValue<std::optional<std::string>>(HashedString(tag()));
}

// An unknown key gives 0, which `AddReplacement` avoids by asking `ContainsKey` first. A subclass
// that overrides one of the two must keep the other in step.
double NumberReplacer::GetNumber(const std::string& key) const
{
    const auto found = m_numbers.find(key);
    return found == m_numbers.end() ? 0.0 : found->second;
}

std::string NumberReplacer::FormatText(std::string input)
{
    return TextTools::FindAndReplaceTokens(
        std::move(input), ReplacementPrefix, ReplacementSuffix,
        [this](std::string_view token, std::string& output) { AddReplacement(token, output); },
        [this](std::string_view token) { return DoesTagApply(token); });
}

void NumberReplacer::AddReplacement(std::string_view tagInsideText, std::string& output)
{
    // Tested again because this method is public and can be called without the filter in
    // `FormatText`; other tags add nothing.
    if (!DoesTagApply(tagInsideText))
        return;
    TextTools::ParseTagProperties(m_properties, tagInsideText);
    const auto key = GetKey(m_properties);
    if (!key || key->empty() || !ContainsKey(*key))
    {
        output += '?';
        return;
    }
    output += Format(GetNumber(*key), m_properties, CurrentCulture());
}

// Number 8 with add 2, invert and scale 5 becomes 10, then 0.1, then 0.5 before formatting.
// Inverting zero gives infinity.
std::string NumberReplacer::Format(double number, const SmartDictionary& properties, const Base::NumberSymbols& culture)
{
    const auto format = properties.GetValue<std::string>(PropertyFormat, "F0");
    double value =
        properties.GetValue<double>(PropertyTranslation, 0) + number + properties.GetValue<double>(PropertyAdd, 0);
    if (properties.Contains(PropertyInvert))
        value = 1 / value;
    value *= properties.GetValue<double>(PropertyScale, 1) * properties.GetValue<double>(PropertyMultiply, 1);
    // `fmod` keeps the sign of the value: -7 with mod 3 gives -1.
    if (properties.Contains(PropertyMod))
        value = std::fmod(value, properties.GetValue<double>(PropertyMod, 1));
    if (properties.Contains(PropertyFloor))
        value = std::floor(value);
    if (properties.Contains(PropertyCeiling))
        value = std::ceil(value);
    // Comes after the rounding steps, so -1.5 with "floor" and "abs" gives 2, not 1.
    if (properties.Contains(PropertyAbsoluteValue))
        value = std::abs(value);
    if (properties.Contains(PropertyTruncateDecimals))
        if (const auto places = properties.GetValue<std::int32_t>(PropertyTruncateDecimals, 0); places >= 0)
            value = MathTools::TruncateDecimals(value, places);
    return TextTools::FormatNumber(value, format, culture);
}

// Stores a snapshot, so a running countdown must call this again. A span of 36 hours gives
// totalDays 1.5 and totalHours 36, but days 1 and hours 12. Division truncates toward zero, so in
// a negative span the whole parts are negative or zero.
void NumberReplacer::AddDefaultTimeSpanKeys(Base::TimeSpan timeSpan)
{
    using Span = Base::TimeSpan;
    const auto ticks = static_cast<double>(timeSpan.ticks);
    m_numbers["totalDays"] = ticks / Span::TicksPerDay;
    m_numbers["totalHours"] = ticks / Span::TicksPerHour;
    m_numbers["totalMinutes"] = ticks / Span::TicksPerMinute;
    const std::int64_t wholeDays = timeSpan.ticks / Span::TicksPerDay;
    m_numbers["days"] = static_cast<double>(wholeDays);
    m_numbers["hours"] = static_cast<double>(timeSpan.ticks / Span::TicksPerHour % 24);
    m_numbers["minutes"] = static_cast<double>(timeSpan.ticks / Span::TicksPerMinute % 60);
    m_numbers["seconds"] = static_cast<double>(timeSpan.ticks / Span::TicksPerSecond % 60);
}

} // namespace Vantor
