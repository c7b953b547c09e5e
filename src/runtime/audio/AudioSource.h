#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Runtime
{

class AudioClip;
class AudioMixerGroup;
class World;

/// Plays clips on its object. Nothing is heard in this headless runtime, but a source keeps the state a caller sees:
/// its play position runs on real time (so a time scale of 0 does not stop it, as the engine's sound goes on) from
/// the frame after `Play`, wraps round a looping clip and stops the source at the end of any other; one-shots sound
/// beside the clip, each for its own length.
class AudioSource : public Component
{
public:
    /// None also once the clip has been unloaded.
    std::shared_ptr<AudioClip> Clip() const;
    /// Another clip, or none, stops the source first.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return m_volume; }
    /// Kept between 0 and 1.
    void SetVolume(float volume);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Silences the source; its position runs on.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    /// The mixer group that the output goes to; none sends it straight to the listener.
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return m_output; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { m_output = std::move(group); }

    /// Goes on from where `Pause` left it; otherwise starts the clip from the play position, or from the start when
    /// it is playing already. Decodes the clip's samples first when they are not there; without a clip, or when
    /// they cannot be decoded, nothing plays.
    void Play();
    void Pause();
    /// Ends the clip and the one-shots; the position goes back to 0.
    void Stop();
    /// Plays `clip` once beside whatever plays, at the source's volume times `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// The clip or a one-shot sounds, and the source is not paused.
    bool IsPlaying() const;
    /// The one-shots that still sound.
    std::size_t OneShotCount() const { return m_oneShots.size(); }

    /// The clip's play position in seconds.
    double Time() const { return m_time; }
    /// Kept within the clip.
    void SetTime(double seconds);

    /// Plays `clip` once at `position` on a new object "One shot audio", which is destroyed when the clip ends.
    static void PlayClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                                float volume = 1.0f);

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct OneShot
    {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double time;
    };

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_output;
    std::vector<OneShot> m_oneShots;
    float m_volume = 1;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_destroyWhenDone = false;
    double m_time = 0;
};

/// Where the scene is heard from: the engine's listener, of which a scene has one.
class AudioListener : public Component
{};

} // namespace Runtime
