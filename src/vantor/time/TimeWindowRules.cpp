/*
 * Decides for a given time whether a rule holds and when that changes, for fixed bounds, bounds
 * counted from an evaluated date, and repeating on and off spans. Within a `TimeWindow` the rules
 * get the time as an argument and take the evaluated date from the window. The four bounds also
 * work as XML requirements: `isSatisfied` then asks the active provider of `TimeSystem`, and the
 * relative ones keep a first evaluation time of their own. Start bounds include their instant and
 * end bounds exclude it, so a window that ends at noon and one that starts then do not overlap.
 */
#include "vantor/time/TimeWindowRules.h"

#include "base/Errors.h"
#include "base/TextFormat.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/reflection/TypeActivator.h"
#include "vantor/time/DateTimeTools.h"
#include "vantor/time/TimeSystem.h"
#include "vantor/time/TimeWindow.h"

#include <array>

namespace Vantor
{

namespace
{

using DateTimeTools::Add;
using DateTimeTools::Multiply;

// None when there is no time system, no active provider or no time known yet; `isSatisfied` is
// then false for start and end bounds alike.
std::optional<Base::DateTime> TrustedNow()
{
    if (!TimeSystem::exists())
        return std::nullopt;
    const auto provider = TimeSystem::instance()->timeProvider();
    return provider ? provider->currentTime() : std::nullopt;
}

// The three pieces of a cycling rule's text; further pieces are ignored.
std::array<std::string_view, 3> CyclePieces(std::string_view text)
{
    std::array<std::string_view, 3> pieces;
    std::size_t count = 0;
    // Commas and semicolons split alike: "a,b;c,d" gives "a", "b" and "c". The pieces are views
    // into the argument, so its text must outlive them.
    while (count < pieces.size())
    {
        const auto end = text.find_first_of(",;");
        // When no separator is left, `end` is `npos` and the piece takes the whole rest.
        pieces[count++] = text.substr(0, end);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    // Counts pieces, not their content: "a,b" fails here, while "a,," has three pieces, two of
    // them empty, and gets through to the parsers.
    if (count < pieces.size())
        throw Base::FormatError("A cycling rule needs a start, an on time and an off time");
    return pieces;
}

// Reads spans as well as dates, as the relative rules fetch their "time" through it. A missing
// attribute raises, but an empty one is returned as it is.
std::string DateAttribute(const pugi::xml_node& node, std::string_view name)
{
    const auto value = XmlExtensions::GetAttribute(node, name);
    if (!value)
        throw Base::FormatError("The rule <" + std::string(node.name()) + "> has no \"" + std::string(name) + "\"");
    return *value;
}

// An absent or empty attribute means that the rule has not been evaluated yet; `RelativeToXml`
// writes it empty in that case. Other text must be a date, or `ParseRuleDate` raises.
std::optional<Base::DateTime> FirstEvalTime(const pugi::xml_node& node)
{
    const auto value = XmlExtensions::GetAttribute(node, "firstEvalTime");
    if (!value || value->empty())
        return std::nullopt;
    return TimeWindowRules::ParseRuleDate(*value);
}

pugi::xml_node RelativeToXml(pugi::xml_node parent, const char* tag, Base::TimeSpan offset,
                             const std::optional<Base::DateTime>& first)
{
    auto node = XmlExtensions::AddChild(parent, tag);
    XmlExtensions::SetAttribute(node, "time", Base::ToText(offset));
    XmlExtensions::SetAttribute(node, "firstEvalTime", first ? Base::ToText(*first) : std::string());
    return node;
}

// The bounds are registered as requirements and as window rules, the cycles under `CyclingRule`
// alone. The constructor added here is the one from argument text, which both kinds have.
template <class Rule>
void RegisterRule(Runtime::TypeRegistry& registry, bool isRequirement)
{
    auto& type = isRequirement ? registry.Register<Rule, XmlRequirement, ITimeWindowRule>("Vantor")
                               : registry.Register<Rule, CyclingRule>("Vantor");
    ImportMarks::MarkImportable(type, ImportableTypeMethod::typeOnly);
    TypeConstructors::Add<Rule, std::string>(type);
}

} // namespace

namespace TimeWindowRules
{

void RegisterTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // This type stands for the whole set: once it is found, a further call changes nothing.
    if (registry.Find<ITimeWindowRule>())
        return;
    registry.Register<ITimeWindowRule>("Vantor");
    // Checked on its own, because it may be registered apart from the rules.
    if (!registry.Find<XmlRequirement>())
        registry.Register<XmlRequirement>("Vantor");
    // Goes ahead of the two cycles, which name it as their base.
    registry.Register<CyclingRule, ITimeWindowRule>("Vantor");
    RegisterRule<NoEarlierThanAbsolute>(registry, true);
    RegisterRule<NoLaterThanAbsolute>(registry, true);
    RegisterRule<NoEarlierThanRelative>(registry, true);
    RegisterRule<NoLaterThanRelative>(registry, true);
    RegisterRule<CyclingAbsolute>(registry, false);
    RegisterRule<CyclingRelative>(registry, false);
}

Base::DateTime ParseRuleDate(std::string_view text)
{
    const auto date = DateTimeTools::ParseUtc(text);
    // Raising instead of passing on none means that no rule comes into being with a date it could
    // not read.
    if (!date)
        throw Base::FormatError("\"" + std::string(text) + "\" is no date");
    return *date;
}

Base::TimeSpan ParseRuleSpan(std::string_view text)
{
    return Base::ParseSpan(text);
}

} // namespace TimeWindowRules

// --- the absolute bounds

NoEarlierThanAbsolute::NoEarlierThanAbsolute(std::string arguments)
    : startDate(TimeWindowRules::ParseRuleDate(arguments))
{}

NoEarlierThanAbsolute::NoEarlierThanAbsolute(const pugi::xml_node& node)
    : XmlRequirement(node), startDate(TimeWindowRules::ParseRuleDate(DateAttribute(node, "date")))
{}

bool NoEarlierThanAbsolute::IsTimeValid(Base::DateTime time, TimeWindow&)
{
    return time >= startDate;
}

// The same answer for every time. Once the start has passed, it is no longer later than the time
// asked, and `TimeWindow` skips it.
std::optional<Base::DateTime> NoEarlierThanAbsolute::GetNextValidTime(Base::DateTime, TimeWindow&)
{
    return startDate;
}

// Once begun, this rule holds for good, so it never closes a window.
std::optional<Base::DateTime> NoEarlierThanAbsolute::GetNextInvalidTime(Base::DateTime, TimeWindow&)
{
    return std::nullopt;
}

std::string NoEarlierThanAbsolute::GetArguments() const
{
    return Base::ToText(startDate);
}

bool NoEarlierThanAbsolute::isSatisfied() const
{
    const auto now = TrustedNow();
    return now && *now >= startDate;
}

pugi::xml_node NoEarlierThanAbsolute::ToXml(pugi::xml_node parent) const
{
    return XmlExtensions::SetAttribute(XmlExtensions::AddChild(parent, "NoEarlierThanAbsolute"), "date",
                                       GetArguments());
}

NoLaterThanAbsolute::NoLaterThanAbsolute(std::string arguments) : endDate(TimeWindowRules::ParseRuleDate(arguments)) {}

NoLaterThanAbsolute::NoLaterThanAbsolute(const pugi::xml_node& node)
    : XmlRequirement(node), endDate(TimeWindowRules::ParseRuleDate(DateAttribute(node, "date")))
{}

bool NoLaterThanAbsolute::IsTimeValid(Base::DateTime time, TimeWindow&)
{
    return time < endDate;
}

// Either the rule holds already or it is over for good, so there is no later time to offer.
std::optional<Base::DateTime> NoLaterThanAbsolute::GetNextValidTime(Base::DateTime, TimeWindow&)
{
    return std::nullopt;
}

// Also given when the end has passed, but `TimeWindow` asks for it only while all rules hold, when
// the end still lies ahead.
std::optional<Base::DateTime> NoLaterThanAbsolute::GetNextInvalidTime(Base::DateTime, TimeWindow&)
{
    return endDate;
}

std::string NoLaterThanAbsolute::GetArguments() const
{
    return Base::ToText(endDate);
}

bool NoLaterThanAbsolute::isSatisfied() const
{
    const auto now = TrustedNow();
    return now && *now < endDate;
}

pugi::xml_node NoLaterThanAbsolute::ToXml(pugi::xml_node parent) const
{
    return XmlExtensions::SetAttribute(XmlExtensions::AddChild(parent, "NoLaterThanAbsolute"), "date", GetArguments());
}

// --- the relative bounds

NoEarlierThanRelative::NoEarlierThanRelative(std::string arguments)
    : startDateOffset(TimeWindowRules::ParseRuleSpan(arguments))
{}

NoEarlierThanRelative::NoEarlierThanRelative(const pugi::xml_node& node)
    : XmlRequirement(node),
      startDateOffset(TimeWindowRules::ParseRuleSpan(DateAttribute(node, "time"))),
      _firstEvaluatedTime(FirstEvalTime(node))
{}

bool NoEarlierThanRelative::IsTimeValid(Base::DateTime time, TimeWindow& timeWindow)
{
    // Counts from the window's date and not from `_firstEvaluatedTime`, which serves the
    // requirement only. With an offset of two hours, a window evaluated at 10:00 opens at 12:00.
    return time >= Add(timeWindow.evaluatedDate(), startDateOffset);
}

std::optional<Base::DateTime> NoEarlierThanRelative::GetNextValidTime(Base::DateTime, TimeWindow& timeWindow)
{
    return Add(timeWindow.evaluatedDate(), startDateOffset);
}

std::optional<Base::DateTime> NoEarlierThanRelative::GetNextInvalidTime(Base::DateTime, TimeWindow&)
{
    return std::nullopt;
}

std::string NoEarlierThanRelative::GetArguments() const
{
    return Base::ToText(startDateOffset);
}

// The first call that finds a known time fixes the start of the count, though the method is const.
// While no time is known the field stays empty and the next call tries again; a date loaded from
// XML is kept.
std::optional<Base::DateTime> NoEarlierThanRelative::firstEvaluatedTime() const
{
    if (!_firstEvaluatedTime)
        _firstEvaluatedTime = TrustedNow();
    return _firstEvaluatedTime;
}

bool NoEarlierThanRelative::isSatisfied() const
{
    // Taken before `now`, so that a first evaluation made by this very call is not read after the
    // time it is compared with.
    const auto first = firstEvaluatedTime();
    const auto now = TrustedNow();
    return first && now && *now >= Add(*first, startDateOffset);
}

pugi::xml_node NoEarlierThanRelative::ToXml(pugi::xml_node parent) const
{
    // Writes the field itself: going through `firstEvaluatedTime()` would start the count merely
    // by saving.
    return RelativeToXml(parent, "NoEarlierThanRelative", startDateOffset, _firstEvaluatedTime);
}

NoLaterThanRelative::NoLaterThanRelative(std::string arguments)
    : endDateOffset(TimeWindowRules::ParseRuleSpan(arguments))
{}

NoLaterThanRelative::NoLaterThanRelative(const pugi::xml_node& node)
    : XmlRequirement(node),
      endDateOffset(TimeWindowRules::ParseRuleSpan(DateAttribute(node, "time"))),
      _firstEvaluatedTime(FirstEvalTime(node))
{}

bool NoLaterThanRelative::IsTimeValid(Base::DateTime time, TimeWindow& timeWindow)
{
    // With an offset of two hours, a window evaluated at 10:00 holds up to, but not at, 12:00.
    return time < Add(timeWindow.evaluatedDate(), endDateOffset);
}

std::optional<Base::DateTime> NoLaterThanRelative::GetNextValidTime(Base::DateTime, TimeWindow&)
{
    return std::nullopt;
}

std::optional<Base::DateTime> NoLaterThanRelative::GetNextInvalidTime(Base::DateTime, TimeWindow& timeWindow)
{
    // Worked out anew on each call, so the end moves along when the window's evaluated date is set
    // again.
    return Add(timeWindow.evaluatedDate(), endDateOffset);
}

std::string NoLaterThanRelative::GetArguments() const
{
    return Base::ToText(endDateOffset);
}

// Starts the countdown at the first call that finds a known time. From then on the deadline
// stands, and `ToXml` carries it into the saved node, so that a reload does not grant the span
// afresh.
std::optional<Base::DateTime> NoLaterThanRelative::firstEvaluatedTime() const
{
    if (!_firstEvaluatedTime)
        _firstEvaluatedTime = TrustedNow();
    return _firstEvaluatedTime;
}

bool NoLaterThanRelative::isSatisfied() const
{
    const auto first = firstEvaluatedTime();
    const auto now = TrustedNow();
    return first && now && *now < Add(*first, endDateOffset);
}

pugi::xml_node NoLaterThanRelative::ToXml(pugi::xml_node parent) const
{
    // A rule not evaluated yet is saved with an empty date, and starts its count only when it is
    // asked after loading.
    return RelativeToXml(parent, "NoLaterThanRelative", endDateOffset, _firstEvaluatedTime);
}

// --- the cycles

Base::TimeSpan CyclingRule::Length() const
{
    return DateTimeTools::Add(cycleOnTime, cycleOffTime);
}

// Finds the cycle around `time` by whole division. With a start at 00:00, two hours on and one
// off, 07:30 is 450 / 180 = 2 full cycles in, so the result is cycle 2, starting at 06:00.
CyclingRule::Cycle CyclingRule::CycleAt(Base::DateTime time, Base::DateTime start) const
{
    // A length of zero would divide by zero below; cycle 0, at the start itself, is used instead.
    const auto length = Length();
    // Truncated toward zero, so that every time before the start lies in cycle 0 at a negative offset.
    const std::int64_t number = length.ticks == 0 ? 0 : (time - start).ticks / length.ticks;
    return {number, Add(start, Multiply(length, number))};
}

bool CyclingRule::IsTimeValid(Base::DateTime time, TimeWindow& timeWindow)
{
    const auto cycle = CycleAt(time, Start(timeWindow));
    // In that example 07:30 lies 1:30 into its cycle and holds, while 08:30 lies 2:30 in and does
    // not. A time before the start has an offset of zero or less, so it holds whenever there is an
    // on time.
    return time - cycle.start < cycleOnTime;
}

std::optional<Base::DateTime> CyclingRule::GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow)
{
    // A rule that is never on has nothing to offer; only the times before its start count as valid.
    if (cycleOnTime.ticks <= 0)
        return std::nullopt;
    const auto start = Start(timeWindow);
    const auto cycle = CycleAt(time, start);
    // From the start on, an on span answers with a time that is not after `time`, which
    // `TimeWindow` takes as no reason to move.
    if (time - cycle.start < cycleOnTime)
        return cycle.start;
    // In the off span the next cycle is due: 08:30 in the example above gives 3 * 3 hours, so
    // 09:00.
    return Add(start, Multiply(Length(), cycle.number + 1));
}

std::optional<Base::DateTime> CyclingRule::GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow)
{
    // The end of the on span of the current cycle: 07:30 gives 06:00 plus two hours, so 08:00. In
    // the off span this lies in the past, but `TimeWindow` asks only while the rule holds.
    return Add(CycleAt(time, Start(timeWindow)).start, cycleOnTime);
}

// The base starts with empty spans, since the text must be split before the real ones can be read.
CyclingAbsolute::CyclingAbsolute(std::string arguments) : CyclingRule({}, {})
{
    const auto pieces = CyclePieces(arguments);
    startDate = TimeWindowRules::ParseRuleDate(pieces[0]);
    cycleOnTime = TimeWindowRules::ParseRuleSpan(pieces[1]);
    cycleOffTime = TimeWindowRules::ParseRuleSpan(pieces[2]);
}

std::string CyclingAbsolute::GetArguments() const
{
    // Start, on time, off time: the order in which the constructor reads the pieces, with the
    // comma as a separator that `CyclePieces` knows.
    return Base::ToText(startDate) + ", " + Base::ToText(cycleOnTime) + ", " + Base::ToText(cycleOffTime);
}

Base::DateTime CyclingAbsolute::Start(TimeWindow&) const
{
    return startDate;
}

CyclingRelative::CyclingRelative(std::string arguments) : CyclingRule({}, {})
{
    const auto pieces = CyclePieces(arguments);
    // Here the first piece is a span and not a date, the one difference in format from
    // `CyclingAbsolute`.
    startDateOffset = TimeWindowRules::ParseRuleSpan(pieces[0]);
    cycleOnTime = TimeWindowRules::ParseRuleSpan(pieces[1]);
    cycleOffTime = TimeWindowRules::ParseRuleSpan(pieces[2]);
}

std::string CyclingRelative::GetArguments() const
{
    return Base::ToText(startDateOffset) + ", " + Base::ToText(cycleOnTime) + ", " + Base::ToText(cycleOffTime);
}

Base::DateTime CyclingRelative::Start(TimeWindow& timeWindow) const
{
    // Evaluated at 10:00 with an offset of 30 minutes, the cycles count from 10:30. Setting the
    // window's evaluated date again shifts them all.
    return Add(timeWindow.evaluatedDate(), startDateOffset);
}

} // namespace Vantor
