#pragma once

#include "base/Object.h"
#include "uikit/Callbacks.h"
#include "uikit/Stage.h"

#include <memory>

namespace UiKit
{

/// The value of a tween: a number in `x` (and `d`), or up to four components.
class TweenValue : public Base::Object
{
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;
    double d = 0;
};

/// One running tween from a start to an end value over a duration, linear in time, moved by the stage's clock.
/// Its callbacks: start (once the delay is over), update (after each step, with the tweener) and completion. A
/// tween that ends, by its time or by `Kill`, lets go of its callbacks.
class GTweener : public Base::Object, public Ticker
{
public:
    GTweener(double start, double end, double duration);

    GTweener& SetDelay(double seconds);
    GTweener& SetTarget(std::shared_ptr<Base::Object> target);
    GTweener& OnStart(std::shared_ptr<GTweenCallback> callback);
    GTweener& OnUpdate(std::shared_ptr<GTweenCallback1> callback);
    GTweener& OnComplete(std::shared_ptr<GTweenCallback> callback);

    /// Stops the tween; with `complete` it jumps to its end value first and calls its completion.
    void Kill() { Kill(false); }
    void Kill(bool complete);

    const std::shared_ptr<TweenValue>& value() const { return m_value; }
    double startValue() const { return m_start; }
    double endValue() const { return m_end; }
    double duration() const { return m_duration; }
    double delay() const { return m_delay; }
    /// 0 to 1.
    double normalizedTime() const { return m_normalizedTime; }
    bool completed() const { return m_ended; }
    std::shared_ptr<Base::Object> target() const { return m_target.lock(); }

    bool Tick(double seconds) override;

private:
    void Set(double normalizedTime);
    void End(bool callComplete);

    double m_start;
    double m_end;
    double m_duration;
    double m_delay = 0;
    double m_elapsed = 0;
    double m_normalizedTime = 0;
    bool m_started = false;
    bool m_ended = false;
    std::shared_ptr<TweenValue> m_value = std::make_shared<TweenValue>();
    std::weak_ptr<Base::Object> m_target;
    std::shared_ptr<GTweenCallback> m_onStart;
    std::shared_ptr<GTweenCallback1> m_onUpdate;
    std::shared_ptr<GTweenCallback> m_onComplete;
};

/// Starts tweens on the stage.
class GTween
{
public:
    /// A new tween, running from the next frame.
    static std::shared_ptr<GTweener> To(double start, double end, double duration);
    /// Kills every running tween of `target`.
    static void Kill(const std::shared_ptr<Base::Object>& target) { Kill(target, false); }
    static void Kill(const std::shared_ptr<Base::Object>& target, bool complete);
    static bool IsTweening(const std::shared_ptr<Base::Object>& target);
};

} // namespace UiKit
