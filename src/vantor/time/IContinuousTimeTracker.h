#pragma once

#include "base/DateTime.h"

#include <cstdint>

namespace Vantor
{

/// How long and on how many days the player has played.
class IContinuousTimeTracker
{
public:
    virtual ~IContinuousTimeTracker() = default;

    virtual Base::TimeSpan InGameTime() const = 0;
    virtual Base::TimeSpan InGameTimeToday() const = 0;
    /// Since this run began; never stored.
    virtual Base::TimeSpan InSessionTime() const = 0;
    virtual std::int32_t UniqueDaysPlayed() const = 0;
    /// The local date of the last day played, at midnight.
    virtual Base::DateTime LastDatePlayed() const = 0;
};

/// The counters that both trackers keep, and the step that moves them each frame.
struct PlayTimeCounters
{
    Base::TimeSpan inGameTime;
    Base::TimeSpan inGameTimeToday;
    Base::TimeSpan inSessionTime;
    std::int32_t uniqueDaysPlayed = 0;
    Base::DateTime lastDatePlayed;

    /// A new day (any other date than the last one, earlier ones too) resets today's time and counts a day; then the
    /// frame's scaled time, to the nearest whole millisecond, goes into the three spans.
    void Count(Base::DateTime today, float deltaTime);
};

} // namespace Vantor
