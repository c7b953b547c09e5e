/*
 * Keeps the play state of a source without making sound. The clip's state is `m_playing`,
 * `m_paused` and `m_time`, while one-shots live in a list of their own with a time each. `Play`,
 * `Pause` and `Stop` only set this state; `Update` moves it on by the unscaled frame time and ends
 * what has run out.
 */
#include "runtime/audio/AudioSource.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Runtime
{

namespace
{

// A clip can still be held here after it has ceased to be alive, so the pointer alone does not
// tell whether it plays.
bool Usable(const std::shared_ptr<AudioClip>& clip)
{
    return clip && clip->IsAlive();
}

} // namespace

std::shared_ptr<AudioClip> AudioSource::Clip() const
{
    return Usable(m_clip) ? m_clip : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == m_clip)
        return;
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    // NaN is caught first because `std::clamp` would hand it through.
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play()
{
    if (!Usable(m_clip) || !m_clip->LoadAudioData())
        return;
    // A source paused while only one-shots sounded has `m_playing` false; it passes this branch
    // and starts the clip.
    if (m_paused && m_playing)
    {
        m_paused = false;
        return;
    }
    m_paused = false;
    // A stopped source keeps `m_time`, so a `SetTime` before `Play` chooses where the clip begins.
    if (m_playing)
        m_time = 0;
    m_playing = true;
}

void AudioSource::Pause()
{
    // Pausing an idle source leaves the flag unset, so that a later one-shot is not held back by
    // it.
    if (IsPlaying())
        m_paused = true;
}

void AudioSource::Stop()
{
    m_playing = false;
    m_paused = false;
    m_time = 0;
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    if (!Usable(clip) || !clip->LoadAudioData() || clip->Length() <= 0)
        return;
    m_oneShots.push_back({clip, volumeScale, 0.0});
}

bool AudioSource::IsPlaying() const
{
    return !m_paused && (m_playing || !m_oneShots.empty());
}

void AudioSource::SetTime(double seconds)
{
    const double length = Usable(m_clip) ? m_clip->Length() : 0.0;
    m_time = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, length);
}

void AudioSource::PlayClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                                  float volume)
{
    if (!Usable(clip))
        return;
    const auto object = world.CreateObject("One shot audio");
    object->SetPosition(position);
    const auto source = object->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->m_destroyWhenDone = true;
    source->Play();
    // When the clip could not start, the object goes at once and does not wait for its first
    // `Update`.
    if (!source->IsPlaying())
        world.Destroy(*object);
}

void AudioSource::Update()
{
    if (m_paused)
        return;
    const double elapsed = GetWorld().GetClock().UnscaledDeltaTime();
    if (m_playing)
    {
        const double length = Usable(m_clip) ? m_clip->Length() : 0.0;
        m_time += elapsed;
        if (length <= 0)
            Stop();
        else if (m_time >= length)
        {
            // The remainder keeps the overshoot: in a clip of 2 s, 1.9 s plus a frame of 0.3 s
            // goes on at 0.2 s. It also holds for a frame longer than several rounds.
            if (m_loop)
                m_time = std::fmod(m_time, length);
            else
            {
                m_playing = false;
                m_time = 0;
            }
        }
    }
    std::erase_if(m_oneShots, [elapsed](OneShot& shot) {
        shot.time += elapsed;
        return !Usable(shot.clip) || shot.time >= shot.clip->Length();
    });
    // Comes after the one-shots are cleared out, so that `IsPlaying` answers for this frame.
    if (m_destroyWhenDone && !IsPlaying())
        GetWorld().Destroy(Owner());
}

void AudioSource::OnDisable()
{
    Stop();
}

} // namespace Runtime
