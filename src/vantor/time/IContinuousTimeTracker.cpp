#include "vantor/time/IContinuousTimeTracker.h"

#include "vantor/time/DateTimeTools.h"

#include <cmath>
#include <limits>

namespace Vantor
{

void PlayTimeCounters::Count(Base::DateTime today, float deltaTime)
{
    if (today != lastDatePlayed)
    {
        lastDatePlayed = today;
        inGameTimeToday = {};
        // A count read from a save may sit at the top already.
        if (uniqueDaysPlayed < std::numeric_limits<std::int32_t>::max())
            ++uniqueDaysPlayed;
    }
    // std::round takes halves away from zero, as the span's own rounding does.
    const double milliseconds = std::round(static_cast<double>(deltaTime) * 1000.0);
    if (!std::isfinite(milliseconds))
        return;
    const Base::TimeSpan increment{static_cast<std::int64_t>(milliseconds) * Base::TimeSpan::TicksPerMillisecond};
    inGameTime = DateTimeTools::Add(inGameTime, increment);
    inGameTimeToday = DateTimeTools::Add(inGameTimeToday, increment);
    inSessionTime = DateTimeTools::Add(inSessionTime, increment);
}

} // namespace Vantor
