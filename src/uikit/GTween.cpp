/*
 * Moves a number over time. `GTween::To` makes a tweener, notes it weakly in a static list for
 * lookup by target and hands it to the stage, which ticks it until it answers false. A tick waits
 * out the delay, calls the start once, sets the value, reports the update and ends the tween when
 * its time is up. Callbacks may kill the tween, so the ended flag is read again after them.
 */
#include "uikit/GTween.h"

#include <vector>

namespace UiKit
{

namespace
{
// The running tweens by start; the stage holds them too, this list only finds them by target.
std::vector<std::weak_ptr<GTweener>>& Running()
{
    static std::vector<std::weak_ptr<GTweener>> running;
    return running;
}
} // namespace

GTweener::GTweener(double start, double end, double duration)
    : m_start(start), m_end(end), m_duration(duration > 0 ? duration : 0)
{
    m_value->x = m_value->d = start;
}

GTweener& GTweener::SetDelay(double seconds)
{
    m_delay = seconds > 0 ? seconds : 0;
    return *this;
}

GTweener& GTweener::SetTarget(std::shared_ptr<Base::Object> target)
{
    // Held weakly: the tween does not keep its target alive, and it runs on when the target is
    // gone.
    m_target = target;
    return *this;
}

GTweener& GTweener::OnStart(std::shared_ptr<GTweenCallback> callback)
{
    m_onStart = std::move(callback);
    return *this;
}

GTweener& GTweener::OnUpdate(std::shared_ptr<GTweenCallback1> callback)
{
    m_onUpdate = std::move(callback);
    return *this;
}

GTweener& GTweener::OnComplete(std::shared_ptr<GTweenCallback> callback)
{
    m_onComplete = std::move(callback);
    return *this;
}

void GTweener::Set(double normalizedTime)
{
    m_normalizedTime = normalizedTime;
    m_value->x = m_value->d = m_start + (m_end - m_start) * normalizedTime;
}

void GTweener::End(bool callComplete)
{
    // The flag is set and the callbacks are let go before the completion runs, so a `Kill` from
    // inside it does nothing and it is called once at most.
    m_ended = true;
    const auto complete = std::exchange(m_onComplete, nullptr);
    m_onStart.reset();
    m_onUpdate.reset();
    if (callComplete && complete)
        complete->Invoke();
}

void GTweener::Kill(bool complete)
{
    if (m_ended)
        return;
    // The jump to the end value calls the completion but no update.
    if (complete)
        Set(1);
    End(complete);
}

bool GTweener::Tick(double seconds)
{
    if (m_ended)
        return false;
    // Held for the step: a callback may drop the last share elsewhere.
    const auto self = std::static_pointer_cast<GTweener>(shared_from_this());
    m_elapsed += seconds;
    if (m_elapsed < m_delay)
        return true;
    if (!m_started)
    {
        m_started = true;
        // A copy, since a `Kill` inside the callback resets the member while it runs.
        if (const auto start = m_onStart)
            start->Invoke();
        if (m_ended)
            return false;
    }
    const double running = m_elapsed - m_delay;
    // With a delay of 1 and a duration of 2, 1.5 elapsed seconds give 0.25. A duration of 0 goes
    // straight to 1 without dividing.
    Set(m_duration == 0 || running >= m_duration ? 1.0 : running / m_duration);
    if (const auto update = m_onUpdate)
        update->Invoke(self);
    if (!m_ended && m_normalizedTime >= 1)
        End(true);
    return !m_ended;
}

std::shared_ptr<GTweener> GTween::To(double start, double end, double duration)
{
    auto tweener = std::make_shared<GTweener>(start, end, duration);
    // Ended and freed tweeners are swept out at each new start; nothing else shortens the list.
    std::erase_if(Running(), [](const auto& weak) {
        const auto held = weak.lock();
        return !held || held->completed();
    });
    Running().push_back(tweener);
    Stage::inst()->Add(tweener);
    return tweener;
}

void GTween::Kill(const std::shared_ptr<Base::Object>& target, bool complete)
{
    if (!target)
        return;
    // Over a copy: a completion may start a new tween, which changes the list.
    for (const auto& weak : std::vector(Running()))
        if (const auto tweener = weak.lock(); tweener && tweener->target() == target)
            tweener->Kill(complete);
}

bool GTween::IsTweening(const std::shared_ptr<Base::Object>& target)
{
    for (const auto& weak : Running())
        if (const auto tweener = weak.lock(); tweener && !tweener->completed() && target && tweener->target() == target)
            return true;
    return false;
}

} // namespace UiKit
