#include "bindings/Bindings.h"
#include "corvane/audio/SoundManager.h"
#include "runtime/Application.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/AudioSource.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{
// Scripts have one world: the application's.
void PlayClipAtPoint(const std::shared_ptr<Runtime::AudioClip>& clip, const glm::vec3& position, float volume)
{
    Runtime::AudioSource::PlayClipAtPoint(Runtime::Application::Current().GetWorld(), clip, position, volume);
}

void PlayOneShot(Runtime::AudioSource& source, const std::shared_ptr<Runtime::AudioClip>& clip, float volumeScale)
{
    source.PlayOneShot(clip, volumeScale);
}

void PlayOneShotAtFullVolume(Runtime::AudioSource& source, const std::shared_ptr<Runtime::AudioClip>& clip)
{
    source.PlayOneShot(clip);
}
} // namespace

void BindSound(Script::State& state)
{
    using Runtime::AudioClip;
    Script::Namespace runtime(state, "Runtime");
    runtime.Class<AudioClip, Runtime::Asset>("AudioClip")
        .Property<&AudioClip::Length>("length")
        .Property<&AudioClip::Samples>("samples")
        .Property<&AudioClip::Channels>("channels")
        .Property<&AudioClip::Frequency>("frequency")
        .Method<&AudioClip::LoadAudioData>("LoadAudioData")
        .Method<&AudioClip::UnloadAudioData>("UnloadAudioData");
    using Runtime::AudioMixer;
    using Runtime::AudioMixerGroup;
    runtime.Class<AudioMixerGroup>("AudioMixerGroup").Property<&AudioMixerGroup::Name>("name");
    runtime.Class<AudioMixer, Runtime::Asset>("AudioMixer")
        .Method<&AudioMixer::FindMatchingGroups>("FindMatchingGroups")
        .Method<&AudioMixer::SetFloat>("SetFloat")
        .Method<&AudioMixer::GetFloat>("GetFloat");
    using Runtime::AudioSource;
    runtime.Class<AudioSource, Runtime::Component>("AudioSource")
        .Property<&AudioSource::Clip, &AudioSource::SetClip>("clip")
        .Property<&AudioSource::Volume, &AudioSource::SetVolume>("volume")
        .Property<&AudioSource::Loop, &AudioSource::SetLoop>("loop")
        .Property<&AudioSource::Mute, &AudioSource::SetMute>("mute")
        .Property<&AudioSource::Time, &AudioSource::SetTime>("time")
        .Property<&AudioSource::IsPlaying>("isPlaying")
        .Property<&AudioSource::OutputAudioMixerGroup, &AudioSource::SetOutputAudioMixerGroup>("outputAudioMixerGroup")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::Pause>("Pause")
        .Method<&AudioSource::Stop>("Stop")
        .Method<&PlayOneShotAtFullVolume, &PlayOneShot>("PlayOneShot")
        .Static<&PlayClipAtPoint>("PlayClipAtPoint");
    runtime.Class<Runtime::AudioListener, Runtime::Component>("AudioListener");

    using CorvaneEngine::SoundManager;
    Script::Namespace corvane(state, "CorvaneEngine");
    corvane.Class<SoundManager, CorvaneEngine::Manager>("SoundManager")
        .Property<&SoundManager::BackgroundAudioSourceType, &SoundManager::SetBackgroundAudioSourceType>(
            "BackgroundAudioSourceType")
        .Property<&SoundManager::BgmMusicFadeoutDuration, &SoundManager::SetBgmMusicFadeoutDuration>(
            "BgmMusicFadeoutDuration")
        .Property<&SoundManager::BgmMusicFadeinDutation, &SoundManager::SetBgmMusicFadeinDutation>(
            "BgmMusicFadeinDutation")
        .Property<&SoundManager::BackgroundMusicEnabled, &SoundManager::SetBackgroundMusicEnabled>(
            "BackgroundMusicEnabled")
        .Property<&SoundManager::SoundEffectEnabled, &SoundManager::SetSoundEffectEnabled>("SoundEffectEnabled")
        .Property<&SoundManager::SoundSpeechEnabled, &SoundManager::SetSoundSpeechEnabled>("SoundSpeechEnabled")
        .Property<&SoundManager::BackgroundMusicVolume_1, &SoundManager::SetBackgroundMusicVolume_1>(
            "BackgroundMusicVolume_1")
        .Property<&SoundManager::BackgroundMusicVolume_2, &SoundManager::SetBackgroundMusicVolume_2>(
            "BackgroundMusicVolume_2")
        .Property<&SoundManager::BackgroundMusicVolume, &SoundManager::SetBackgroundMusicVolume>(
            "BackgroundMusicVolume")
        .Property<&SoundManager::SoundEffectVolume, &SoundManager::SetSoundEffectVolume>("SoundEffectVolume")
        .Property<&SoundManager::SoundSpeechVolume, &SoundManager::SetSoundSpeechVolume>("SoundSpeechVolume")
        .Property<&SoundManager::CurrentAudioSourceTime>("CurrentAudioSourceTime")
        .Method<&SoundManager::PlayBackgroundMusic>("PlayBackgroundMusic")
        .Method<&SoundManager::StopBackgroundMusic>("StopBackgroundMusic")
        .Method<&SoundManager::PauseBackgroundMusic>("PauseBackgroundMusic")
        .Method<&SoundManager::ResumeBackgroundMusic>("ResumeBackgroundMusic")
        .Method<&SoundManager::IsBackgroundMusicPlaying>("IsBackgroundMusicPlaying")
        .Method<&SoundManager::PlaySoundEffect>("PlaySoundEffect")
        .Method<&SoundManager::PlaySoundEffectAtPoint>("PlaySoundEffectAtPoint")
        .Method<&SoundManager::PlaySoundSpeech>("PlaySoundSpeech")
        .Method<&SoundManager::PlaySoundSpeechAtPoint>("PlaySoundSpeechAtPoint")
        .Method<&SoundManager::StopSoundSpeech>("StopSoundSpeech")
        .Method<&SoundManager::CleanMemory>("CleanMemory")
        .Method<&SoundManager::CleanupAllClipCached>("CleanupAllClipCached");
}

} // namespace Bindings
