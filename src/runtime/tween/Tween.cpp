#include "runtime/tween/Tween.h"

#include "base/ScopeExit.h"

namespace Runtime
{

Tween& Tween::SetEase(Ease ease)
{
    m_ease = ease;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action)
{
    m_onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action)
{
    m_onComplete = std::move(action);
    return *this;
}

void Tween::Kill()
{
    if (m_state != State::Playing)
        return;
    m_state = State::Killed;
    KillInner();
    Release();
}

void Tween::Release()
{
    // An action that kills its own tween is still running: it is let go of once it has returned.
    if (m_inAction > 0)
        return;
    m_onUpdate = nullptr;
    m_onComplete = nullptr;
}

void Tween::RunAction(const std::function<void()>& action)
{
    if (!action)
        return;
    ++m_inAction;
    const Base::ScopeExit leave([this] {
        if (--m_inAction == 0 && m_state != State::Playing)
            Release();
    });
    action();
}

std::optional<double> Tween::Advance(double seconds)
{
    if (m_state != State::Playing)
        return std::nullopt;
    if (!m_begun)
    {
        m_begun = true;
        Begin();
    }
    const auto left = Run(seconds);
    if (m_state != State::Playing)
        return std::nullopt;
    RunAction(m_onUpdate);
    if (!left || m_state != State::Playing)
        return std::nullopt;
    m_state = State::Complete;
    // The completion action is moved out first, so that it runs once even if it advances this tween again.
    const auto complete = std::exchange(m_onComplete, nullptr);
    RunAction(complete);
    Release();
    return left;
}

} // namespace Runtime
