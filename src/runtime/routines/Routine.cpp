/*
 * Runs coroutines that can await timed waits and one another. A RoutineRun keeps the chain of
 * nested routines in m_stack, innermost last, and a single m_wait saying when that innermost one
 * may go on. The caller asks IsDue() and then calls Step(), which resumes the innermost routine;
 * an awaited wait reaches SetWait(), an awaited routine RunChild(). When a routine ends, its
 * parent continues within the same step.
 */
#include "runtime/routines/Routine.h"

#include "base/Errors.h"
#include "runtime/time/Clock.h"

namespace Runtime
{

bool Routine::await_suspend(Handle parent)
{
    // An exception thrown here surfaces in the awaiting routine at its co_await.
    if (!m_handle)
        throw Base::InvalidStateError("A routine that was moved away cannot be awaited");
    RoutineRun* run = parent.promise().run;
    return run->RunChild(m_handle);
}

void Routine::await_resume()
{
    // Taking the error out of the promise hands it over once; it then continues as an exception in
    // the parent, which may catch it.
    if (auto error = std::exchange(m_handle.promise().error, nullptr))
        std::rethrow_exception(error);
}

void Detail::WaitAwaiter::await_suspend(Routine::Handle handle)
{
    handle.promise().run->SetWait(std::move(wait));
}

Detail::WaitAwaiter NextFrame()
{
    return {{RoutineWait::Kind::NextFrame}};
}

Detail::WaitAwaiter EndOfFrame()
{
    return {{RoutineWait::Kind::EndOfFrame}};
}

Detail::WaitAwaiter WaitSeconds(double seconds)
{
    return {{RoutineWait::Kind::GameTime, 0, seconds}};
}

Detail::WaitAwaiter WaitRealSeconds(double seconds)
{
    return {{RoutineWait::Kind::RealTime, 0, seconds}};
}

Detail::WaitAwaiter WaitUntil(std::function<bool()> predicate)
{
    return {{RoutineWait::Kind::Predicate, 0, 0, std::move(predicate)}};
}

RoutineRun::RoutineRun(std::weak_ptr<Component> owner, Routine routine, const Clock& clock)
    : m_owner(std::move(owner)), m_routine(std::move(routine)), m_clock(clock)
{
    // The check reads the member, since the parameter has been moved from. The constructor only
    // pushes the routine; its body first runs in Step().
    if (!m_routine.m_handle)
        throw Base::ArgumentError("A routine that was moved away cannot be started");
    Push(m_routine.m_handle);
}

void RoutineRun::Push(Routine::Handle handle)
{
    handle.promise().run = this;
    m_stack.push_back(handle);
}

// Turns a relative wait into an absolute one at the moment it is awaited, not when it was created:
// WaitSeconds(2) awaited at game time 10 is due at 12.
void RoutineRun::SetWait(RoutineWait wait)
{
    switch (wait.kind)
    {
    case RoutineWait::Kind::NextFrame:
        wait.frame = m_clock.FrameCount();
        break;
    case RoutineWait::Kind::GameTime:
        wait.until += m_clock.Time();
        break;
    case RoutineWait::Kind::RealTime:
        wait.until += m_clock.RealtimeSinceStartup();
        break;
    default:
        break;
    }
    m_wait = std::move(wait);
}

bool RoutineRun::RunChild(Routine::Handle child)
{
    // The child's first step runs now, inside the awaiting step. True keeps the parent suspended until the child ends.
    Push(child);
    child.resume();
    if (!child.done())
        return true;
    // The child ended without suspending, so the parent goes straight on; any error is raised in
    // await_resume().
    m_stack.pop_back();
    return false;
}

bool RoutineRun::IsDue(long long frame, double gameTime, double realTime, bool endOfFrame) const
{
    // The running check keeps a routine from being resumed again from within its own step, which a
    // coroutine does not allow.
    if (m_over || m_stopped || m_running)
        return false;
    switch (m_wait.kind)
    {
    case RoutineWait::Kind::None:
        return !endOfFrame;
    case RoutineWait::Kind::NextFrame:
        // A wait begun in frame 7 is due from frame 8, even if it is asked about again during
        // frame 7.
        return !endOfFrame && frame > m_wait.frame;
    case RoutineWait::Kind::EndOfFrame:
        // Only this kind is due in the end-of-frame pass; the others wait for a regular one.
        return endOfFrame;
    case RoutineWait::Kind::GameTime:
        return !endOfFrame && gameTime >= m_wait.until;
    case RoutineWait::Kind::RealTime:
        return !endOfFrame && realTime >= m_wait.until;
    case RoutineWait::Kind::Predicate:
        // Evaluated on each regular check, so the predicate should be cheap.
        return !endOfFrame && m_wait.predicate();
    }
    return false;
}

bool RoutineRun::Step(const std::function<void(std::exception_ptr)>& onError)
{
    m_running = true;
    // Must come before Advance(), during which the routine sets its next wait; clearing afterwards
    // would lose it.
    m_wait = {};
    const bool goesOn = Advance(onError);
    m_running = false;
    // The routine may have been stopped during its own step, in which case it is over even though
    // it only suspended.
    if (!goesOn || m_stopped)
        m_over = true;
    return !m_over;
}

bool RoutineRun::Advance(const std::function<void(std::exception_ptr)>& onError)
{
    while (!m_stack.empty() && !m_stopped)
    {
        const Routine::Handle leaf = m_stack.back();
        leaf.resume();
        // Suspended again, either on a wait or on a child that is now on top of the stack.
        if (!leaf.done())
            return true;
        // The innermost routine ended: its parent, if any, goes on in this same step and sees its error.
        m_stack.pop_back();
        if (m_stack.empty())
        {
            // Only the outermost routine's error goes to onError; a nested one's is left in its
            // promise for the parent.
            if (auto error = std::exchange(leaf.promise().error, nullptr))
                onError(error);
            return false;
        }
    }
    return !m_stopped && !m_stack.empty();
}

} // namespace Runtime
