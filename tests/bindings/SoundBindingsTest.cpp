// Scripts play music, effects and speech through the game's sound manager and read and set its mixer's volumes.

#include "base/Zip.h"
#include "bindings/Bindings.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/storage/LogManager.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"
#include "runtime/AudioFixtures.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/io/Log.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using CorvaneEngine::Constant;

namespace
{

// Widens access to the facade's set-up calls, so that the fixture below can register the managers
// it needs by hand. The fixture writes a mixer and a pack of silent sounds, starts the facade, and
// borrows the Lua state from the registered Lua manager. Chunks then play sounds and set volumes
// through the sound manager, while frames are stepped by hand to move the playing time. Misuse is
// run under pcall and compared by the member named in the error.
class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;
};

// The facade is declared last and so lets go first, while the application and its folder still
// exist.
struct SoundScript : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();

    SoundScript()
    {
        Runtime::Log::SetEcho(false);
        Runtime::RegisterMediaAssetKinds();
        folder.Write("package/app.json", "{}");
        // The mixer exposes a volume for music and one for speech, and none for effects. The
        // volume test relies on that gap.
        folder.Write("package/resources/Mixer/MasterMixer.mixer",
                     R"({"name": "Master", "children": [{"name": "Music", "exposed": "MusicVolume"},
                         {"name": "Speech", "exposed": "SpeechVolume"}]})");
        Base::ZipWriter zip;
        // The lengths are in seconds: the music lasts 4, far longer than the test plays it.
        zip.Add("day.wav", Testing::SilentWave(4));
        zip.Add("click.wav", Testing::SilentWave(0.5));
        folder.Write("home/files/zentha/music.assetpack", zip.Finish());

        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->GetWorld().CreateObject(Constant::FACADE_GONAME);
        // Nothing in this fixture calls BindAll itself; the Lua manager's state gets its bindings
        // through this function, so it is handed over before that manager is registered.
        Game::GameLuaManager::SetBinder(&Bindings::BindAll);
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
        facade->RegisterManager<Game::GameSoundManager>(Constant::SOUND_MANAGER);
        facade->RegisterManager<Game::GameResourceManager>(Constant::RESOURCE_MANAGER);
        facade->Startup();
        Frame();
    }
    // The facade and its controller are held statically and would outlast the test. They are
    // destroyed here, while the application still exists.
    ~SoundScript() override
    {
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
    }

    // Steps half a second by hand, because the facade's update has to fall between the world's
    // update and its late update.
    void Frame()
    {
        auto& world = application->GetWorld();
        world.BeginFrame(0.5);
        world.Update();
        facade->Update();
        world.LateUpdate();
    }

    // The cast is not checked at run time. It holds because the constructor registers a
    // GameLuaManager under LUA_MANAGER.
    Script::State& Lua() { return static_cast<Game::GameLuaManager&>(*facade->LuaManager()).State(); }
    std::string Run(const std::string& chunk) { return Lua().Run<std::string>(chunk, "test"); }
};

} // namespace

TEST_F(SoundScript, PlaysMusicAndEffectsAndReadsAndSetsTheVolumes)
{
    // The part before the bar is the state before anything plays, the part after it the state once
    // music has started: the source type goes from 1 to 2. Music and speech give back the -10 and
    // 80 that were set. The effect volume was set to -3 but reads 0.
    EXPECT_EQ(Run(R"(
        sound = CorvaneEngine.Facade.SharedInstance().SoundManager
        local before = table.concat({sound.BackgroundAudioSourceType, sound.BgmMusicFadeinDutation,
                                     sound.BgmMusicFadeoutDuration, tostring(sound:IsBackgroundMusicPlaying())}, " ")
        sound.BgmMusicFadeinDutation = 2
        sound:PlayBackgroundMusic("bgm", "music", "day", 0.5, true)
        sound:PlaySoundEffect("fx", "music", "click", 1, true)
        sound:PlaySoundEffectAtPoint("fx", "music", "click", {x = 1, y = 2, z = 3}, true)
        sound:PlaySoundSpeech("music", "click")
        sound:PlaySoundSpeechAtPoint("music", "click", {x = 0, y = 0, z = 0})
        sound.BackgroundMusicVolume = -10
        sound.SoundEffectVolume = -3
        sound.SoundSpeechVolume = 80
        return before .. " | " .. table.concat({sound.BackgroundAudioSourceType, tostring(sound:IsBackgroundMusicPlaying()),
                                               sound.BackgroundMusicVolume, sound.SoundEffectVolume,
                                               sound.SoundSpeechVolume}, " ")
    )"),
              "1 10 3 false | 2 true -10 0 80")
        << "the mixer exposes no effect volume";

    // Two frames of 0.5 bring the music to 1 second, which the next chunk reads as
    // CurrentAudioSourceTime.
    Frame();
    Frame();
    // The 400 samples are 4 seconds at a frequency of 100. The time is read before the music is
    // disabled, since disabling it also stops it. sound is the global left by the first chunk.
    EXPECT_EQ(Run(R"(
        local clip = CorvaneEngine.Facade.SharedInstance().ResourceManager:LoadAudioClip("music", "day")
        local facts = table.concat({clip.name, clip.length, clip.channels, clip.frequency, clip.samples,
                                    tostring(clip:LoadAudioData())}, " ")
        local time = sound.CurrentAudioSourceTime
        Runtime.AudioSource.PlayClipAtPoint(clip, {x = 1, y = 1, z = 1}, 0.5)
        sound:CleanMemory()
        sound.BackgroundMusicEnabled = false
        return facts .. " | " .. time .. " " .. tostring(sound:IsBackgroundMusicPlaying()) .. " " ..
               tostring(sound.BackgroundMusicEnabled)
    )"),
              "day 4 1 100 400 true | 1 false false");
    // The clip played at a point gets an object of its own in the world. No frame has run since,
    // so it must still be there.
    EXPECT_NE(application->GetWorld().Find("One shot audio"), nullptr);
}

TEST_F(SoundScript, MisuseIsALuaErrorThatNamesTheMember)
{
    Run("sound = CorvaneEngine.Facade.SharedInstance().SoundManager return ''");
    // The wrong value is in turn an argument, a position, a volume, an assignment to a time that
    // can only be read, a nil in place of the manager, and a manager in place of a clip.
    const std::pair<const char*, const char*> cases[] = {
        {"sound:PlayBackgroundMusic(nil, 'music', 'day', 1, true)", "SoundManager:PlayBackgroundMusic"},
        {"sound:PlaySoundEffectAtPoint('fx', 'music', 'click', 'here', true)", "SoundManager:PlaySoundEffectAtPoint"},
        {"sound.BackgroundMusicVolume = 'loud'", "SoundManager.BackgroundMusicVolume"},
        {"sound.CurrentAudioSourceTime = 3", "CurrentAudioSourceTime"},
        {"CorvaneEngine.SoundManager.StopBackgroundMusic(nil)", "SoundManager:StopBackgroundMusic"},
        {"Runtime.AudioSource.PlayClipAtPoint(sound, {x = 0, y = 0, z = 0}, 1)", "AudioSource.PlayClipAtPoint"},
    };
    for (const auto& [chunk, member] : cases)
    {
        const std::string message = Run(std::string("local ok, message = pcall(function() ") + chunk +
                                        " end) return tostring(ok) .. ' ' .. message");
        EXPECT_TRUE(message.starts_with("false ")) << chunk;
        EXPECT_NE(message.find(member), std::string::npos) << message;
    }

    // The script's sound still refers to the removed manager. Calling it must end in a Lua error
    // that pcall can catch; the wording is left open here.
    facade->RemoveManager(Constant::SOUND_MANAGER);
    const std::string gone = Run("local ok, message = pcall(function() sound:StopBackgroundMusic() end) "
                                 "return tostring(ok) .. ' ' .. message");
    EXPECT_TRUE(gone.starts_with("false ")) << gone;
}
