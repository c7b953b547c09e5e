// Scripts send HTTP requests through the game's network manager, and read messages with the byte buffer.

#include "bindings/Bindings.h"
#include "corvane/commands/MessageBodies.h"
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

using CorvaneEngine::Constant;
using Server = Testing::HttpTestServer;

namespace
{

class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
};

struct Network : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();
    Server server;

    Network()
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        application->GetWorld().CreateObject(Constant::FACADE_GONAME);
        Game::GameLuaManager::SetBinder(&Bindings::BindAll);
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
        facade->RegisterManager<Game::GameThreadManager>(Constant::THREAD_MANAGER);
        facade->RegisterManager<Game::GameNetworkManager>(Constant::NETWORK_MANAGER);
        facade->Startup();
        Run("network = CorvaneEngine.Facade.SharedInstance().NetworkManager\n"
            "heard = {}\n"
            "function note(text) heard[#heard + 1] = text end\n"
            "function fail(text) heard[#heard + 1] = 'error: ' .. text end\n"
            "return ''");
    }
    ~Network() override
    {
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
    }

    Script::State& Lua() { return static_cast<Game::GameLuaManager&>(*facade->LuaManager()).State(); }
    std::string Run(const std::string& chunk) { return Lua().Run<std::string>(chunk, "test"); }

    bool FramesUntilHeard(int count)
    {
        return Testing::StepUntil(
            [&] {
                application->GetWorld().BeginFrame(1.0 / 60);
                application->GetWorld().Update();
                facade->Update();
                application->GetWorld().LateUpdate();
            },
            [&] { return Lua().Run<int>("return #heard", "count") >= count; });
    }
};

} // namespace

TEST_F(Network, AReplyCallsTheSuccessOrTheErrorFunctionWithOneArgument)
{
    server.Serve("/ok", Server::Reply::Text("body"));
    server.Serve("/empty", Server::Reply::Text(""));
    server.Serve("/fails", Server::Reply::Text("broken", 500));
    server.Serve("/form", Server::Reply::Text("posted"));
    server.Serve("/json", Server::Reply::Text("{\"a\":1}"));
    Run("network:SendRequest('" + server.Url("/ok") +
        "', note, fail)\n"
        "network:SendRequest('" +
        server.Url("/empty") +
        "', function(t) note('empty:' .. t) end, fail)\n"
        "network:SendRequest('" +
        server.Url("/fails") +
        "', note, fail)\n"
        "network:SendPostRequest('" +
        server.Url("/form") +
        "', 'a|1', note, fail)\n"
        "network:UploadPost('" +
        server.Url("/json") +
        "', '{}', note)\n"
        "return ''");
    ASSERT_TRUE(FramesUntilHeard(5));
    EXPECT_EQ(Run("table.sort(heard) return table.concat(heard, ',')"),
              "body,empty:,error: HTTP/1.1 500 Internal Server Error,posted,{\"a\":1}");
    std::map<std::string, std::string> bodies;
    for (const auto& request : server.Requests())
        bodies[request.target] = request.body;
    EXPECT_EQ(bodies["/form"], "a=1");
    EXPECT_EQ(bodies["/json"], "{}");
}

TEST_F(Network, BothFunctionsAreLetGoWhenTheCalledOneRaises)
{
    server.Serve("/ok", Server::Reply::Text("body"));
    Run("released = setmetatable({}, {__mode = 'k'})\n"
        "local ok = function() note('called') error('in the handler') end\n"
        "local other = function() end\n"
        "released[ok] = true released[other] = true\n"
        "network:SendRequest('" +
        server.Url("/ok") +
        "', ok, other)\n"
        "return ''");
    ASSERT_TRUE(FramesUntilHeard(1));
    EXPECT_EQ(Run("collectgarbage() collectgarbage() return tostring(next(released))"), "nil");
}

TEST_F(Network, ScriptsBuildAndTakeApartMessagesWithTheByteBuffer)
{
    EXPECT_EQ(Run("local w = CorvaneEngine.ByteBuffer()\n"
                  "w:WriteShort(-2) w:WriteString('名字') w:WriteBytes('\\0\\1') w:WriteDouble(0.5)\n"
                  "local r = CorvaneEngine.ByteBuffer(w:ToBytes())\n"
                  "local s, n, b, d = r:ReadShort(), r:ReadString(), r:ReadBytes(), r:ReadDouble()\n"
                  "local ok = pcall(r.ReadByte, r)\n"
                  "return s .. ' ' .. n .. ' ' .. #b .. ' ' .. d .. ' ' .. tostring(ok) .. ' ' ..\n"
                  "    CorvaneEngine.NETWORK_PROTOCOL.DISPATCHER"),
              "-2 名字 2 0.5 false 4");
}

TEST_F(Network, SocketEventsReachTheScriptsInOrderWithTheirData)
{
    Run("CE = {MsgHandler = {OnSocket = function(id, fd, data)\n"
        "    if type(data) ~= 'string' then data = 'buffer ' .. data:ReadShort() end\n"
        "    note(id .. ' ' .. fd .. ' ' .. data)\n"
        "    if data == 'raise' then error('in the handler') end\n"
        "    if data == 'close' then network:OnDisconnection(fd) end\n"
        "end}}\n"
        "return ''");
    auto network = facade->NetworkManager();
    network->OnConnection(1);
    network->OnReceivedWebSocketMessage(1, std::string("t\0ext", 5));
    network->OnReceivedWebSocketMessage(1, "raise");
    network->OnReceivedMessage(1, std::string("\x07\x00", 2));
    network->OnReceivedWebSocketMessage(1, "close");
    network->OnConnectError(2);
    // One frame hands over all of them, and the event that a handler queued behind them.
    ASSERT_TRUE(FramesUntilHeard(1));
    using namespace std::string_literals;
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1 1 ,4 1 t\0ext,4 1 raise,4 1 buffer 7,4 1 close,3 2 ,2 1 "s);
}

TEST_F(Network, AHandlerThatCleansTheManagerUpEndsTheDrainQuietly)
{
    Run("CE = {MsgHandler = {OnSocket = function(id, fd) note(id) if id == '1' then network:Cleanup() end end}}\n"
        "return ''");
    auto network = facade->NetworkManager();
    network->OnConnection(1);
    network->OnDisconnection(1);
    EXPECT_NO_THROW(facade->Update());
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1") << "the event behind it went with the queue";
}

TEST_F(Network, EventsGivenToAddEventKeepTheirPlaceAmongTheSocketEvents)
{
    Run("CE = {MsgHandler = {OnSocket = function(id, fd, data) note(id .. ' ' .. fd .. ' ' .. data) end}}\n"
        "return ''");
    auto network = facade->NetworkManager();
    network->OnConnection(1);
    network->AddEvent("4", CorvaneEngine::NetpackMessage::Create(1, "posted"));
    network->OnReceivedWebSocketMessage(1, "before");
    Run("network:AddEvent('4', 'not a packet') return ''");
    network->OnReceivedWebSocketMessage(1, "after");
    // The event that the socket command refuses ends the frame's drain, whatever its source; the one behind it waits.
    EXPECT_THROW(facade->Update(), Base::CastError);
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1 1 ,4 1 posted,4 1 before");
    facade->Update();
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1 1 ,4 1 posted,4 1 before,4 1 after");
}
