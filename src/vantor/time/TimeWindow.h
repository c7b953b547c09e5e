#pragma once

#include "base/Event.h"
#include "vantor/core/IDisposable.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/time/TimeWindowRules.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// A rule as data carry it: its id and argument text.
struct TimeWindowRuleModel
{
    std::string kind;
    std::string arg;
};
BOOST_DESCRIBE_STRUCT(TimeWindowRuleModel, (), (kind, arg))

/// A span of time made of rules that must all hold at once. Relative rules count from the window's evaluated date,
/// fixed by the first question asked of the window (or by its owner), so that a window can open for each player on
/// their own. A window whose rule data could not be made into a rule is never valid.
class TimeWindow : public IDisposable
{
public:
    using EvaluatedDateSet = Base::Event<TimeWindow&, Base::DateTime>;
    /// How far ahead `GetNextValidTime` looks.
    static constexpr Base::TimeSpan SearchLimit{365 * Base::TimeSpan::TicksPerDay};
    /// How many times `GetNextValidTime` asks its rules at most. Rules that step by seconds or ticks would otherwise
    /// keep the search going for hours; windows of sane rules need a few steps per opening of their rules.
    static constexpr int MaxSearchSteps = 100'000;

    explicit TimeWindow(std::vector<std::shared_ptr<ITimeWindowRule>> rules);
    TimeWindow(std::optional<Base::DateTime> evaluatedDate, std::vector<std::shared_ptr<ITimeWindowRule>> rules);
    explicit TimeWindow(const std::vector<TimeWindowRuleModel>& models);
    TimeWindow(std::optional<Base::DateTime> evaluatedDate, const std::vector<TimeWindowRuleModel>& models);

    /// The rule of that id made from the text, or none (with the error logged).
    static std::shared_ptr<ITimeWindowRule> CreateTimeRuleInstance(const HashedString& ruleID,
                                                                   const std::string& arguments);

    Base::DateTime evaluatedDate() const { return m_evaluatedDate; }
    bool hasSetEvaluatedDate() const { return m_hasSetEvaluatedDate; }
    const std::vector<std::shared_ptr<ITimeWindowRule>>& rules() const { return m_rules; }
    EvaluatedDateSet& onEvaluatedDateSet() { return m_onEvaluatedDateSet; }

    /// Fixes (or moves) the anchor of relative rules and tells `onEvaluatedDateSet`.
    void SetEvaluatedDate(Base::DateTime time);
    void SetEvaluatedDateIfNotSet(Base::DateTime time);

    /// Asks every rule; true when all hold. Fixes the evaluated date at `time` when none is fixed yet.
    bool IsTimeValid(Base::DateTime time);
    /// The first time from `time` on at which the window is valid, looking a year ahead; none when there is none.
    std::optional<Base::DateTime> GetNextValidTime(Base::DateTime time);
    /// `time` when the window is not valid then, else the earliest later time at which a rule stops holding.
    std::optional<Base::DateTime> GetNextInvalidTime(Base::DateTime time);

    /// Forgets the evaluated date, the rules and every handler.
    void Dispose() override;

private:
    void AddModels(const std::vector<TimeWindowRuleModel>& models);

    Base::DateTime m_evaluatedDate;
    bool m_hasSetEvaluatedDate = false;
    bool m_hasUnmadeRule = false;
    std::vector<std::shared_ptr<ITimeWindowRule>> m_rules;
    EvaluatedDateSet m_onEvaluatedDateSet;
};

} // namespace Vantor
