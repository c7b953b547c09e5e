/*
 * Runs the game's Lua manager on a facade put together by hand over a temporary folder, with no
 * scene file. A test writes modules or scrambled bundles, calls Startup to make the Lua state, and
 * then drives scripts through the manager while error lines gather from the log. Between them the
 * tests settle where modules are looked for, how script and C++ errors reach the log, and what
 * holds when a script restarts or shuts down its own host. The mode flags in Environment are
 * static, so a test that raises one lowers it again.
 */
#include "base/Zip.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/storage/LogManager.h"
#include "game/lua/GameLuaManager.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"
#include "runtime/types/RuntimeTypes.h"
#include "runtime/types/TypeRegistry.h"
#include "script/State.h"
#include "services/CrashReports.h"
#include "support/Paths.h"
#include "vantor/VantorTypes.h"
#include "vantor/analytics/AppCenterCrashReports.h"
#include "vantor/io/LogWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using CorvaneEngine::Constant;
using CorvaneEngine::Environment;

namespace
{

// Makes these members public, so that the fixture can set up a facade and choose its managers one
// by one.
class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Cleanup;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;
};

// Members are destroyed in reverse order: the log connection goes before the list that its handler
// writes to, and the folder goes last, after the application that uses it.
struct Host : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();
    std::vector<std::string> errors;
    Base::Connection logged;

    Host()
    {
        Runtime::Log::SetEcho(false);
        logged = Runtime::Log::ConnectMessageLogged([this](Runtime::LogType type, std::string_view text) {
            if (type == Runtime::LogType::Error)
                errors.emplace_back(text);
        });
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        // The facade's managers are components of the object with this name, so it has to exist
        // before they are registered.
        application->GetWorld().CreateObject(Constant::FACADE_GONAME);
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
    }
    ~Host() override
    {
        // The static references are dropped here, while the application and its world still exist.
        // Members are destroyed after this body has run.
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
    }

    // The cast is unchecked and holds because the constructor registered this type under the Lua
    // manager's name.
    Game::GameLuaManager& Lua() { return static_cast<Game::GameLuaManager&>(*facade->LuaManager()); }
    // Values pass through tostring and are compared as text: 0 reads "0", false reads "false" and
    // an undefined name reads "nil".
    std::string Global(const char* name)
    {
        return Lua().State().Run<std::string>(std::string("return tostring(") + name + ")", "check");
    }
    // The data folder on a phone: the persistent folder and the lower-case application name.
    std::string DataFolder() const { return folder / "home/files/zentha"; }
};

} // namespace

using LuaManager = Host;

TEST_F(LuaManager, ReadsModulesFromTheDataFolderThenTheLuaFolderThenTheBundles)
{
    // Both settings are needed before Startup, which is when the bundles are opened.
    Environment::LuaBundlePassword = "0123456789abcde";
    Environment::LUA_BUNDLE_MODE = true;
    // Each module returns the name of the place it came from, so the value of a require shows
    // which place won.
    folder.Write("home/files/zentha/game/ui/login.lua", "return 'data folder'");
    folder.Write("package/Lua/game/ui/login.lua", "return 'Lua folder'");
    folder.Write("package/Lua/game/ui/shop.lua", "return 'Lua folder'");
    Base::ZipWriter bundle;
    bundle.Add("login.lua", "return 'bundle'");
    bundle.Add("shop.lua", "return 'bundle'");
    // This one exists nowhere else. It is required as game.bag: the first part leads to lua_game,
    // and the entry inside has just the file name. A name without a folder, such as util, is
    // looked for in lua_base.
    bundle.Add("bag.lua", "return 'bundle'");
    folder.Write("home/files/zentha/lua_game.assetpack",
                 Game::LuaLoader::encryptbyte(bundle.Finish(), Environment::LuaBundlePassword));
    Base::ZipWriter base;
    base.Add("util.lua", "return 'base'");
    folder.Write("home/files/zentha/lua_base.assetpack",
                 Game::LuaLoader::encryptbyte(base.Finish(), Environment::LuaBundlePassword));

    facade->Startup();
    std::vector<std::string> infos;
    const auto connection = Runtime::Log::ConnectMessageLogged([&](Runtime::LogType type, std::string_view text) {
        if (type == Runtime::LogType::Info)
            infos.emplace_back(text);
    });
    Lua().DoString("a = require 'game.ui.login'; b = require 'game.ui.shop'; c = require 'game.bag'"
                   "; e = require 'util'");
    EXPECT_EQ(Global("a"), "data folder");
    EXPECT_EQ(Global("b"), "Lua folder");
    EXPECT_EQ(Global("c"), "bundle");
    EXPECT_EQ(Global("e"), "base");
    // A rooted name looks for the whole name in lua_base, which holds file names only.
    EXPECT_THROW(Lua().DoRequire("/x/util"), Base::Error);
    // A single line means that the modules found above logged nothing, and that the failed name
    // was tried with its slashes kept.
    EXPECT_EQ(infos, std::vector<std::string>{"_/x/util.lua"});

    // Unloaded, the bundle is gone; what Lua already required stays.
    Lua().UnloadFrameworkPacket("lua_game.assetpack");
    EXPECT_THROW(Lua().DoRequire("game.other"), Base::Error);
    // The loader is asked without the extension, while unloading takes the bundle's full file
    // name.
    EXPECT_FALSE(Lua().Loader()->HoldsBundle("lua_game"));
    Environment::LUA_BUNDLE_MODE = false;
}

TEST_F(LuaManager, InDebugModeTheDataFolderIsNotSearched)
{
    // Raised before Startup, so that the search paths are made with it. The module does exist in
    // the data folder, so the failure shows that the folder was left out.
    Environment::DEBUG_MODE = true;
    folder.Write("home/files/zentha/m.lua", "return 'data folder'");
    facade->Startup();
    EXPECT_THROW(Lua().DoRequire("m"), Base::Error);
    EXPECT_EQ(Lua().Loader()->SearchPaths(), std::vector<std::string>{folder / "package/Lua/?.lua"});
    Environment::DEBUG_MODE = false;
}

TEST_F(LuaManager, CachesEachNameOnceAndLogsTheErrorsOfCalledFunctions)
{
    facade->Startup();
    // The log file is opened inside the data folder, so the folder is made first.
    std::filesystem::create_directories(DataFolder());
    ASSERT_TRUE(facade->LogManager()->Open(std::string("lua.log"), std::nullopt));
    Lua().DoString(R"(
        CE = {Director = {}}
        calls = 0
        function CE.Director.Fail() calls = calls + 1; error('broken') end
        function CE.Director.Add(a, b) return a + b, 'sum' end
    )");

    // OnUpdate does not exist yet, and the miss is remembered under its name. The function defined
    // next is therefore not called, and calls stays at 0 instead of becoming 100.
    Lua().CallFunction("CE.Director.OnUpdate");
    Lua().DoString("function CE.Director.OnUpdate() calls = 100 end");
    Lua().CallFunction("CE.Director.OnUpdate");
    EXPECT_EQ(Global("calls"), "0") << "a name that did not resolve stays silent for the life of the state";

    // With an argument list the call hands back all the results, here the sum 5 and the text after
    // it.
    const auto sum = Lua().CallFunction("CE.Director.Add", {2, 3});
    ASSERT_TRUE(sum);
    EXPECT_EQ(*sum, (Base::ValueList{5, "sum"}));

    Environment::GM_MODE = true;
    // The error is logged and the result is empty; nothing is thrown. The form without arguments
    // logs in the same way, so two calls make two errors.
    EXPECT_FALSE(Lua().CallFunction("CE.Director.Fail", {}));
    Lua().CallFunction("CE.Director.Fail");
    Environment::GM_MODE = false;
    EXPECT_EQ(Global("calls"), "2");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);

    // Here the table CX itself is missing, not a function in it. That raises before the name is
    // stored, so the same name works as soon as the table exists.
    EXPECT_THROW(Lua().CallFunction("CX.Director.OnUpdate"), Base::Error) << "a missing table reaches the caller";
    Lua().DoString("CX = {Director = {OnUpdate = function() calls = -1 end}}");
    Lua().CallFunction("CX.Director.OnUpdate");
    EXPECT_EQ(Global("calls"), "-1") << "and nothing was cached for it";

    // Closed before it is read, so that the lines are in the file.
    facade->LogManager()->Close();
    const auto logged = folder.Read("home/files/zentha/lua.log");
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n') >= 2, true);
    EXPECT_NE(logged.find("broken"), std::string::npos);
}

namespace
{

// A component whose update fails, as a C++ error that reaches the frame's guard.
class Failing : public Runtime::Component
{
protected:
    void Update() override { throw Base::FormatError("the table is torn"); }
};

} // namespace

TEST_F(LuaManager, TheLogFileAndTheCrashReportKeepAScriptsTracebackAndACppErrorsType)
{
    // The registry outlives a single test, so each set of types is registered just when no earlier
    // test has done it.
    if (!Runtime::TypeRegistry::Instance().Find<Runtime::Component>())
        Runtime::RegisterTypes();
    if (!Runtime::TypeRegistry::Instance().Find<Vantor::LogWriter>())
        Vantor::RegisterTypes();
    auto& world = application->GetWorld();
    const auto writer = world.CreateObject("log")->AddComponent<Vantor::LogWriter>();
    world.CreateObject("crashes")->AddComponent<Vantor::AppCenterLogAttacher>();
    facade->Startup();
    // One frame lets the writer and the attacher start before anything goes wrong.
    application->RunFrame(0.1);
    // Indexing the nil local fails on the first line of the chunk, which is where the ":1:" in the
    // expected text comes from.
    Lua().DoString("CE = {Director = {Fail = function() local t = nil; return t.x end}}");
    Environment::GM_MODE = true;
    Lua().CallFunction("CE.Director.Fail");
    Environment::GM_MODE = false;
    auto failing = world.CreateObject("failing")->AddComponent<Failing>();
    application->RunFrame(0.1);
    // Taken out again so that its Update does not fail in later frames. The frame that follows
    // carries the removal out.
    world.Destroy(failing->Owner());
    application->RunFrame(0.1);

    const auto content = writer->GetCurrentLogContent();
    // A record is the type and the text, then a tab and the trace, and an empty line closes it.
    const auto script = content.find("<Error> [string \"chunk\"]:1: attempt to index local 't' (a nil value)\n"
                                     "\tstack traceback:\n\t\t");
    ASSERT_NE(script, std::string::npos) << content;
    // The traceback is the record's trace part, not more lines of its text followed by an empty trace.
    const auto end = content.find("\n\n", script);
    ASSERT_NE(end, std::string::npos) << content;
    // A tab right before the closing empty line would mean a trace part with nothing in it.
    EXPECT_NE(content[end - 1], '\t') << content;
    EXPECT_NE(content.find("<Exception> Failing.Update: the table is torn\n\tBase.FormatError: the table is torn\n\n"),
              std::string::npos)
        << content;

    Services::Crashes::ReportUnhandledExceptions(true, true);
    Services::Crashes::ReportCrash("crashed");
    const auto calls = folder.Read("home/outside-calls.jsonl");
    // The calls are kept as JSON, where line breaks and tabs are escaped. The raw strings below
    // therefore look for a backslash and a letter, not for real control characters.
    const auto report = calls.find(R"({"sdk":"crashes","method":"Crash")");
    ASSERT_NE(report, std::string::npos) << calls;
    // Searching on from the Crash call keeps a match in an earlier call from counting.
    EXPECT_NE(calls.find(R"(\n\tstack traceback:\n\t\t)", report), std::string::npos) << calls;
    EXPECT_NE(calls.find(R"(\tBase.FormatError: the table is torn\n\n)", report), std::string::npos) << calls;
}

TEST_F(LuaManager, AHandlerKeptBetweenCallsIsFoundAgainInANewStateOrUnderAnotherName)
{
    facade->Startup();
    Lua().DoString(R"(
        heard = ''
        CE = {On = function(id, number, text) heard = heard .. id .. number .. text .. ';' end,
              Other = function(id) heard = heard .. 'other ' .. id .. ';' end,
              Fail = function() error('broken') end}
    )");
    // The length is given because the text has a zero byte in the middle, where a plain C string
    // would end.
    const std::string bytes("a\0b", 3);
    // Three names take turns before CE.On comes back, so a handler kept from the call before must
    // not be used for a different name.
    Lua().CallHandler("CE.On", "4", 7, bytes);
    Lua().CallHandler("CE.Other", "1", 0, "");
    Environment::GM_MODE = true;
    Lua().CallHandler("CE.Fail", "2", 0, "");
    Environment::GM_MODE = false;
    Lua().CallHandler("CE.On", "3", -1, "");
    // Each piece is the id, the number and the text run together: "4", 7 and the bytes first, and
    // at the end "3" and -1 with no text, which reads "3-1".
    EXPECT_EQ(Lua().State().Run<std::string>("return heard", "check"), "47" + bytes + ";other 1;3-1;");
    ASSERT_EQ(errors.size(), 1u) << "an error inside the handler is logged, not passed on";

    // Lua restarts the host from inside the handler; the next call of the same name goes to the new state's function.
    auto& lua = Lua();
    // A lambda given to Lua as a C function cannot capture, so the manager's address travels with
    // it as an upvalue.
    lua_pushlightuserdata(lua.State().Lua(), &lua);
    lua_pushcclosure(
        lua.State().Lua(),
        [](lua_State* L) {
            static_cast<Game::GameLuaManager*>(lua_touserdata(L, lua_upvalueindex(1)))->Startup();
            return 0;
        },
        1);
    lua_setglobal(lua.State().Lua(), "restart");
    lua.DoString("CE.Restart = function() restart() end");
    // Startup replaces the state while this call is still running in the old one, which therefore
    // has to last until the handler returns.
    lua.CallHandler("CE.Restart", "4", 1, "restarts");
    // The new state knows none of the old globals, so both are defined again. Had the kept handler
    // pointed into the old state, heard would stay empty.
    lua.DoString("heard = ''; CE = {Restart = function(id, number, text) heard = text end}");
    lua.CallHandler("CE.Restart", "4", 2, "new state");
    EXPECT_EQ(lua.State().Run<std::string>("return heard", "check"), "new state");
}

TEST_F(LuaManager, ModuleNamesAreTextNotSource)
{
    facade->Startup();
    Lua().DoString("hacked = false");
    // Pasted into source text, the quote would close the string and the assignment would run. As a
    // plain module name it is simply not found.
    EXPECT_THROW(Lua().DoRequire("x'); hacked = true; --"), Base::Error);
    EXPECT_EQ(Global("hacked"), "false");
}

TEST_F(LuaManager, LuaMayShutTheHostDownFromInsideItsOwnCall)
{
    facade->Startup();
    // The name shutdown is looked up when F runs, so the real function can be put in place
    // afterwards.
    Lua().DoString("CE = {F = function() shutdown() return 'still here' end}");
    auto& lua = Lua();
    const auto state = lua.State().Lua();
    (void)state;
    Lua().State().Globals();
    // A host function that shuts the Lua manager down while Lua is inside it.
    Lua().DoString("function shutdown() end");
    // As an upvalue the address reaches the C function without a global that scripts could change.
    lua_pushlightuserdata(Lua().State().Lua(), &lua);
    lua_pushcclosure(
        Lua().State().Lua(),
        [](lua_State* L) {
            static_cast<Game::GameLuaManager*>(lua_touserdata(L, lua_upvalueindex(1)))->Shutdown();
            return 0;
        },
        1);
    lua_setglobal(Lua().State().Lua(), "shutdown");

    // F goes on after the shutdown and its result is still read, so the state must live until the
    // outermost call has returned. From then on asking for it raises.
    const auto result = lua.CallFunction("CE.F", {});
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Base::ValueList{"still here"});
    EXPECT_THROW(lua.State(), Base::InvalidStateError);
    // A second shutdown finds nothing to close, and a later Startup still makes a working state.
    lua.Shutdown();
    facade->Startup();
    EXPECT_NO_THROW(Lua().DoString("x = 1")) << "and start again";
}

TEST_F(LuaManager, ShutdownWithoutStartupDoesNothingAndCallsBeforeStartupRaise)
{
    // Before Startup there is no state. Shutdown accepts that quietly, while the calls that need a
    // state raise.
    EXPECT_NO_THROW(Lua().Shutdown());
    EXPECT_THROW(Lua().CallFunction("CE.Director.OnUpdate"), Base::InvalidStateError);
    EXPECT_THROW(Lua().DoString("x = 1"), Base::InvalidStateError);
}

TEST_F(LuaManager, AnEmptyKeyRaisesAndScramblingTwiceRestores)
{
    EXPECT_EQ(Game::LuaLoader::encryptbyte("", "k"), "");
    // Nine bytes, counting the zero in the middle, so the round trip also covers data that is not
    // plain text. The key is shorter than the data.
    const std::string bytes("zip\0bytes", 9);
    EXPECT_EQ(Game::LuaLoader::encryptbyte(Game::LuaLoader::encryptbyte(bytes, "12ab"), "12ab"), bytes);
    // Data without a key is refused, whereas empty data with a key, as above, comes back empty.
    EXPECT_THROW(Game::LuaLoader::encryptbyte(bytes, ""), Base::ArgumentError);
}

TEST_F(LuaManager, ABundleThatCannotBeOpenedIsAbsentWithOneLineThatNamesItAndThePassword)
{
    Base::ZipWriter game;
    game.Add("shop.lua", "return 'bundle'");
    const std::string packed = game.Finish();
    // Neither password is the one that the bundle is scrambled with below: the first is absent and
    // the second is wrong.
    const struct
    {
        std::string password;
        std::string cause;
    } cases[] = {
        {"", "the Lua bundle password is missing"},
        {"not-the-password", "the Lua bundle password is missing or wrong"},
    };
    for (const auto& each : cases)
    {
        Environment::LuaBundlePassword = each.password;
        Environment::LUA_BUNDLE_MODE = true;
        folder.Write("home/files/zentha/lua_game.assetpack", Game::LuaLoader::encryptbyte(packed, "0123456789abcde"));
        folder.Write("package/Lua/game/main.lua", "return 'Lua folder'");
        // Cleared in each pass, so that the count of one belongs to this Startup alone.
        errors.clear();
        // An unreadable bundle must not stop the start, because modules can still come from the
        // folders.
        ASSERT_NO_THROW(facade->Startup()) << each.password;
        ASSERT_EQ(errors.size(), 1U) << each.password;
        EXPECT_NE(errors[0].find(DataFolder() + "/lua_game.assetpack cannot be opened: " + each.cause),
                  std::string::npos)
            << errors[0];
        // The log line names the file and the cause but must not give away the key that the bundle
        // was made with.
        EXPECT_EQ(errors[0].find("0123456789abcde"), std::string::npos);
        // The search folders still serve.
        Lua().DoString("m = require 'game.main'");
        EXPECT_EQ(Global("m"), "Lua folder");
        EXPECT_FALSE(Lua().Loader()->HoldsBundle("lua_game"));
        // Closes this pass's state, so that the next one starts with its own password and opens
        // the bundle anew.
        facade->Shutdown();
    }
    // Both settings are static and would otherwise carry over into the next test.
    Environment::LUA_BUNDLE_MODE = false;
    Environment::LuaBundlePassword.clear();
}
