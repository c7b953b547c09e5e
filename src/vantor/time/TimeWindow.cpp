/*
 * Joins rules into one window and searches for the edges of its open spans. The search for an
 * opening jumps to the latest time that the rules propose and tests again, while the closing is
 * the earliest end among them. Every question goes through `IsTimeValid` first, which fixes the
 * evaluated date that relative rules read back from the window. Rules receive the window itself
 * and could change its list, so the loops walk a copy.
 */
#include "vantor/time/TimeWindow.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "vantor/reflection/TypeActivator.h"
#include "vantor/time/DateTimeTools.h"

#include <algorithm>

namespace Vantor
{

TimeWindow::TimeWindow(std::vector<std::shared_ptr<ITimeWindowRule>> rules) : TimeWindow(std::nullopt, std::move(rules))
{}

TimeWindow::TimeWindow(std::optional<Base::DateTime> evaluatedDate, std::vector<std::shared_ptr<ITimeWindowRule>> rules)
    : m_rules(std::move(rules))
{
    // Null rules are dropped without shutting the window, unlike a model that yields no rule. The
    // list thus holds no null, and the loops call its entries unchecked.
    std::erase(m_rules, nullptr);
    if (evaluatedDate)
        SetEvaluatedDate(*evaluatedDate);
}

TimeWindow::TimeWindow(const std::vector<TimeWindowRuleModel>& models) : TimeWindow(std::nullopt, models) {}

TimeWindow::TimeWindow(std::optional<Base::DateTime> evaluatedDate, const std::vector<TimeWindowRuleModel>& models)
{
    AddModels(models);
    if (evaluatedDate)
        SetEvaluatedDate(*evaluatedDate);
}

void TimeWindow::AddModels(const std::vector<TimeWindowRuleModel>& models)
{
    for (const auto& model : models)
    {
        auto rule = CreateTimeRuleInstance(HashedString(model.kind), model.arg);
        // A rule left out would widen the window, so a window that lost one stays shut.
        if (!rule)
            m_hasUnmadeRule = true;
        else
            m_rules.push_back(std::move(rule));
    }
}

std::shared_ptr<ITimeWindowRule> TimeWindow::CreateTimeRuleInstance(const HashedString& ruleID,
                                                                    const std::string& arguments)
{
    static TypeActivator<ITimeWindowRule> typeActivator;
    return typeActivator.CreateInstance(ruleID, arguments);
}

void TimeWindow::SetEvaluatedDate(Base::DateTime time)
{
    // Stored before the event is raised, so that a handler which reads `evaluatedDate` sees the
    // new value.
    m_evaluatedDate = time;
    m_hasSetEvaluatedDate = true;
    m_onEvaluatedDateSet.Raise(*this, time);
}

void TimeWindow::SetEvaluatedDateIfNotSet(Base::DateTime time)
{
    if (!m_hasSetEvaluatedDate)
        SetEvaluatedDate(time);
}

bool TimeWindow::IsTimeValid(Base::DateTime time)
{
    SetEvaluatedDateIfNotSet(time);
    // A window without rules is valid at every time, unless one of its models could not be made.
    bool valid = !m_hasUnmadeRule;
    // Every rule is asked, also after one has said no.
    for (const auto& rule : std::vector(m_rules))
        valid = rule->IsTimeValid(time, *this) && valid;
    return valid;
}

std::optional<Base::DateTime> TimeWindow::GetNextValidTime(Base::DateTime time)
{
    const auto limit = DateTimeTools::Add(time, SearchLimit);
    for (int step = 0; time < limit; ++step)
    {
        if (IsTimeValid(time))
            return time;
        // No later time can help, as the flag makes every answer of `IsTimeValid` false.
        if (m_hasUnmadeRule)
            return std::nullopt;
        if (step == MaxSearchSteps)
        {
            Runtime::Log::Warning("[TimeWindow] Stopped looking for the next valid time after " +
                                  std::to_string(MaxSearchSteps) + " steps, at " + Base::ToText(time));
            return std::nullopt;
        }
        // Proposals of 10:00 and 14:00 move the search to 14:00, where all rules are asked again,
        // since the first may be off by then. Only times after `time` count, so each step moves
        // forward.
        std::optional<Base::DateTime> latest;
        for (const auto& rule : std::vector(m_rules))
            if (const auto next = rule->GetNextValidTime(time, *this); next && *next > time)
                latest = latest ? std::max(*latest, *next) : *next;
        // Some rule fails and none offers a later time, as when an end date has passed.
        if (!latest)
            return std::nullopt;
        time = *latest;
    }
    return std::nullopt;
}

std::optional<Base::DateTime> TimeWindow::GetNextInvalidTime(Base::DateTime time)
{
    if (!IsTimeValid(time))
        return time;
    // One rule that stops holding shuts the window, so ends at 18:00 and 16:00 give 16:00. None
    // means that no rule names a later end.
    std::optional<Base::DateTime> earliest;
    for (const auto& rule : std::vector(m_rules))
        if (const auto next = rule->GetNextInvalidTime(time, *this); next && *next > time)
            earliest = earliest ? std::min(*earliest, *next) : *next;
    return earliest;
}

void TimeWindow::Dispose()
{
    m_evaluatedDate = {};
    m_hasSetEvaluatedDate = false;
    // With the flag and the rules both gone, the window counts as valid at every time asked.
    m_hasUnmadeRule = false;
    m_rules.clear();
    m_onEvaluatedDateSet.Clear();
}

} // namespace Vantor
