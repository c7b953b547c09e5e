/*
 * Offers a test fixture that runs the facade and its managers inside an application, with Lua and
 * the device replaced by fakes. Tests derive from Engine, call Boot or register managers of their
 * own, step time with Frame and then read what reached Lua from the fake's list of calls. The
 * facade is a shared instance, so one Engine must be gone before the next initializes its facade;
 * the destructor sees to that. Boot needs the root object, which the constructor makes.
 */
#pragma once

#include "LogCapture.h"
#include "corvane/commands/DirectorCommands.h"
#include "corvane/commands/EventCommands.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "runtime/Application.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Testing
{

/// The Lua state's stand-in: notes every call as "name(arg, arg)" and runs a hook, when one is set for the name,
/// inside the call, as a Lua function would.
class FakeLua : public CorvaneEngine::LuaManager
{
public:
    std::vector<std::string> calls;
    // Keyed by the function's bare name, without the argument list that appears in calls.
    std::map<std::string, std::function<void()>> hooks;
    // A DoRequire of exactly this file name throws after it has been noted.
    std::string failingRequire;
    /// The arguments of the last call that had any.
    Base::ValueList lastArgs;

    void ImportFrameworkPacket(const std::string& pkgName) override { Note("Import(" + pkgName + ")"); }
    void UnloadFrameworkPacket(const std::string& pkgName) override { Note("Unload(" + pkgName + ")"); }
    void DoRequire(const std::string& filename) override
    {
        Note("DoRequire(" + filename + ")");
        if (filename == failingRequire)
            throw Base::Error("module '" + filename + "' not found");
    }
    void DoFile(const std::string& filename) override { Note("DoFile(" + filename + ")"); }
    void DoString(const std::string& chunk) override { Note("DoString(" + chunk + ")"); }
    void CallFunction(const std::string& funcname) override { Called(funcname, {}); }
    std::optional<Base::ValueList> CallFunction(const std::string& funcname, const Base::ValueList& args) override
    {
        // Stored before the hook runs, so a hook can already read the arguments.
        lastArgs = args;
        Called(funcname, args);
        // An empty list, not nullopt: the caller sees a result that is present but holds no
        // values.
        return Base::ValueList();
    }
    void Collect() override {}

    /// Only the calls of Lua functions.
    std::vector<std::string> Functions() const
    {
        std::vector<std::string> functions;
        // Imports, requires and file runs carry other prefixes and drop out, as does a function
        // whose name starts otherwise; "CE.Director.OnUpdate()" stays.
        for (const auto& call : calls)
            if (call.starts_with("CE."))
                functions.push_back(call);
        return functions;
    }

private:
    void Note(std::string call) { calls.push_back(std::move(call)); }
    void Called(const std::string& name, const Base::ValueList& args)
    {
        std::string call = name + "(";
        // Arguments 1 and "two" for "f" give "f(1, two)"; no arguments give "f()".
        for (std::size_t i = 0; i < args.size(); ++i)
            call += (i ? ", " : "") + args[i].ToString();
        // Noted before the hook runs, so calls made from inside the hook come after the outer one
        // in the list.
        Note(call + ")");
        if (const auto hook = hooks.find(name); hook != hooks.end())
        {
            // Runs a copy, because the hook may change the hooks map, even replace or erase its
            // own entry, which would destroy the function while it runs.
            const auto run = hook->second;
            run();
        }
    }
};

class FakeDevice : public CorvaneEngine::DeviceManager
{
public:
    // Camera and album refuse, so no test depends on device hardware.
    bool OpenCamera() override { return false; }
    bool OpenAlbum() override { return false; }
};

/// The game's facade, as far as the tests need it: the protected steps made public.
class TestFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Cleanup;
    using Facade::CleanupAllManagerCaches;
    using Facade::GetManager;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;

    /// The sixteen managers, in the game's order.
    void RegisterAll();
    /// And in the game's order of removal.
    void RemoveAll();
};

/// A running application with the root object "MAIN_CONTROLLER" and a facade on it.
struct Engine : testing::Test
{
    // Members are destroyed in reverse order: the root and the facade go before the application,
    // and the log capture and the folder outlast it.
    TemporaryFolder folder;
    LogCapture log;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<TestFacade> facade;
    std::shared_ptr<Runtime::SceneObject> root;

    explicit Engine(Runtime::PlatformKind platform = Runtime::PlatformKind::Android);
    ~Engine() override;

    Runtime::World& World() { return application->GetWorld(); }

    /// Boots as the game does: every manager, the start-up pass, then the director commands.
    void Boot();
    void RegisterDirectorCommands();
    void RemoveDirectorCommands();
    /// One frame as the scene controller drives it, `seconds` long.
    void Frame(double seconds = 1.0 / 60);

    // The cast is unchecked: it holds only while a FakeLua stands under the Lua key, as after
    // RegisterAll.
    FakeLua& Lua() { return static_cast<FakeLua&>(*facade->LuaManager()); }
};

// The definitions sit here, so that the threads program, which builds only its own files, has them too.

inline void TestFacade::RegisterAll()
{
    // The key decides which typed accessor finds the manager; the class behind it may be a
    // subclass, as the two fakes are.
    RegisterManager<FakeDevice>(CorvaneEngine::Constant::DEVICE_MANAGER);
    RegisterManager<CorvaneEngine::LogManager>(CorvaneEngine::Constant::LOG_MANAGER);
    RegisterManager<CorvaneEngine::SdkManager>(CorvaneEngine::Constant::SDK_MANAGER);
    RegisterManager<FakeLua>(CorvaneEngine::Constant::LUA_MANAGER);
    RegisterManager<CorvaneEngine::GuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
    RegisterManager<CorvaneEngine::SceneManager>(CorvaneEngine::Constant::SCENE_MANAGER);
    RegisterManager<CorvaneEngine::ObjectManager>(CorvaneEngine::Constant::OBJECT_MANAGER);
    RegisterManager<CorvaneEngine::TouchManager>(CorvaneEngine::Constant::TOUCH_MANAGER);
    RegisterManager<CorvaneEngine::TimerManager>(CorvaneEngine::Constant::TIMER_MANAGER);
    RegisterManager<CorvaneEngine::ThreadManager>(CorvaneEngine::Constant::THREAD_MANAGER);
    RegisterManager<CorvaneEngine::TaskManager>(CorvaneEngine::Constant::TASK_MANAGER);
    RegisterManager<CorvaneEngine::NetworkManager>(CorvaneEngine::Constant::NETWORK_MANAGER);
    RegisterManager<CorvaneEngine::SoundManager>(CorvaneEngine::Constant::SOUND_MANAGER);
    RegisterManager<CorvaneEngine::ResourceManager>(CorvaneEngine::Constant::RESOURCE_MANAGER);
    RegisterManager<CorvaneEngine::DatabaseManager>(CorvaneEngine::Constant::DATABASE_MANAGER);
    RegisterManager<CorvaneEngine::DatastreamManager>(CorvaneEngine::Constant::DATASTREAM_MANAGER);
}

inline void TestFacade::RemoveAll()
{
    // Managers go one at a time while the later ones are still registered; a second RemoveAll
    // would raise on its first key.
    for (const char* key : {CorvaneEngine::Constant::DEVICE_MANAGER, CorvaneEngine::Constant::LOG_MANAGER,
                            CorvaneEngine::Constant::LUA_MANAGER, CorvaneEngine::Constant::GUI_MANAGER,
                            CorvaneEngine::Constant::SCENE_MANAGER, CorvaneEngine::Constant::OBJECT_MANAGER,
                            CorvaneEngine::Constant::TOUCH_MANAGER, CorvaneEngine::Constant::TIMER_MANAGER,
                            CorvaneEngine::Constant::SDK_MANAGER, CorvaneEngine::Constant::THREAD_MANAGER,
                            CorvaneEngine::Constant::TASK_MANAGER, CorvaneEngine::Constant::NETWORK_MANAGER,
                            CorvaneEngine::Constant::SOUND_MANAGER, CorvaneEngine::Constant::RESOURCE_MANAGER,
                            CorvaneEngine::Constant::DATABASE_MANAGER, CorvaneEngine::Constant::DATASTREAM_MANAGER})
        RemoveManager(key);
}

inline Engine::Engine(Runtime::PlatformKind platform)
{
    folder.Write("package/app.json", "{}");
    Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
    settings.platform = platform;
    application = std::make_unique<Runtime::Application>(std::move(settings));
    // Made before any Initialize, which looks the object up by this name and raises an AssertError
    // when it is absent.
    root = World().CreateObject(CorvaneEngine::Constant::FACADE_GONAME);
    facade = std::make_shared<TestFacade>();
}

inline Engine::~Engine()
{
    // Drops the shared facade while the application still exists, since members go after this
    // body.
    CorvaneEngine::Facade::DestroyInstance();
    CorvaneEngine::Facade::SimpleFacadeController::Destroy();
}

inline void Engine::Boot()
{
    ASSERT_TRUE(facade->Initialize());
    facade->RegisterAll();
    // The start-up pass comes after all registrations, so a manager can reach the others in its
    // Startup, and before the director commands exist.
    facade->Startup();
    RegisterDirectorCommands();
}

inline void Engine::RegisterDirectorCommands()
{
    // Messages under these names do nothing until this has run: the controller ignores a name
    // without a command.
    facade->RegisterCommand<CorvaneEngine::StartupCommand>(CorvaneEngine::Constant::LUA_FUNCTION_STARTUP);
    facade->RegisterCommand<CorvaneEngine::ShutdownCommand>(CorvaneEngine::Constant::LUA_FUNCTION_SHUTDOWN);
    facade->RegisterCommand<CorvaneEngine::FinishLaunchingCommand>(
        CorvaneEngine::Constant::LUA_FUNCTION_FINISH_LAUNCHING);
    facade->RegisterCommand<CorvaneEngine::EnterBackgroundCommand>(
        CorvaneEngine::Constant::LUA_FUNCTION_ENTER_BACKGROUND);
    facade->RegisterCommand<CorvaneEngine::EnterForegroundCommand>(
        CorvaneEngine::Constant::LUA_FUNCTION_ENTER_FOREGROUND);
    facade->RegisterCommand<CorvaneEngine::UpdateCommand>(CorvaneEngine::Constant::LUA_FUNCTION_UPDATE);
    facade->RegisterCommand<CorvaneEngine::LateUpdateCommand>(CorvaneEngine::Constant::LUA_FUNCTION_LATE_UPDATE);
}

inline void Engine::RemoveDirectorCommands()
{
    for (const char* name :
         {CorvaneEngine::Constant::LUA_FUNCTION_STARTUP, CorvaneEngine::Constant::LUA_FUNCTION_SHUTDOWN,
          CorvaneEngine::Constant::LUA_FUNCTION_FINISH_LAUNCHING,
          CorvaneEngine::Constant::LUA_FUNCTION_ENTER_BACKGROUND,
          CorvaneEngine::Constant::LUA_FUNCTION_ENTER_FOREGROUND, CorvaneEngine::Constant::LUA_FUNCTION_UPDATE,
          CorvaneEngine::Constant::LUA_FUNCTION_LATE_UPDATE})
        facade->RemoveCommand(name);
}

inline void Engine::Frame(double seconds)
{
    // The world steps first and last; between them the managers' update precedes the update
    // message, and both precede the late pair. Lua thus sees OnUpdate before OnLateUpdate in a
    // frame.
    World().BeginFrame(seconds);
    World().Update();
    facade->Update();
    facade->SendMessageCommand(CorvaneEngine::Constant::LUA_FUNCTION_UPDATE, {});
    facade->LateUpdate();
    facade->SendMessageCommand(CorvaneEngine::Constant::LUA_FUNCTION_LATE_UPDATE, {});
    World().LateUpdate();
}

} // namespace Testing
