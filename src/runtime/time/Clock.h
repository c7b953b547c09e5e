#pragma once

#include <chrono>
#include <cstdint>

namespace Runtime
{

/// The engine's clocks. Nothing else in the client reads the time of day or measures time, so a test or the
/// headless player steps them by hand.
///
/// - game time: moves by the frame's real time multiplied by the time scale; stands still at scale 0;
/// - real time since start-up: moves with the frames' real time, whatever the scale;
/// - the fixed-step clock: game time in whole fixed steps (0.02 s);
/// - the time of day: the wall clock at start-up plus the real time since start-up.
class Clock
{
public:
    using SystemTime = std::chrono::system_clock::time_point;

    explicit Clock(SystemTime startup = std::chrono::system_clock::now()) : m_startup(startup) {}

    /// Begins a new frame that took `realSeconds`.
    void BeginFrame(double realSeconds);

    double DeltaTime() const { return m_deltaTime; }
    double UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double Time() const { return m_time; }
    double RealtimeSinceStartup() const { return m_realtime; }
    double FixedTime() const { return m_fixedTime; }
    static constexpr double FixedDeltaTime() { return 0.02; }
    std::int64_t FrameCount() const { return m_frameCount; }

    double TimeScale() const { return m_timeScale; }
    /// A negative scale is taken as 0.
    void SetTimeScale(double scale) { m_timeScale = scale < 0 ? 0 : scale; }

    SystemTime Now() const;

private:
    SystemTime m_startup;
    double m_deltaTime = 0;
    double m_unscaledDeltaTime = 0;
    double m_time = 0;
    double m_realtime = 0;
    double m_fixedTime = 0;
    double m_timeScale = 1;
    std::int64_t m_frameCount = 0;
};

} // namespace Runtime
