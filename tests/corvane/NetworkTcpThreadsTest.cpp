// The TCP transport against a loopback peer that the test drives. Its completions run on the transport's I/O thread
// and reach Lua through the network manager's queue in the frames that the tests drive.

#include "EngineFixture.h"
#include "corvane/network/ByteBuffer.h"
#include "corvane/network/NetworkManager.h"
#include "corvane/network/SocketClient.h"
#include "support/HttpTestServer.h"
#include "support/TcpTestServer.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <optional>

using namespace CorvaneEngine;
using Testing::TcpTestServer;

namespace
{

std::string Framed(const std::string& payload)
{
    return std::string{static_cast<char>(payload.size() >> 8), static_cast<char>(payload.size() & 0xFF)} + payload;
}

struct Tcp : Testing::Engine
{
    std::shared_ptr<NetworkManager> network;
    /// The socket events that reached Lua, as "id fd data"; a byte buffer shows its bytes.
    std::vector<std::string> events;

    Tcp()
    {
        Boot();
        network = facade->NetworkManager();
        Lua().hooks[Constant::LUA_FUNCTION_SOCKET] = [this] {
            const auto& args = Lua().lastArgs;
            std::string data = args[2].ToString();
            if (const auto buffer = args[2].Is<ByteBuffer>() ? args[2].AsObject<ByteBuffer>() : nullptr)
            {
                data = "[";
                while (buffer->RemainingBytes() > 0)
                    data.push_back(static_cast<char>(buffer->ReadByte()));
                data += "]";
            }
            events.push_back(args[0].ToString() + " " + args[1].ToString() + " " + data);
        };
    }

    /// Frames that move no clock, so that the connect time-out waits for the test, however slowly the transport's
    /// thread gets its turn on a loaded machine.
    bool FramesUntilEvents(std::size_t count)
    {
        return Testing::StepUntil([&] { Frame(0); }, [&] { return events.size() >= count; });
    }

    std::shared_ptr<SocketClient> Connected(TcpTestServer& server, const std::string& host = "127.0.0.1")
    {
        auto client = std::make_shared<SocketClient>(network);
        EXPECT_EQ(client->Connect(host, server.Port()), client->getfd());
        EXPECT_TRUE(server.Accept());
        EXPECT_TRUE(FramesUntilEvents(1));
        EXPECT_THAT(events, testing::ElementsAre("1 " + std::to_string(client->getfd()) + " "));
        events.clear();
        return client;
    }
};

/// The options of this process's socket whose peer is the given loopback port: TCP_NODELAY and the send and receive
/// time-outs in milliseconds; none when there is no such socket.
struct SocketOptions
{
    bool noDelay = false;
    long sendTimeout = 0;
    long receiveTimeout = 0;
};

std::optional<SocketOptions> OptionsOfSocketTo(std::uint16_t port)
{
    for (int fd = 0; fd < 1024; ++fd)
    {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue;
        const auto peerPort = peer.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(peer).sin6_port
                                                         : reinterpret_cast<sockaddr_in&>(peer).sin_port;
        if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6)
            continue;
        if (ntohs(peerPort) != port)
            continue;
        SocketOptions options;
        int value = 0;
        socklen_t size = sizeof value;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size) != 0)
            return std::nullopt;
        options.noDelay = value != 0;
        for (const auto& [option, into] :
             {std::pair{SO_SNDTIMEO, &options.sendTimeout}, std::pair{SO_RCVTIMEO, &options.receiveTimeout}})
        {
            timeval time{};
            socklen_t timeSize = sizeof time;
            if (getsockopt(fd, SOL_SOCKET, option, &time, &timeSize) != 0)
                return std::nullopt;
            *into = time.tv_sec * 1000 + time.tv_usec / 1000;
        }
        return options;
    }
    return std::nullopt;
}

} // namespace

TEST_F(Tcp, FramesWhatItSendsAndCutsWhatItReceives)
{
    TcpTestServer server;
    const auto client = Connected(server);
    EXPECT_TRUE(client->IsConnected());
    // Small messages go out at once, and a blocking send or read would give up after a second.
    const auto options = OptionsOfSocketTo(server.Port());
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->noDelay);
    EXPECT_EQ(options->sendTimeout, 1000);
    EXPECT_EQ(options->receiveTimeout, 1000);

    client->WriteMessage("hello");
    client->WriteMessage("");
    EXPECT_EQ(server.Read(9), std::string("\0\5hello\0\0", 9));

    // Two frames in one read; a frame split over two reads; an empty frame followed by more bytes.
    server.Write(Framed("one") + Framed("two"));
    ASSERT_TRUE(FramesUntilEvents(2));
    const std::string split = Framed("split across reads");
    server.Write(split.substr(0, 7));
    server.Write(split.substr(7));
    ASSERT_TRUE(FramesUntilEvents(3));
    server.Write(Framed("") + Framed("after empty"));
    ASSERT_TRUE(FramesUntilEvents(5));
    EXPECT_THAT(events, testing::ElementsAre("4 1 [one]", "4 1 [two]", "4 1 [split across reads]", "4 1 []",
                                             "4 1 [after empty]"));

    // A lone empty prefix waits for more bytes.
    server.Write(std::string(2, '\0'));
    server.Write(Framed("x"));
    ASSERT_TRUE(FramesUntilEvents(7));
    EXPECT_EQ(events[5], "4 1 []");
    EXPECT_EQ(events[6], "4 1 [x]");
}

TEST_F(Tcp, ConnectsOverIPv6)
{
    if (!TcpTestServer::Available(true))
        GTEST_SKIP() << "no IPv6 loopback";
    TcpTestServer server(true);
    const auto client = Connected(server, "::1");
    client->WriteMessage("v6");
    EXPECT_EQ(server.Read(4), Framed("v6"));
}

TEST_F(Tcp, ARefusedConnectGivesAnExceptionThenADisconnectionAndTheTimeOutAddsNothing)
{
    std::uint16_t port;
    {
        TcpTestServer closed;
        port = closed.Port();
    }
    const auto client = std::make_shared<SocketClient>(network);
    ASSERT_EQ(client->Connect("127.0.0.1", port), 1);
    ASSERT_TRUE(FramesUntilEvents(2));
    Frame(SocketClient::CONNECT_TIMEOUT + 1);
    Frame();
    EXPECT_THAT(events, testing::ElementsAre("3 1 ", "2 1 "));
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(Tcp, AConnectStillPendingAfterTheTimeOutGivesAnExceptionThenOneDisconnection)
{
    TcpTestServer server;
    server.FillBacklog();
    auto client = std::make_shared<SocketClient>(network);
    ASSERT_EQ(client->Connect("127.0.0.1", server.Port()), 1);
    Frame();
    Frame();
    EXPECT_TRUE(events.empty());
    Frame(SocketClient::CONNECT_TIMEOUT);
    ASSERT_TRUE(FramesUntilEvents(2));
    // The time-out closed the pending socket; its completion comes late, at the latest when the transport's
    // thread is joined, and adds nothing.
    client.reset();
    Frame();
    EXPECT_THAT(events, testing::ElementsAre("3 1 ", "2 1 "));
}

TEST_F(Tcp, AConnectThatCannotStartAnswersZeroAndRaisesNoEvent)
{
    const auto client = std::make_shared<SocketClient>(network);
    EXPECT_EQ(client->Connect("", 80), 0);
    EXPECT_EQ(client->Connect("127.0.0.1", 70000), 0);
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_THAT(log.Of(Runtime::LogType::Error), testing::Contains("请求网络连接的主机地址格式错误！"));
}

TEST_F(Tcp, AClosedOrFaultyStreamGivesAnExceptionThenADisconnection)
{
    struct Case
    {
        const char* why;
        std::function<void(TcpTestServer&)> fault;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"the peer closes", [](TcpTestServer& server) { server.Close(); }, "SOCKET: read bytes error (0)."},
        {"a length of 32,768 or more", [](TcpTestServer& server) { server.Write(std::string("\x80\x00zz", 4)); },
         "SOCKET: a frame announces a negative length (-32768)."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        events.clear();
        TcpTestServer server;
        const auto client = Connected(server);
        const std::string fd = std::to_string(client->getfd());
        c.fault(server);
        ASSERT_TRUE(FramesUntilEvents(2));
        Frame();
        EXPECT_THAT(events, testing::ElementsAre("3 " + fd + " ", "2 " + fd + " "));
        EXPECT_THAT(log.Of(Runtime::LogType::Error), testing::Contains(c.logged));
        EXPECT_FALSE(client->IsConnected());
    }
}

TEST_F(Tcp, RefusesAPayloadBeyondTheSignedLengthAndKeepsTheConnection)
{
    TcpTestServer server;
    const auto client = Connected(server);
    client->WriteMessage(std::string(SocketClient::MAX_PAYLOAD_SIZE + 1, 'x'));
    const std::string largest(SocketClient::MAX_PAYLOAD_SIZE, 'y');
    client->WriteMessage(largest);
    EXPECT_EQ(server.Read(2 + largest.size()), Framed(largest));
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(log.Of(Runtime::LogType::Error).size(), 1u);
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(Tcp, AClientCloseGivesOneDisconnectionHoweverLateTheSocketEnds)
{
    TcpTestServer server;
    const auto open = Connected(server);
    open->Close();
    EXPECT_TRUE(server.WaitForPeerClose());
    ASSERT_TRUE(FramesUntilEvents(1));

    // Closed while still connecting: the socket goes too, and neither its completion nor the time-out adds an event.
    const auto connecting = std::make_shared<SocketClient>(network);
    connecting->Connect("127.0.0.1", server.Port());
    connecting->Close();
    ASSERT_TRUE(FramesUntilEvents(2));
    Frame(SocketClient::CONNECT_TIMEOUT + 1);
    Frame();
    EXPECT_THAT(events, testing::ElementsAre("2 1 ", "2 2 "));

    // Writing to a closed transport tells Lua it is disconnected.
    open->WriteMessage("late");
    ASSERT_TRUE(FramesUntilEvents(3));
    EXPECT_EQ(events[2], "2 1 ");
}

TEST_F(Tcp, QuittingWithAConnectionOpenRaisesNothing)
{
    TcpTestServer server;
    auto client = Connected(server);
    facade->RemoveAll();
    World().LateUpdate();
    client.reset();
    EXPECT_TRUE(server.WaitForPeerClose());
    EXPECT_TRUE(log.Of(Runtime::LogType::Error).empty());
}
