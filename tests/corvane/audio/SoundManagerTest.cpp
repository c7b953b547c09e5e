/*
 * Drives the sound manager of a booted engine and checks the audio sources it controls. Two
 * background sources take turns: a cross-fade raises the one that receives the new music while the
 * other falls, and effects and speech have sources of their own. The fixture writes the mixer and
 * the bundles to a temporary folder before the engine starts, and the tests then move time on in
 * frames of a chosen length. Several expected volumes count one step more than the frames run,
 * because a fade makes its first step inside the call that starts it, with the length of the frame
 * before.
 */
#include "base/Zip.h"
#include "corvane/EngineFixture.h"
#include "runtime/AudioFixtures.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scene/SceneObject.h"
#include "uikit/Stage.h"

#include <algorithm>
#include <filesystem>

using namespace CorvaneEngine;
using Runtime::AudioSource;

namespace
{

// The names place the groups on paths such as "Master/Music", to which sources are routed; the
// "exposed" names are the parameters through which the manager sets and reads volumes.
constexpr const char* mixerJson = R"({"name": "Master", "children": [
    {"name": "Music", "exposed": "MusicVolume"},
    {"name": "Effect", "exposed": "EffectVolume"},
    {"name": "Speech", "exposed": "SpeechVolume"}]})";

// The engine with a bundle "music" of two clips, "day" and "night", and a bundle "voice" of the clip "hello".
struct Sound : Testing::Engine
{
    // A null mixer writes no mixer file at all. The files have to be in place before Boot, and the
    // manifest has to list the bundles that the tests ask for by name.
    explicit Sound(const char* mixer = mixerJson)
    {
        Runtime::RegisterMediaAssetKinds();
        if (mixer)
            folder.Write("package/resources/Mixer/MasterMixer.mixer", mixer);
        Bundle("StreamingAssets",
               {{"AssetBundleManifest.json", R"({"music.assetpack":[],"voice.assetpack":[],"fx.assetpack":[]})"}});
        Bundle("music.assetpack", {{"day.wav", Testing::SilentWave(4)}, {"night.wav", Testing::SilentWave(3)}});
        Bundle("voice.assetpack", {{"hello.wav", Testing::SilentWave(2)}, {"bye.wav", Testing::SilentWave(1)}});
        Bundle("fx.assetpack", {{"click.wav", Testing::SilentWave(0.5)}});
        Boot();
        Frame(); // the first frame routes the sources
    }

    // A bundle is a plain zip archive in the folder of unpacked files under home, so a test can
    // also delete one there to make a later load fail.
    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        Base::ZipWriter zip;
        for (const auto& [entry, content] : entries)
            zip.Add(entry, content);
        folder.Write("home/files/zentha/" + name, zip.Finish());
    }

    SoundManager& Manager() { return *facade->SoundManager(); }
    // The sources in the order the manager adds them: the two background sources, effects, speech.
    AudioSource& Source(int index) { return *root->GetComponents<AudioSource>().at(index); }
    AudioSource& First() { return Source(0); }
    AudioSource& Second() { return Source(1); }
    std::string ClipOf(AudioSource& source) { return source.Clip() ? source.Clip()->Name() : "none"; }

    void Frames(int count, double seconds)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
};

// Boots without a mixer file, so there is neither a group to route to nor a parameter to set.
struct SoundWithoutMixer : Sound
{
    SoundWithoutMixer() : Sound(nullptr) {}
};

// Has two groups but no Speech group, and exposes no parameter.
struct SoundWithoutSpeechGroup : Sound
{
    SoundWithoutSpeechGroup() : Sound(R"({"name": "Master", "children": [{"name": "Music"}, {"name": "Effect"}]})") {}
};

} // namespace

TEST_F(Sound, TheFirstMusicRisesAtTheFixedRateWhileTheEmptySourceEndsAtOnce)
{
    EXPECT_FLOAT_EQ(First().Volume(), 0) << "silent until the first music";
    // The length of this frame becomes the first step of the fade started below: 0.5 s at 0.1 a
    // second gives 0.05 at once, and three more frames bring it to 0.2.
    Frame(0.5);
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 0.5f, true);
    EXPECT_EQ(ClipOf(First()), "day");
    EXPECT_TRUE(First().Loop());
    // The value tells which background source receives the next music, 1 for the first and 2 for
    // the second, not which one is playing now.
    EXPECT_EQ(Manager().BackgroundAudioSourceType(), 2);
    EXPECT_FALSE(Second().IsPlaying()) << "faded from 0: stopped in its first step";

    Frames(3, 0.5);
    EXPECT_NEAR(First().Volume(), 0.2f, 1e-5) << "0.1 a second with the default 10 s fade-in";
    // Six more steps of 0.05 lead from 0.2 to exactly 0.5. The rate does not depend on the target:
    // a lower target is reached sooner.
    Frames(6, 0.5);
    EXPECT_FLOAT_EQ(First().Volume(), 0.5f) << "at the target, and no further";
    EXPECT_TRUE(Manager().IsBackgroundMusicPlaying());
    // Nine frames of 0.5 s have played 4.5 s of a clip that lasts 4 s, so the loop stands at 0.5
    // s.
    EXPECT_NEAR(Manager().CurrentAudioSourceTime(), 4.5f - 4.0f, 1e-4) << "the looping music's position";
}

TEST_F(Sound, TheNextMusicTakesTheOtherSourceWhileTheOldOneFallsFromWhereItStands)
{
    Frame(0.1);
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    // One step inside the call and nineteen frames make twenty steps of 0.01, hence 0.2.
    Frames(19, 0.1);
    ASSERT_NEAR(First().Volume(), 0.2f, 1e-4);

    Manager().PlayBackgroundMusic("bgm_night", "music", "night", 1.0f, true);
    EXPECT_EQ(ClipOf(Second()), "night");
    EXPECT_EQ(Manager().BackgroundAudioSourceType(), 1);
    float last = First().Volume();
    int frames = 0;
    while (First().IsPlaying() && frames < 20)
    {
        Frame(0.1);
        ++frames;
        EXPECT_LE(First().Volume(), last) << "the first fade of this source has ended";
        last = First().Volume();
    }
    // Falling from 0.2 at a third a second takes 0.6 s, about six frames of 0.1 s; the seventh
    // leaves room for rounding. A fall timed from full volume would take far longer.
    EXPECT_LE(frames, 7) << "a third a second from 0.2";
    EXPECT_EQ(ClipOf(First()), "none");
    EXPECT_FLOAT_EQ(First().Volume(), 0);
    EXPECT_TRUE(Second().IsPlaying());
    EXPECT_NEAR(Second().Volume(), 0.01f * (frames + 1), 1e-4) << "0.1 a second";
}

TEST_F(Sound, TwoCrossFadesInOneFrameEndEveryOlderFade)
{
    // The fast rise and the very slow fall make a leftover fade visible: a second rise would lift
    // the volume by more than 0.1 in a frame, and a leftover fall would pull it down again after
    // it reached the top.
    Manager().SetBgmMusicFadeinDutation(1);
    Manager().SetBgmMusicFadeoutDuration(100);
    Frame(0.1);
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    Frame(0.3);
    // The second switch of the frame gives the first source the tag of the fade that rose before, and the newer fade,
    // a long frame ahead, reaches the top first.
    Manager().PlayBackgroundMusic("bgm_night", "music", "night", 1.0f, true);
    Manager().PlayBackgroundMusic("bgm_dawn", "music", "day", 1.0f, true);
    // Three requests have alternated the sources, first, second, first, so the second one is next
    // in turn and the first is the one that must rise.
    ASSERT_EQ(Manager().BackgroundAudioSourceType(), 2);
    float last = First().Volume();
    for (int frame = 0; frame < 12; ++frame)
    {
        Frame(0.1);
        EXPECT_GE(First().Volume(), last) << "one fade rises, at frame " << frame;
        EXPECT_LE(First().Volume() - last, 0.1f + 1e-4f) << "at the fixed rate, at frame " << frame;
        last = First().Volume();
    }
    EXPECT_FLOAT_EQ(First().Volume(), 1.0f);
}

TEST_F(Sound, TheSameMusicAgainPlaysTheOtherSourceSoNothingChangesAndAStopStays)
{
    Manager().SetBgmMusicFadeinDutation(1);
    Frame(0.5);
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    Frames(3, 0.5);
    // The id equals that of the current music, so no cross-fade starts. The manager just plays the
    // source next in turn, which is still without a clip, and the music that is already sounding
    // goes on.
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    EXPECT_TRUE(First().IsPlaying());
    EXPECT_FALSE(Second().IsPlaying()) << "the source that receives the next music has no clip";

    Manager().StopBackgroundMusic();
    // After a stop the same request does not bring the music back, for the same reason; it takes
    // ResumeBackgroundMusic to start the source that holds the clip.
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    EXPECT_FALSE(Manager().IsBackgroundMusicPlaying());
    Manager().ResumeBackgroundMusic();
    EXPECT_TRUE(First().IsPlaying());
    EXPECT_FALSE(Second().IsPlaying());

    Manager().PauseBackgroundMusic();
    EXPECT_FALSE(Manager().IsBackgroundMusicPlaying());
    Manager().ResumeBackgroundMusic();
    EXPECT_TRUE(Manager().IsBackgroundMusicPlaying());
}

TEST_F(Sound, MusicSwitchedOffStopsAndForgetsRequestsUntilItIsOnAgain)
{
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    Frame(0.5);
    Manager().SetBackgroundMusicEnabled(false);
    EXPECT_FALSE(Manager().IsBackgroundMusicPlaying());
    // A request made while music is off is dropped before its id is stored. Were the id kept, the
    // same request below would count as the current music and the second source would stay empty.
    Manager().PlayBackgroundMusic("bgm_night", "music", "night", 1.0f, true);
    EXPECT_EQ(ClipOf(Second()), "none");

    Manager().SetBackgroundMusicEnabled(true);
    EXPECT_TRUE(First().IsPlaying()) << "the current music plays again";
    Manager().PlayBackgroundMusic("bgm_night", "music", "night", 1.0f, true);
    EXPECT_EQ(ClipOf(Second()), "night") << "the ignored request was not remembered as the current music";
}

TEST_F(Sound, AnAsynchronousClipStartsTheCrossFadeOnlyForTheCurrentMusic)
{
    // The last argument chooses how the clip is loaded: true has it ready within the call, false
    // lets it arrive in a later frame. By then "bgm_night" is the current music, so the clip for
    // "bgm_day" finds its id outdated and starts nothing.
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, false);
    Manager().PlayBackgroundMusic("bgm_night", "music", "night", 1.0f, false);
    EXPECT_EQ(ClipOf(First()), "none") << "not yet";
    Frames(10, 0.1);
    EXPECT_EQ(ClipOf(First()), "night");
    EXPECT_EQ(ClipOf(Second()), "none") << "the clip of the superseded request was dropped";
    EXPECT_EQ(Manager().BackgroundAudioSourceType(), 2);
}

TEST_F(Sound, AClipThatArrivesWhileMusicIsOffWaitsUntilItIsSwitchedOn)
{
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, false);
    Manager().SetBackgroundMusicEnabled(false);
    // Ten frames are enough for the clip to arrive. It is held back without being given to a
    // source, and switching music on then starts it without a new request.
    Frames(10, 0.1);
    EXPECT_FALSE(Manager().IsBackgroundMusicPlaying());
    EXPECT_EQ(ClipOf(First()), "none");

    Manager().SetBackgroundMusicEnabled(true);
    EXPECT_EQ(ClipOf(First()), "day");
    EXPECT_TRUE(First().IsPlaying());
}

TEST_F(Sound, ShutdownForgetsTheMusicSoThatItPlaysAgainAfterARestart)
{
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    Manager().PlaySoundEffect("fx_click", "fx", "click", 1.0f, true);
    Frame(0.5);
    Manager().Shutdown();
    EXPECT_FALSE(Manager().IsBackgroundMusicPlaying());
    EXPECT_EQ(ClipOf(First()), "none");

    // The id is the one played before Shutdown, so its acceptance shows that the current music was
    // forgotten. It lands on the second source because Shutdown leaves the turn where the first
    // request had moved it.
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    EXPECT_TRUE(Manager().IsBackgroundMusicPlaying());
    EXPECT_EQ(ClipOf(Second()), "day");
}

TEST_F(Sound, AFadeWithoutLengthIsAtItsEndAtOnce)
{
    // Zero and a negative length behave alike. The passes use different ids and clips, since a
    // repeated id would start no fade, and the sources swap roles: the first rises in pass one,
    // the second in pass two.
    for (const float duration : {0.0f, -1.0f})
    {
        SCOPED_TRACE(duration);
        Manager().SetBgmMusicFadeinDutation(duration);
        Manager().SetBgmMusicFadeoutDuration(duration);
        Manager().PlayBackgroundMusic(duration == 0 ? "one" : "two", "music", duration == 0 ? "day" : "night", 0.8f,
                                      true);
        auto& rising = duration == 0 ? First() : Second();
        auto& falling = duration == 0 ? Second() : First();
        // The target is reached inside the call, before a frame runs, and the falling source has
        // already stopped and let go of its clip.
        EXPECT_FLOAT_EQ(rising.Volume(), 0.8f);
        EXPECT_FALSE(falling.IsPlaying());
        EXPECT_EQ(ClipOf(falling), "none");
        Frame(0.1);
        EXPECT_FLOAT_EQ(rising.Volume(), 0.8f);
    }
}

TEST_F(Sound, ACachedEffectLoadsOnceUntilTheMemoryIsCleaned)
{
    auto& effects = Source(2);
    Manager().PlaySoundEffect("fx_click", "fx", "click", 0.5f, true);
    // With the bundle file gone a fresh load would fail, so a second one-shot can come from
    // nowhere but the cache.
    std::filesystem::remove(folder / "home/files/zentha/fx.assetpack");
    Manager().PlaySoundEffect("fx_click", "fx", "click", 0.5f, true);
    EXPECT_EQ(effects.OneShotCount(), 2u) << "the second one came from the cache, the bundle being gone";
    const auto clip = effects.Clip(); // the effect source plays one-shots only
    EXPECT_EQ(clip, nullptr);

    Manager().CleanMemory();
    Manager().PlaySoundEffect("fx_click", "fx", "click", 0.5f, true);
    EXPECT_EQ(effects.OneShotCount(), 2u) << "loaded again, and now it is not there";
    // Here the last argument asks for caching. The first call plays and raises the count to 3; the
    // second uses the same id with a bundle that does not exist, so a clip cached under that id
    // would have raised it to 4.
    Manager().PlaySoundEffect("fx_other", "voice", "bye", 1.0f, false);
    Manager().PlaySoundEffect("fx_other", "missing", "bye", 1.0f, false);
    EXPECT_EQ(effects.OneShotCount(), 3u) << "not cached when not asked";
}

TEST_F(Sound, SpeechCutsTheSpeechBeforeItButNotAtAPoint)
{
    auto& speech = Source(3);
    Manager().PlaySoundSpeech("voice", "hello");
    // The second speech stops the first, so the source holds one one-shot instead of two.
    Manager().PlaySoundSpeech("voice", "bye");
    EXPECT_EQ(speech.OneShotCount(), 1u);
    Manager().PlaySoundSpeechAtPoint("voice", "hello", {1, 0, 2});
    EXPECT_EQ(speech.OneShotCount(), 1u);
    Manager().PlaySoundEffectAtPoint("fx_click", "fx", "click", {4, 0, 0}, false);
    auto points = World().FindObjectsOfType<AudioSource>();
    // Playing at a point makes a separate object with this name. The filter drops the manager's
    // own sources and the UI kit's player, which the world search finds as well.
    std::erase_if(points, [](const auto& source) { return source->Owner().Name() != "One shot audio"; });
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->Owner().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(points[1]->Owner().Position(), glm::vec3(4, 0, 0));
    EXPECT_TRUE(points[1]->IsPlaying());

    Manager().StopSoundSpeech();
    EXPECT_FALSE(speech.IsPlaying());
    Manager().PlaySoundSpeech("voice", "absent");
    EXPECT_FALSE(speech.IsPlaying()) << "no clip, nothing played";
}

TEST_F(Sound, VolumesAreTheMixersParametersAndTheSourcesGoToItsGroups)
{
    Manager().SetBackgroundMusicVolume(-12);
    Manager().SetSoundEffectVolume(-3);
    // The speech scale lies 80 above the mixer's decibels: 80 is written as 0 dB, and reading adds
    // the 80 back.
    Manager().SetSoundSpeechVolume(80);
    const auto mixerGroups = [&](int index) {
        const auto& group = Source(index).OutputAudioMixerGroup();
        return group ? group->Path() : "none";
    };
    EXPECT_EQ(Manager().BackgroundMusicVolume(), -12);
    EXPECT_EQ(Manager().SoundEffectVolume(), -3);
    EXPECT_EQ(Manager().SoundSpeechVolume(), 80);
    EXPECT_EQ(Source(3).OutputAudioMixerGroup()->Volume(), 0) << "80 on the scripts' scale is the mixer's 0 dB";
    EXPECT_EQ(mixerGroups(0), "Master/Music");
    EXPECT_EQ(mixerGroups(1), "Master/Music");
    EXPECT_EQ(mixerGroups(2), "Master/Effect");
    EXPECT_EQ(mixerGroups(3), "Master/Speech");
    const auto kitPlayer = UiKit::Stage::inst()->Owner().GetComponent<AudioSource>();
    ASSERT_NE(kitPlayer, nullptr) << "the UI kit's own sound player";
    ASSERT_NE(kitPlayer->OutputAudioMixerGroup(), nullptr);
    EXPECT_EQ(kitPlayer->OutputAudioMixerGroup()->Path(), "Master/Effect");

    // Unlike the setters above, this pair works on the volume of the source itself, not on a mixer
    // parameter.
    Manager().SetBackgroundMusicVolume_1(0.7f);
    EXPECT_FLOAT_EQ(First().Volume(), 0.7f);
    EXPECT_FLOAT_EQ(Manager().BackgroundMusicVolume_1(), 0.7f);
}

TEST_F(SoundWithoutMixer, RoutesNothingAndReadsEveryVolumeAsUnexposed)
{
    Manager().SetBackgroundMusicVolume(-12);
    Manager().SetSoundSpeechVolume(20);
    EXPECT_EQ(Manager().BackgroundMusicVolume(), 0);
    EXPECT_EQ(Manager().SoundEffectVolume(), 0);
    // An unexposed parameter reads as 0, which the speech scale turns into 80; the other two
    // volumes have no such shift.
    EXPECT_EQ(Manager().SoundSpeechVolume(), 80);
    EXPECT_EQ(First().OutputAudioMixerGroup(), nullptr);
    Manager().PlayBackgroundMusic("bgm_day", "music", "day", 1.0f, true);
    EXPECT_TRUE(Manager().IsBackgroundMusicPlaying()) << "sound plays without the mixer";
}

TEST_F(SoundWithoutSpeechGroup, RoutesTheGroupsThatTheMixerHas)
{
    // A missing group leaves just its own source without a route and logs a warning; the remaining
    // sources are routed as usual.
    EXPECT_NE(Source(2).OutputAudioMixerGroup(), nullptr);
    EXPECT_EQ(Source(3).OutputAudioMixerGroup(), nullptr);
    const auto warnings = log.Of(Runtime::LogType::Warning);
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& text) { return text.find("no group Speech") != std::string::npos; }),
              warnings.end());
    EXPECT_EQ(Manager().SoundSpeechVolume(), 80) << "a parameter it does not expose";
}

TEST_F(Sound, CleanupTakesTheSourcesAndTheListenerAway)
{
    facade->RemoveManager(Constant::SOUND_MANAGER);
    // The removal is checked after a frame has passed, not straight after the call.
    Frame();
    EXPECT_TRUE(root->GetComponents<AudioSource>().empty());
    EXPECT_EQ(root->GetComponent<Runtime::AudioListener>(), nullptr);
}
