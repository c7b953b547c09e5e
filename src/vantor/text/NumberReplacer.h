#pragma once

#include "base/DateTime.h"
#include "base/TextFormat.h"
#include "vantor/messaging/SmartDictionary.h"
#include "vantor/text/ITextFormatter.h"

#include <tsl/ordered_map.h>

#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

/// Replaces tags such as "<number=gold format=N0>" or "<number key=gold scale=0.5 floor>" by the caller's number
/// for the key, with arithmetic and a format applied (see `Format`). A tag whose key the replacer does not know
/// gives "?". Tags of other kinds ("<b>") stay as written. Subclasses change the tag word and where the numbers come
/// from.
class NumberReplacer : public ITextFormatter
{
public:
    using Map = tsl::ordered_map<std::string, double>;

    static inline const HashedString PropertyKey{"key"};
    static inline const HashedString PropertyFormat{"format"};
    static inline const HashedString PropertyFloor{"floor"};
    static inline const HashedString PropertyCeiling{"ceil"};
    static inline const HashedString PropertyInvert{"invert"};
    static inline const HashedString PropertyAbsoluteValue{"abs"};
    static inline const HashedString PropertyTranslation{"translate"};
    static inline const HashedString PropertyAdd{"add"};
    static inline const HashedString PropertyScale{"scale"};
    static inline const HashedString PropertyMultiply{"multiply"};
    static inline const HashedString PropertyMod{"mod"};
    static inline const HashedString PropertyTruncateDecimals{"truncatePlaces"};

    /// The word that a tag starts with, letters in any case.
    virtual std::string_view tag() const { return "number"; }
    /// The separators that numbers are written with: the invariant ones.
    virtual const Base::NumberSymbols& CurrentCulture() const;
    virtual bool DoesTagApply(std::string_view tagInsideText) const;
    /// The "key" property, else the property named like the tag; none when neither has a value.
    virtual std::optional<std::string> GetKey(const SmartDictionary& tagProperties) const;
    virtual bool ContainsKey(const std::string& key) const { return m_numbers.contains(key); }
    virtual double GetNumber(const std::string& key) const;
    std::string FormatText(std::string input) override;
    virtual void AddReplacement(std::string_view tagInsideText, std::string& output);

    /// translate + number + add, inverted when the tag says "invert", times scale and multiply; then "mod", "floor",
    /// "ceil", "abs" and "truncatePlaces" in that order, and the format ("F0" by default). Numbers too large for
    /// truncation, and infinities, pass through whole.
    static std::string Format(double number, const SmartDictionary& properties, const Base::NumberSymbols& culture);

    /// "totalDays", "totalHours", "totalMinutes" as fractions and "days", "hours", "minutes", "seconds" as the whole
    /// parts of the span.
    void AddDefaultTimeSpanKeys(Base::TimeSpan timeSpan);

    /// Adds or replaces.
    double& operator[](const std::string& key) { return m_numbers[key]; }
    bool Remove(const std::string& key) { return m_numbers.erase(key) > 0; }
    void Clear() { m_numbers.clear(); }
    const Map& Numbers() const { return m_numbers; }

    char ReplacementPrefix = '<';
    char ReplacementSuffix = '>';

private:
    Map m_numbers;
    SmartDictionary m_properties;
};

} // namespace Vantor
