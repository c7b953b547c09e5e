/*
 * Checks how engine events and messages turn into calls of Lua functions, by comparing the calls
 * that the fixture's Lua manager records. An event added to a manager waits for the next frame,
 * while SendMessageCommand runs the registered command at once and lets its exceptions through to
 * the sender. Further tests cover bodies that are missing or of the wrong type, and managers or
 * commands that have been removed.
 */
#include "EngineFixture.h"

using namespace CorvaneEngine;
using Testing::Engine;
using Strings = std::vector<std::string>;

namespace
{

// Boot registers the managers and their commands, so a test can send messages straight away.
struct Commands : Engine
{
    Commands() { Boot(); }
};

} // namespace

TEST_F(Commands, AFramesEventsReachLuaInManagerOrderBeforeTheUpdate)
{
    // With an interval of 0 the task is due in the very next frame, and the count of 1 makes it
    // fire once.
    const int session = facade->TimerManager()->Schedule(0, 1);
    facade->ResourceManager()->AddEvent("1", "ui.assetpack");
    facade->NetworkManager()->AddEvent("4", NetpackMessage::Create(7, "hello"));
    facade->NetworkManager()->AddEvent("1", NetpackMessage::Create(7, ""));
    facade->DeviceManager()->AddEvent("linked", 5);
    Frame();
    EXPECT_EQ(session, 10001);
    // The events were added as timer, resource, network, device, but arrive as device, timer,
    // network, resource: the managers' order decides. Within one manager the order of adding
    // holds, so "4" comes before "1".
    EXPECT_EQ(Lua().Functions(), (Strings{
                                     "CE.DeviceHandler.OnDeviceLinked(linked, 5)",
                                     "CE.TimerHandler.OnSchedule(10001)",
                                     "CE.MsgHandler.OnSocket(4, 7, hello)",
                                     "CE.MsgHandler.OnSocket(1, 7, )",
                                     "CE.ResourceHandler.OnResourceWasAwakened(1, ui.assetpack)",
                                     "CE.Director.OnUpdate()",
                                     "CE.Director.OnLateUpdate()",
                                 }));
}

TEST_F(Commands, ADeviceEventsDataReachesLuaAsTheSameObject)
{
    const auto data = EventPair::Create("inner", 1);
    facade->DeviceManager()->AddEvent("id", data);
    Frame();
    ASSERT_EQ(Lua().lastArgs.size(), 2u);
    EXPECT_EQ(Lua().lastArgs[0], Base::Value("id"));
    // Compares the pointers, so a copy with equal content would not pass.
    EXPECT_EQ(Lua().lastArgs[1].AsObject<EventPair>(), data);
}

TEST_F(Commands, StartupLoadsTheScriptsCallsLuaAndUnloadsTheBundles)
{
    facade->SendMessageCommand(Constant::LUA_FUNCTION_STARTUP, {});
    // The bundles are unloaded last, after OnStartup has returned, so scripts can still be loaded
    // from them during the startup.
    EXPECT_EQ(Lua().calls, (Strings{
                               "DoRequire(corvane.corvane)",
                               "DoFile(game.main)",
                               "CE.Director.OnStartup()",
                               "Unload(lua_base.assetpack)",
                               "Unload(lua_game.assetpack)",
                               "Unload(lua_data.assetpack)",
                               "Unload(corvane.assetpack)",
                           }));
    EXPECT_EQ(log.Of(Runtime::LogType::Info).back(), "start____");
}

TEST_F(Commands, AFailingRequireEndsTheStartupBeforeLuaIsCalled)
{
    // The first of the startup's steps fails, so neither the main script, nor OnStartup, nor the
    // unloading may follow.
    Lua().failingRequire = "corvane.corvane";
    EXPECT_THROW(facade->SendMessageCommand(Constant::LUA_FUNCTION_STARTUP, {}), Base::Error);
    EXPECT_EQ(Lua().calls, Strings{"DoRequire(corvane.corvane)"});
}

TEST_F(Commands, DirectorMessagesRunOnlyWhileTheirCommandsAreRegistered)
{
    facade->SendMessageCommand(Constant::LUA_FUNCTION_FINISH_LAUNCHING, {});
    facade->SendMessageCommand(Constant::LUA_FUNCTION_ENTER_BACKGROUND, {});
    facade->SendMessageCommand(Constant::LUA_FUNCTION_ENTER_FOREGROUND, {});
    facade->SendMessageCommand(Constant::LUA_FUNCTION_SHUTDOWN, {});
    // From here on the same messages have no command. Sending them is no error; they simply have
    // no effect, so the four earlier calls remain the whole record.
    RemoveDirectorCommands();
    facade->SendMessageCommand(Constant::LUA_FUNCTION_FINISH_LAUNCHING, {});
    facade->SendMessageCommand(Constant::LUA_FUNCTION_DOWNLOAD, NumberPair::Create(1, "x"));
    facade->SendMessageCommand(Constant::LUA_FUNCTION_HTTP, {});
    EXPECT_EQ(Lua().calls, (Strings{
                               "CE.Director.OnApplicationDidFinishLaunching()",
                               "CE.Director.OnApplicationDidEnterBackground()",
                               "CE.Director.OnApplicationWillEnterForeground()",
                               "CE.Director.OnShutdown()",
                           }));
}

TEST_F(Commands, TheFileCommandsPassTheNumberAndTheData)
{
    // The test registers the two file commands itself. The pair's data may be text or a number,
    // and both must arrive unchanged.
    facade->RegisterCommand<FileDownloadedCommand>(Constant::LUA_FUNCTION_DOWNLOAD);
    facade->RegisterCommand<FileUploadedCommand>(Constant::LUA_FUNCTION_UPLOAD);
    facade->SendMessageCommand(Constant::LUA_FUNCTION_DOWNLOAD, NumberPair::Create(3, "a.txt"));
    facade->SendMessageCommand(Constant::LUA_FUNCTION_UPLOAD, NumberPair::Create(4, 0.5));
    EXPECT_EQ(Lua().calls, (Strings{"CE.DownloadHandler.OnDownloadWasAwakened(3, a.txt)",
                                    "CE.UploadHandler.OnUploadWasAwakened(4, 0.5)"}));
}

TEST_F(Commands, AMissingBodyFailsWithTheCommandsTextAndAnotherShapeIsACastError)
{
    const std::pair<const char*, const char*> missing[] = {
        {Constant::LUA_FUNCTION_DEVICE, "设备管理指令数据实体不能为空，必须包含消息事件标识及对应数据流！"},
        {Constant::LUA_FUNCTION_SOCKET, "网络指令数据实体不能为空，必须包含消息事件标识及对应数据流！"},
        {Constant::LUA_FUNCTION_SCHEDULE, "计划任务指令数据实体不能为空，必须包含任务会话信息！"},
        {Constant::LUA_FUNCTION_RESOURCE, "资源管理指令数据实体不能为空，必须包含消息事件标识及对应数据流！"},
    };
    for (const auto& [name, text] : missing)
    {
        // EXPECT_THROW could not compare the text, so the exception is caught here. Reaching
        // ADD_FAILURE means nothing was thrown, and an exception of another type escapes and fails
        // the test.
        try
        {
            facade->SendMessageCommand(name, {});
            ADD_FAILURE() << name;
        }
        catch (const AssertError& error)
        {
            EXPECT_STREQ(error.what(), text);
        }
    }

    // The text "10001" is not converted to a session number, although it consists of digits. A
    // socket event is checked one level deeper: its pair is right, but the data inside must be a
    // packet, and empty data counts as a wrong type, not as a missing body.
    const std::pair<const char*, Base::Value> misshapen[] = {
        {Constant::LUA_FUNCTION_SCHEDULE, "10001"},
        {Constant::LUA_FUNCTION_SCHEDULE, EventPair::Create("1", 2)},
        {Constant::LUA_FUNCTION_DEVICE, NumberPair::Create(1, 2)},
        {Constant::LUA_FUNCTION_SOCKET, EventPair::Create("4", "no packet")},
        {Constant::LUA_FUNCTION_SOCKET, EventPair::Create("4", {})},
    };
    for (const auto& [name, body] : misshapen)
        EXPECT_THROW(facade->SendMessageCommand(name, body), Base::CastError) << name;
    EXPECT_TRUE(Lua().calls.empty());
}

TEST_F(Commands, RemovingAManagerRemovesItsCommand)
{
    facade->RemoveManager(Constant::DEVICE_MANAGER);
    EXPECT_FALSE(facade->IsCommandExists(Constant::LUA_FUNCTION_DEVICE));
    // The body is valid, so the silence comes from the missing command and not from a refused
    // message.
    facade->SendMessageCommand(Constant::LUA_FUNCTION_DEVICE, EventPair::Create("1", 2));
    EXPECT_TRUE(Lua().calls.empty());
}

TEST_F(Commands, WithoutALuaManagerACommandFails)
{
    facade->RemoveManager(Constant::LUA_MANAGER);
    // Unlike a removed command, a removed Lua manager is an error: the commands are still
    // registered and find nothing to call. The body 10001 in the second message is valid, so the
    // missing manager is the cause there too.
    EXPECT_THROW(facade->SendMessageCommand(Constant::LUA_FUNCTION_UPDATE, {}), Base::InvalidStateError);
    EXPECT_THROW(facade->SendMessageCommand(Constant::LUA_FUNCTION_SCHEDULE, 10001), Base::InvalidStateError);
}

TEST_F(Commands, LuaMayRemoveTheLuaManagerThatIsCallingIt)
{
    auto& lua = Lua();
    // The hook runs inside the call into Lua and uses the manager again after removing it. The
    // manager must therefore outlive its removal from the facade until the running call has
    // returned.
    lua.hooks[Constant::LUA_FUNCTION_UPDATE] = [&] {
        facade->RemoveManager(Constant::LUA_MANAGER);
        lua.calls.push_back("after removal");
    };
    facade->SendMessageCommand(Constant::LUA_FUNCTION_UPDATE, {});
    EXPECT_EQ(lua.calls, (Strings{"CE.Director.OnUpdate()", "after removal"}));
    EXPECT_FALSE(facade->LuaManager());
}

TEST_F(Commands, AMisshapenEventEndsTheFramesPassAndWhatFollowsComesNextFrameInOrder)
{
    // A count of 2 makes the task fire in both passes, which shows that the second pass starts
    // again from the first manager.
    facade->TimerManager()->Schedule(0, 2);
    facade->NetworkManager()->AddEvent("4", "not a packet");
    facade->NetworkManager()->AddEvent("4", NetpackMessage::Create(2, "after"));
    facade->ResourceManager()->AddEvent("1", "bundle");
    // The timer comes before the network and has already fired when the bad packet throws; the
    // resource manager is not reached. The bad event itself is used up, so the next pass goes on
    // with "after" and does not fail again.
    EXPECT_THROW(facade->Update(), Base::CastError);
    EXPECT_EQ(Lua().Functions(), Strings{"CE.TimerHandler.OnSchedule(10001)"});
    Lua().calls.clear();
    facade->Update();
    EXPECT_EQ(Lua().Functions(), (Strings{
                                     "CE.TimerHandler.OnSchedule(10001)",
                                     "CE.MsgHandler.OnSocket(4, 2, after)",
                                     "CE.ResourceHandler.OnResourceWasAwakened(1, bundle)",
                                 }));
}
