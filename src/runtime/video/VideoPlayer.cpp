/*
 * Advances a playback state machine by requests and frame updates. `Prepare` and `Play` only
 * record what is wanted; `Update` completes the preparation, then adds unscaled frame time until
 * the length is reached. Each event is raised after the state has been settled.
 */
#include "runtime/video/VideoPlayer.h"

#include "runtime/scene/World.h"

namespace Runtime
{

void VideoPlayer::Prepare()
{
    if (m_state == State::Idle)
        m_state = State::Preparing;
}

void VideoPlayer::Play()
{
    if (m_state == State::Prepared)
    {
        m_state = State::Playing;
        return;
    }
    m_playWhenPrepared = true;
    Prepare();
}

void VideoPlayer::Stop()
{
    m_state = State::Idle;
    m_playWhenPrepared = false;
    m_played = 0;
}

void VideoPlayer::OnDestroy()
{
    m_state = State::Idle;
    destroyed.Raise(*this);
}

void VideoPlayer::Update()
{
    switch (m_state)
    {
    case State::Preparing:
        if (clip.empty())
        {
            Stop();
            errorReceived.Raise(*this, "The video player has no clip");
            return;
        }
        m_state = m_playWhenPrepared ? State::Playing : State::Prepared;
        m_playWhenPrepared = false;
        prepareCompleted.Raise(*this);
        return;
    case State::Playing:
        m_played += GetWorld().GetClock().UnscaledDeltaTime();
        if (m_played >= length)
        {
            // Resetting before the event lets a handler call `Play` again without that request
            // being undone here.
            Stop();
            loopPointReached.Raise(*this);
        }
        return;
    default:
        return;
    }
}

} // namespace Runtime
