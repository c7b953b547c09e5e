#pragma once

#include "corvane/core/Manager.h"
#include "runtime/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace CorvaneEngine
{

/// Session-numbered timers in whole seconds of real time (key "TIMER_MANAGER"), each firing
/// "CE.TimerHandler.OnSchedule" with its session number, and the clocks of the current frame.
///
/// A timer fires at most once a frame and is re-armed from the frame in which it fired, so a long frame never causes a
/// burst of calls and the timers drift; `Schedule` starts counting from the clock of the last timer step.
class TimerManager : public Manager
{
public:
    class TimerInfo
    {
    public:
        /// Asserts that the manager is there.
        explicit TimerInfo(TimerManager* timerManager);

        int Session() const { return m_session; }
        void SetSession(int session) { m_session = session; }
        int Interval() const { return m_interval; }
        void SetInterval(int interval) { m_interval = interval; }
        int Counting() const { return m_counting; }
        void SetCounting(int counting) { m_counting = counting; }
        bool Looper() const { return m_looper; }
        void SetLooper(bool looper) { m_looper = looper; }
        bool Expired() const { return m_expired; }
        void SetExpired(bool expired) { m_expired = expired; }

        /// Re-arms the timer from the manager's cached real time.
        void Initialize();
        /// Fires when due; a counted timer expires with its last firing.
        void Update();

    private:
        friend class TimerManager;

        int m_session = 0;
        int m_interval = 0;
        int m_counting = 0;
        bool m_looper = false;
        bool m_expired = false;
        double m_timeStartup = 0;
        double m_timeFinished = 0;
        Runtime::Ref<TimerManager> m_timerManager;
    };

    /// The base `Initialize`, then the timer command.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    /// Removes the timer command, then the base `Cleanup`.
    void Cleanup() override;

    /// A timer that fires every `interval` seconds, `loop` times, or forever for -1 (0 and other negative counts fire
    /// once). Answers its session number.
    int Schedule(int interval, int loop);
    /// Expires the first timer of that number; an unknown number does nothing.
    void Unschedule(int session);
    void UnscheduleAll();

    // The engine's clocks, as the last timer step read them.
    float DeltaTime() const { return static_cast<float>(m_deltaTime); }
    float RealtimeSinceStartup() const { return static_cast<float>(m_realtimeSinceStartup); }
    int FrameCount() const { return m_frameCount; }

    /// The current UTC time in whole milliseconds since 1970, read at each call.
    std::int64_t Ticks() const;

    /// The event drain, the clocks, then every timer in scheduling order, also those scheduled during the walk;
    /// expired timers go at the end.
    void Execute() override;

    /// The timers in scheduling order, expired ones included until the end of the step.
    const std::vector<std::shared_ptr<TimerInfo>>& Timers() const { return m_activeTaskQueue; }

protected:
    void OnDestroy() override { m_activeTaskQueue.clear(); }

private:
    std::vector<std::shared_ptr<TimerInfo>> m_activeTaskQueue;
    double m_deltaTime = 0;
    double m_realtimeSinceStartup = 0;
    int m_frameCount = 0;
};

} // namespace CorvaneEngine
