/*
 * Combines flat amounts, fractions and two sorts of multiplier into one value, and gathers
 * labelled ones by kind. Stacking works part by part and the parts meet only when a result is
 * calculated, so a flat bonus is scaled by every percentage, whichever came first. The text and
 * JSON readers build the same four-part numbers and raise `FormatError` for malformed input. An
 * aggregation runs from the kind's list through the target filter to one stacked number.
 */
#include "vantor/economy/StackableNumber.h"

#include "base/Errors.h"
#include "base/Text.h"
#include "base/TextFormat.h"

#include <boost/json.hpp>

#include <cctype>

namespace Vantor
{

// Copies the accepted characters into `plain` without the number's sign or separators, converts
// that once and applies the sign last. The whole trimmed text must be used up, so "12a" fails.
double ParseInvariantNumber(std::string_view text, bool currencyStyle)
{
    const auto fail = [&]() -> double {
        throw Base::FormatError("The input string '" + std::string(text) + "' was not in a correct format");
    };
    std::string_view rest = Base::Trim(text);
    bool negative = false;
    bool signed_ = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
    {
        negative = rest.front() == '-';
        signed_ = true;
        rest.remove_prefix(1);
    }
    // A trailing sign counts only when no leading one was read: "5-" gives -5, while "-5-" keeps
    // its last sign and fails as a leftover.
    if (currencyStyle && !signed_ && !rest.empty() && (rest.back() == '+' || rest.back() == '-'))
    {
        negative = rest.back() == '-';
        rest.remove_suffix(1);
    }
    std::string plain;
    std::size_t at = 0;
    bool digits = false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Commas are skipped once a digit was seen, and group sizes are not checked: "1,234" and
    // "12,34" both give 1234, but ",5" fails.
    for (; at < rest.size() && (isDigit(rest[at]) || (rest[at] == ',' && digits)); ++at)
        if (rest[at] != ',')
        {
            plain.push_back(rest[at]);
            digits = true;
        }
    // `digits` carries over from the whole part, so ".5" passes and a lone "." does not.
    if (at < rest.size() && rest[at] == '.')
    {
        plain.push_back('.');
        for (++at; at < rest.size() && isDigit(rest[at]); ++at)
        {
            plain.push_back(rest[at]);
            digits = true;
        }
    }
    if (!digits)
        return fail();
    // An exponent needs a digit of its own: "1e-2" gives 0.01 and "1e" fails. In currency style
    // the "e" stays unread and fails as a leftover.
    if (!currencyStyle && at < rest.size() && (rest[at] == 'e' || rest[at] == 'E'))
    {
        plain.push_back('e');
        ++at;
        if (at < rest.size() && (rest[at] == '+' || rest[at] == '-'))
            plain.push_back(rest[at++]);
        const auto start = at;
        for (; at < rest.size() && isDigit(rest[at]); ++at)
            plain.push_back(rest[at]);
        if (at == start)
            return fail();
    }
    if (at != rest.size())
        return fail();
    const double value = Base::ParseDouble(plain);
    return negative ? -value : value;
}

double StackableNumber::result() const
{
    return flat * (percent + 1) * additiveMultiplier.value_or(1) * multiplier;
}

// The additive part stays absent only when both sides lack it. Counting an absent one as 1 would
// shift the sum: none stacked with 2 must give 2, not 3. Two additive multipliers of 2 and 3 make
// a factor of 5, two plain ones a factor of 6.
StackableNumber operator*(const StackableNumber& lhs, const StackableNumber& rhs)
{
    std::optional<double> additive = !lhs.additiveMultiplier ? rhs.additiveMultiplier
                                     : !rhs.additiveMultiplier
                                         ? lhs.additiveMultiplier
                                         : std::optional<double>(*lhs.additiveMultiplier + *rhs.additiveMultiplier);
    return {lhs.flat + rhs.flat, lhs.percent + rhs.percent, additive, lhs.multiplier * rhs.multiplier};
}

// From 100, with a flat 20, a percent of 0.5, additive multipliers 2 and 1 and a multiplier of 2,
// the stack is {120, 0.5, 3, 2} and the value 2 x (120 x 1.5 x 3) = 1080. Without numbers the
// initial value comes back.
double StackableNumber::Calculate(double initialValue, std::span<const StackableNumber> numbers)
{
    StackableNumber stacked = Flat(initialValue);
    for (const auto& number : numbers)
        stacked = stacked * number;
    // The same factors as in `result`, grouped differently, so the last bits of the two may
    // differ.
    return stacked.multiplier * (stacked.flat * (stacked.percent + 1) * stacked.additiveMultiplier.value_or(1));
}

StackableNumber StackableNumber::ParsePrettyString(std::string_view text)
{
    // The suffix decides before any prefix, so "x5%" is read as a percentage and fails on its "x".
    if (!text.empty() && text.back() == '%')
        return Percent(ParseInvariantNumber(text.substr(0, text.size() - 1)));
    if (text.starts_with("+x"))
        return AdditiveMultipier(ParseInvariantNumber(text.substr(2)));
    if (text.starts_with("x"))
        return Multipier(ParseInvariantNumber(text.substr(1)));
    // Currency style makes "5-" a valid flat amount and "1e3" an invalid one, while the three
    // forms above accept an exponent. An empty text also ends here and fails for want of digits.
    return Flat(ParseInvariantNumber(text, true));
}

std::string StackableNumber::ToString() const
{
    return "[" + Base::ToText(flat) + ", " + Base::ToText(percent) + ", " +
           (additiveMultiplier ? Base::ToText(*additiveMultiplier) : "") + ", " + Base::ToText(multiplier) + "]";
}

namespace
{

// Null counts as absent and gives the fallback; integers are converted to double.
double NumberMember(const boost::json::object& object, std::string_view name, double fallback)
{
    const auto* member = object.if_contains(name);
    if (!member || member->is_null())
        return fallback;
    if (!member->is_number())
        throw Base::FormatError("\"" + std::string(name) + "\" is not a number");
    return member->to_number<double>();
}

// The reference points into `json`, which must outlive it.
const boost::json::object& ObjectOf(const boost::json::value& json, const char* what)
{
    if (const auto* object = json.if_object())
        return *object;
    throw Base::FormatError(std::string(what) + " is not a JSON object");
}

} // namespace

boost::json::value StackableNumber::ToJson() const
{
    // Null keeps an absent additive multiplier apart from a present 0, which would turn the whole
    // result into 0.
    return boost::json::object{{"flat", flat},
                               {"percent", percent},
                               {"additiveMultiplier", additiveMultiplier ? boost::json::value(boost::json::object{
                                                                               {"value", *additiveMultiplier}})
                                                                         : boost::json::value(nullptr)},
                               {"multiplier", multiplier}};
}

// The fallbacks are the parts of `identity`, so an empty object reads as a number that changes
// nothing when stacked.
StackableNumber StackableNumber::FromJson(const boost::json::value& json)
{
    const auto& object = ObjectOf(json, "A stackable number");
    StackableNumber number(NumberMember(object, "flat", 0), NumberMember(object, "percent", 0),
                           NumberMember(object, "multiplier", 1));
    if (const auto* additive = object.if_contains("additiveMultiplier"); additive && !additive->is_null())
        number.additiveMultiplier = NumberMember(ObjectOf(*additive, "An additive multiplier"), "value", 0);
    return number;
}

std::string Modifier::ToString() const
{
    return "{kind: " + kind.ToString() + ", number: " + number.ToString() + ", target: " + target.ToString() +
           ", source: " + source.ToString() + "}";
}

boost::json::value Modifier::ToJson() const
{
    boost::json::object json{
        {"kind", kind.IsNull() ? boost::json::value(nullptr) : boost::json::value(kind.ToString())},
        {"number", number.ToJson()}};
    if (!target.IsNull())
        json["target"] = target.ToString();
    if (!source.IsNull())
        json["source"] = source.ToString();
    return json;
}

Modifier Modifier::FromJson(const boost::json::value& json)
{
    const auto& object = ObjectOf(json, "A modifier");
    // A null member counts as missing: an error for a required name, a default `HashedString` for
    // an optional one.
    const auto text = [&](std::string_view name, bool required) -> HashedString {
        const auto* member = object.if_contains(name);
        if (!member || member->is_null())
        {
            if (required)
                throw Base::FormatError("A modifier needs \"" + std::string(name) + "\"");
            return {};
        }
        if (!member->is_string())
            throw Base::FormatError("\"" + std::string(name) + "\" is not a text");
        return HashedString(std::string_view(member->as_string()));
    };
    const auto* number = object.if_contains("number");
    if (!number || number->is_null())
        throw Base::FormatError("A modifier needs \"number\"");
    return {text("kind", true), StackableNumber::FromJson(*number), text("target", false), text("source", false)};
}

void ModifierDictionary::AddModifier(const Modifier& modifier)
{
    GetModifierList(modifier.kind).Add(modifier);
}

// The reference survives later insertions, since an `unordered_map` does not move its elements
// when it grows.
ModifierList& ModifierDictionary::GetModifierList(const HashedString& kind)
{
    return modifierLists[kind];
}

// Returns copies, so later changes to the list do not reach the result. Asking for an unknown kind
// adds an empty list for it, so even this lookup may change `modifierLists`.
std::vector<Modifier> ModifierDictionary::GetModifiers(const HashedString& kind, std::span<const HashedString> targets)
{
    std::vector<Modifier> found;
    for (const auto& modifier : GetModifierList(kind))
    {
        // A modifier without a target applies even when `targets` is empty. The loop stops at the
        // first match, so a target listed twice does not add the modifier twice.
        bool applies = HashedString::IsNullOrEmpty(modifier.target);
        for (std::size_t i = 0; !applies && i < targets.size(); ++i)
            applies = modifier.target.Equals(targets[i]);
        if (applies)
            found.push_back(modifier);
    }
    return found;
}

// Without a match this is `identity`, whose own `result` is 0 because its flat part is 0; stacked
// onto `Flat(100)` it leaves 100.
StackableNumber ModifierDictionary::GetAggregatedModifier(const HashedString& kind,
                                                          std::span<const HashedString> targets)
{
    auto stacked = StackableNumber::identity();
    for (const auto& modifier : GetModifiers(kind, targets))
        stacked = stacked * modifier.number;
    return stacked;
}

void ModifierDictionary::Clear()
{
    // Only the contents go, so references handed out by `GetModifierList` stay valid.
    for (auto& [kind, list] : modifierLists)
        list.Clear();
}

} // namespace Vantor
