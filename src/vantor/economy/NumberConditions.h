#pragma once

// Progress conditions over live numbers: a condition compares two dynamic numbers, a group combines conditions with
// AND or OR. Nothing is polled: a condition re-evaluates when one of its numbers changes, a group when a member's
// satisfaction changes, and each tells its own change on.

#include "base/Event.h"
#include "base/Object.h"
#include "vantor/core/IDisposable.h"
#include "vantor/economy/DynamicNumber.h"
#include "vantor/maths/MathTools.h"

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

class ICondition
{
public:
    using SatisfactionChanged = Base::Event<ICondition&>;
    virtual ~ICondition() = default;
    virtual bool isSatisfied() const = 0;
    virtual SatisfactionChanged& onSatisfactionChanged() = 0;
};

/// One condition as data and the editor describe it.
struct NumberConditionModel
{
    std::optional<std::string> lhsType;
    std::optional<std::string> lhsArguments;
    std::optional<std::string> rhsType;
    std::optional<std::string> rhsArguments;
    MathComparisonOperator comparison = MathComparisonOperator::equals;
};
BOOST_DESCRIBE_STRUCT(NumberConditionModel, (), (lhsType, lhsArguments, rhsType, rhsArguments, comparison))

/// comparison(lhs, rhs), kept current. Owns its two numbers.
class NumberCondition : public Base::Object, public ICondition, public IDisposable
{
public:
    /// With a number or the comparison missing, logs that it will always be false and stays so.
    NumberCondition(std::shared_ptr<DynamicNumber> lhs, std::shared_ptr<DynamicNumber> rhs,
                    NumberComparison comparison);
    /// An unknown comparison raises the comparator's error.
    explicit NumberCondition(const NumberConditionModel& model);
    ~NumberCondition() override;

    /// One condition a model, built in order.
    static std::vector<std::shared_ptr<ICondition>> FromList(const std::vector<NumberConditionModel>& models);

    bool isSatisfied() const override { return _isSatisfied; }
    SatisfactionChanged& onSatisfactionChanged() override { return m_onSatisfactionChanged; }
    const std::shared_ptr<DynamicNumber>& lhs() const { return m_lhs; }
    const std::shared_ptr<DynamicNumber>& rhs() const { return m_rhs; }
    const NumberComparison& comparison() const { return m_comparison; }

    /// Disposes both numbers and reads false, without an event.
    void Dispose() override;

private:
    void Setup();
    void Recompute();

    std::shared_ptr<DynamicNumber> m_lhs;
    std::shared_ptr<DynamicNumber> m_rhs;
    NumberComparison m_comparison;
    bool _isSatisfied = false;
    SatisfactionChanged m_onSatisfactionChanged;
    Base::Connection m_lhsChanged;
    Base::Connection m_rhsChanged;
};

/// AND or OR over its members, which may be groups. Owns its members.
class ConditionGroup : public Base::Object, public ICondition, public IDisposable
{
public:
    enum class Operation
    {
        and_ = 0,
        or_ = 1,
    };

    explicit ConditionGroup(std::vector<std::shared_ptr<ICondition>> conditions, Operation operation = Operation::and_);
    /// No members, and the given value: an AND group when true, an OR group when false.
    static std::shared_ptr<ConditionGroup> ConstructEmptyConditionGroup(bool isSatisfied);

    bool isSatisfied() const override { return _isSatisfied; }
    SatisfactionChanged& onSatisfactionChanged() override { return m_onSatisfactionChanged; }
    const std::vector<std::shared_ptr<ICondition>>& conditions() const { return _conditions; }

    /// Leaves every member, disposes those that can be, and empties the group. A second call does nothing.
    void Dispose() override;

    const Operation operation;

private:
    bool Evaluate() const;
    void Recompute();

    std::vector<std::shared_ptr<ICondition>> _conditions;
    std::vector<Base::Connection> m_memberChanged;
    bool _isSatisfied = false;
    SatisfactionChanged m_onSatisfactionChanged;
};

/// The description of a group, built on first use.
class LazyNumberConditionGroup : public IDisposable
{
public:
    ConditionGroup::Operation Operation = ConditionGroup::Operation::and_;
    std::vector<NumberConditionModel> ConditionInits;

    /// The group, built on the first read and kept.
    const std::shared_ptr<ConditionGroup>& Conditions();
    /// Disposes the group; the next read builds a fresh one with fresh numbers.
    void Dispose() override;

private:
    std::shared_ptr<ConditionGroup> _conditionGroup;
};

/// The saved values of a group's persistent numbers, by member position.
class NumberConditionGroupSaveData
{
public:
    /// None when no member has a persistent number. The save data follows later changes of the numbers, for as long
    /// as it lives.
    static std::shared_ptr<NumberConditionGroupSaveData> CreateForConditionGroup(const ConditionGroup& group);
    void Apply(const ConditionGroup& group) const;
    bool IsZeroOrEmpty() const;

    /// {"lhs": [...], "rhs": [...]}, an absent list left out.
    boost::json::value ToJson() const;
    static NumberConditionGroupSaveData FromJson(const boost::json::value& json);

    std::optional<std::vector<double>> lhs;
    std::optional<std::vector<double>> rhs;

private:
    static void Store(std::optional<std::vector<double>>& list, std::size_t position, double value);

    std::vector<Base::Connection> m_followed;
};

} // namespace Vantor
