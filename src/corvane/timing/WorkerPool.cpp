/*
 * Runs actions on threads started on demand, taking them in queue order. One mutex guards the
 * shared fields; `m_queued` wakes idle workers and `m_placeFree` wakes callers blocked in Run. An
 * action counts as busy from queueing until it has ended, so one limit bounds queue and workers
 * together.
 */
#include "corvane/timing/WorkerPool.h"

#include "corvane/core/Debugger.h"

namespace CorvaneEngine
{

WorkerPool& WorkerPool::Shared()
{
    static WorkerPool pool;
    return pool;
}

void WorkerPool::Run(std::function<void()> action)
{
    std::unique_lock lock(m_lock);
    m_placeFree.wait(lock, [&] { return m_busy < Limit; });
    ++m_busy;
    m_actions.push_back(std::move(action));
    if (m_idle == 0 && m_workers.size() < static_cast<std::size_t>(Limit))
        m_workers.emplace_back([this] { Work(); });
    else
        m_queued.notify_one();
}

int WorkerPool::Busy() const
{
    const std::lock_guard guard(m_lock);
    return m_busy;
}

void WorkerPool::Join()
{
    std::vector<std::jthread> workers;
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
        workers.swap(m_workers);
    }
    m_queued.notify_all();
    // Joined without the lock, since each worker needs it to finish its action and leave.
    workers.clear(); // joins
    const std::lock_guard guard(m_lock);
    m_stopping = false;
    m_idle = 0;
}

void WorkerPool::Work()
{
    std::unique_lock lock(m_lock);
    for (;;)
    {
        ++m_idle;
        m_queued.wait(lock, [&] { return m_stopping || !m_actions.empty(); });
        --m_idle;
        // Stopping alone does not end a worker: it leaves only when the queue is empty, so actions
        // queued before the join still run.
        if (m_actions.empty())
            return;
        auto action = std::move(m_actions.front());
        m_actions.pop_front();
        lock.unlock();
        // No Lua runs off the main thread, so nothing of Lua's can pass here. What the action raises goes no
        // further than the log: its caller has moved on.
        try
        {
            action();
        }
        catch (const std::exception& error)
        {
            Debugger::LogError(Base::Value(std::string("A pool action failed: ") + error.what()));
        }
        catch (...)
        {
            Debugger::LogError(Base::Value("A pool action failed with an error that is no exception"));
        }
        // Destroys what the action captured while the lock is free and before its place is given
        // up.
        action = nullptr;
        lock.lock();
        --m_busy;
        m_placeFree.notify_all();
    }
}

} // namespace CorvaneEngine
