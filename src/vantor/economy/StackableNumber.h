#pragma once

// How bonuses and penalties change a base value: flat amounts, percentages, multipliers that add up with others of
// their sort, and plain multipliers. Any number of them stack into one, in any order.

#include "vantor/messaging/HashedString.h"

#include <boost/json/value.hpp>

#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor
{

struct StackableNumber
{
    double flat = 0;
    /// A fraction: 0.1 adds a tenth.
    double percent = 0;
    /// Present values add up; absent is a factor of 1.
    std::optional<double> additiveMultiplier;
    double multiplier = 1;

    constexpr StackableNumber() = default;
    constexpr StackableNumber(double flat, double percent, double multiplier)
        : flat(flat), percent(percent), multiplier(multiplier)
    {}
    constexpr StackableNumber(double flat, double percent, std::optional<double> additiveMultiplier, double multiplier)
        : flat(flat), percent(percent), additiveMultiplier(additiveMultiplier), multiplier(multiplier)
    {}

    static constexpr StackableNumber identity() { return {}; }
    static constexpr StackableNumber Flat(double value) { return {value, 0, 1}; }
    static constexpr StackableNumber Percent(double value) { return {0, value, 1}; }
    // Both names are spelt so in the data that uses them.
    static constexpr StackableNumber AdditiveMultipier(double value) { return {0, 0, value, 1}; }
    static constexpr StackableNumber Multipier(double value) { return {0, 0, value}; }

    /// flat x (percent + 1) x (additive multiplier or 1) x multiplier, left to right.
    double result() const;

    /// Starts from {initialValue, 0, none, 1}, stacks every number in order and applies the stack.
    static double Calculate(double initialValue, std::span<const StackableNumber> numbers);
    /// "10%" a percent part (as written), "+x2" an additive multiplier, "x1.5" a multiplier, anything else a flat
    /// amount. A text that is no number raises `FormatError`.
    static StackableNumber ParsePrettyString(std::string_view text);

    /// "[flat, percent, additive, multiplier]", an absent additive multiplier empty.
    std::string ToString() const;
    /// {"flat", "percent", "additiveMultiplier": {"value"} or null, "multiplier"}.
    boost::json::value ToJson() const;
    static StackableNumber FromJson(const boost::json::value& json);

    friend bool operator==(const StackableNumber&, const StackableNumber&) = default;
};

/// Stacks: flats and percents add, additive multipliers add, multipliers multiply.
StackableNumber operator*(const StackableNumber& lhs, const StackableNumber& rhs);

/// A stackable number labelled with the kind of value it changes, the one target it is restricted to (none: all of
/// them) and where it comes from.
struct Modifier
{
    HashedString kind;
    StackableNumber number;
    HashedString target;
    HashedString source;

    Modifier() = default;
    Modifier(HashedString kind, StackableNumber number, HashedString target = {}, HashedString source = {})
        : kind(std::move(kind)), number(number), target(std::move(target)), source(std::move(source))
    {}

    /// "{kind: K, number: [...], target: T, source: S}", absent parts empty.
    std::string ToString() const;
    /// "kind" and "number" are required when read; an absent target or source is left out.
    boost::json::value ToJson() const;
    static Modifier FromJson(const boost::json::value& json);
};

/// Modifiers in insertion order.
class ModifierList
{
public:
    void Add(const Modifier& modifier) { m_modifiers.push_back(modifier); }
    void Clear() { m_modifiers.clear(); }
    std::list<Modifier>::const_iterator begin() const { return m_modifiers.begin(); }
    std::list<Modifier>::const_iterator end() const { return m_modifiers.end(); }
    std::size_t Count() const { return m_modifiers.size(); }

private:
    std::list<Modifier> m_modifiers;
};

/// Modifiers by kind; aggregates the ones that apply to a set of targets.
class ModifierDictionary
{
public:
    void AddModifier(const Modifier& modifier);
    /// The kind's list, made empty when the kind is new.
    ModifierList& GetModifierList(const HashedString& kind);
    /// The kind's modifiers without a target or with one of `targets` (by hash), in insertion order.
    std::vector<Modifier> GetModifiers(const HashedString& kind, std::span<const HashedString> targets);
    /// `identity` with every modifier of `GetModifiers` stacked onto it in order.
    StackableNumber GetAggregatedModifier(const HashedString& kind, std::span<const HashedString> targets);
    /// Empties every list; the kinds stay known.
    void Clear();

    std::unordered_map<HashedString, ModifierList, HashedString::Hasher> modifierLists;
};

} // namespace Vantor

namespace Vantor
{

/// Reads a number as the invariant culture writes it: blanks around, a leading sign, digits with thousands
/// separators, a decimal point, and an exponent. `currencyStyle` instead allows a trailing sign and no exponent, as
/// the flat form of `ParsePrettyString` reads. Raises `FormatError`.
double ParseInvariantNumber(std::string_view text, bool currencyStyle = false);

} // namespace Vantor
