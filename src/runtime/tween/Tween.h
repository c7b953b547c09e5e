#pragma once

#include "base/Object.h"
#include "runtime/tween/Easing.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Runtime
{

/// A motion over time: it moves on only when its player (`TweenPlayer`) or the sequence that holds it advances it, on
/// the main thread, once a frame. It plays until it completes or is killed:
///
/// - completing runs its update action once more at the end value, then its completion action;
/// - killing stops it where it stands, and its completion action never runs.
///
/// Either way it lets go of both actions, so that what they hold (a Lua function, say) is released when the tween ends.
class Tween : public Base::Object
{
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    /// Runs after each advance, once the value has been set.
    Tween& OnUpdate(std::function<void()> action);
    Tween& OnComplete(std::function<void()> action);

    /// Stops it without completing it. Safe from inside its own actions; nothing happens once it has ended.
    void Kill();

    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsComplete() const { return m_state == State::Complete; }
    Ease GetEase() const { return m_ease; }
    /// Seconds from start to end; 0 or less jumps to the end on the first advance.
    virtual double Duration() const = 0;

    /// Moves it on by `seconds`. Answers the seconds left over once it has completed, or none while it goes on or when
    /// it was killed. An error of an action reaches the caller and leaves the tween playing.
    std::optional<double> Advance(double seconds);

protected:
    Tween() = default;

    /// The first advance: a tween takes its start value here, not when it was made.
    virtual void Begin() {}
    /// Its own motion for `seconds`; the seconds left over once it reached its end, else none.
    virtual std::optional<double> Run(double seconds) = 0;
    /// What a sequence does to the tweens it holds when it is killed.
    virtual void KillInner() {}

private:
    enum class State
    {
        Playing,
        Complete,
        Killed,
    };

    void Release();
    void RunAction(const std::function<void()>& action);

    State m_state = State::Playing;
    Ease m_ease = Ease::Linear;
    bool m_begun = false;
    int m_inAction = 0;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onComplete;
};

/// A tween of one value (a number, a vector, a colour) from where it stands when the tween begins to `end`, read and
/// written through the two functions.
template <class T>
class ValueTween final : public Tween
{
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end, double duration)
        : m_get(std::move(get)), m_set(std::move(set)), m_end(end), m_duration(duration)
    {}

    double Duration() const override { return m_duration; }
    const T& End() const { return m_end; }

private:
    void Begin() override { m_start = m_get(); }
    std::optional<double> Run(double seconds) override
    {
        m_elapsed += seconds;
        if (!(m_duration > 0) || m_elapsed >= m_duration)
        {
            m_set(m_end);
            return m_duration > 0 ? m_elapsed - m_duration : m_elapsed;
        }
        const float progress = Evaluate(GetEase(), static_cast<float>(m_elapsed / m_duration));
        m_set(m_start + (m_end - m_start) * progress);
        return std::nullopt;
    }

    std::function<T()> m_get;
    std::function<void(const T&)> m_set;
    T m_start{};
    T m_end;
    double m_duration;
    double m_elapsed = 0;
};

/// A tween of a value through its getter and setter, to be played by a `TweenPlayer` or appended to a `Sequence`.
template <class T>
std::shared_ptr<ValueTween<T>> TweenTo(std::function<T()> get, std::function<void(const T&)> set, T end,
                                       double duration)
{
    return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
}

} // namespace Runtime
