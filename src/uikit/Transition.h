#pragma once

#include "base/Object.h"
#include "uikit/Callbacks.h"
#include "uikit/Stage.h"

#include <map>
#include <memory>
#include <string>

namespace UiKit
{

class GComponent;

/// A component's timeline, as the UI editor made it: a length and named labels on it. Playing it runs the timeline
/// with the stage's clock, calls the hook of each label that it passes and, at its end, the play's completion.
class Transition : public Base::Object, public Ticker
{
public:
    Transition(std::string name, double duration, std::map<std::string, double> labels);

    const std::string& name() const { return m_name; }
    double totalDuration() const { return m_duration; }
    bool playing() const { return m_playing; }

    /// Plays once from the start.
    void Play() { Play(nullptr); }
    void Play(std::shared_ptr<PlayCompleteCallback> onComplete);
    /// Plays `times` times (below 1: until stopped), after `delay` seconds. A play under way is stopped first,
    /// without its completion.
    void Play(int times, double delay, std::shared_ptr<PlayCompleteCallback> onComplete);
    /// Ends the play; with `processCallback` its completion is called.
    void Stop() { Stop(false); }
    void Stop(bool processCallback);

    /// The hook of a label, called each time a play passes it; none removes it. Raises `ArgumentError` for a label
    /// that the timeline does not have.
    void SetHook(const std::string& label, std::shared_ptr<TransitionHook> callback);
    void ClearHooks() { m_hooks.clear(); }

    bool Tick(double seconds) override;

private:
    void Passed(double from, double to);
    void Complete();

    std::string m_name;
    double m_duration;
    std::map<std::string, double> m_labels;
    std::map<std::string, std::shared_ptr<TransitionHook>> m_hooks;
    std::shared_ptr<PlayCompleteCallback> m_onComplete;
    bool m_playing = false;
    int m_times = 0;
    double m_delay = 0;
    double m_elapsed = 0;
};

} // namespace UiKit
