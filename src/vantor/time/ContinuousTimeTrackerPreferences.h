#pragma once

#include "runtime/scene/Component.h"
#include "vantor/time/IContinuousTimeTracker.h"

#include <string_view>

namespace Vantor
{

/// The play-time tracker that keeps its counters in the player preferences and offers itself as the
/// `IContinuousTimeTracker` service, registered when it starts; a second one fails there and loads nothing. It saves
/// when the application gains or loses focus and when it quits, and only once it has loaded.
class ContinuousTimeTrackerPreferences : public Runtime::Component, public IContinuousTimeTracker
{
public:
    static constexpr std::string_view SAVE_KEY_IN_GAME_TIME = "inGameTime";
    static constexpr std::string_view SAVE_KEY_IN_GAME_TIME_TODAY = "inGameTimeToday";
    static constexpr std::string_view SAVE_KEY_UNIQUE_DAYS_PLAYED = "uniqueDaysPlayed";
    static constexpr std::string_view SAVE_KEY_LAST_DATE_PLAYED = "lastDatePlayed";

    static void RegisterType();

    Base::TimeSpan InGameTime() const override { return m_counters.inGameTime; }
    Base::TimeSpan InGameTimeToday() const override { return m_counters.inGameTimeToday; }
    Base::TimeSpan InSessionTime() const override { return m_counters.inSessionTime; }
    std::int32_t UniqueDaysPlayed() const override { return m_counters.uniqueDaysPlayed; }
    Base::DateTime LastDatePlayed() const override { return m_counters.lastDatePlayed; }
    bool hasLoaded() const { return _hasLoaded; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void Load();
    void Save();

    PlayTimeCounters m_counters;
    bool _hasLoaded = false;
};

} // namespace Vantor
