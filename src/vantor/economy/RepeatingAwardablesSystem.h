#pragma once

#include "base/DateTime.h"
#include "vantor/economy/Awardable.h"
#include "vantor/save/IPersistentDataSource.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Vantor
{

class SmartDictionary;

/// Pays the same items once a cycle of fixed length, for a number of cycles.
class RepeatingAwardableGroup : public Base::Object
{
public:
    HashedString id;
    std::vector<Awardable> items;
    /// Seconds; finite and above 0 in every group that the system accepts.
    double cycleDuration = 0;
    double cycleElapsed = 0;
    std::int32_t cyclesRemaining = 0;
    bool exceededCyclesAreLost = true;
    /// The most cycles one payout pays; 0 or less for no cap.
    std::int32_t maxCyclesDuringPayout = 1;
    /// Pay one cycle at once when registered; not saved.
    bool awardOnCreation = false;

    double lifeRemaining() const { return cycleDuration * cyclesRemaining - cycleElapsed; }

    /// {"id", "items", "cycleDuration", "cycleElapsed", "cyclesRemaining", "exceededCyclesAreLost",
    /// "maxCyclesDuringPayout"}.
    boost::json::value ToJson() const;
    static std::shared_ptr<RepeatingAwardableGroup> FromJson(const boost::json::value& json);
};

/// Advances the registered groups by the trusted time that passed since the last evaluation, every frame, and tells
/// each payout with "repeatingAwardablesPayout" ("group", "cycles"); a listener of the game grants the items. The
/// groups and the time of the last evaluation travel in the save, so time away from the game is paid on return.
/// Without an earlier time, the first evaluation only notes the time: it pays nothing.
class RepeatingAwardablesSystem : public BehaviourSystemWithExplicitDependencies<RepeatingAwardablesSystem>,
                                  public IPersistentDataSource
{
public:
    static constexpr std::string_view MESSAGE_REPEATING_AWARDABLES_PAYOUT = "repeatingAwardablesPayout";
    static constexpr std::string_view PARAM_GROUP = "group";
    static constexpr std::string_view PARAM_CYCLES = "cycles";
    static constexpr std::string_view QUERY_FROM_PURCHASABLE = "fromPurchasable";
    static constexpr std::string_view PARAM_ID = "id";
    static constexpr std::string_view PARAM_CYCLE_DURATION = "cycleDuration";
    static constexpr std::string_view PARAM_IMMEDIATE = "immediate";
    static constexpr std::string_view PARAM_MAX_CYCLES = "maxCycles";
    static constexpr std::string_view PARAM_EXCESS_LOST = "excessLost";
    static constexpr std::string_view SAVE_KEY_REPEATING_GROUP = "repeatingAwardableGroups";
    static constexpr std::string_view SAVE_KEY_LAST_EVALUATED_TIME = "repeatingAwardableGroupLastEvalTime";

    static void RegisterType();

    // Set in scene data: what a built group takes when its query does not say.
    bool awardOnCreationDefault = true;
    bool exceededCyclesAreLostDefault = true;
    std::int32_t maxCyclesDuringPayoutDefault = 1;

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    /// The groups and the time of the last evaluation, in UTC. A save made during an evaluation holds the time that
    /// the evaluation has yet to give the groups it has not reached.
    void SaveData(PersistentData& persistentData) override;
    /// Replaces both; always successful.
    PersistentLoadResolution LoadData(PersistentData& persistentData) override;

    /// Built from a query ("fromPurchasable?id=...&cycleDuration=60&cycles=3"), not registered; none, logged, for an
    /// unknown query, an unknown purchasable or a cycle that is not finite and above 0.
    virtual std::shared_ptr<RepeatingAwardableGroup> ConstructRepeatingAwardableGroup(const SmartDictionary& arguments);
    /// Adds the group to the running set; a group whose cycle is not finite and above 0 is logged and refused.
    virtual bool RegisterRepeatingAwardableGroup(std::shared_ptr<RepeatingAwardableGroup> group);

    const std::vector<std::shared_ptr<RepeatingAwardableGroup>>& repeatingGroups() const { return _repeatingGroups; }
    Base::DateTime lastEvaluatedTime() const { return m_lastEvaluatedTime; }

    /// One evaluation at the trusted time `now`; none does nothing. A listener's error is raised once every group
    /// has had its time.
    void Evaluate(std::optional<Base::DateTime> now);

    /// The save entries, and back; groups that do not read, or whose cycle is unusable, are logged and passed over.
    boost::json::value GroupsToJson() const;
    void LoadGroups(const boost::json::value& json);
    void SetLastEvaluatedTime(Base::DateTime time) { m_lastEvaluatedTime = time; }

protected:
    void Start() override;
    void Update() override;
    virtual void AdvanceGroup(RepeatingAwardableGroup& group, double secondsElapsed);
    virtual std::shared_ptr<RepeatingAwardableGroup>
    ConstructRepeatingAwardableGroupFromPurchasable(const SmartDictionary& arguments);
    virtual void NotifyPayout(RepeatingAwardableGroup& group, std::int32_t cycles);

private:
    static bool IsUsableCycle(double cycleDuration);

    /// The evaluation under way: the group that it is advancing, and the seconds that it gives each group.
    struct Walk
    {
        std::size_t position = 0;
        double elapsed = 0;
    };

    std::vector<std::shared_ptr<RepeatingAwardableGroup>> _repeatingGroups;
    Base::DateTime m_lastEvaluatedTime;
    std::optional<Walk> m_walk;

    BOOST_DESCRIBE_CLASS(RepeatingAwardablesSystem, (),
                         (awardOnCreationDefault, exceededCyclesAreLostDefault, maxCyclesDuringPayoutDefault), (), ())
};

} // namespace Vantor
