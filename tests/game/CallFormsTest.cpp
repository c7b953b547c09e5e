// The forms in which scripts call the host, through the scripts of a scene that the controller booted: formatted
// logs and asserts, settings by their FIELD_NAME, routines on any component, the game managers' own operations, the
// file helpers, the download queue's last event, the SDK manager's fields, the log file and class-wide properties.
// A wrong argument to any of them is a Lua error that names the class and the member.

#include "base/Zip.h"
#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/SdkManager.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameGuiManager.h"
#include "runtime/Application.h"
#include "runtime/io/Input.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using CorvaneEngine::Constant;

namespace
{

// Boots a whole application from a small package in a temporary folder, then lets each test run
// Lua chunks in its script state. A test sees the results through the chunk's returned string,
// through the messages gathered in logged, or through the C++ objects behind the facade. Since the
// facade, the log's echo and the engine's settings are static, a test that changes a setting
// others read has to put it back.
struct CallForms : testing::Test
{
    // Members are destroyed in reverse order, so the folder outlives the application that works in
    // it, and the connection goes before the vector that its handler appends to.
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::vector<std::pair<Runtime::LogType, std::string>> logged;
    Base::Connection connection;

    CallForms()
    {
        // The echo is a switch for the whole process, which the destructor turns on again.
        Runtime::Log::SetEcho(false);
        connection = Runtime::Log::ConnectMessageLogged(
            [this](Runtime::LogType type, std::string_view text) { logged.emplace_back(type, std::string(text)); });
        folder.Write("package/app.json", "{}");
        folder.Write("package/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        folder.Write("package/resources/conf/version.txt", "1.0.0.20260101.RC");
        folder.Write("package/resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
        folder.Write("package/assets/assets.txt", "");
        folder.Write("package/assets/zipassets.txt", "");
        folder.Write("package/Lua/corvane/corvane.lua", "");
        // Two of these functions are recorders that tests read back as globals: viaManager and
        // probed. The count from select comes first in the recorded table because a trailing nil
        // argument would leave no trace in the table itself.
        folder.Write("package/Lua/game/main.lua", R"(
CE = {Director = {}, DownloadHandler = {}, FUNCTION = {SDK_MANAGER = {}}}
function CE.Director.OnStartup() end
function CE.Director.OnUpdate() end
function CE.Director.OnLateUpdate() end
function CE.DownloadHandler.OnDownloadWasAwakened(...) viaManager = {select('#', ...), ...} end
function CE.FUNCTION.SDK_MANAGER.Probe(text) probed = text end
)");
        Bindings::RegisterModules();
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->LoadScene("MAIN");
        // Booting takes several frames, so they are run until the Lua side is up. The limit of
        // 2000 frames, about 33 seconds of game time, turns a boot that never ends into a failure
        // instead of a hang.
        for (int i = 0; i < 2000 && !Started(); ++i)
            application->RunFrame(1.0 / 60);
        EXPECT_TRUE(Started());
        // These are globals on purpose: each call of Run is a chunk of its own, and locals would
        // end with it. The empty string is returned because Run reads a string result.
        Run("f = CorvaneEngine.Facade.SharedInstance(); gui = f.GuiManager; H = Game.ExpressionHelper\n"
            "sdk = CorvaneEngine.SdkManager.Instance; root = '" +
            folder.Path() + "'; return ''");
        // Messages from the boot are dropped, so a test finds only what it caused.
        logged.clear();
    }
    ~CallForms() override
    {
        // The application is torn down here, not with the members, so that it ends while the echo
        // is still off and the log handler still has its vector.
        application.reset();
        Runtime::Log::SetEcho(true);
    }

    static std::shared_ptr<CorvaneEngine::Facade> Facade() { return CorvaneEngine::Facade::SharedInstance(); }

    // The object and its manager are checked before the facade is asked, and the short circuit
    // keeps the order. The update command is the last condition, so a true answer means Lua can
    // already be driven each frame.
    bool Started() const
    {
        auto* root = application->GetWorld().Find(Constant::FACADE_GONAME);
        return root && root->GetComponent<Game::GameLuaManager>() &&
               Facade()->IsCommandExists(Constant::LUA_FUNCTION_UPDATE);
    }

    // Runs a chunk in the game's own Lua state, so globals set by one call are there for the next.
    // The cast is unchecked and relies on the facade's Lua manager being the class that Started
    // looked for.
    std::string Run(const std::string& chunk)
    {
        return static_cast<Game::GameLuaManager&>(*Facade()->LuaManager()).State().Run<std::string>(chunk, "test");
    }

    // The chunk's error, or "no error".
    std::string ErrorOf(const std::string& chunk)
    {
        // The chunk is pasted into a function body, so it has to be statements, and a Lua line
        // comment at its end would swallow the closing end. Only errors raised while it runs
        // become the returned text; a syntax error breaks the outer chunk before pcall is reached.
        return Run("local ok, message = pcall(function() " + chunk +
                   " end)\n"
                   "return ok and 'no error' or tostring(message)");
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            application->RunFrame(1.0 / 60);
    }

    // Searches from the newest message back, and gives an empty string when none has the type.
    std::string LastOf(Runtime::LogType type) const
    {
        for (auto it = logged.rbegin(); it != logged.rend(); ++it)
            if (it->first == type)
                return it->second;
        return "";
    }
};

} // namespace

TEST_F(CallForms, LogsAndAssertsTakeTheirFormatsArgumentsAfterItOrAsOneArray)
{
    using Runtime::LogType;
    // Each row has the call, the type under which its message arrives and the finished text. Fatal
    // messages arrive as errors and debug messages as infos. A nil argument formats as nothing and
    // true as True, while a call with no arguments after the text leaves its braces alone.
    const struct
    {
        const char* call;
        LogType type;
        const char* text;
    } logs[] = {
        {"LogWarn('{0} and {1}', 'a', 2)", LogType::Warning, "a and 2"},
        {"LogInfo('{0} of {1}', {3, 4})", LogType::Info, "3 of 4"},
        {"LogError('[{0}] {1}', nil, true)", LogType::Error, "[] True"},
        {"LogFatal('{0}', 'once')", LogType::Error, "once"},
        {"LogDebug('no format {0}')", LogType::Info, "no format {0}"},
        // A table with keys of its own is one argument, not a list of none.
        {"LogInfo('state {0}', {x = 1})", LogType::Info, R"(state {"x":1})"},
        {"LogInfo('{0} {1}', {1, 2}, {y = 'z'})", LogType::Info, R"([1, 2] {"y":"z"})"},
    };
    for (const auto& each : logs)
    {
        // Without this, a call that logged nothing could pass on the message of an earlier row.
        logged.clear();
        EXPECT_EQ(ErrorOf(std::string("CorvaneEngine.Debugger.") + each.call), "no error") << each.call;
        EXPECT_EQ(LastOf(each.type), each.text) << each.call;
    }

    // A failed assert raises its formatted text as a Lua error. The comparison is by substring, so
    // a row may give just a part of the message. As in the logs, a plain list is spread over the
    // placeholders, so {7} gives 7, while a table with named keys is printed whole.
    const std::pair<const char*, const char*> asserts[] = {
        {"Assert(true, 'fine {0}', 1)", "no error"},
        {"Assert(false, 'broke {0} of {1}', 1, 2)", "broke 1 of 2"},
        {"Assert(false, 'broke {0}', {7})", "broke 7"},
        {"Assert(false, 'broke {0}', {at = 7})", R"(broke {"at":7})"},
        {"Assert(false, 'plain message')", "plain message"},
        // The format is made whether or not the condition holds.
        {"Assert(true, 'needs {1}', 1)", "CorvaneEngine.Debugger.Assert"},
    };
    for (const auto& [call, error] : asserts)
        EXPECT_THAT(ErrorOf(std::string("CorvaneEngine.Debugger.") + call), testing::HasSubstr(error)) << call;
}

TEST_F(CallForms, SetPropertyTakesTheFieldNameOrItsFieldNameNumber)
{
    // The setting is static and outlives the fixture, so its value is kept here and put back at
    // the end.
    const bool before = CorvaneEngine::Environment::GM_MODE;
    EXPECT_EQ(ErrorOf("local E = CorvaneEngine.Environment; E.SetProperty(E.FIELD_NAME.GM_MODE, true)"), "no error");
    EXPECT_TRUE(CorvaneEngine::Environment::GM_MODE);
    // The second write uses the opposite value, so it cannot pass on what the first one left
    // behind.
    EXPECT_EQ(ErrorOf("CorvaneEngine.Environment.SetProperty('GM_MODE', false)"), "no error");
    EXPECT_FALSE(CorvaneEngine::Environment::GM_MODE);
    EXPECT_EQ(ErrorOf("local E = CorvaneEngine.Environment; E.SetProperty(E.FIELD_NAME.FRAME_RATE, 30)"), "no error");
    EXPECT_EQ(CorvaneEngine::Environment::FRAME_RATE, 30);
    CorvaneEngine::Environment::GM_MODE = before;
}

TEST_F(CallForms, EveryComponentStartsARoutineThatAnOperationReturned)
{
    // On the timer manager, the GUI manager's load of a bundle that is there: its first step, inside the call, opens
    // the bundle's record, and the routine lets it go when it ends.
    Base::ZipWriter icons;
    icons.Add("readme.txt", "no texture inside");
    // The file name is the bundle's name, icons, with its extension, in the folder of the
    // ApplicationName that the fixture's scene sets.
    folder.Write("home/files/zentha/icons.assetpack", icons.Finish());
    const auto gui = std::dynamic_pointer_cast<Game::GameGuiManager>(Facade()->GuiManager());
    ASSERT_TRUE(gui);
    EXPECT_EQ(ErrorOf("f.TimerManager:StartRoutine(gui:DoLoadTextureAsync('r0', 'icons', 'x'))"), "no error");
    // The record is already there before any frame has run, which shows that the first step ran
    // inside StartRoutine.
    EXPECT_EQ(gui->TextureBundles().size(), 1u);
    // The routine needs further frames to end, and its record is gone once it has.
    Frames(3);
    EXPECT_EQ(gui->TextureBundles().size(), 0u);

    // Each routine runs once, on whichever component takes it: managers, the UI kit's stage, any scene component.
    EXPECT_EQ(
        Run("local owners = {f.SoundManager, f.TouchManager, f.LuaManager, gui, UiKit.Stage.inst()}\n"
            "local said = {}\n"
            "for i, owner in ipairs(owners) do\n"
            "    local routine = gui:DoLoadTextureAsync('r' .. i, 'none', 'x')\n"
            "    owner:StartRoutine(routine)\n"
            "    local ok, message = pcall(owner.StartRoutine, owner, routine)\n"
            "    said[#said + 1] = tostring(ok) .. ' ' .. tostring(message:find('started already', 1, true) ~= nil)\n"
            "end\n"
            "return table.concat(said, ', ')"),
        "false true, false true, false true, false true, false true");
}

TEST_F(CallForms, TheGameManagersHaveTheirOwnOperations)
{
    Runtime::Input::BeginFrame();
    Runtime::Input::PointerDown({12, 34});
    // The pointer has two coordinates, and the script receives a vector whose z is 0.
    EXPECT_EQ(Run("local at = f.TouchManager:GetMousePosition() return at.x .. ',' .. at.y .. ',' .. at.z"), "12,34,0");
    // Reaching the return is the whole check: a missing operation or a refused receiver would
    // raise before it.
    EXPECT_EQ(Run("f.TaskManager:RegisterDownloadTask() f.TaskManager:UnregisterDownloaderTask() return 'done'"),
              "done");
}

TEST_F(CallForms, FileHelpersAnswerForNoPathAndWriteBytesOnlyIntoAFolderThatIsThere)
{
    // Both nil and the empty path are answered with false instead of an error, so scripts can ask
    // without testing the path first.
    EXPECT_EQ(Run("return tostring(H.IsFileExists(nil)) .. ' ' .. tostring(H.IsFileExists(''))"), "false false");
    EXPECT_THAT(ErrorOf("H.WriteAllBytesToFile(root .. '/none/raw.bin', 'bytes')"),
                testing::HasSubstr("Game.ExpressionHelper.WriteAllBytesToFile"));
    // The refused write must not leave the parent folder behind.
    EXPECT_FALSE(folder.Has("none"));
    EXPECT_EQ(ErrorOf("H.WriteAllBytesToFile(root .. '/raw.bin', 'bytes')"), "no error");
    EXPECT_EQ(folder.Read("raw.bin"), "bytes");
    // The text and move helpers still make the folders they need.
    EXPECT_EQ(ErrorOf("H.WriteAllTextByPath(root .. '/t/a.txt', 'text')\n"
                      "H.MoveFileByPath(root .. '/t/a.txt', root .. '/m/n/a.txt')"),
              "no error");
    // Neither t nor m/n existed before, so finding the text here shows that both the write and the
    // move made their folders.
    EXPECT_EQ(folder.Read("m/n/a.txt"), "text");
}

TEST_F(CallForms, TheDownloadQueuesLastEventReachesLuaWithoutTextThroughTheResourceManagerToo)
{
    // Nothing was queued, so starting the download leads straight to the closing event, which the
    // handler records with its argument count in front.
    Run("local queue = CorvaneEngine.Downloader.Instance()\n"
        "queue:AddLoadedResourceHandler(function(...) direct = {select('#', ...), ...} end)\n"
        "queue:StartDownload(0) return ''");
    Frames(2);
    // The helper turns the last argument into text separately because table.concat refuses a nil.
    const std::string heard =
        "local function said(t) return t and table.concat({t[1], t[2], t[3], tostring(t[4])}, ' ') end\n";
    // The first 3 is the number of arguments, and the event itself is 3, 0 and nil. The nil is
    // passed as a real argument; if it were left out, the count would be 2.
    EXPECT_EQ(Run(heard + "return said(direct)"), "3 3 0 nil");
    // The same event also reached the OnDownloadWasAwakened function of the fixture's main.lua,
    // with the same three arguments.
    EXPECT_EQ(Run(heard + "return said(viaManager)"), "3 3 0 nil");
}

TEST_F(CallForms, TheSdkManagersFieldsAreThereAndACallBackWithoutANameDoesNothing)
{
    // The name is written through one class table and read through both, and then from C++, so all
    // of them must share one static value rather than hold copies.
    EXPECT_EQ(Run("local S = CorvaneEngine.SdkManager\n"
                  "local before = S.SDK_CALL_BACK_OBJ_NAME\n"
                  "S.SDK_CALL_BACK_OBJ_NAME = 'HostReplies'\n"
                  "return before .. ' ' .. S.SDK_CALL_BACK_OBJ_NAME .. ' ' .. Game.SdkManager.SDK_CALL_BACK_OBJ_NAME"),
              "SdkManager HostReplies HostReplies");
    EXPECT_EQ(CorvaneEngine::SdkManager::SDK_CALL_BACK_OBJ_NAME, "HostReplies");
    // The static value would otherwise carry over into later tests, one of which expects the
    // default.
    CorvaneEngine::SdkManager::SDK_CALL_BACK_OBJ_NAME = "SdkManager";

    EXPECT_EQ(ErrorOf("sdk:SdkCallBack(nil, {'x'}) sdk:SdkCallBack(nil)"), "no error");
    // The probe stays unset, so the calls without a name reached no function.
    EXPECT_EQ(Run("return tostring(probed)"), "nil");
    // The list is unpacked into arguments: the probe gets the string x, not a table.
    EXPECT_EQ(Run("sdk:SdkCallBack('Probe', {'x'}) return tostring(probed)"), "x");

    // This runtime's stand-in has no Java: both fields read as none, and a script may set them.
    EXPECT_EQ(Run("return tostring(sdk.mJc) .. ' ' .. tostring(sdk.mJo)"), "nil nil");
    EXPECT_EQ(ErrorOf("sdk.mJo = nil sdk.mJc = nil"), "no error");
}

TEST_F(CallForms, AClassWidePropertyWithoutASetterRaisesOnAWriteAndKeepsItsValue)
{
    // The frame count is past 1 after these frames, so a write of 1 that got through would show in
    // the comparison below.
    Frames(3);
    const std::pair<const char*, const char*> writes[] = {
        {"Runtime.Time.frameCount = 1", "Runtime.Time.frameCount: the property is read-only"},
        {"CorvaneEngine.SdkManager.Instance = false", "CorvaneEngine.SdkManager.Instance: the property is read-only"},
        {"CorvaneEngine.Resource.DATA_PATH = '/'", "CorvaneEngine.Resource.DATA_PATH: the property is read-only"},
        {"Runtime.SleepTimeout.NeverSleep = 0", "Runtime.SleepTimeout.NeverSleep: the property is read-only"},
        // A property with a setter, and a script's own member of a class table, are written as before.
        {"Runtime.Screen.sleepTimeout = 30", "no error"},
        {"CorvaneEngine.Debugger.Mine = function() end", "no error"},
    };
    // The whole message is compared here, so it has to be the bare text with no script position in
    // front.
    for (const auto& [write, error] : writes)
        EXPECT_EQ(ErrorOf(write), error) << write;
    // No frame runs between the two reads, so the script and the clock must give the same count.
    EXPECT_EQ(Run("return tostring(Runtime.Time.frameCount)"), std::to_string(application->GetClock().FrameCount()));
    EXPECT_EQ(application->ScreenSleepTimeout(), 30);
}

TEST_F(CallForms, ALogOpenedWithItselfAsTheBackupIsKeptAndTheOpenRaises)
{
    // Leaves one line in the log, so that there is something to lose if a later open clears the
    // file.
    Run("local log = f.LogManager log:Open('game.log') log:Write('kept') log:Close() return ''");
    EXPECT_THAT(ErrorOf("f.LogManager:Open('game.log', 'game.log')"),
                testing::AllOf(testing::HasSubstr("LogManager:Open"), testing::HasSubstr("cannot be the log itself")));
    // The paths are compared after they are resolved, not as text: this one leads back to game.log
    // although no folder named sub was made.
    EXPECT_THAT(ErrorOf("f.LogManager:Open('game.log', './sub/../game.log')"),
                testing::HasSubstr("cannot be the log itself"));
    // The refusal comes before the file is touched, so both failed opens left its line in place.
    EXPECT_EQ(folder.Read("home/files/zentha/game.log"), "kept\n");
    // With another name as the backup, the old contents move to old.log and the log starts empty.
    EXPECT_EQ(ErrorOf("f.LogManager:Open('game.log', 'old.log') f.LogManager:Close()"), "no error");
    EXPECT_EQ(folder.Read("home/files/zentha/old.log"), "kept\n");
    EXPECT_EQ(folder.Read("home/files/zentha/game.log"), "");
}

TEST_F(CallForms, AWrongArgumentToAnyFormIsALuaErrorNamingTheClassAndTheMember)
{
    // Each row pairs a call with the part of its error that names the member and, for many, the
    // argument at fault. Calls written with a dot instead of a colon pass their first argument as
    // the receiver, so the error speaks of the receiver and not of argument 1. An error in a
    // setter names the property.
    const std::pair<const char*, const char*> cases[] = {
        {"CorvaneEngine.Debugger.LogInfo()", "CorvaneEngine.Debugger.LogInfo: no form takes 0 arguments"},
        {"CorvaneEngine.Debugger.LogWarn({}, 1)", "CorvaneEngine.Debugger.LogWarn: argument 1"},
        {"CorvaneEngine.Debugger.Assert()", "CorvaneEngine.Debugger.Assert"},
        {"CorvaneEngine.Debugger.Assert('yes', 'x {0}', 1)", "CorvaneEngine.Debugger.Assert: argument 1"},
        {"CorvaneEngine.Environment.SetProperty({}, true)", "CorvaneEngine.Environment.SetProperty"},
        {"CorvaneEngine.Environment.SetProperty(99, true)", "CorvaneEngine.Environment.SetProperty"},
        {"CorvaneEngine.Environment.SetProperty(CorvaneEngine.Environment.FIELD_NAME.GM_MODE, 'yes')",
         "CorvaneEngine.Environment.SetProperty"},
        {"f.TimerManager:StartRoutine(nil)", "Game.__TimerManager:StartRoutine: No routine to start"},
        {"f.TimerManager:StartRoutine(f)", "Game.__TimerManager:StartRoutine: argument 1"},
        {"f.TimerManager.StartRoutine(gui:DoLoadTextureAsync('r', 'none', 'x'))", "StartRoutine: receiver"},
        {"f.TouchManager.GetMousePosition()", "GetMousePosition: receiver"},
        {"f.TaskManager.RegisterDownloadTask(1)", "RegisterDownloadTask: receiver"},
        {"H.IsFileExists({})", "Game.ExpressionHelper.IsFileExists: argument 1"},
        {"H.WriteAllBytesToFile(root .. '/raw.bin', nil)", "Game.ExpressionHelper.WriteAllBytesToFile: argument 2"},
        {"f.ResourceManager:DownloadRecourceLoadedHandler('x', 0, nil)", "DownloadRecourceLoadedHandler: argument 1"},
        {"sdk:SdkCallBack('Probe', 7)", "SdkCallBack: argument 2"},
        {"CorvaneEngine.SdkManager.SDK_CALL_BACK_OBJ_NAME = {}", "CorvaneEngine.SdkManager.SDK_CALL_BACK_OBJ_NAME"},
        {"sdk.mJo = 5", "mJo"},
        {"Runtime.Screen.sleepTimeout = 'long'", "Runtime.Screen.sleepTimeout"},
        {"f.LogManager:Open({}, nil)", "LogManager:Open: argument 1"},
    };
    for (const auto& [call, error] : cases)
        EXPECT_THAT(ErrorOf(call), testing::HasSubstr(error)) << call;
    // The refused write of a table in the rows above must have left the name as it was.
    EXPECT_EQ(CorvaneEngine::SdkManager::SDK_CALL_BACK_OBJ_NAME, "SdkManager");
    // The same Lua state took all those errors, and it must still run a chunk afterwards.
    EXPECT_EQ(Run("return 'still running'"), "still running");
}
