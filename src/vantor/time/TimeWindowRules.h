#pragma once

#include "base/DateTime.h"
#include "vantor/serialization/XmlSerializer.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

class TimeWindow;

/// One condition of a time window, made by the window from its id and argument text. The answers for next times may
/// lie at or before the time asked; the window ignores those.
class ITimeWindowRule
{
public:
    virtual ~ITimeWindowRule() = default;

    virtual bool IsTimeValid(Base::DateTime time, TimeWindow& timeWindow) = 0;
    virtual std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow) = 0;
    virtual std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow) = 0;
    /// The text that the rule's text constructor reads back.
    virtual std::string GetArguments() const = 0;
};

namespace TimeWindowRules
{

/// Registers the rule kinds, so that windows make them by id (their class names). Each has a parameterless
/// constructor too, as every importable class does.
void RegisterTypes();

/// A date of a rule's text. A date with a zone is taken as the UTC moment it names, one without as written. Raises
/// `FormatError`.
Base::DateTime ParseRuleDate(std::string_view text);
/// A span of a rule's text: `[-][d.]hh:mm[:ss[.fffffff]]`, blanks around allowed. Raises `FormatError`.
Base::TimeSpan ParseRuleSpan(std::string_view text);

} // namespace TimeWindowRules

/// Valid from `startDate` on. Also a requirement, met once the trusted time has reached the date.
class NoEarlierThanAbsolute : public XmlRequirement, public ITimeWindowRule
{
public:
    NoEarlierThanAbsolute() = default;
    explicit NoEarlierThanAbsolute(Base::DateTime startDate) : startDate(startDate) {}
    explicit NoEarlierThanAbsolute(std::string arguments);
    explicit NoEarlierThanAbsolute(const pugi::xml_node& node);

    bool IsTimeValid(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::string GetArguments() const override;
    bool isSatisfied() const override;
    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    Base::DateTime startDate;
};

/// Valid before `endDate`. Also a requirement, met while the trusted time is before the date.
class NoLaterThanAbsolute : public XmlRequirement, public ITimeWindowRule
{
public:
    NoLaterThanAbsolute() = default;
    explicit NoLaterThanAbsolute(Base::DateTime endDate) : endDate(endDate) {}
    explicit NoLaterThanAbsolute(std::string arguments);
    explicit NoLaterThanAbsolute(const pugi::xml_node& node);

    bool IsTimeValid(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::string GetArguments() const override;
    bool isSatisfied() const override;
    pugi::xml_node ToXml(pugi::xml_node parent) const override;

    Base::DateTime endDate;
};

/// Valid from the window's evaluated date plus `startDateOffset` on. As a requirement it measures from the first
/// trusted time it read instead.
class NoEarlierThanRelative : public XmlRequirement, public ITimeWindowRule
{
public:
    NoEarlierThanRelative() = default;
    explicit NoEarlierThanRelative(Base::TimeSpan startDateOffset,
                                   std::optional<Base::DateTime> firstEvaluatedTime = std::nullopt)
        : startDateOffset(startDateOffset), _firstEvaluatedTime(firstEvaluatedTime)
    {}
    explicit NoEarlierThanRelative(std::string arguments);
    explicit NoEarlierThanRelative(const pugi::xml_node& node);

    bool IsTimeValid(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::string GetArguments() const override;
    bool isSatisfied() const override;
    pugi::xml_node ToXml(pugi::xml_node parent) const override;
    /// Read lazily: while unknown, each read takes the trusted time, if there is one.
    std::optional<Base::DateTime> firstEvaluatedTime() const;

    Base::TimeSpan startDateOffset;
    mutable std::optional<Base::DateTime> _firstEvaluatedTime;
};

/// Valid before the window's evaluated date plus `endDateOffset`. As a requirement it measures from the first trusted
/// time it read instead.
class NoLaterThanRelative : public XmlRequirement, public ITimeWindowRule
{
public:
    NoLaterThanRelative() = default;
    explicit NoLaterThanRelative(Base::TimeSpan endDateOffset,
                                 std::optional<Base::DateTime> firstEvaluatedTime = std::nullopt)
        : endDateOffset(endDateOffset), _firstEvaluatedTime(firstEvaluatedTime)
    {}
    explicit NoLaterThanRelative(std::string arguments);
    explicit NoLaterThanRelative(const pugi::xml_node& node);

    bool IsTimeValid(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::string GetArguments() const override;
    bool isSatisfied() const override;
    pugi::xml_node ToXml(pugi::xml_node parent) const override;
    std::optional<Base::DateTime> firstEvaluatedTime() const;

    Base::TimeSpan endDateOffset;
    mutable std::optional<Base::DateTime> _firstEvaluatedTime;
};

/// On for `cycleOnTime`, then off for `cycleOffTime`, over and over from a start. Every time before the start counts
/// as on. The text is "start, on, off", split at commas and semicolons.
class CyclingRule : public Base::Object, public ITimeWindowRule
{
public:
    bool IsTimeValid(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time, TimeWindow& timeWindow) override;
    std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time, TimeWindow& timeWindow) override;

    Base::TimeSpan cycleOnTime;
    Base::TimeSpan cycleOffTime;

protected:
    CyclingRule(Base::TimeSpan cycleOnTime, Base::TimeSpan cycleOffTime)
        : cycleOnTime(cycleOnTime), cycleOffTime(cycleOffTime)
    {}
    virtual Base::DateTime Start(TimeWindow& timeWindow) const = 0;

private:
    struct Cycle
    {
        std::int64_t number = 0;
        Base::DateTime start;
    };
    Cycle CycleAt(Base::DateTime time, Base::DateTime start) const;
    Base::TimeSpan Length() const;
};

class CyclingAbsolute : public CyclingRule
{
public:
    CyclingAbsolute() : CyclingRule({}, {}) {}
    CyclingAbsolute(Base::DateTime startDate, Base::TimeSpan cycleOnTime, Base::TimeSpan cycleOffTime)
        : CyclingRule(cycleOnTime, cycleOffTime), startDate(startDate)
    {}
    explicit CyclingAbsolute(std::string arguments);
    std::string GetArguments() const override;

    Base::DateTime startDate;

protected:
    Base::DateTime Start(TimeWindow& timeWindow) const override;
};

class CyclingRelative : public CyclingRule
{
public:
    CyclingRelative() : CyclingRule({}, {}) {}
    CyclingRelative(Base::TimeSpan startDateOffset, Base::TimeSpan cycleOnTime, Base::TimeSpan cycleOffTime)
        : CyclingRule(cycleOnTime, cycleOffTime), startDateOffset(startDateOffset)
    {}
    explicit CyclingRelative(std::string arguments);
    std::string GetArguments() const override;

    Base::TimeSpan startDateOffset;

protected:
    Base::DateTime Start(TimeWindow& timeWindow) const override;
};

} // namespace Vantor
