/*
 * Keeps comparisons of live numbers, and AND or OR groups of them, current through events. A
 * number's change makes its condition compare again; if the outcome flips, the condition raises
 * its event and the groups holding it evaluate again, so a change climbs through nested groups and
 * stops where a result stays the same. The lazy group turns models into such a tree on demand. The
 * save data copies the persistent numbers of a group's direct members by position and can write
 * them back.
 */
#include "vantor/economy/NumberConditions.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"

#include <boost/json.hpp>

#include <algorithm>

namespace Vantor
{

// --- number condition ---------------------------------------------------------------------------------------------

NumberCondition::NumberCondition(std::shared_ptr<DynamicNumber> lhs, std::shared_ptr<DynamicNumber> rhs,
                                 NumberComparison comparison)
    : m_lhs(std::move(lhs)), m_rhs(std::move(rhs)), m_comparison(std::move(comparison))
{
    Setup();
}

NumberCondition::NumberCondition(const NumberConditionModel& model)
{
    // A build that fails (an unknown comparison, say) runs no destructor: the numbers that it made leave the message
    // bus here.
    try
    {
        m_lhs = DynamicNumber::CreateInstance(HashedString(model.lhsType), model.lhsArguments);
        m_rhs = DynamicNumber::CreateInstance(HashedString(model.rhsType), model.rhsArguments);
        m_comparison = MathTools::GetMathComparator(model.comparison);
    }
    catch (const std::exception&)
    {
        if (m_lhs)
            m_lhs->Dispose();
        if (m_rhs)
            m_rhs->Dispose();
        throw;
    }
    Setup();
}

NumberCondition::~NumberCondition()
{
    // The numbers are this condition's own: they leave the bus with it.
    if (m_lhs)
        m_lhs->Dispose();
    if (m_rhs)
        m_rhs->Dispose();
}

std::vector<std::shared_ptr<ICondition>> NumberCondition::FromList(const std::vector<NumberConditionModel>& models)
{
    std::vector<std::shared_ptr<ICondition>> conditions;
    conditions.reserve(models.size());
    for (const auto& model : models)
        conditions.push_back(std::make_shared<NumberCondition>(model));
    return conditions;
}

// Both constructors end here. The first value is set before the numbers are followed, and without
// an event, so whoever builds the condition reads `isSatisfied` for the starting state.
void NumberCondition::Setup()
{
    if (!m_lhs || !m_rhs || !m_comparison)
    {
        Runtime::Log::Error("[NumberCondition] This number condition was incorrectly initialized and will always "
                            "return false");
        return;
    }
    _isSatisfied = m_comparison(m_lhs->value(), m_rhs->value());
    // The handlers hold a bare `this`; the connections are members, so that they can be cut before
    // the numbers go.
    m_lhsChanged = m_lhs->onValueChanged.Connect([this](DynamicNumber&) { Recompute(); });
    m_rhsChanged = m_rhs->onValueChanged.Connect([this](DynamicNumber&) { Recompute(); });
}

void NumberCondition::Recompute()
{
    // `Dispose` empties the comparison, so a change that still arrives afterwards leaves the value
    // false.
    if (!m_comparison)
        return;
    const bool satisfied = m_comparison(m_lhs ? m_lhs->value() : 0, m_rhs ? m_rhs->value() : 0);
    // Only a flip is told on. With 3 >= 5 turning into 4 >= 5 the result stays false and no
    // listener runs; at 5 >= 5 it becomes true and the event is raised once.
    if (satisfied == _isSatisfied)
        return;
    // Stored before the event, so that listeners already read the new value.
    _isSatisfied = satisfied;
    // A listener may dispose this condition, or drop the last share in it.
    const auto keep = weak_from_this().lock();
    m_onSatisfactionChanged.Raise(*this);
}

void NumberCondition::Dispose()
{
    // The handlers go first, so that disposing the numbers cannot set off another comparison.
    m_lhsChanged.Disconnect();
    m_rhsChanged.Disconnect();
    // Moved into locals, the numbers are out of reach of a nested or second call and of the
    // destructor, so this condition disposes each of them once.
    const auto lhs = std::move(m_lhs);
    const auto rhs = std::move(m_rhs);
    m_comparison = nullptr;
    _isSatisfied = false;
    if (lhs)
        lhs->Dispose();
    if (rhs)
        rhs->Dispose();
}

// --- group --------------------------------------------------------------------------------------------------------

ConditionGroup::ConditionGroup(std::vector<std::shared_ptr<ICondition>> conditions, Operation operation)
    : operation(operation), _conditions(std::move(conditions))
{
    // A null member has nothing to follow, but it still counts as false in `Evaluate`: it keeps an
    // AND group false and leaves an OR group to the others.
    for (const auto& member : _conditions)
        if (member)
            m_memberChanged.push_back(member->onSatisfactionChanged().Connect([this](ICondition&) { Recompute(); }));
    _isSatisfied = Evaluate();
}

std::shared_ptr<ConditionGroup> ConditionGroup::ConstructEmptyConditionGroup(bool isSatisfied)
{
    // The value follows from `Evaluate` over no members: `all` keeps its start value true for AND,
    // `any` its start value false for OR.
    return std::make_shared<ConditionGroup>(std::vector<std::shared_ptr<ICondition>>(),
                                            isSatisfied ? Operation::and_ : Operation::or_);
}

bool ConditionGroup::Evaluate() const
{
    // Every member is read; there is no early stop.
    bool all = true;
    bool any = false;
    for (const auto& member : _conditions)
    {
        const bool satisfied = member && member->isSatisfied();
        all = all && satisfied;
        any = any || satisfied;
    }
    // Members true and false give `all` false and `any` true, so the AND group is false and the OR
    // group true.
    return operation == Operation::and_ ? all : any;
}

void ConditionGroup::Recompute()
{
    const bool satisfied = Evaluate();
    if (satisfied == _isSatisfied)
        return;
    _isSatisfied = satisfied;
    // Holds the group through the event, since a listener may drop the last share in it.
    const auto keep = weak_from_this().lock();
    m_onSatisfactionChanged.Raise(*this);
}

void ConditionGroup::Dispose()
{
    // Listeners are dropped before anything else, so the disposal reaches none of them.
    m_onSatisfactionChanged.Clear();
    // Leave every member first, so that disposing one tells this group nothing.
    m_memberChanged.clear();
    // The members move to a local list, so a nested call finds an empty group. Members that are
    // not disposable only lose this group's share.
    const auto members = std::move(_conditions);
    _conditions.clear();
    for (const auto& member : members)
        if (auto* disposable = dynamic_cast<IDisposable*>(member.get()))
            disposable->Dispose();
}

// --- lazy group ---------------------------------------------------------------------------------------------------

const std::shared_ptr<ConditionGroup>& LazyNumberConditionGroup::Conditions()
{
    // The models and the operation are read only at this moment; later edits to them show after
    // `Dispose` and another read.
    if (!_conditionGroup)
        _conditionGroup = std::make_shared<ConditionGroup>(NumberCondition::FromList(ConditionInits), Operation);
    return _conditionGroup;
}

void LazyNumberConditionGroup::Dispose()
{
    // The field is emptied before the group is disposed, so a read during the disposal builds a
    // new group instead of returning the old one.
    if (const auto group = std::exchange(_conditionGroup, nullptr))
        group->Dispose();
}

// --- save data ----------------------------------------------------------------------------------------------------

void NumberConditionGroupSaveData::Store(std::optional<std::vector<double>>& list, std::size_t position, double value)
{
    // Storing 7 at position 2 of an absent list gives 0, 0, 7: the gaps are filled with zeros so
    // that each index stays a member position.
    if (!list)
        list.emplace();
    if (list->size() <= position)
        list->resize(position + 1, 0.0);
    (*list)[position] = value;
}

std::shared_ptr<NumberConditionGroupSaveData>
NumberConditionGroupSaveData::CreateForConditionGroup(const ConditionGroup& group)
{
    std::shared_ptr<NumberConditionGroupSaveData> data;
    const auto& members = group.conditions();
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        // Nested groups and null members are passed over, yet `i` still counts them, so positions
        // match the group's own order.
        const auto* condition = dynamic_cast<const NumberCondition*>(members[i].get());
        if (!condition)
            continue;
        const auto follow = [&](const std::shared_ptr<DynamicNumber>& number, bool left) {
            if (!dynamic_cast<const IPersistentDynamicNumber*>(number.get()))
                return;
            // Created at the first persistent number, which leaves the result null for a group
            // without one.
            if (!data)
                data = std::make_shared<NumberConditionGroupSaveData>();
            // The handler below keeps this reference. It points into the heap object that also
            // owns the connection, so the list must stay in that object while the number is
            // followed.
            auto& list = left ? data->lhs : data->rhs;
            Store(list, i, number->value());
            data->m_followed.push_back(number->onValueChanged.Connect(
                [&list, i](DynamicNumber& changed) { Store(list, i, changed.value()); }));
        };
        follow(condition->lhs(), true);
        follow(condition->rhs(), false);
    }
    return data;
}

// Expects a group with its members in the order in which they were saved, as values are matched by
// position alone. Numbers that are not persistent, or lie beyond the end of the list, keep their
// value.
void NumberConditionGroupSaveData::Apply(const ConditionGroup& group) const
{
    const auto& members = group.conditions();
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        const auto* condition = dynamic_cast<const NumberCondition*>(members[i].get());
        if (!condition)
            continue;
        const auto apply = [&](const std::shared_ptr<DynamicNumber>& number,
                               const std::optional<std::vector<double>>& list) {
            auto* persistent = dynamic_cast<IPersistentDynamicNumber*>(number.get());
            if (persistent && list && i < list->size())
                persistent->SetValue((*list)[i]);
        };
        apply(condition->lhs(), lhs);
        apply(condition->rhs(), rhs);
    }
}

bool NumberConditionGroupSaveData::IsZeroOrEmpty() const
{
    // An absent list, an empty one and one of padding zeros all count as nothing worth keeping.
    const auto zero = [](const std::optional<std::vector<double>>& list) {
        return !list || std::all_of(list->begin(), list->end(), [](double value) { return value == 0; });
    };
    return zero(lhs) && zero(rhs);
}

boost::json::value NumberConditionGroupSaveData::ToJson() const
{
    boost::json::object json;
    const auto write = [&](const char* name, const std::optional<std::vector<double>>& list) {
        if (list)
            json[name] = boost::json::value_from(*list);
    };
    write("lhs", lhs);
    write("rhs", rhs);
    return json;
}

NumberConditionGroupSaveData NumberConditionGroupSaveData::FromJson(const boost::json::value& json)
{
    NumberConditionGroupSaveData data;
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("Condition save data is not a JSON object");
    const auto read = [&](const char* name, std::optional<std::vector<double>>& list) {
        const auto* member = object->if_contains(name);
        // A missing or mistyped member leaves its list absent, while an empty array gives a list
        // that is present and empty.
        if (!member || !member->is_array())
            return;
        list.emplace();
        // An element that is no number becomes 0 instead of being skipped, so later ones keep
        // their positions: 1, "x", 3 reads as 1, 0, 3.
        for (const auto& value : member->as_array())
            list->push_back(value.is_number() ? value.to_number<double>() : 0.0);
    };
    read("lhs", data.lhs);
    read("rhs", data.rhs);
    return data;
}

} // namespace Vantor
