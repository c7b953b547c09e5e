/*
 * Advances all the clocks by one frame and works out the time of day from them.
 */
#include "runtime/time/Clock.h"

#include <cmath>

namespace Runtime
{

void Clock::BeginFrame(double realSeconds)
{
    // Written as a negated test so that NaN becomes 0 too, which `realSeconds <= 0` would let
    // through.
    if (!(realSeconds > 0))
        realSeconds = 0;
    ++m_frameCount;
    m_unscaledDeltaTime = realSeconds;
    m_deltaTime = realSeconds * m_timeScale;
    m_realtime += realSeconds;
    m_time += m_deltaTime;
    m_fixedTime = std::floor(m_time / FixedDeltaTime()) * FixedDeltaTime();
}

Clock::SystemTime Clock::Now() const
{
    return m_startup + std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(m_realtime));
}

} // namespace Runtime
