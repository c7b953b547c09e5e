#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace CorvaneEngine
{

/// The engine layer's worker threads: at most `Limit` actions are queued or running at once, and `Run` waits for a
/// free place. An action's error is logged and goes no further. `Join` waits for every action and ends the threads; the
/// pool starts again on the next `Run`.
class WorkerPool
{
public:
    static constexpr int Limit = 8;

    static WorkerPool& Shared();

    WorkerPool() = default;
    ~WorkerPool() { Join(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(std::function<void()> action);
    /// Actions queued or running.
    int Busy() const;
    void Join();

private:
    void Work();

    mutable std::mutex m_lock;
    std::condition_variable m_queued;
    std::condition_variable m_placeFree;
    std::deque<std::function<void()>> m_actions;
    std::vector<std::jthread> m_workers;
    int m_busy = 0;
    int m_idle = 0;
    bool m_stopping = false;
};

} // namespace CorvaneEngine
