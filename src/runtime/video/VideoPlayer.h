#pragma once

#include "base/Event.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Runtime
{

/// Plays a clip on a surface. This headless player shows nothing: a clip is its length in seconds, and it plays on
/// real time, so a time scale of 0 does not stop it. `Prepare` reports on a later frame: prepared, or an error when
/// the player has no clip.
class VideoPlayer : public Component
{
public:
    void Prepare();
    /// Starts a prepared clip, or prepares it first and plays once it is.
    void Play();
    void Stop();
    bool IsPrepared() const { return m_state == State::Prepared || m_state == State::Playing; }
    bool IsPlaying() const { return m_state == State::Playing; }
    double PlayedSeconds() const { return m_played; }

    Base::Event<VideoPlayer&> prepareCompleted;
    /// The clip reached its end.
    Base::Event<VideoPlayer&> loopPointReached;
    Base::Event<VideoPlayer&, const std::string&> errorReceived;
    /// The player is being destroyed: whatever waits for the clip's end waits in vain.
    Base::Event<VideoPlayer&> destroyed;

    /// The clip's name, as scene data gives it; empty means no clip.
    std::string clip;
    double length = 3;
    BOOST_DESCRIBE_CLASS(VideoPlayer, (Component), (clip, length), (), ())

protected:
    void Update() override;
    void OnDestroy() override;

private:
    enum class State
    {
        Idle,
        Preparing,
        Prepared,
        Playing,
    };

    State m_state = State::Idle;
    bool m_playWhenPrepared = false;
    double m_played = 0;
};

} // namespace Runtime
