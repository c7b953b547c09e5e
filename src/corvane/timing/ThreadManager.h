#pragma once

#include "corvane/core/Manager.h"
#include "runtime/routines/Routine.h"

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

namespace CorvaneEngine
{

/// An object whose `Work` is a routine for the thread manager to run.
class IRoutine
{
public:
    virtual ~IRoutine() = default;
    virtual Runtime::Routine Work() = 0;
};

class IRunnable
{
public:
    virtual ~IRunnable() = default;
    virtual void Run() = 0;
};

/// A routine handed to a script as an object, which the script starts with the thread manager's `DoWork`. It runs
/// once: a second `Work` raises `InvalidStateError`.
class ScriptRoutine : public Base::Object, public IRoutine
{
public:
    explicit ScriptRoutine(Runtime::Routine routine) : m_routine(std::move(routine)) {}
    Runtime::Routine Work() override;

private:
    Runtime::Routine m_routine;
};

/// Starts the object's `Work` routine on `owner`, the object living until the routine ends: what
/// `component:StartRoutine(routine)` does for scripts, on any component. Raises `ArgumentError` without an object.
void StartScriptRoutine(Runtime::Component& owner, const std::shared_ptr<IRoutine>& routine);

/// Main-thread dispatch (key "THREAD_MANAGER"): actions queued for the next frame, or for a moment of the scaled game
/// clock, the worker pool, and the engine layer's routines.
///
/// Each frame `Execute` runs the actions queued before it began, then the delayed ones that are due, in queue order;
/// what they queue runs a frame later. An action's error ends the step and the facade's pass, and the actions of the
/// same frame that had not run yet stay queued, in order, ahead of newer ones.
class ThreadManager : public Manager
{
public:
    using Action = std::function<void()>;

    /// The most pool actions that are queued or running at once.
    static constexpr int maxThreads = 8;
    /// Pool actions queued or running.
    static int numThreads();

    /// For the next frame; any thread.
    void QueueOnMainThread(Action action);
    /// 0 is the next frame; any other value, also a negative one, waits for the scaled game clock to move that far.
    /// A delay reads the game clock and is for the main thread only.
    void QueueOnMainThread(Action action, float time);

    /// Runs the action on a pool worker, after waiting while `maxThreads` pool actions are busy. The action's error is
    /// logged once and goes no further; results go back through `QueueOnMainThread` or a manager's `AddEvent`.
    static void RunAsync(Action action);
    /// Waits for every pool action and ends the workers.
    static void JoinWorkers();
    /// Asked to stop when the application quits or a thread manager goes: long pool work (the extraction) checks it
    /// between its steps, so that the shutdown does not wait for the whole of it. Take it when the work is queued.
    static std::stop_token StopToken();

    /// Starts the object's `Work` routine on this component; the object lives until the routine ends.
    void DoWork(const std::shared_ptr<IRoutine>& routine);
    /// Runs nothing: no caller needs it, and the scripts have always seen it do nothing.
    void DoRun(const std::shared_ptr<IRunnable>& /*runnable*/) {}

    void Execute() override;

    void OnApplicationQuit() override;

protected:
    void OnLoaded() override;
    void OnDestroy() override;

private:
    struct DelayedQueueItem
    {
        double time;
        Action action;
    };

    void RunActions();
    void RunDelayed();

    std::mutex m_actionsLock;
    std::vector<Action> _actions;
    std::vector<Action> _currentActions;
    std::mutex m_delayedLock;
    std::vector<DelayedQueueItem> _delayed;
    std::vector<DelayedQueueItem> _currentDelayed;
};

} // namespace CorvaneEngine
