#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Runtime
{

class Clock;
class Component;
class RoutineRun;

/// A resumable routine: a C++ coroutine that returns `Routine`. It is a value until a component starts it
/// (`Component::StartRoutine`); its first step runs inside that call, and each later step once the thing it waits for
/// has come. It ends with its owner.
///
/// Inside a routine, `co_await` one of:
/// - `NextFrame()`: the next frame, after the components' updates;
/// - `EndOfFrame()`: the end of this frame, after the late updates;
/// - `WaitSeconds(s)` / `WaitRealSeconds(s)`: game time (scaled, stops at time scale 0) or real time;
/// - `WaitUntil(predicate)`: checked once a frame;
/// - another `Routine`: which starts at once and is waited for; its error reaches the awaiting routine;
/// - an object with `IsDone()`, such as an asynchronous operation.
///
/// Take parameters by value, and never make a capturing lambda a coroutine: the frame outlives the call. Keep an
/// awaiter that holds anything in a named local (`auto done = WaitFor(operation); co_await done;`): g++ 12 destroys
/// some temporaries of a `co_await` expression twice.
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        RoutineRun* run = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }

    // Awaited by another routine.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    friend class RoutineRun;
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Release()
    {
        if (m_handle)
            std::exchange(m_handle, {}).destroy();
    }

    Handle m_handle;
};

/// What a routine waits for between two steps.
struct RoutineWait
{
    enum class Kind
    {
        None,
        NextFrame,
        EndOfFrame,
        GameTime,
        RealTime,
        Predicate,
    };
    Kind kind = Kind::None;
    long long frame = 0;
    double until = 0;
    std::function<bool()> predicate;
};

namespace Detail
{
struct WaitAwaiter
{
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};
} // namespace Detail

Detail::WaitAwaiter NextFrame();
Detail::WaitAwaiter EndOfFrame();
Detail::WaitAwaiter WaitSeconds(double seconds);
Detail::WaitAwaiter WaitRealSeconds(double seconds);
Detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

/// Waits until `operation->IsDone()`; the operation is kept alive meanwhile.
template <class Operation>
requires requires(const Operation& operation)
{
    operation.IsDone();
}
Detail::WaitAwaiter WaitFor(std::shared_ptr<Operation> operation)
{
    return WaitUntil([operation = std::move(operation)] { return operation->IsDone(); });
}

/// A started routine, as its owner's component sees it.
class RoutineRun
{
public:
    RoutineRun(std::weak_ptr<Component> owner, Routine routine, const Clock& clock);
    RoutineRun(const RoutineRun&) = delete;
    RoutineRun& operator=(const RoutineRun&) = delete;

    /// Runs the next step of the innermost routine, and of those that wait for it when it ends. False once the whole
    /// run is over. An error that ends the outermost routine is handed to `onError`.
    bool Step(const std::function<void(std::exception_ptr)>& onError);

    bool IsDue(long long frame, double gameTime, double realTime, bool endOfFrame) const;
    bool IsOver() const { return m_over; }
    bool IsRunning() const { return m_running; }
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }
    const std::weak_ptr<Component>& Owner() const { return m_owner; }

    // For the awaiters. A wait for seconds counts from now.
    void SetWait(RoutineWait wait);
    void Push(Routine::Handle handle);
    bool RunChild(Routine::Handle child);

private:
    bool Advance(const std::function<void(std::exception_ptr)>& onError);

    std::weak_ptr<Component> m_owner;
    Routine m_routine;
    const Clock& m_clock;
    std::vector<Routine::Handle> m_stack; // the outermost first; the frames are owned by `m_routine` and its awaiters
    RoutineWait m_wait;
    bool m_running = false;
    bool m_stopped = false;
    bool m_over = false;
};

} // namespace Runtime
