#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime
{

/// Plays states by the hash of their names. This headless engine has no clips: the state is which one plays, on which
/// layer, and how far its time has run, at `speed` times the game time while the animator is enabled.
class Animator : public Component
{
public:
    /// The engine's 32-bit hash of a state name (CRC-32 of its UTF-8 bytes, as a signed number).
    static int StringToHash(std::string_view name);

    /// Plays the state from `normalizedTime` (from where it stands when none is given) on `layer` (-1: the first).
    void Play(int stateNameHash, int layer = -1, std::optional<float> normalizedTime = std::nullopt);

    int CurrentStateHash() const { return m_stateHash; }
    int CurrentLayer() const { return m_layer; }
    /// The played state's time, from the moment it was played.
    float StateTime() const { return m_stateTime; }
    /// How often `Play` was called.
    int PlayCount() const { return m_playCount; }

    float speed = 1.0f;
    BOOST_DESCRIBE_CLASS(Animator, (Component), (speed), (), ())

protected:
    void Update() override;

private:
    int m_stateHash = 0;
    int m_layer = 0;
    float m_stateTime = 0.0f;
    int m_playCount = 0;
};

/// An emitter, as state: playing, paused or stopped, and its time since it was last played from the start. The
/// `withChildren` forms reach the systems on the object's descendants too.
class ParticleSystem : public Component
{
public:
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true);
    /// Removes what was emitted: the time starts again from 0.
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsStopped() const { return m_state == State::Stopped; }
    float Time() const { return m_time; }

    bool playOnAwake = true;
    BOOST_DESCRIBE_CLASS(ParticleSystem, (Component), (playOnAwake), (), ())

protected:
    void Awake() override;
    void Update() override;

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };
    template <class Action>
    void Each(bool withChildren, Action action);

    State m_state = State::Stopped;
    float m_time = 0.0f;
};

/// One animation playing on a track of a skeleton, with the time it has run.
class SkeletonTrackEntry : public Base::Object
{
public:
    std::string animation;
    bool loop = false;
    float trackTime = 0.0f;
};

/// The animation state of a skeleton: one entry a track.
class SkeletonAnimationState : public Base::Object
{
public:
    std::shared_ptr<SkeletonTrackEntry> SetAnimation(int trackIndex, std::string animation, bool loop);
    /// The track's entry, or none for an empty track.
    std::shared_ptr<SkeletonTrackEntry> GetCurrent(int trackIndex) const;
    void ClearTracks() { m_tracks.clear(); }
    std::size_t TrackCount() const { return m_tracks.size(); }

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    void Update(float deltaTime);

private:
    std::map<int, std::shared_ptr<SkeletonTrackEntry>> m_tracks;
    float m_timeScale = 1.0f;
};

/// A skeletal animation on an object. `Initialize` builds its state: the editor-set `AnimationName` on track 0, and
/// the state's own time scale 1; it runs each frame at the game time times `timeScale` times the state's scale.
class SkeletonAnimation : public Component
{
public:
    /// Builds the state; with `overwrite`, also when there is one already, which it replaces.
    void Initialize(bool overwrite);
    /// The state, built on first use.
    SkeletonAnimationState& AnimationState();
    const std::shared_ptr<SkeletonAnimationState>& State() { return m_state; }

    std::string AnimationName;
    bool loop = true;
    float timeScale = 1.0f;
    BOOST_DESCRIBE_CLASS(SkeletonAnimation, (Component), (AnimationName, loop, timeScale), (), ())

protected:
    void Awake() override { Initialize(false); }
    void Update() override;

private:
    std::shared_ptr<SkeletonAnimationState> m_state;
};

/// A cloth simulation; here only its switch, which is the component's enabled state.
class Cloth : public Component
{
    BOOST_DESCRIBE_CLASS(Cloth, (Component), (), (), ())
};

/// Registers the animation components for scene data. The runtime's type registration calls it.
void RegisterAnimationTypes();

} // namespace Runtime
