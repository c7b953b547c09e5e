/*
 * Brings up a host for script tests: an application on a temporary folder, a facade with its log,
 * Lua, thread and network managers, and an HTTP server. The constructor works from the application
 * through the binder to the managers, and then runs a Lua chunk that sets the globals shared by
 * the tests. A test starts work from Lua or C++, steps frames until enough has been heard, and
 * reads the outcome back through Lua.
 */
#pragma once

#include "bindings/Bindings.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/storage/LogManager.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "script/State.h"
#include "support/HttpTestServer.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace Testing
{

class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
};

/// The game's network manager under a real Lua state, beside a loopback server. The scripts' `note` and `fail`
/// keep what reached them in `heard`.
struct Network : testing::Test
{
    // Members are destroyed in reverse order, so the folder outlives the application that was
    // given paths inside it.
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();
    HttpTestServer server;

    Network()
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->GetWorld().CreateObject(CorvaneEngine::Constant::FACADE_GONAME);
        // Set on the class rather than an instance, so it is in place before the Lua manager is
        // registered and started.
        Game::GameLuaManager::SetBinder(&Bindings::BindAll);
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(CorvaneEngine::Constant::LOG_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(CorvaneEngine::Constant::LUA_MANAGER);
        facade->RegisterManager<Game::GameThreadManager>(CorvaneEngine::Constant::THREAD_MANAGER);
        facade->RegisterManager<Game::GameNetworkManager>(CorvaneEngine::Constant::NETWORK_MANAGER);
        facade->Startup();
        // This has to follow Startup, since the chunk looks the network manager up through the
        // shared facade. It returns '' because Run asks for a string.
        Run("network = CorvaneEngine.Facade.SharedInstance().NetworkManager\n"
            "heard = {}\n"
            "function note(text) heard[#heard + 1] = text end\n"
            "function fail(text) heard[#heard + 1] = 'error: ' .. text end\n"
            "return ''");
    }
    ~Network() override
    {
        // The body runs before any member is destroyed, so the application and the server still
        // exist while the shared facade is taken down.
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
    }

    Script::State& Lua() { return static_cast<Game::GameLuaManager&>(*facade->LuaManager()).State(); }
    std::string Run(const std::string& chunk) { return Lua().Run<std::string>(chunk, "test"); }

    // The count is a total since the fixture was built, not the number of new entries, and more
    // than that many also satisfies it.
    bool FramesUntilHeard(int count)
    {
        return Testing::StepUntil(
            [&] {
                // The facade is updated by hand between the world's Update and LateUpdate.
                application->GetWorld().BeginFrame(1.0 / 60);
                application->GetWorld().Update();
                facade->Update();
                application->GetWorld().LateUpdate();
            },
            [&] { return Lua().Run<int>("return #heard", "count") >= count; });
    }
};

} // namespace Testing
