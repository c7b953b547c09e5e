/*
 * Moves work between the main thread and the pool: Execute runs the queued actions, and RunAsync
 * passes work to the shared pool. Each queue has its own lock, held while items are moved but not
 * while an action runs, so an action may queue more. The stop source is shared by the process:
 * quitting requests a stop, while destruction also joins the workers and then renews the source.
 */
#include "corvane/timing/ThreadManager.h"

#include "base/ScopeExit.h"
#include "corvane/core/Debugger.h"
#include "corvane/timing/WorkerPool.h"
#include "runtime/scene/World.h"

namespace CorvaneEngine
{

namespace
{

// The coroutine's frame holds `owner` by value, so the object whose `Work` made the routine stays
// alive as long as the routine does. Passing it by reference would lose that.
Runtime::Routine KeepWhileRunning([[maybe_unused]] std::shared_ptr<IRoutine> owner, Runtime::Routine work)
{
    co_await std::move(work);
}

void RequireAction(const ThreadManager::Action& action)
{
    if (!action)
        throw Base::ArgumentError("The thread manager needs an action");
}

// One for the process, as the pool is; renewed once the workers have been joined, for a later application.
struct Stopping
{
    std::mutex lock;
    std::stop_source source;

    static Stopping& Shared()
    {
        static Stopping stopping;
        return stopping;
    }
};

void RequestStop()
{
    auto& stopping = Stopping::Shared();
    const std::lock_guard guard(stopping.lock);
    stopping.source.request_stop();
}

} // namespace

Runtime::Routine ScriptRoutine::Work()
{
    if (!m_routine.IsValid())
        throw Base::InvalidStateError("This routine has been started already");
    return std::move(m_routine);
}

void StartScriptRoutine(Runtime::Component& owner, const std::shared_ptr<IRoutine>& routine)
{
    if (!routine)
        throw Base::ArgumentError("No routine to start");
    owner.StartRoutine(KeepWhileRunning(routine, routine->Work()));
}

int ThreadManager::numThreads()
{
    return WorkerPool::Shared().Busy();
}

void ThreadManager::QueueOnMainThread(Action action)
{
    QueueOnMainThread(std::move(action), 0);
}

void ThreadManager::QueueOnMainThread(Action action, float time)
{
    RequireAction(action);
    if (time != 0)
    {
        // The due time is an absolute moment: at clock 12.5 a delay of 2 gives 14.5. A negative
        // delay gives a moment already past, so the next delayed pass runs the action.
        const double due = GetWorld().GetClock().Time() + time;
        const std::lock_guard guard(m_delayedLock);
        _delayed.push_back({due, std::move(action)});
        return;
    }
    const std::lock_guard guard(m_actionsLock);
    _actions.push_back(std::move(action));
}

void ThreadManager::RunAsync(Action action)
{
    RequireAction(action);
    WorkerPool::Shared().Run(std::move(action));
}

void ThreadManager::JoinWorkers()
{
    WorkerPool::Shared().Join();
}

std::stop_token ThreadManager::StopToken()
{
    auto& stopping = Stopping::Shared();
    const std::lock_guard guard(stopping.lock);
    // A token stays tied to the source it came from, so one taken before OnDestroy renews the
    // source still reports the stop.
    return stopping.source.get_token();
}

void ThreadManager::DoWork(const std::shared_ptr<IRoutine>& routine)
{
    Debugger::Assert(routine != nullptr);
    StartRoutine(KeepWhileRunning(routine, routine->Work()));
}

void ThreadManager::Execute()
{
    // An event or action may drop the last other reference to this manager; this one keeps the
    // queues in memory until both passes are over.
    const auto self = weak_from_this().lock();
    Manager::Execute();
    RunActions();
    RunDelayed();
}

void ThreadManager::RunActions()
{
    {
        const std::lock_guard guard(m_actionsLock);
        if (_actions.empty())
            return;
        _currentActions.clear();
        // Takes the whole queue at once. What the actions queue lands in the emptied `_actions`
        // and waits for the next pass, so an action that queues itself again cannot hold up the
        // frame.
        _currentActions.swap(_actions);
    }
    std::size_t next = 0;
    // When an action fails, those behind it go back to the front of the queue, ahead of what was queued meanwhile.
    const Base::ScopeExit requeue([&] {
        if (next >= _currentActions.size())
            return;
        const std::lock_guard guard(m_actionsLock);
        _actions.insert(_actions.begin(), std::make_move_iterator(_currentActions.begin() + next),
                        std::make_move_iterator(_currentActions.end()));
        _currentActions.clear();
    });
    while (next < _currentActions.size())
    {
        // The index moves on before the call, so a failing action counts as run and is not put
        // back: with A, B and C queued and an error in B, only C returns to the queue.
        const Action action = std::move(_currentActions[next++]);
        action();
    }
}

void ThreadManager::RunDelayed()
{
    {
        const std::lock_guard guard(m_delayedLock);
        if (_delayed.empty())
            return;
        const double now = GetWorld().GetClock().Time();
        _currentDelayed.clear();
        // One walk splits the items and keeps queue order in both lists, so due actions run as
        // queued, not by due time. At clock 10, items due at 9.5, 12 and 8 run as 9.5, then 8,
        // while 12 waits.
        std::vector<DelayedQueueItem> waiting;
        for (auto& item : _delayed)
            (item.time <= now ? _currentDelayed : waiting).push_back(std::move(item));
        _delayed.swap(waiting);
    }
    std::size_t next = 0;
    const Base::ScopeExit requeue([&] {
        if (next >= _currentDelayed.size())
            return;
        const std::lock_guard guard(m_delayedLock);
        // The items keep their old due times and go in front, so the next pass finds them ahead of
        // newer ones.
        _delayed.insert(_delayed.begin(), std::make_move_iterator(_currentDelayed.begin() + next),
                        std::make_move_iterator(_currentDelayed.end()));
        _currentDelayed.clear();
    });
    while (next < _currentDelayed.size())
    {
        const Action action = std::move(_currentDelayed[next++].action);
        action();
    }
}

void ThreadManager::OnLoaded()
{
    Debugger::LogDebug("ThreadManager OnLoaded");
}

void ThreadManager::OnApplicationQuit()
{
    // Only asks the pool work to stop; the waiting is left to OnDestroy, so this call does not
    // block on the workers.
    RequestStop();
}

void ThreadManager::OnDestroy()
{
    Debugger::LogDebug("ThreadManager OnDestroy");
    // The order matters: the request lets work that checks its token end early, the join waits for
    // it, and only then is the source replaced. Renewing before the join could hand running work a
    // token that reports no stop.
    RequestStop();
    JoinWorkers();
    auto& stopping = Stopping::Shared();
    const std::lock_guard guard(stopping.lock);
    stopping.source = std::stop_source();
}

} // namespace CorvaneEngine
