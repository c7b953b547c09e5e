#pragma once

#include "corvane/core/Manager.h"
#include "runtime/routines/Routine.h"
#include "runtime/scene/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Runtime
{
class AudioClip;
class AudioListener;
class AudioMixer;
class AudioSource;
} // namespace Runtime

namespace CorvaneEngine
{

/// The game's audio for scripts (key "SOUND_MANAGER"): music on two background sources that cross-fade when it
/// changes, effects as overlapping one-shots with a clip cache, speech that cuts the speech before it, positional
/// one-shots, and the volumes of the packaged mixer "Mixer/MasterMixer". Clips come from bundles through the resource
/// manager. Main thread only.
///
/// The next music goes to the source that `BackgroundAudioSourceType` names (1 or 2); the other one holds the music
/// that plays now. A cross-fade flips the type, and every fade of an older cross-fade ends at its next step. Fades
/// move at a fixed rate, 1 ÷ their duration a second, from wherever the volume stands.
class SoundManager : public Manager
{
public:
    int BackgroundAudioSourceType() const { return backgroundAudioSource_type; }
    void SetBackgroundAudioSourceType(int type) { backgroundAudioSource_type = type; }
    float BgmMusicFadeoutDuration() const { return bgm_fadeout_duration; }
    void SetBgmMusicFadeoutDuration(float seconds) { bgm_fadeout_duration = seconds; }
    float BgmMusicFadeinDutation() const { return bgm_fadein_duration; }
    void SetBgmMusicFadeinDutation(float seconds) { bgm_fadein_duration = seconds; }

    bool BackgroundMusicEnabled() const { return m_backgroundMusicEnabled; }
    /// On plays both background sources again, and starts music whose clip came while it was off; off stops them.
    void SetBackgroundMusicEnabled(bool enabled);
    // Stored for scripts to consult; the play operations do not.
    bool SoundEffectEnabled() const { return m_soundEffectEnabled; }
    void SetSoundEffectEnabled(bool enabled) { m_soundEffectEnabled = enabled; }
    bool SoundSpeechEnabled() const { return m_soundSpeechEnabled; }
    void SetSoundSpeechEnabled(bool enabled) { m_soundSpeechEnabled = enabled; }

    /// The volume last given to background source 1 through this property, not where a fade has taken it.
    float BackgroundMusicVolume_1() const { return m_backgroundMusicVolume_1; }
    void SetBackgroundMusicVolume_1(float volume);
    float BackgroundMusicVolume_2() const { return m_backgroundMusicVolume_2; }
    void SetBackgroundMusicVolume_2(float volume);

    // The mixer's exposed attenuations, in decibels. One that the mixer does not expose, or all of them without a
    // mixer, reads as 0 (80 for speech) and is not written.
    float BackgroundMusicVolume() const;
    void SetBackgroundMusicVolume(float volume);
    float SoundEffectVolume() const;
    void SetSoundEffectVolume(float volume);
    float SoundSpeechVolume() const;
    void SetSoundSpeechVolume(float volume);

    /// The play position, in seconds, of the source that holds the current music.
    float CurrentAudioSourceTime() const;

    /// Changes the music with a cross-fade to `volume`, loading the clip now (`sync`) or over the next frames. Does
    /// nothing while music is off. The id of the current music plays the source set to receive the next music,
    /// loading nothing.
    void PlayBackgroundMusic(const std::string& resourceID, const std::string& assetBundle,
                             const std::string& assetName, float volume, bool sync);
    void StopBackgroundMusic();
    void PauseBackgroundMusic();
    /// Plays both background sources; one without a clip stays silent.
    void ResumeBackgroundMusic();
    bool IsBackgroundMusicPlaying() const;

    /// Plays the clip once on the effect source; one-shots overlap.
    void PlaySoundEffect(const std::string& resourceID, const std::string& assetBundle, const std::string& assetName,
                         float volume, bool needCached);
    void PlaySoundEffectAtPoint(const std::string& resourceID, const std::string& assetBundle,
                                const std::string& assetName, const glm::vec3& position, bool needCached);
    /// Stops the speech that plays, then plays this one; speech is never cached.
    void PlaySoundSpeech(const std::string& assetBundle, const std::string& assetName);
    /// Leaves the speech source alone.
    void PlaySoundSpeechAtPoint(const std::string& assetBundle, const std::string& assetName,
                                const glm::vec3& position);
    void StopSoundSpeech();

    void CleanMemory() { CleanupAllClipCached(); }
    /// Frees the samples of every cached effect clip and empties the cache.
    void CleanupAllClipCached();

    /// The base initialisation, then the listener, the two background sources (silent), the effect and speech
    /// sources, the clip cache and the mixer, which may be missing.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    /// Destroys the sources and the listener, then the base clean-up.
    void Cleanup() override;
    /// Stops and empties the background sources, frees the cache and forgets the current music, so that the same
    /// music plays again after a restart.
    void Shutdown() override;
    /// The clip of an asynchronous music load: the cross-fade starts when its id is still the current music.
    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;

protected:
    /// Routes the sources to the mixer's groups "Music", "Effect" and "Speech", and the UI kit's sound player to
    /// "Effect".
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetBgmData(const std::shared_ptr<Runtime::AudioClip>& clip);
    Runtime::Routine FadeVolume(Runtime::Ref<Runtime::AudioSource> source, float target, float duration, int tag);
    std::shared_ptr<Runtime::AudioClip> EffectClip(const std::string& resourceID, const std::string& assetBundle,
                                                   const std::string& assetName, bool needCached);
    std::shared_ptr<Runtime::AudioClip> LoadClip(const std::string& assetBundle, const std::string& assetName);
    float MixerFloat(const char* parameter) const;
    void SetMixerFloat(const char* parameter, float value);
    void Route(const Runtime::Ref<Runtime::AudioSource>& source, const char* group);

    std::shared_ptr<Runtime::AudioMixer> masterMixer;
    Runtime::Ref<Runtime::AudioListener> m_audioListener;
    int backgroundAudioSource_type = 1;
    float bgm_fadein_duration = 10;
    float bgm_fadeout_duration = 3;
    std::uint64_t m_crossFades = 0; // cross-fades started, so that a fade knows when a newer one has begun
    Runtime::Ref<Runtime::AudioSource> m_backgroundAudioSource_1;
    Runtime::Ref<Runtime::AudioSource> m_backgroundAudioSource_2;
    Runtime::Ref<Runtime::AudioSource> m_effectAudioSource;
    Runtime::Ref<Runtime::AudioSource> m_speechAudioSource;
    std::optional<std::map<std::string, std::shared_ptr<Runtime::AudioClip>>> m_audioClipCacheMemory;
    bool m_backgroundMusicEnabled = true;
    bool m_soundEffectEnabled = true;
    bool m_soundSpeechEnabled = true;
    float m_backgroundMusicVolume_1 = 1;
    float m_backgroundMusicVolume_2 = 1;
    float m_soundEffectVolume = 1;
    float m_soundSpeechVolume = 1;
    std::string m_backgroundMusicResourceID;
    float m_volume = 0;
    /// The clip of the current music when it came while music was off.
    std::shared_ptr<Runtime::AudioClip> m_pendingBgmClip;
};

} // namespace CorvaneEngine
