/*
 * Pays out groups of awardables again and again as time passes. A registered group waits in a
 * list; each update passes the current time to an evaluation, which gives the seconds since the
 * previous one to every group in turn, announces completed cycles through the Messenger and drops
 * groups with no cycles left. Granting the items is left to the listeners of that message. The
 * list and the last evaluated time are saved together, so the first evaluation after a load also
 * covers the time spent away. Listeners may register, save or evaluate during a walk, which is why
 * its progress is kept in m_walk.
 */
#include "vantor/economy/RepeatingAwardablesSystem.h"

#include "base/Errors.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "vantor/economy/EconomyClock.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/serialization/JsonConvert.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <boost/json.hpp>

#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace Vantor
{

void RepeatingAwardablesSystem::RegisterType()
{
    LoadableSystemTypes::Register<RepeatingAwardablesSystem, BaseBehaviour>();
}

void RepeatingAwardablesSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    // PurchaseSystem is not declared here; it is looked up when a group is built from a
    // purchasable, and its absence then means no group.
    BehaviourSystemWithExplicitDependencies<RepeatingAwardablesSystem>::DeclareDependencies(attributes);
    attributes.System<SaveSystem>();
}

void RepeatingAwardablesSystem::Start()
{
    BehaviourSystemWithExplicitDependencies<RepeatingAwardablesSystem>::Start();
    // Without a save system the groups still run, but nothing is registered to store or restore
    // them.
    if (const auto saves = SaveSystem::instance(); saves && SaveSystem::exists())
        saves->RegisterDataSource(Base::Share<IPersistentDataSource>(*this));
}

void RepeatingAwardablesSystem::SaveData(PersistentData& persistentData)
{
    auto groups = GroupsToJson();
    // A payout listener that saves does so in the middle of a walk, whose time is already the last evaluation's: the
    // groups that the walk has not reached yet carry the time that it would give them, which the first evaluation
    // after a load of this save then pays.
    if (m_walk)
    {
        // GroupsToJson keeps the list's order, so index i is the same group in both. With four
        // groups and position 1, groups 2 and 3 get the extra time. Only the JSON is changed:
        // adding it to the live groups would count it twice once the walk reaches them. The sum
        // may exceed a cycle's length, which AdvanceGroup splits up later.
        auto& list = groups.as_array();
        for (std::size_t i = m_walk->position + 1; i < _repeatingGroups.size(); ++i)
            list[i].as_object()["cycleElapsed"] = _repeatingGroups[i]->cycleElapsed + m_walk->elapsed;
    }
    persistentData.SaveObject(SAVE_KEY_REPEATING_GROUP, Base::Value(std::move(groups)));
    persistentData.SaveObject(SAVE_KEY_LAST_EVALUATED_TIME, Base::Value(m_lastEvaluatedTime));
}

PersistentLoadResolution RepeatingAwardablesSystem::LoadData(PersistentData& persistentData)
{
    LoadGroups(persistentData.LoadObject<boost::json::value>(SAVE_KEY_REPEATING_GROUP, boost::json::array()));
    // Read by hand, so that a UTC time keeps its ticks whatever the device's zone.
    const auto stored = persistentData.LoadObject<Base::Value>(SAVE_KEY_LAST_EVALUATED_TIME, Base::Value());
    // The entry may come back as a date or as text, so both forms are accepted. Missing or
    // unreadable ones fall back to a default time.
    if (stored.Is<Base::DateTime>())
        m_lastEvaluatedTime = stored.Get<Base::DateTime>();
    else if (stored.Is<std::string>())
        m_lastEvaluatedTime = JsonConvert::ParseIsoDate(stored.Get<std::string>()).value_or(Base::DateTime());
    else
        m_lastEvaluatedTime = {};
    return PersistentLoadResolution::successful;
}

void RepeatingAwardablesSystem::InitializeSystem()
{
    SetSystemStatus(SystemStatus::ready);
}

// Shared test for building, registering and loading, because AdvanceGroup divides by this length.
// NaN fails it too. Infinity is refused since infinity times zero completed cycles would turn
// cycleElapsed into NaN.
bool RepeatingAwardablesSystem::IsUsableCycle(double cycleDuration)
{
    return std::isfinite(cycleDuration) && cycleDuration > 0;
}

std::shared_ptr<RepeatingAwardableGroup>
RepeatingAwardablesSystem::ConstructRepeatingAwardableGroup(const SmartDictionary& arguments)
{
    const auto query = arguments.queryName().value_or("");
    // Folds ASCII letters only, so the match ignores case and does not depend on the locale.
    const auto lower = [](std::string text) {
        for (auto& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    if (lower(query) == lower(std::string(QUERY_FROM_PURCHASABLE)))
        return ConstructRepeatingAwardableGroupFromPurchasable(arguments);
    Runtime::Log::Error("[RepeatingAwardablesSystem] Unknown query method: \"" + query +
                        "\". Did you mean \"fromPurchasable\"?");
    return nullptr;
}

// Builds the group but does not register it; the caller has to pass it to
// RegisterRepeatingAwardableGroup before it receives time. The group takes over the purchasable's
// id, so two groups made from the same purchasable share one.
std::shared_ptr<RepeatingAwardableGroup>
RepeatingAwardablesSystem::ConstructRepeatingAwardableGroupFromPurchasable(const SmartDictionary& arguments)
{
    const auto id = arguments.GetValue<std::optional<std::string>>(PARAM_ID);
    const auto purchases = PurchaseSystem::instance();
    // The tests run left to right, so no look-up happens for an empty id or without a purchase
    // system. Every such case ends in the same error below.
    const auto purchasable = id && !id->empty() && purchases && PurchaseSystem::exists()
                                 ? purchases->GetPurchasable(HashedString(*id))
                                 : nullptr;
    if (!purchasable)
    {
        Runtime::Log::Error("[RepeatingAwardableSystem] Could not find a purchasable for " + id.value_or(""));
        return nullptr;
    }
    auto group = std::make_shared<RepeatingAwardableGroup>();
    group->id = HashedString(*id);
    group->items = purchasable->items;
    group->cycleDuration = arguments.GetValue<double>(PARAM_CYCLE_DURATION, 0.0);
    group->awardOnCreation = arguments.GetValue<bool>(PARAM_IMMEDIATE, awardOnCreationDefault);
    group->exceededCyclesAreLost = arguments.GetValue<bool>(PARAM_EXCESS_LOST, exceededCyclesAreLostDefault);
    group->maxCyclesDuringPayout = arguments.GetValue<std::int32_t>(PARAM_MAX_CYCLES, maxCyclesDuringPayoutDefault);
    group->cyclesRemaining = arguments.GetValue<std::int32_t>(PARAM_CYCLES, 1);
    // A cycle of no length would pay without end, and one that is not a number would never pay.
    if (!IsUsableCycle(group->cycleDuration))
    {
        Runtime::Log::Error(Base::Format("[RepeatingAwardableSystem] The group \"{0}\" needs a cycle duration above 0, "
                                         "not {1}",
                                         *id, Base::ToText(group->cycleDuration)));
        return nullptr;
    }
    return group;
}

// Returns false for null or an unusable cycle length and leaves the list as it was. Ids are not
// compared, so groups with equal ids run side by side.
bool RepeatingAwardablesSystem::RegisterRepeatingAwardableGroup(std::shared_ptr<RepeatingAwardableGroup> group)
{
    if (!group)
        return false;
    if (!IsUsableCycle(group->cycleDuration))
    {
        Runtime::Log::Error(Base::Format("[RepeatingAwardableSystem] Refused \"{0}\": its cycle duration {1} is not "
                                         "above 0",
                                         group->id.ToString(), Base::ToText(group->cycleDuration)));
        return false;
    }
    // Added before the creation payout, so a listener of that payout already finds the group in
    // the list and in a save.
    _repeatingGroups.push_back(group);
    Runtime::Log::Info(Base::Format("[RepeatingAwardableSystem] Registered \"{0}\"", group->id.ToString()));
    if (group->awardOnCreation)
    {
        // Cleared before notifying, so registering the same group again does not repeat this
        // award. The payout leaves cyclesRemaining alone: a group with 3 cycles pays once now and
        // 3 more times later.
        group->awardOnCreation = false;
        NotifyPayout(*group, 1);
    }
    return true;
}

void RepeatingAwardablesSystem::Update()
{
    if (systemStatus() == SystemStatus::ready)
        Evaluate(EconomyClock::TrustedNow());
}

// Without a time nothing changes, not even the last evaluated time, so the next evaluation that
// has one covers the whole gap.
void RepeatingAwardablesSystem::Evaluate(std::optional<Base::DateTime> now)
{
    if (!now)
        return;
    const auto previous = m_lastEvaluatedTime;
    // Stored before any listener can run: a nested evaluation measures from this moment and does
    // not hand out the same seconds again.
    m_lastEvaluatedTime = *now;
    // With no earlier time there is nothing to measure from: the groups start counting now.
    if (previous.ticks == 0 || now->ticks == 0)
        return;
    const double elapsed = (*now - previous).TotalSeconds();
    if (!(elapsed > 0))
        return;
    std::exception_ptr failure;
    // A listener may evaluate again from inside this walk; this walk's own state comes back afterwards.
    const auto outer = std::exchange(m_walk, Walk{0, elapsed});
    // This also runs when the collected error is rethrown. A walk left behind would make later
    // saves add its seconds to groups that already received them.
    const Base::ScopeExit walked([this, outer] { m_walk = outer; });
    // The length is read afresh at every step: groups that a listener registers are advanced in the same walk.
    for (std::size_t i = 0; i < _repeatingGroups.size();)
    {
        // The copied pointer keeps the group alive even if a listener replaces the list during the
        // payout.
        const auto group = _repeatingGroups[i];
        // Set before the group advances, because SaveData treats this position and those before it
        // as already served.
        m_walk->position = i;
        try
        {
            AdvanceGroup(*group, elapsed);
        }
        catch (const std::exception&)
        {
            // The later groups still get their time; the first error goes on afterwards.
            if (!failure)
                failure = std::current_exception();
        }
        if (group->cyclesRemaining <= 0)
        {
            // A listener may have changed the list, so the entry is erased only if it is still
            // this group. The index then stays put, since the next group has moved into its place.
            if (i < _repeatingGroups.size() && _repeatingGroups[i] == group)
                _repeatingGroups.erase(_repeatingGroups.begin() + static_cast<std::ptrdiff_t>(i));
            Runtime::Log::Info(Base::Format(
                "[RepeatingAwardablesSystem] The group \"{0}\" has reached end of life and has been removed.",
                group->id.ToString()));
            continue;
        }
        ++i;
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Turns seconds into whole cycles and keeps the rest. With a 10 second cycle, 4 seconds already
// elapsed and 27 new ones within the remaining life, the total is 31: 3 cycles complete and 1
// second stays in cycleElapsed.
void RepeatingAwardablesSystem::AdvanceGroup(RepeatingAwardableGroup& group, double secondsElapsed)
{
    const double t = std::min(secondsElapsed, group.lifeRemaining());
    const double total = t + group.cycleElapsed;
    const double completedCycles = std::floor(total / group.cycleDuration);
    group.cycleElapsed = total - group.cycleDuration * completedCycles;
    // Clamped first, because casting a double outside the 32-bit range is undefined.
    const auto completed = static_cast<std::int32_t>(std::clamp(completedCycles, 0.0, 2147483647.0));
    const auto cap = group.maxCyclesDuringPayout;
    std::int32_t payout = completed;
    std::int32_t usedUp = completed;
    // A cap of 0 or less means no limit. With 3 completed cycles, a cap of 2 and 5 remaining, 2
    // are paid either way; 2 remain if the excess is lost, otherwise 3, and the unpaid cycle has
    // to be run again.
    if (cap > 0 && completed > cap)
    {
        payout = cap;
        usedUp = group.exceededCyclesAreLost ? completed : cap;
    }
    // Count and remainder are settled before the listeners hear of the payout, so a save made by
    // one of them does not pay these cycles twice, and an error from one does not undo them.
    group.cyclesRemaining -= usedUp;
    if (payout > 0)
        NotifyPayout(group, payout);
}

void RepeatingAwardablesSystem::NotifyPayout(RepeatingAwardableGroup& group, std::int32_t cycles)
{
    Runtime::Log::Info(
        Base::Format("[RepeatingAwardableSystem] Paying out \"{0}\" for {1} cycle(s)", group.id.ToString(), cycles));
    Messenger::DispatchWithNamedParameters(MESSAGE_REPEATING_AWARDABLES_PAYOUT,
                                           {Base::Value(std::string(PARAM_GROUP)), Base::Value(Base::Share(group)),
                                            Base::Value(std::string(PARAM_CYCLES)), Base::Value(cycles)});
}

boost::json::value RepeatingAwardablesSystem::GroupsToJson() const
{
    boost::json::array list;
    for (const auto& group : _repeatingGroups)
        list.push_back(group->ToJson());
    return list;
}

// Replaces the whole list, and anything but an array empties it. One malformed group is logged and
// skipped while the others load. The new list is built aside, so an error that escapes leaves the
// old one in place. Registration is bypassed, so loading triggers no creation payout.
void RepeatingAwardablesSystem::LoadGroups(const boost::json::value& json)
{
    std::vector<std::shared_ptr<RepeatingAwardableGroup>> groups;
    if (const auto* list = json.if_array())
        for (const auto& entry : *list)
        {
            if (entry.is_null())
                continue;
            try
            {
                auto group = RepeatingAwardableGroup::FromJson(entry);
                if (HashedString::IsNullOrEmpty(group->id))
                    continue;
                if (!IsUsableCycle(group->cycleDuration))
                    throw Base::FormatError("The group \"" + group->id.ToString() + "\" has no usable cycle duration");
                groups.push_back(std::move(group));
            }
            catch (const Base::FormatError& error)
            {
                Runtime::Log::Error(std::string("[RepeatingAwardablesSystem] ") + error.what());
            }
        }
    _repeatingGroups = std::move(groups);
}

// awardOnCreation is not written. A null id is stored as null, and LoadGroups passes over such an
// entry.
boost::json::value RepeatingAwardableGroup::ToJson() const
{
    boost::json::array itemList;
    for (const auto& item : items)
        itemList.push_back(item.ToJson());
    return boost::json::object{{"id", id.IsNull() ? boost::json::value(nullptr) : boost::json::value(id.ToString())},
                               {"items", std::move(itemList)},
                               {"cycleDuration", cycleDuration},
                               {"cycleElapsed", cycleElapsed},
                               {"cyclesRemaining", cyclesRemaining},
                               {"exceededCyclesAreLost", exceededCyclesAreLost},
                               {"maxCyclesDuringPayout", maxCyclesDuringPayout}};
}

std::shared_ptr<RepeatingAwardableGroup> RepeatingAwardableGroup::FromJson(const boost::json::value& json)
{
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("A repeating group is not a JSON object");
    auto group = std::make_shared<RepeatingAwardableGroup>();
    // A missing or null number gives no value, so the field keeps its default; any other kind
    // rejects the group.
    const auto number = [&](const char* name) -> const boost::json::value* {
        const auto* member = object->if_contains(name);
        if (member && !member->is_null() && !member->is_number())
            throw Base::FormatError(std::string("\"") + name + "\" is not a number");
        return member && member->is_number() ? member : nullptr;
    };
    if (const auto* id = object->if_contains("id"); id && id->is_string())
        group->id = HashedString(std::string_view(id->as_string()));
    if (const auto* items = object->if_contains("items"); items && items->is_array())
        for (const auto& item : items->as_array())
            if (!item.is_null())
                group->items.push_back(Awardable::FromJson(item));
    if (const auto* value = number("cycleDuration"))
        group->cycleDuration = value->to_number<double>();
    if (const auto* value = number("cycleElapsed"))
        group->cycleElapsed = value->to_number<double>();
    const auto count = [&](const char* name, std::int32_t& into) {
        const auto* value = number(name);
        if (!value)
            return;
        const double read = value->to_number<double>();
        // Checked as a double before the cast: 2147483648 is rejected, while 2.7 is accepted and
        // becomes 2. The negated form also catches NaN.
        if (!(read >= INT32_MIN && read <= INT32_MAX))
            throw Base::FormatError(std::string("\"") + name + "\" is not a 32-bit integer");
        into = static_cast<std::int32_t>(read);
    };
    count("cyclesRemaining", group->cyclesRemaining);
    count("maxCyclesDuringPayout", group->maxCyclesDuringPayout);
    if (const auto* lost = object->if_contains("exceededCyclesAreLost"); lost && lost->is_bool())
        group->exceededCyclesAreLost = lost->as_bool();
    return group;
}

} // namespace Vantor
