// A facade with the managers boots with the real Lua host and the bindings, and a real script receives its start,
// timers, events and frames in the order of the frame, while its errors are logged and go no further.

#include "bindings/Bindings.h"
#include "bindings/Modules.h"
#include "corvane/commands/DirectorCommands.h"
#include "corvane/commands/MessageBodies.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using namespace CorvaneEngine;

namespace
{

// Boots a facade in a temporary folder, runs Lua scripts that the test wrote there and compares
// what they recorded with an expected string. A test first writes corvane.lua, which sets up the
// CE tables and often a journal, and main.lua, which adds the handlers. Start then runs them and
// sends the startup message, and Frame carries the boot further step by step. Scripts report
// through Lua globals that are read back from the same state, while logged errors gather in the
// fixture. The facade, the binder and the environment flags are reached through static members, so
// what a test changes there can outlast it.
class Device : public DeviceManager
{
public:
    bool OpenCamera() override { return false; }
    bool OpenAlbum() override { return false; }
};

// The using-declarations make these members public here whatever access Facade gives them, so that
// the fixture can run the steps of the boot itself.
class BootFacade : public Facade
{
public:
    using Facade::Cleanup;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;

    void RegisterAll()
    {
        // Scripts reach this Device as facade.DeviceManager; it overrides only the camera and the
        // album, so AddEvent and the delivery of events are those of DeviceManager.
        RegisterManager<Device>(Constant::DEVICE_MANAGER);
        RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        RegisterManager<CorvaneEngine::SdkManager>(Constant::SDK_MANAGER);
        // Journal and several tests turn LuaManager() into this type with a static_cast, which
        // checks nothing at run time, so another type registered here would break them.
        RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
        RegisterManager<CorvaneEngine::GuiManager>(Constant::GUI_MANAGER);
        RegisterManager<CorvaneEngine::SceneManager>(Constant::SCENE_MANAGER);
        RegisterManager<CorvaneEngine::ObjectManager>(Constant::OBJECT_MANAGER);
        RegisterManager<CorvaneEngine::TouchManager>(Constant::TOUCH_MANAGER);
        RegisterManager<CorvaneEngine::TimerManager>(Constant::TIMER_MANAGER);
        RegisterManager<CorvaneEngine::ThreadManager>(Constant::THREAD_MANAGER);
        RegisterManager<CorvaneEngine::TaskManager>(Constant::TASK_MANAGER);
        RegisterManager<CorvaneEngine::NetworkManager>(Constant::NETWORK_MANAGER);
        RegisterManager<CorvaneEngine::SoundManager>(Constant::SOUND_MANAGER);
        RegisterManager<CorvaneEngine::ResourceManager>(Constant::RESOURCE_MANAGER);
        RegisterManager<CorvaneEngine::DatabaseManager>(Constant::DATABASE_MANAGER);
        RegisterManager<CorvaneEngine::DatastreamManager>(Constant::DATASTREAM_MANAGER);
    }
};

struct Boot : testing::Test
{
    // Members are destroyed in reverse order: the folder goes last, after the application that was
    // given paths inside it, and logged goes first, before the errors that its callback appends
    // to.
    Testing::TemporaryFolder folder;
    // Null until Start, so Frame may only be called after it.
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<BootFacade> facade = std::make_shared<BootFacade>();
    std::vector<std::string> errors;
    Base::Connection logged;

    Boot()
    {
        Runtime::Log::SetEcho(false);
        // Only errors are kept, each cut at its first line break, so "a\nb" is stored as "a";
        // without a break, find gives npos and substr keeps the whole text. emplace_back copies
        // the view into a string that the test can read later.
        logged = Runtime::Log::ConnectMessageLogged([this](Runtime::LogType type, std::string_view text) {
            if (type == Runtime::LogType::Error)
                errors.emplace_back(text.substr(0, text.find('\n')));
        });
        // Set before Start creates the Lua manager, because main.lua uses CorvaneEngine as soon as
        // it is loaded, outside any handler.
        Game::GameLuaManager::SetBinder(&Bindings::BindAll);
        CorvaneEngine::Environment::GM_MODE = true;
    }
    // This body runs before any member is destroyed, so the facade is taken down while the
    // application and its folder still exist, and the next test starts with a facade of its own.
    ~Boot() override
    {
        Facade::DestroyInstance();
        Facade::SimpleFacadeController::Destroy();
    }

    // The scripts must be in the folder before this call, since the boot loads them. It returns
    // void because ASSERT_TRUE needs that; a failed assertion leaves only Start, and the calling
    // test goes on.
    void Start()
    {
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->GetWorld().CreateObject(Constant::FACADE_GONAME);
        ASSERT_TRUE(facade->Initialize());
        facade->RegisterAll();
        facade->Startup();
        // The commands are registered before the first message is sent: the startup message below
        // is what leads to the script's OnStartup, and Frame relies on the other two.
        facade->RegisterCommand<StartupCommand>(Constant::LUA_FUNCTION_STARTUP);
        facade->RegisterCommand<UpdateCommand>(Constant::LUA_FUNCTION_UPDATE);
        facade->RegisterCommand<LateUpdateCommand>(Constant::LUA_FUNCTION_LATE_UPDATE);
        facade->SendMessageCommand(Constant::LUA_FUNCTION_STARTUP, {});
    }

    // One frame as the scene controller drives it.
    void Frame()
    {
        // The order of these calls is what the journal checks: events and timers come before the
        // script's OnUpdate, and OnLateUpdate follows it.
        auto& world = application->GetWorld();
        world.BeginFrame(0.25);
        world.Update();
        facade->Update();
        facade->SendMessageCommand(Constant::LUA_FUNCTION_UPDATE, {});
        facade->LateUpdate();
        facade->SendMessageCommand(Constant::LUA_FUNCTION_LATE_UPDATE, {});
        world.LateUpdate();
    }

    // Joins the global journal of the scripts' own state, so entries "a" and "b" give "a, b". A
    // test that calls this must have created the journal in its script, as table.concat raises an
    // error on nil.
    std::string Journal()
    {
        auto& lua = static_cast<Game::GameLuaManager&>(*facade->LuaManager());
        return lua.State().Run<std::string>("return table.concat(journal, ', ')", "journal");
    }
};

} // namespace

TEST_F(Boot, AScriptGetsItsTimersEventsAndErrorsInTheOrderOfTheFrame)
{
    folder.Write("package/Lua/corvane/corvane.lua", R"(
        CE = {Director = {}, TimerHandler = {}, DeviceHandler = {}}
        journal = {}
        function note(text) journal[#journal + 1] = text end
    )");
    // Schedule(0, 2) leads to two timer calls, one in each of the first two frames. Subtracting
    // the session that Schedule returned makes the entry "timer 0" whatever number was handed out,
    // and queued lets only the first call add the event "again".
    folder.Write("package/Lua/game/main.lua", R"(
        local facade = CorvaneEngine.Facade.SharedInstance()
        function CE.Director.OnStartup()
            note("startup")
            first = facade.TimerManager:Schedule(0, 2)
            facade.DeviceManager:AddEvent("linked", "phone")
        end
        function CE.TimerHandler.OnSchedule(session)
            note("timer " .. (session - first))
            if not queued then
                queued = true
                facade.DeviceManager:AddEvent("again", 7)
            end
        end
        function CE.DeviceHandler.OnDeviceLinked(id, data)
            note("device " .. id .. " " .. tostring(data))
            if id == "again" then error("the handler failed") end
        end
        function CE.Director.OnUpdate() note("update") end
        function CE.Director.OnLateUpdate() note("late") end
    )");
    Start();
    Frame();
    Frame();
    Frame();
    // In frame one "again" is added by the timer, after that frame's device event, so it arrives
    // in frame two. Its handler writes its note before it raises, and the timer, update and late
    // entries after it show that the error ends nothing but that handler. In frame three both
    // timer calls are spent.
    EXPECT_EQ(Journal(), "startup, "
                         "device linked phone, timer 0, update, late, "
                         "device again 7, timer 0, update, late, "
                         "update, late");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the handler failed"), std::string::npos) << errors[0];
}

TEST_F(Boot, ScriptsSeeTheSettingsAndTheUtilitiesAndMisuseIsACatchableError)
{
    folder.Write("package/Lua/corvane/corvane.lua", "CE = {Director = {}}");
    // The text "soon" is no number, so Schedule raises an error; pcall turns it into false and a
    // message, and OnStartup can still set the globals result and bad.
    folder.Write("package/Lua/game/main.lua", R"(
        function CE.Director.OnStartup()
            local E = CorvaneEngine.Environment
            E.LOGIN_SERVER_PORT = 4000
            E.SetProperty("DEBUG_MODE", true)
            E.SetGlobalEnv("k", "v")
            local timers = CorvaneEngine.Facade.SharedInstance().TimerManager
            local ok, message = pcall(function() return timers:Schedule("soon", 1) end)
            result = table.concat({
                tostring(E.LOGIN_SERVER_PORT), E.GetGlobalEnv("k"), tostring(E.GetGlobalEnv("none")),
                CorvaneEngine.Resource.APPLICATION_PLAT_NAME, CorvaneEngine.Context.CurrentLanguage(),
                tostring(CorvaneEngine.Session.AutoIncrement("x")), tostring(ok),
                tostring(CorvaneEngine.Environment.FIELD_NAME.DEBUG_MODE)}, " ")
            bad = message
        end
    )");
    Start();
    auto& lua = static_cast<Game::GameLuaManager&>(*facade->LuaManager());
    // The nil is the answer for a name that was never set, and the false is what pcall returned
    // for the misused Schedule.
    EXPECT_EQ(lua.State().Run<std::string>("return result", "check"), "4000 v nil android EN 10001 false 1");
    EXPECT_NE(lua.State().Run<std::string>("return bad", "check").find("TimerManager:Schedule"), std::string::npos);
    // SetProperty in the script wrote the same static that C++ reads. It is put back by hand
    // because it would otherwise stay true for later tests in this process.
    EXPECT_TRUE(CorvaneEngine::Environment::DEBUG_MODE);
    CorvaneEngine::Environment::DEBUG_MODE = false;
}

TEST_F(Boot, ScriptsMakeMessagesAndRegisterCommandsByTheNameOfTheirClass)
{
    // A static local is initialised once per process, so the modules are registered once even if
    // the test is repeated; the comma operator gives the void call a value to store.
    static const bool registered = (Bindings::RegisterModules(), true);
    ASSERT_TRUE(registered);
    folder.Write("package/Lua/corvane/corvane.lua", R"(
        CE = {Director = {}, DownloadHandler = {}}
        journal = {}
        function note(text) journal[#journal + 1] = text end
    )");
    folder.Write("package/Lua/game/main.lua", R"(
        local facade = CorvaneEngine.Facade.SharedInstance()
        local Message = CorvaneEngine.Message
        function CE.Director.OnStartup()
            local named, bodied, typed = Message("a"), Message("b", 5), Message("c", "kind", "body")
            note(table.concat({named.Name, tostring(named.Body), tostring(named.Type), tostring(named:ToString()),
                               tostring(bodied.Body), typed.Type, typed.Body}, " "))
            facade:RegisterCommand("CE.Director.OnApplicationDidFinishLaunching",
                                   "CorvaneEngine.FinishLaunchingCommand")
            facade.TimerManager:RegisterCommand("CE.DownloadHandler.OnDownloadWasAwakened", "FileDownloadedCommand")
            -- A class that is no command is dropped without a word; a name of no class is an error.
            facade:RegisterCommand("not a command", "CorvaneEngine.TimerManager")
            local ok, message = pcall(facade.RegisterCommand, facade, "unknown", "NoSuchCommand")
            note(tostring(facade:IsCommandExists("not a command")) .. " " .. tostring(ok) .. " " ..
                 tostring(message:find("NoSuchCommand", 1, true) ~= nil))
            note("threads " .. CorvaneEngine.ThreadManager.maxThreads)
            facade:SendMessageCommand(Message("CE.Director.OnApplicationDidFinishLaunching"))
        end
        function CE.Director.OnApplicationDidFinishLaunching() note("launched") end
        function CE.DownloadHandler.OnDownloadWasAwakened(number, data) note("download " .. number .. " " .. data) end
    )");
    Start();
    // This message comes from the host, not from a script. The pair reaches the handler as two
    // arguments, 3 and "a.txt", and the facade finds the command although it was registered
    // through the timer manager.
    facade->SendMessageCommand(Constant::LUA_FUNCTION_DOWNLOAD, NumberPair::Create(3, "a.txt"));
    // With one argument a message has only a name, with two a name and a body, and with three the
    // type stands before the body. "launched" follows "threads 8" at once because the message sent
    // within OnStartup is handled before any frame.
    EXPECT_EQ(Journal(), "a nil nil nil 5 kind body, false false true, threads 8, launched, download 3 a.txt");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Boot, EventDataComesBackToTheScriptAsTheValueThatWasGiven)
{
    folder.Write("package/Lua/corvane/corvane.lua", R"(
        CE = {Director = {}, DeviceHandler = {}}
        journal = {}
        function note(text) journal[#journal + 1] = text end
    )");
    // rawequal asks for the very same table, not an equal copy, and t.n shows that no count field
    // was added on the way. The table gone holds its value weakly, so it can later tell whether
    // given is still alive without keeping it so.
    folder.Write("package/Lua/game/main.lua", R"(
        local facade = CorvaneEngine.Facade.SharedInstance()
        local function check(t)
            return tostring(rawequal(t, given)) .. " " .. tostring(t[1]) .. " " .. tostring(t.k) .. " " ..
                   tostring(t.n)
        end
        function CE.Director.OnStartup()
            given = {k = 1, 2, 3}
            gone = setmetatable({given}, {__mode = "v"})
            f = function() end
            facade.DeviceManager:AddEvent("table", given)
            facade.DeviceManager:AddEvent("function", f)
            facade.DeviceManager:AddEvent("object", facade.TimerManager)
            note("body " .. check(CorvaneEngine.Message("m", given).Body))
            local list = {"a", "b"}
            note("list " .. tostring(rawequal(CorvaneEngine.Message("m", list).Body, list)) .. " " ..
                 tostring(list.n))
        end
        function CE.DeviceHandler.OnDeviceLinked(id, data)
            if id == "table" then note("event " .. check(data))
            elseif id == "function" then note("function " .. tostring(rawequal(data, f)))
            else note("object " .. tostring(rawequal(data, facade.TimerManager))) end
        end
    )");
    Start();
    Frame();
    // For given = {k = 1, 2, 3} the check yields "true 2 1 nil": same table, t[1] is 2, t.k is 1,
    // no n. The three events arrive within one frame in the order they were added.
    EXPECT_EQ(Journal(), "body true 2 1 nil, list true nil, event true 2 1 nil, function true, object true");
    // Once delivered, the host holds the table no longer; the messages that held it go in the first collection.
    auto& lua = static_cast<Game::GameLuaManager&>(*facade->LuaManager());
    // Drops the script's last strong reference, the global.
    lua.State().Run("given = nil", "drop");
    lua.Collect();
    // The second pass can clear the table itself, once the first has released the messages that
    // pointed to it.
    lua.Collect();
    EXPECT_EQ(lua.State().Run<std::string>("return tostring(gone[1])", "check"), "nil");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Boot, ScriptsStartTheExtractionsRoutinesOnceEach)
{
    folder.Write("package/Lua/corvane/corvane.lua", "CE = {Director = {}}");
    // DoWork is passed to pcall as a plain function, so the receiver must be given as its first
    // argument. The same routine object is handed over twice, and only the second call may fail.
    folder.Write("package/Lua/game/main.lua", R"(
        function CE.Director.OnStartup()
            local threads = CorvaneEngine.Facade.SharedInstance().ThreadManager
            local unzip = CorvaneEngine.Archiver.Instance():UnzipData()
            threads:DoWork(unzip)
            local ok, message = pcall(threads.DoWork, threads, unzip)
            result = tostring(ok) .. " " .. tostring(message:find("started already", 1, true) ~= nil)
        end
    )");
    Start();
    auto& lua = static_cast<Game::GameLuaManager&>(*facade->LuaManager());
    // The false and the true belong to the second DoWork: it raised an error, and its message says
    // that the routine was started already.
    EXPECT_EQ(lua.State().Run<std::string>("return result", "check"), "false true");
    // The package has no archive list: the routine ran, and failed as the extraction does.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be extracted"), std::string::npos) << errors[0];
}
