// The controller in a real world, booted from its scene, and what becomes of its facade when a scene load replaces it.

#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "support/Paths.h"
#include "vantor/core/VantorResetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using CorvaneEngine::Constant;

namespace
{

// The scripts say when they start and when they are told to shut down.
constexpr const char* script = R"(
CE = {Director = {}}
local log = CorvaneEngine.Debugger.LogWarn
function CE.Director.OnStartup() log("scripts started") end
function CE.Director.OnShutdown() log("scripts shut down") end
function CE.Director.OnUpdate() end
function CE.Director.OnLateUpdate() end
)";

struct Controller : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    Base::Connection logged;

    Controller()
    {
        Runtime::Log::SetEcho(false);
        logged = Runtime::Log::ConnectMessageLogged([this](Runtime::LogType type, std::string_view text) {
            if (type == Runtime::LogType::Warning)
                warnings.emplace_back(text);
            else if (type == Runtime::LogType::Error)
                errors.emplace_back(text);
        });
        folder.Write("package/app.json", "{}");
        folder.Write("package/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        folder.Write("package/scenes/LEVEL.json", R"({"objects":[{"name":"LEVEL"}]})");
        folder.Write("package/resources/conf/version.txt", "1.0.0.20260101.RC");
        folder.Write("package/resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
        folder.Write("package/assets/assets.txt", "");
        folder.Write("package/assets/zipassets.txt", "");
        folder.Write("package/Lua/corvane/corvane.lua", "");
        folder.Write("package/Lua/game/main.lua", script);
        Bindings::RegisterModules();
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->LoadScene("MAIN");
    }
    ~Controller() override
    {
        application.reset();
        Runtime::Log::SetEcho(true);
    }

    long Count(std::string_view text) const
    {
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const auto& line) { return line.find(text) != std::string::npos; });
    }

    // The facade, without making one when there is none.
    static std::shared_ptr<CorvaneEngine::Facade> Current()
    {
        try
        {
            return CorvaneEngine::Facade::SharedInstance();
        }
        catch (const std::exception&)
        {
            return nullptr;
        }
    }

    // The scripts run, started by the controller that the scene holds now.
    bool Started() const
    {
        const auto facade = Current();
        auto* root = application->GetWorld().Find(Constant::FACADE_GONAME);
        return facade && facade->IsCommandExists(Constant::LUA_FUNCTION_UPDATE) && root &&
               root->GetComponent<Game::GameLuaManager>() == facade->LuaManager();
    }

    bool FramesUntil(auto done, int limit = 2000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            application->RunFrame(1.0 / 60);
        return done();
    }
};

TEST_F(Controller, AShellReplacedByASceneLoadShutsItsFacadeDownAndBootsAgainWithItsScene)
{
    ASSERT_TRUE(FramesUntil([&] { return Started(); }));
    ASSERT_EQ(Count("scripts started"), 1);
    const std::weak_ptr<CorvaneEngine::Facade> first = Current();

    // The controller is not kept across loads: the level replaces it, its managers with it.
    auto& world = application->GetWorld();
    const auto resetter = world.CreateObject("RESETTER")->AddComponent<Vantor::VantorResetter>();
    resetter->sceneToLoad = "LEVEL";
    resetter->delay = 0;
    ASSERT_TRUE(FramesUntil([&] { return world.Find("LEVEL") != nullptr && !world.Find(Constant::FACADE_GONAME); }));
    EXPECT_EQ(Count("scripts shut down"), 1) << "the scripts hear of the end before their managers go";
    application->RunFrame(1.0 / 60);
    EXPECT_FALSE(Current());
    EXPECT_TRUE(first.expired());

    // A later load of the shell's scene makes a new facade on the new controller and starts the scripts again.
    ASSERT_TRUE(Runtime::SceneLoading::LoadSingle(world, "MAIN"));
    ASSERT_TRUE(FramesUntil([&] { return Started(); }));
    EXPECT_EQ(Count("scripts started"), 2);

    application.reset();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("scripts shut down"), std::string::npos) << "the end tells the new game's scripts";
    EXPECT_FALSE(Current());
}

TEST_F(Controller, AResetIntoTheShellsOwnSceneShutsTheOldGameDownOnceAndBootsAFreshOne)
{
    ASSERT_TRUE(FramesUntil([&] { return Started(); }));
    const std::weak_ptr<CorvaneEngine::Facade> first = Current();
    auto& world = application->GetWorld();
    const auto resetter = world.CreateObject("RESETTER")->AddComponent<Vantor::VantorResetter>();
    resetter->sceneToLoad = Constant::MAIN_SCENE;
    resetter->delay = 0;

    // The new controller wakes only after the old one has shut its game down, so that it makes a facade of its own.
    ASSERT_TRUE(FramesUntil([&] { return first.expired() && Started(); }));
    EXPECT_EQ(Count("scripts shut down"), 1);
    EXPECT_EQ(Count("scripts started"), 2);
    int controllers = 0;
    for (const auto& root : world.Roots())
        controllers += root->IsAlive() && root->Name() == Constant::FACADE_GONAME;
    EXPECT_EQ(controllers, 1);
    for (int i = 0; i < 10; ++i)
        application->RunFrame(1.0 / 60);
    EXPECT_TRUE(Started()) << "nothing of the old scene unloads the new one";
    EXPECT_TRUE(std::none_of(errors.begin(), errors.end(),
                             [](const auto& line) { return line.find("No Lua manager") != std::string::npos; }));

    application.reset();
    EXPECT_EQ(Count("scripts shut down"), 2);
}

} // namespace
