// Messages from the game server into Lua through the network manager, beside a bare Beast client reading the same
// messages from the same loopback server; and messages from Lua to the server.

#include "Figures.h"
#include "bindings/Bindings.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "corvane/storage/LogManager.h"
#include "devkit/WebSocketGameServer.h"
#include "game/lua/GameLuaManager.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "script/State.h"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace
{

using CorvaneEngine::Constant;
using Devkit::WebSocketGameServer;

// The number of messages in one iteration, used by the senders, the readers and the Lua loop
// alike.
constexpr int messages = 100000;
// SendFromLua pastes this text between single quotes into a Lua chunk, so it must hold no single
// quote or backslash.
const std::string message = R"({"cmd":"move","x":12,"y":34})";

class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
};

// The client as the game runs it: the Lua host, the thread and network managers, and a frame loop that sleeps
// nowhere.
struct Client
{
    std::filesystem::path folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();
    std::shared_ptr<Game::GameLuaManager> lua;
    std::shared_ptr<CorvaneEngine::NetworkManager> network;
    // Counts every frame since construction, those spent connecting included, so the benchmarks
    // take differences.
    long frames = 0;

    explicit Client(const WebSocketGameServer& server)
    {
        Runtime::Log::SetEcho(false);
        // mkdtemp writes the new name over the X's in place, which is why the pattern is a
        // writable string and not a temporary path.
        std::string pattern = (std::filesystem::temp_directory_path() / "zentha-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder / "package");
        application = std::make_unique<Runtime::Application>(
            Runtime::ApplicationSettings{(folder / "package").string(), (folder / "home").string()});
        application->GetWorld().CreateObject(Constant::FACADE_GONAME);
        Game::GameLuaManager::SetBinder(&Bindings::BindAll);
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
        facade->RegisterManager<Game::GameThreadManager>(Constant::THREAD_MANAGER);
        facade->RegisterManager<Game::GameNetworkManager>(Constant::NETWORK_MANAGER);
        facade->Startup();
        // The cast is unchecked: it relies on the type registered under LUA_MANAGER above.
        lua = std::static_pointer_cast<Game::GameLuaManager>(facade->LuaManager());
        network = facade->NetworkManager();
        // Defined before Connect, so the handler is in place when the first call arrives. Only
        // calls with the id '4' add to `received`, the global that Received() reads; others pass
        // uncounted.
        lua->DoString("received = 0\n"
                      "CE = {MsgHandler = {OnSocket = function(id, fd, data)\n"
                      "    if id == '4' then received = received + 1 end\n"
                      "end}}");
        network->Connect(server.Url(), 0);
        // The constructor returns only once connected, so connecting stays out of the benchmarks'
        // timed loops.
        FramesUntil([&] { return network->IsConnected(); });
    }
    ~Client()
    {
        // The order matters: the pointers to the facade and its managers go first, then the static
        // instances, then the application they ran in, and the folder last, once nothing uses it.
        // Left to the members' own destructors, all this would happen after the folder was
        // removed. The next Client in this process starts from new instances.
        facade.reset();
        lua.reset();
        network.reset();
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
        application.reset();
        std::filesystem::remove_all(folder);
    }

    int Received() { return lua->State().Run<int>("return received", "count"); }

    // Tests `done` before each frame, so a condition that already holds costs no frame. The world
    // is told that 1/60 s passes each time, however short the frame really is.
    template <class Done>
    void FramesUntil(Done done)
    {
        auto& world = application->GetWorld();
        while (!done())
        {
            world.BeginFrame(1.0 / 60);
            world.Update();
            facade->Update();
            world.LateUpdate();
            ++frames;
        }
    }
};

// Both are -1 until their benchmark has run, and each iteration overwrites its own, so the last
// one is what the note prints.
long receiveFrames = -1;
long sendFrames = -1;

void ReceiveIntoLua(benchmark::State& run)
{
    WebSocketGameServer server({.answer = false});
    Client client(server);
    // Lua's `received` is never reset while the client lives, so the target grows with it: 100,000
    // in the first iteration, 200,000 in the second.
    int target = 0;
    for (auto _ : run)
    {
        target += messages;
        const long before = client.frames;
        server.SendMany(message, messages);
        // Timing ends when Lua has counted the last message, not when the bytes have arrived. The
        // check itself runs a small Lua chunk once a frame.
        client.FramesUntil([&] { return client.Received() >= target; });
        receiveFrames = client.frames - before;
    }
}
BENCHMARK(ReceiveIntoLua);

void BareBeastClientReceive(benchmark::State& run)
{
    namespace beast = boost::beast;
    using tcp = boost::asio::ip::tcp;
    WebSocketGameServer server({.answer = false});
    boost::asio::io_context context;
    beast::websocket::stream<tcp::socket> ws(context);
    tcp::resolver resolver(context);
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(server.Port())));
    ws.handshake("127.0.0.1", "/");
    // The handshake has finished on this side; this waits for the server's side before the first
    // SendMany.
    server.WaitForConnections(1);
    beast::flat_buffer buffer;
    for (auto _ : run)
    {
        server.SendMany(message, messages);
        for (int i = 0; i < messages; ++i)
        {
            ws.read(buffer);
            // A read appends to the buffer, so it must be emptied after each message; otherwise it
            // would hold all 100,000 messages of 28 bytes, 2.8 MB, by the end of an iteration.
            buffer.consume(buffer.size());
        }
    }
    ws.close(beast::websocket::close_code::normal);
}
BENCHMARK(BareBeastClientReceive);

// The same messages through Beast's own non-blocking reads, one after the other, as a client that may not block its
// thread reads them, as the engine's main thread may not. The figure's floor is the blocking client above; this one
// is shown beside it.
void BareBeastAsyncClientReceive(benchmark::State& run)
{
    namespace beast = boost::beast;
    using tcp = boost::asio::ip::tcp;
    WebSocketGameServer server({.answer = false});
    boost::asio::io_context context;
    beast::websocket::stream<tcp::socket> ws(context);
    tcp::resolver resolver(context);
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(server.Port())));
    ws.handshake("127.0.0.1", "/");
    server.WaitForConnections(1);
    beast::flat_buffer buffer;
    int left = 0;
    // A named std::function, because the completion handler has to call it again. It captures
    // locals by reference, which works as they all outlive the `run` that calls the handlers.
    std::function<void()> next = [&] {
        // A stream allows one outstanding read at a time, so the next starts only from the handler
        // of the one before.
        ws.async_read(buffer, [&](beast::error_code error, std::size_t) {
            buffer.consume(buffer.size());
            // `left` counts the message just read: at 1 it drops to 0 and no further read starts,
            // so 100,000 messages take exactly 100,000 reads. An error ends the chain early.
            if (!error && --left > 0)
                next();
        });
    };
    for (auto _ : run)
    {
        left = messages;
        server.SendMany(message, messages);
        next();
        // A context that ran out of work stays stopped, and without the restart the next `run`
        // would return at once. `run` itself returns when the chain of reads ends.
        context.restart();
        context.run();
    }
    ws.close(beast::websocket::close_code::normal);
}
BENCHMARK(BareBeastAsyncClientReceive);

// Lua queues every message within one frame; the frames until the server has them all show the sends are not
// held to one a frame.
void SendFromLua(benchmark::State& run)
{
    WebSocketGameServer server({.answer = false});
    Client client(server);
    // Kept in a Lua global so that the measured loop does not go through the facade for each
    // message.
    client.lua->DoString("network = CorvaneEngine.Facade.SharedInstance().NetworkManager");
    const std::string send = fmt::format("for i = 1, {} do network:WriteMessages('{}') end", messages, message);
    std::size_t target = 0;
    for (auto _ : run)
    {
        target += messages;
        const long before = client.frames;
        client.lua->DoString(send);
        // The server's list is compared with a growing target, as in ReceiveIntoLua: it keeps the
        // messages of earlier iterations.
        client.FramesUntil([&] { return server.Received().size() >= target; });
        sendFrames = client.frames - before;
    }
}
BENCHMARK(SendFromLua);

// ReceiveIntoLua stands in two rows, one for each bare client, and each row has its own limit.
const Bench::Figures figures{
    {"100,000 WebSocket messages into Lua vs bare async Beast", "ReceiveIntoLua", "BareBeastAsyncClientReceive", 2.0},
    {"100,000 WebSocket messages into Lua vs bare blocking Beast", "ReceiveIntoLua", "BareBeastClientReceive", 2.0},
};

// Printed directly and not recorded, so these counts have no target and do not reach the figures
// file. If a filter leaves out either benchmark, nothing is printed.
const Bench::Note frames([](const Bench::Medians&) {
    if (receiveFrames >= 0 && sendFrames >= 0)
        fmt::print("frames for {} WebSocket messages: {} received into Lua, {} sent from Lua\n", messages,
                   receiveFrames, sendFrames);
});

} // namespace
