#include "uikit/Transition.h"

#include "base/Errors.h"

namespace UiKit
{

Transition::Transition(std::string name, double duration, std::map<std::string, double> labels)
    : m_name(std::move(name)), m_duration(duration > 0 ? duration : 0), m_labels(std::move(labels))
{}

void Transition::Play(std::shared_ptr<PlayCompleteCallback> onComplete)
{
    Play(1, 0, std::move(onComplete));
}

void Transition::Play(int times, double delay, std::shared_ptr<PlayCompleteCallback> onComplete)
{
    Stop(false);
    m_onComplete = std::move(onComplete);
    m_times = times;
    m_delay = delay > 0 ? delay : 0;
    m_elapsed = 0;
    m_playing = true;
    Stage::inst()->Add(std::static_pointer_cast<Transition>(shared_from_this()));
    if (m_delay == 0)
    {
        // What stands at the very start happens as the play begins.
        Passed(-1, 0);
        if (m_playing && m_duration == 0)
            Tick(0);
    }
}

void Transition::Stop(bool processCallback)
{
    if (!m_playing)
        return;
    m_playing = false;
    if (processCallback)
        Complete();
    else
        m_onComplete.reset();
}

void Transition::SetHook(const std::string& label, std::shared_ptr<TransitionHook> callback)
{
    if (!m_labels.contains(label))
        throw Base::ArgumentError("The transition " + m_name + " has no label " + label);
    if (callback)
        m_hooks[label] = std::move(callback);
    else
        m_hooks.erase(label);
}

void Transition::Passed(double from, double to)
{
    for (const auto& [label, at] : m_labels)
        if (at > from && at <= to && m_playing)
            if (const auto hook = m_hooks.find(label); hook != m_hooks.end())
            {
                const auto callback = hook->second; // the hook may replace itself
                callback->Invoke();
            }
}

void Transition::Complete()
{
    // Taken out first: the completion may play the transition again.
    if (const auto callback = std::exchange(m_onComplete, nullptr))
        callback->Invoke();
}

bool Transition::Tick(double seconds)
{
    if (!m_playing)
        return false;
    if (m_delay > 0)
    {
        m_delay -= seconds;
        if (m_delay > 0)
            return true;
        seconds = -m_delay;
        m_delay = 0;
        Passed(-1, 0);
    }
    while (m_playing)
    {
        const double from = m_elapsed;
        m_elapsed = std::min(m_elapsed + seconds, m_duration);
        seconds -= m_elapsed - from;
        Passed(from, m_elapsed);
        if (!m_playing || m_elapsed < m_duration)
            break;
        if (m_times > 0 && --m_times == 0)
        {
            m_playing = false;
            Complete();
            // The completion may have started a new play, which is on the stage again.
            return m_playing;
        }
        // Another round: a timeline of no length loops once a frame.
        m_elapsed = 0;
        Passed(-1, 0);
        if (m_duration == 0 || seconds <= 0)
            break;
    }
    return m_playing;
}

} // namespace UiKit
