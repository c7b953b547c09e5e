/*
 * Plays background music, effects and speech through four audio sources added to the facade. Music
 * alternates between two of them: a request loads its clip at once, or queues it and receives it
 * in OnEventNotify, and SetBgmData then fades it in on one source while the other fades out.
 * backgroundAudioSource_type tells which source takes the next clip, and
 * m_backgroundMusicResourceID which late result still counts. Effects and speech load
 * synchronously, effects through a cache keyed by resource id. Initialize has to succeed before
 * music or sounds are played, since it creates the sources.
 */
#include "corvane/audio/SoundManager.h"

#include "corvane/assets/ResourceManager.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Facade.h"
#include "runtime/assets/Resources.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "uikit/Stage.h"

namespace CorvaneEngine
{

namespace
{

constexpr const char* mixerPath = "Mixer/MasterMixer";
// These names have to match parameters of the mixer asset: one for which it gives no value reads
// as 0 in MixerFloat.
constexpr const char* musicVolume = "MusicVolume";
constexpr const char* effectVolume = "EffectVolume";
constexpr const char* speechVolume = "SpeechVolume";
// The scripts give the speech volume on a scale whose 80 is the mixer's 0 dB, so that their settings of 0 to 80 mean
// silent to full; the offset is theirs to keep.
constexpr float speechOffset = 80;

} // namespace

// ---- Properties ----------------------------------------------------------------------------------------------------

void SoundManager::SetBackgroundMusicEnabled(bool enabled)
{
    m_backgroundMusicEnabled = enabled;
    if (!enabled)
    {
        StopBackgroundMusic();
        return;
    }
    ResumeBackgroundMusic();
    // The exchange empties the field before the clip is used, so a clip that finished loading
    // while music was off starts once and not again at the next switch.
    if (auto clip = std::exchange(m_pendingBgmClip, nullptr))
        SetBgmData(clip);
}

void SoundManager::SetBackgroundMusicVolume_1(float volume)
{
    // The field keeps what was last set here; FadeVolume writes to the source directly, so during
    // and after a fade the two can differ.
    m_backgroundMusicVolume_1 = volume;
    m_backgroundAudioSource_1->SetVolume(volume);
}

void SoundManager::SetBackgroundMusicVolume_2(float volume)
{
    m_backgroundMusicVolume_2 = volume;
    m_backgroundAudioSource_2->SetVolume(volume);
}

float SoundManager::MixerFloat(const char* parameter) const
{
    // A missing mixer and an unknown parameter both read as 0, which callers cannot tell from a
    // real setting of 0.
    if (!masterMixer)
        return 0;
    return masterMixer->GetFloat(parameter).value_or(0.0f);
}

void SoundManager::SetMixerFloat(const char* parameter, float value)
{
    if (masterMixer)
        masterMixer->SetFloat(parameter, value);
}

float SoundManager::BackgroundMusicVolume() const
{
    return MixerFloat(musicVolume);
}
void SoundManager::SetBackgroundMusicVolume(float volume)
{
    SetMixerFloat(musicVolume, volume);
}
float SoundManager::SoundEffectVolume() const
{
    return MixerFloat(effectVolume);
}
void SoundManager::SetSoundEffectVolume(float volume)
{
    SetMixerFloat(effectVolume, volume);
}
float SoundManager::SoundSpeechVolume() const
{
    // A script setting of 60 is stored in the mixer as -20 and reads back as 60. Without a mixer
    // this gives 0 + 80 = 80, whatever was set before.
    return MixerFloat(speechVolume) + speechOffset;
}
void SoundManager::SetSoundSpeechVolume(float volume)
{
    SetMixerFloat(speechVolume, volume - speechOffset);
}

float SoundManager::CurrentAudioSourceTime() const
{
    // The type names the source for the next clip, so the current music is on the other one: with
    // type 1 it is source 2.
    const auto& current = backgroundAudioSource_type == 1 ? m_backgroundAudioSource_2 : m_backgroundAudioSource_1;
    return static_cast<float>(current->Time());
}

// ---- Music ---------------------------------------------------------------------------------------------------------

void SoundManager::PlayBackgroundMusic(const std::string& resourceID, const std::string& assetBundle,
                                       const std::string& assetName, float volume, bool sync)
{
    // With music off the request is dropped before its id is recorded, so switching music on later
    // does not bring it back.
    if (!m_backgroundMusicEnabled)
        return;
    if (resourceID == m_backgroundMusicResourceID)
    {
        // The source set to receive the next music, which after a finished cross-fade holds no clip: the current
        // music goes on as it is.
        (backgroundAudioSource_type == 1 ? m_backgroundAudioSource_1 : m_backgroundAudioSource_2)->Play();
        return;
    }
    m_backgroundMusicResourceID = resourceID;
    m_volume = volume;
    // A clip still held from an earlier request belongs to a different id and must not start in
    // place of this one.
    m_pendingBgmClip = nullptr;
    if (!sync)
    {
        const auto resources = ResourceManager();
        Debugger::Assert(resources != nullptr, "The sound manager needs the resource manager");
        // The resource id doubles as the event id under which the clip returns to OnEventNotify.
        resources->LoadAudioClipAsync(resourceID, assetBundle, assetName, Base::Share<Manager>(*this), false);
        return;
    }
    // A clip that cannot be loaded leaves its id as the current music, as the scripts have always seen it: asking
    // for it again plays nothing new.
    if (const auto clip = LoadClip(assetBundle, assetName))
        SetBgmData(clip);
}

void SoundManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    // If A is requested and then B before A has loaded, A's event no longer matches the current id
    // and is ignored, whatever the order of arrival.
    if (eventID != m_backgroundMusicResourceID)
        return;
    const auto clip = data.AsObject<Runtime::AudioClip>();
    if (!clip || !clip->IsAlive())
        return;
    // Started only once music is on again, so that switching it off silences what was still loading.
    if (!m_backgroundMusicEnabled)
    {
        m_pendingBgmClip = clip;
        return;
    }
    SetBgmData(clip);
}

void SoundManager::SetBgmData(const std::shared_ptr<Runtime::AudioClip>& clip)
{
    // The count and the type change before the fades start: a fade notes the count when it begins
    // and ends itself as soon as its tag differs from the type.
    ++m_crossFades;
    if (backgroundAudioSource_type == 1)
    {
        m_backgroundAudioSource_1->SetLoop(true);
        m_backgroundAudioSource_1->SetClip(clip);
        backgroundAudioSource_type = 2;
        StartRoutine(FadeVolume(m_backgroundAudioSource_1, m_volume, bgm_fadein_duration, 2));
        StartRoutine(FadeVolume(m_backgroundAudioSource_2, 0, bgm_fadeout_duration, 2));
    }
    else
    {
        m_backgroundAudioSource_2->SetLoop(true);
        m_backgroundAudioSource_2->SetClip(clip);
        backgroundAudioSource_type = 1;
        StartRoutine(FadeVolume(m_backgroundAudioSource_1, 0, bgm_fadeout_duration, 1));
        StartRoutine(FadeVolume(m_backgroundAudioSource_2, m_volume, bgm_fadein_duration, 1));
    }
}

Runtime::Routine SoundManager::FadeVolume(Runtime::Ref<Runtime::AudioSource> source, float target, float duration,
                                          int tag)
{
    // A target of 0 makes this a fade-out, which ends by stopping the source and releasing its
    // clip; that also holds for music requested at volume 0.
    const bool rising = target > 0;
    const std::uint64_t crossFade = m_crossFades;
    // Starting from the source's present volume lets a fade that replaces an unfinished one go on
    // without a jump.
    float volume = source->Volume();
    if (!source->IsPlaying())
        source->Play();
    const auto end = [&] {
        if (rising)
        {
            source->SetVolume(target);
            return;
        }
        source->SetVolume(0);
        source->Stop();
        source->SetClip(nullptr);
    };
    // A fade without length would move by an infinite rate: it is at its end at once.
    if (!(duration > 0))
    {
        end();
        co_return;
    }
    // The duration is the time for a full sweep between 0 and 1, not for the way to the target:
    // with duration 2 the rate is 0.5 a second, so a rise from 0 to 0.6 takes about 1.2 seconds.
    const float rate = (rising ? 1.0f : -1.0f) / duration;
    for (;;)
    {
        // A newer cross-fade has taken over, or the source is gone with the manager's clean-up. Two cross-fades in
        // one frame give the tag back, so the count of cross-fades tells an older fade too.
        if (tag != backgroundAudioSource_type || crossFade != m_crossFades || !source)
            co_return;
        volume += static_cast<float>(GetWorld().GetClock().DeltaTime()) * rate;
        // The last step usually overshoots, so end() sets the exact target. A rising fade that
        // starts above its target drops to it at the first step.
        if (rising ? volume >= target : volume <= 0)
        {
            end();
            co_return;
        }
        source->SetVolume(volume);
        auto next = Runtime::NextFrame();
        co_await next;
    }
}

void SoundManager::StopBackgroundMusic()
{
    m_backgroundAudioSource_1->Stop();
    m_backgroundAudioSource_2->Stop();
}

void SoundManager::PauseBackgroundMusic()
{
    m_backgroundAudioSource_1->Pause();
    m_backgroundAudioSource_2->Pause();
}

void SoundManager::ResumeBackgroundMusic()
{
    // Both sources are started, since in the middle of a cross-fade each holds a clip.
    m_backgroundAudioSource_1->Play();
    m_backgroundAudioSource_2->Play();
}

bool SoundManager::IsBackgroundMusicPlaying() const
{
    return m_backgroundAudioSource_1->IsPlaying() || m_backgroundAudioSource_2->IsPlaying();
}

// ---- Effects and speech --------------------------------------------------------------------------------------------

std::shared_ptr<Runtime::AudioClip> SoundManager::LoadClip(const std::string& assetBundle, const std::string& assetName)
{
    const auto resources = ResourceManager();
    Debugger::Assert(resources != nullptr, "The sound manager needs the resource manager");
    return resources->LoadAudioClip(assetBundle, assetName);
}

std::shared_ptr<Runtime::AudioClip> SoundManager::EffectClip(const std::string& resourceID,
                                                             const std::string& assetBundle,
                                                             const std::string& assetName, bool needCached)
{
    // The id alone decides a hit: bundle and asset name are not compared, and a clip cached
    // earlier is used even when needCached is false.
    if (m_audioClipCacheMemory)
        if (const auto cached = m_audioClipCacheMemory->find(resourceID); cached != m_audioClipCacheMemory->end())
            return cached->second;
    auto clip = LoadClip(assetBundle, assetName);
    // A failed load is not stored, so the next request tries again, and CleanupAllClipCached can
    // rely on every entry being a clip.
    if (needCached && clip && m_audioClipCacheMemory)
        m_audioClipCacheMemory->emplace(resourceID, clip);
    return clip;
}

void SoundManager::PlaySoundEffect(const std::string& resourceID, const std::string& assetBundle,
                                   const std::string& assetName, float volume, bool needCached)
{
    if (const auto clip = EffectClip(resourceID, assetBundle, assetName, needCached))
        m_effectAudioSource->PlayOneShot(clip, volume);
}

void SoundManager::PlaySoundEffectAtPoint(const std::string& resourceID, const std::string& assetBundle,
                                          const std::string& assetName, const glm::vec3& position, bool needCached)
{
    // Plays at m_soundEffectVolume, a field that SetSoundEffectVolume, which writes to the mixer,
    // leaves unchanged.
    if (const auto clip = EffectClip(resourceID, assetBundle, assetName, needCached))
        Runtime::AudioSource::PlayClipAtPoint(GetWorld(), clip, position, m_soundEffectVolume);
}

void SoundManager::PlaySoundSpeech(const std::string& assetBundle, const std::string& assetName)
{
    if (const auto clip = LoadClip(assetBundle, assetName))
    {
        // New speech replaces what is being spoken, but only once its clip is there: a failed load
        // leaves the current speech running.
        m_speechAudioSource->Stop();
        m_speechAudioSource->PlayOneShot(clip);
    }
}

void SoundManager::PlaySoundSpeechAtPoint(const std::string& assetBundle, const std::string& assetName,
                                          const glm::vec3& position)
{
    if (const auto clip = LoadClip(assetBundle, assetName))
        Runtime::AudioSource::PlayClipAtPoint(GetWorld(), clip, position, m_soundSpeechVolume);
}

void SoundManager::StopSoundSpeech()
{
    // Reaches only speech from PlaySoundSpeech; speech played at a point does not use this source.
    m_speechAudioSource->Stop();
}

void SoundManager::CleanupAllClipCached()
{
    if (!m_audioClipCacheMemory)
        return;
    for (const auto& [id, clip] : *m_audioClipCacheMemory)
        clip->UnloadAudioData();
    m_audioClipCacheMemory->clear();
}

// ---- Manager hooks -------------------------------------------------------------------------------------------------

bool SoundManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    if (!Manager::Initialize(facade))
        return false;
    m_audioListener = facade->AddComponent<Runtime::AudioListener>();
    m_backgroundAudioSource_1 = facade->AddComponent<Runtime::AudioSource>();
    // Set to 0 so that the first music, whose fade starts from the source's volume, rises from
    // silence.
    SetBackgroundMusicVolume_1(0);
    m_backgroundAudioSource_2 = facade->AddComponent<Runtime::AudioSource>();
    SetBackgroundMusicVolume_2(0);
    m_effectAudioSource = facade->AddComponent<Runtime::AudioSource>();
    m_speechAudioSource = facade->AddComponent<Runtime::AudioSource>();
    m_audioClipCacheMemory.emplace();
    try
    {
        masterMixer = Runtime::Resources::Load<Runtime::AudioMixer>(mixerPath);
    }
    catch (const Base::FormatError& error)
    {
        // Sound goes on without volumes and routing rather than stopping the start of the game.
        Debugger::LogError(Base::Value(std::string(error.what())));
    }
    return true;
}

void SoundManager::OnStart()
{
    // Without the mixer there is nothing to route to; the sources play straight to the listener.
    if (!masterMixer)
        return;
    Route(m_backgroundAudioSource_1, "Music");
    Route(m_backgroundAudioSource_2, "Music");
    Route(m_effectAudioSource, "Effect");
    Route(m_speechAudioSource, "Speech");
    // The user interface's own player joins the effect group, so the effect volume governs its
    // sounds too.
    if (const auto kitPlayer = UiKit::Stage::inst()->Owner().GetComponent<Runtime::AudioSource>())
        Route(kitPlayer, "Effect");
}

void SoundManager::Route(const Runtime::Ref<Runtime::AudioSource>& source, const char* group)
{
    // Uses the mixer unchecked, so callers must make sure it is loaded. Of several matching groups
    // the first is taken; with none the source keeps its present output.
    const auto groups = masterMixer->FindMatchingGroups(group);
    if (groups.empty())
    {
        Debugger::LogWarn(Base::Value(std::string("The mixer has no group ") + group));
        return;
    }
    source->SetOutputAudioMixerGroup(groups.front());
}

void SoundManager::Shutdown()
{
    // The sources are checked because they may be gone, or never created, by the time this runs.
    for (auto* source : {m_backgroundAudioSource_1.Get(), m_backgroundAudioSource_2.Get()})
        if (source)
        {
            source->Stop();
            source->SetClip(nullptr);
        }
    CleanupAllClipCached();
    // With the id cleared, the result of a load still under way no longer matches in OnEventNotify
    // and starts nothing.
    m_backgroundMusicResourceID.clear();
    m_pendingBgmClip = nullptr;
}

void SoundManager::Cleanup()
{
    if (const auto facade = Facade())
    {
        const std::shared_ptr<Base::Object> components[] = {m_speechAudioSource.Lock(), m_effectAudioSource.Lock(),
                                                            m_backgroundAudioSource_1.Lock(),
                                                            m_backgroundAudioSource_2.Lock(), m_audioListener.Lock()};
        // Components that no longer exist lock to null and are skipped.
        for (const auto& component : components)
            if (component)
                facade->RemoveComponent(component);
    }
    Manager::Cleanup();
}

void SoundManager::OnDestroy()
{
    // From here on EffectClip loads without caching, and CleanupAllClipCached returns at once.
    m_audioClipCacheMemory.reset();
}

} // namespace CorvaneEngine
