/*
 * Drives session-numbered timers from the real-time clock that Execute caches. Schedule adds a
 * timer, Execute refreshes the clocks and updates the timers in order, and a due timer sends its
 * session number under the command registered in Initialize. Unscheduling only marks a timer
 * expired; the entry is erased after the walk, so doing it from a callback does not shift the
 * indexes in use.
 */
#include "corvane/timing/TimerManager.h"

#include "corvane/commands/EventCommands.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/timing/Session.h"
#include "runtime/scene/World.h"

#include <algorithm>
#include <chrono>

namespace CorvaneEngine
{

TimerManager::TimerInfo::TimerInfo(TimerManager* timerManager)
{
    Debugger::Assert(timerManager != nullptr, "构建定时任务对象必须依附于一个管理器载体实例，该实例不能为空！");
    m_timerManager = timerManager;
}

void TimerManager::TimerInfo::Initialize()
{
    // Sets the two times only. The count and the expired flag stay as they are, so this does not
    // revive an expired timer.
    m_timeStartup = m_timerManager->m_realtimeSinceStartup;
    m_timeFinished = m_timeStartup + m_interval;
}

void TimerManager::TimerInfo::Update()
{
    if (m_expired)
        return;
    const auto manager = m_timerManager.Lock();
    if (!manager || manager->m_realtimeSinceStartup < m_timeFinished)
        return;
    manager->SendMessageCommand(Constant::LUA_FUNCTION_SCHEDULE, m_session);
    if (!m_looper)
    {
        // Counted after the send: a count of 3 goes to 2, 1 and 0 and expires with the third
        // firing. A count of 0 goes to -1 and expires with the first.
        --m_counting;
        if (m_counting <= 0)
        {
            m_expired = true;
            return;
        }
    }
    // Re-armed from the frame that fired, so a long frame never causes a burst of calls.
    m_timeStartup = manager->m_realtimeSinceStartup;
    // With an interval of 5 and a due time of 15, a firing at 15.3 makes the next one due at 20.3,
    // not 20.
    m_timeFinished = m_timeStartup + m_interval;
}

bool TimerManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    const bool initialized = Manager::Initialize(facade);
    if (initialized)
        RegisterCommand<ScheduleCommand>(Constant::LUA_FUNCTION_SCHEDULE);
    return initialized;
}

void TimerManager::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_SCHEDULE);
    Manager::Cleanup();
}

int TimerManager::Schedule(int interval, int loop)
{
    const int session = Session::AutoIncrement();
    auto timer = std::make_shared<TimerInfo>(this);
    timer->m_session = session;
    timer->m_interval = interval;
    timer->m_counting = loop;
    timer->m_looper = loop == Constant::SCHEDULE_REPEAT_FOREVER;
    // The clock of the last timer step, not a fresh reading.
    timer->m_timeStartup = m_realtimeSinceStartup;
    // An interval of 0 or less is due at once: the timer fires at the next step, or in the current
    // walk when a callback schedules it.
    timer->m_timeFinished = timer->m_timeStartup + interval;
    m_activeTaskQueue.push_back(std::move(timer));
    return session;
}

void TimerManager::Unschedule(int session)
{
    const auto found = std::find_if(m_activeTaskQueue.begin(), m_activeTaskQueue.end(),
                                    [&](const auto& timer) { return timer->m_session == session; });
    // Update tests the flag first, so a timer cancelled by an earlier one in the same walk no
    // longer fires.
    if (found != m_activeTaskQueue.end())
        (*found)->m_expired = true;
}

void TimerManager::UnscheduleAll()
{
    for (const auto& timer : m_activeTaskQueue)
        timer->m_expired = true;
}

std::int64_t TimerManager::Ticks() const
{
    const auto now = GetWorld().GetClock().Now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

void TimerManager::Execute()
{
    // A timer's Lua call may remove this manager; it stays in memory until the step is over.
    const auto self = weak_from_this().lock();
    // Events are drained before the clocks are refreshed, so a timer they schedule counts from the
    // previous step: with 10.0 cached and 10.5 now, an interval of 1 is due at 11.0.
    Manager::Execute();
    const auto& clock = GetWorld().GetClock();
    m_deltaTime = clock.DeltaTime();
    m_realtimeSinceStartup = clock.RealtimeSinceStartup();
    m_frameCount = static_cast<int>(clock.FrameCount());
    if (m_activeTaskQueue.empty())
        return;
    // By index, re-reading the size: a timer scheduled by a Lua call is visited in the same walk.
    for (std::size_t index = 0; index < m_activeTaskQueue.size(); ++index)
    {
        // A copy of the pointer, not a reference into the vector: a callback that schedules a
        // timer may make the vector move its elements.
        const auto timer = m_activeTaskQueue[index];
        timer->Update();
    }
    std::erase_if(m_activeTaskQueue, [](const auto& timer) { return timer->m_expired; });
}

} // namespace CorvaneEngine
