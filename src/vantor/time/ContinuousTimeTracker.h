#pragma once

#include "vantor/core/BehaviourSingleton.h"
#include "vantor/messaging/HashedString.h"
#include "vantor/save/IPersistentDataSource.h"
#include "vantor/time/IContinuousTimeTracker.h"

namespace Vantor
{

/// The play-time tracker whose counters travel in the save: the save system finds it in the scene and has it write
/// and read its four keys. The time in this session is never stored.
class ContinuousTimeTracker : public BehaviourSingleton<ContinuousTimeTracker>,
                              public IPersistentDataSource,
                              public IContinuousTimeTracker
{
public:
    static inline const HashedString SAVE_KEY_IN_GAME_TIME{"inGameTime"};
    static inline const HashedString SAVE_KEY_IN_GAME_TIME_TODAY{"inGameTimeToday"};
    static inline const HashedString SAVE_KEY_UNIQUE_DAYS_PLAYED{"uniqueDaysPlayed"};
    static inline const HashedString SAVE_KEY_LAST_DATE_PLAYED{"lastDatePlayed"};

    static void RegisterType();

    Base::TimeSpan InGameTime() const override { return m_counters.inGameTime; }
    Base::TimeSpan InGameTimeToday() const override { return m_counters.inGameTimeToday; }
    Base::TimeSpan InSessionTime() const override { return m_counters.inSessionTime; }
    std::int32_t UniqueDaysPlayed() const override { return m_counters.uniqueDaysPlayed; }
    Base::DateTime LastDatePlayed() const override { return m_counters.lastDatePlayed; }

    void SaveData(PersistentData& persistentData) override;
    /// Unreadable values load as zero, 0 or the minimum date; the answer is always `successful`.
    PersistentLoadResolution LoadData(PersistentData& persistentData) override;

protected:
    void Update() override;

private:
    PlayTimeCounters m_counters;
};

} // namespace Vantor
