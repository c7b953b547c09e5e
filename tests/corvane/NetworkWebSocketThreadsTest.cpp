// The WebSocket transport through the network manager, against a loopback game server on its own thread. The
// client's steps run inside the frames that the tests drive.

#include "EngineFixture.h"
#include "corvane/core/Environment.h"
#include "corvane/network/NetworkManager.h"
#include "devkit/WebSocketGameServer.h"
#include "runtime/io/WebSettings.h"
#include "support/HttpTestServer.h"
#include "support/TestCertificate.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/detail/hybi13.hpp>
#include <gmock/gmock.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace CorvaneEngine;
using Devkit::WebSocketGameServer;

namespace
{

// Boots the engine before it asks the facade for the network manager. The tests then drive frames
// and judge the transport by what Lua was called with and what was logged.
struct WebSocket : Testing::Engine
{
    std::shared_ptr<NetworkManager> network;

    WebSocket()
    {
        Boot();
        network = facade->NetworkManager();
    }

    // Waits by running frames: the client moves only inside them, so a plain sleep would never
    // bring the condition about.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return Testing::StepUntil([&] { Frame(); }, done);
    }

    /// The socket events that reached Lua, as "id fd data".
    std::vector<std::string> Events()
    {
        // Rebuilt on each call from all the recorded Lua calls, so the list grows until a test
        // clears them. The prefix has 23 characters, and 24 also takes off the closing
        // parenthesis: "CE.MsgHandler.OnSocket(4, 1, first)" becomes "4, 1, first". The first
        // number is 1 for connected, 2 for disconnected, 3 for an exception and 4 for a message.
        std::vector<std::string> events;
        for (const auto& call : Lua().Functions())
            if (call.starts_with("CE.MsgHandler.OnSocket("))
                events.push_back(call.substr(23, call.size() - 24));
        return events;
    }

    bool FramesUntilEvents(std::size_t count)
    {
        // At least this many, so a surplus event passes here; the comparisons of the whole list
        // that follow catch it.
        return FramesUntil([&] { return Events().size() >= count; });
    }

    bool Logged(Runtime::LogType type, std::string_view start)
    {
        for (const auto& text : log.Of(type))
            if (text.starts_with(start))
                return true;
        return false;
    }
};

/// A loopback port that nothing listens on.
std::uint16_t ClosedPort()
{
    boost::asio::io_context context;
    // Port 0 lets the system pick a free port. The acceptor closes on return, which leaves the
    // number with no listener.
    boost::asio::ip::tcp::acceptor acceptor(context, {boost::asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}

/// Reads the client's upgrade request and accepts it, with `frames` in the same write.
void Upgrade(boost::asio::ip::tcp::socket& socket, const std::string& frames)
{
    namespace beast = boost::beast;
    // May read past the request, but a client sends no frames before it has the answer, so nothing
    // is lost with this buffer.
    beast::flat_buffer buffer;
    beast::http::request<beast::http::empty_body> request;
    beast::http::read(socket, buffer, request);
    beast::websocket::detail::sec_ws_accept_type accept;
    // The accept value is computed from the key in the request, and the client checks it, so the
    // answer cannot be a fixed text.
    beast::websocket::detail::make_sec_ws_accept(accept, request[beast::http::field::sec_websocket_key]);
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Accept: " +
                               std::string(accept.data(), accept.size()) + "\r\n\r\n" + frames;
    boost::asio::write(socket, boost::asio::buffer(answer));
}

/// A loopback WebSocket server that answers the upgrade and sends `frames` in the same write, then reads until the
/// client's close or the end of the connection.
class RawWebSocketServer
{
public:
    // The acceptor already listens when the thread starts, so Url() can be used at once and an
    // early connect waits in the backlog. This relies on the members' order: context, acceptor,
    // thread.
    explicit RawWebSocketServer(std::string frames)
        : m_acceptor(m_context, {boost::asio::ip::address_v4::loopback(), 0}),
          m_thread([this, frames = std::move(frames)] { Serve(frames); })
    {}
    // Nothing interrupts the thread, so this blocks until a client has connected and then sent a
    // byte or gone. A test must connect and let go before the server leaves its scope.
    ~RawWebSocketServer() { m_thread.join(); }

    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port()) + "/"; }

private:
    void Serve(const std::string& frames)
    {
        boost::asio::ip::tcp::socket socket(m_context);
        m_acceptor.accept(socket);
        Upgrade(socket, frames);
        char byte;
        boost::system::error_code ignored;
        // Holds the connection open without sending anything more. The first byte from the client
        // or the end of the stream lets it return, and the socket closes with it.
        socket.read_some(boost::asio::buffer(&byte, 1), ignored);
    }

    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
};

/// A loopback WebSocket server that does not read: after the upgrade it sends `pings` pings, each with its number
/// at the start of its payload, and the text "done", and reads nothing until `Read` is called. Its receive buffer is
/// small, so that what the client sends soon stays in the client.
class DeafWebSocketServer
{
public:
    // The thread starts as the last step of the body and not in the initializer list, because the
    // acceptor must first be opened, configured and listening.
    explicit DeafWebSocketServer(int pings) : m_acceptor(m_context), m_thread()
    {
        namespace asio = boost::asio;
        const asio::ip::tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
        m_acceptor.open(loopback.protocol());
        // Set before listening, so that the accepted socket inherits it from the start of its
        // connection.
        m_acceptor.set_option(asio::socket_base::receive_buffer_size(4096));
        m_acceptor.bind(loopback);
        m_acceptor.listen();
        m_thread = std::thread([this, pings] { Serve(pings); });
    }
    // The flag and the notification end the waits on the condition, and the shutdown ends a read
    // or write that blocks on the accepted socket. The accept itself is not interrupted, so a
    // client must have connected before this runs.
    ~DeafWebSocketServer()
    {
        {
            const std::lock_guard guard(m_lock);
            m_stopping = true;
            if (m_handle >= 0)
                ::shutdown(m_handle, SHUT_RDWR);
        }
        m_changed.notify_all();
        m_thread.join();
    }

    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port()) + "/"; }

    // The number padded with dots to 120 bytes: 7 gives "7" and 119 dots. That stays within the
    // 125 bytes of a control frame and its one-byte length, and makes each ping's pong
    // recognizable.
    static std::string Payload(int ping)
    {
        std::string payload = std::to_string(ping);
        payload.resize(120, '.');
        return payload;
    }

    /// Starts reading what the client sent, until the pong of the last ping.
    void Read()
    {
        {
            const std::lock_guard guard(m_lock);
            m_reading = true;
        }
        m_changed.notify_all();
    }
    /// The pongs read, once the last ping's pong has come; none before.
    std::optional<int> Pongs() const
    {
        // The count is withheld until the last pong is in, so a test cannot mistake a partial
        // count for the final one.
        const std::lock_guard guard(m_lock);
        return m_lastPongRead ? std::optional<int>(m_pongs) : std::nullopt;
    }

private:
    void Serve(int pings)
    {
        boost::system::error_code error;
        boost::asio::ip::tcp::socket socket(m_context);
        m_acceptor.accept(socket, error);
        if (error)
            return;
        {
            // Published for the destructor, which runs on the test's thread and needs the handle
            // to shut the socket down.
            const std::lock_guard guard(m_lock);
            m_handle = socket.native_handle();
        }
        try
        {
            std::string frames;
            // Each ping takes 122 bytes, so 100,000 of them make 12,200,000. They all precede the
            // text, so once "done" reaches Lua the client has taken in every ping.
            for (int ping = 1; ping <= pings; ++ping)
            {
                const std::string payload = Payload(ping);
                frames += std::string{'\x89', static_cast<char>(payload.size())} + payload;
            }
            // Kept apart from "done", whose d is a hex digit and would extend the escape.
            frames += "\x81\x04";
            frames += "done";
            Upgrade(socket, frames);
            {
                std::unique_lock guard(m_lock);
                // The predicate is checked under the lock before waiting, so a Read() or a
                // destructor that came first is not missed.
                m_changed.wait(guard, [&] { return m_reading || m_stopping; });
                if (m_stopping)
                    return;
            }
            // The client's frames are masked: two bytes, a length of at most 125 here, the mask, the payload.
            const std::string last = Payload(pings);
            for (;;)
            {
                unsigned char head[2];
                boost::asio::read(socket, boost::asio::buffer(head));
                // The top bit of the second byte marks the frame as masked and is not part of the
                // length.
                const std::size_t length = head[1] & 0x7F;
                std::string mask(4, '\0');
                std::string payload(length, '\0');
                boost::asio::read(socket, boost::asio::buffer(mask));
                boost::asio::read(socket, boost::asio::buffer(payload));
                // Each payload byte was XORed with the mask byte at its index modulo 4; the same
                // operation restores it.
                for (std::size_t i = 0; i < length; ++i)
                    payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
                // Opcode 0xA is a pong. Frames of other kinds have been read in full by now, so
                // skipping them keeps the stream aligned.
                if ((head[0] & 0x0F) != 0xA)
                    continue;
                std::unique_lock guard(m_lock);
                ++m_pongs;
                if (payload == last)
                {
                    // The connection stays open, so that the client sees no end of it.
                    m_lastPongRead = true;
                    // Waiting releases the lock, so Pongs() can still answer from the test's
                    // thread.
                    m_changed.wait(guard, [&] { return m_stopping; });
                    return;
                }
            }
        }
        catch (const std::exception&)
        {
            // The client went away.
        }
    }

    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    // Guards the handle, the two flags and the pong count with its marker, which the test's thread
    // and the server's thread share. It is mutable for the const Pongs().
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_handle = -1;
    bool m_reading = false;
    bool m_stopping = false;
    int m_pongs = 0;
    bool m_lastPongRead = false;
    std::thread m_thread;
};

} // namespace

TEST_F(WebSocket, DoesNothingBeforeTheFirstConnect)
{
    network->WriteMessages("lost");
    network->WriteMessage("lost");
    network->Disconnect();
    EXPECT_FALSE(network->IsConnected());
    Frame();
    EXPECT_TRUE(Events().empty());
}

TEST_F(WebSocket, SendsQueuedTextsAsBinaryFramesInOrderAndDeliversTheAnswers)
{
    WebSocketGameServer server({});
    // Connect answers with the connection's number, which comes back as the second field of its
    // events.
    EXPECT_EQ(network->Connect(server.Url("/game?zone=1"), 0), 1);
    // Queued while the connection is still opening.
    network->WriteMessages("first");
    network->WriteMessages("第二");
    EXPECT_FALSE(network->IsConnected());

    ASSERT_TRUE(FramesUntilEvents(1));
    EXPECT_TRUE(network->IsConnected());
    network->WriteMessage("third");
    ASSERT_TRUE(FramesUntilEvents(4));
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "4, 1, first", "4, 1, 第二", "4, 1, third"));

    const auto received = server.Received();
    ASSERT_EQ(received.size(), 3u);
    // The client sends binary frames yet takes only text ones, so the answers that reached Lua
    // came back as text.
    for (const auto& message : received)
        EXPECT_FALSE(message.text);
    EXPECT_EQ(received[1].payload, "第二");

    network->Disconnect();
    EXPECT_FALSE(network->IsConnected());
    // IsConnected() turns false at once, but the closing handshake still needs frames to run; 1000
    // is the code of a normal closure.
    ASSERT_TRUE(FramesUntil([&] { return server.CloseCode().has_value(); }));
    EXPECT_EQ(server.CloseCode(), 1000);
    EXPECT_THAT(Events(), testing::Contains("2, 1, "));
    EXPECT_TRUE(Logged(Runtime::LogType::Info, "关闭连接CloseAsync"));
    // A disconnected transport stays current: its sends go nowhere.
    network->WriteMessages("never sent");
    network->WriteMessage("never sent");
    EXPECT_TRUE(Logged(Runtime::LogType::Error, "处于断开连接状态:"));
}

TEST_F(WebSocket, JoinsFragmentsAndDropsBinaryMessages)
{
    WebSocketGameServer server({.answer = false});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    // The event only shows that the client's side is open; the sends below need the server's side
    // too.
    ASSERT_TRUE(server.WaitForConnections(1));

    const std::string longText = Testing::HttpTestServer::GeneratedBody(10000);
    server.Send("in three frames", 3);
    server.SendBinary("dropped");
    server.Send(longText, 2);
    // Messages keep their order on a connection, so once this one has arrived the binary message
    // was dropped and is not merely late.
    server.Send("after");
    ASSERT_TRUE(FramesUntilEvents(4));
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "4, 1, in three frames", "4, 1, " + longText, "4, 1, after"));
}

TEST_F(WebSocket, NeitherReceivingNorSendingIsHeldToOneMessageAFrame)
{
    WebSocketGameServer server({.answer = false});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    ASSERT_TRUE(server.WaitForConnections(1));

    // Frames that find nothing new don't count: how fast the server's thread writes is not the client's doing.
    int framesWithMessages = 0;
    // The connected event is already in the list, which is why the wait ends at 1001 and not at
    // 1000.
    std::size_t seen = 1;
    server.SendMany("m", 1000);
    ASSERT_TRUE(FramesUntil([&] {
        const std::size_t now = Events().size();
        // Adds one for a frame that brought something, however much. One message a frame would
        // make it 1000; staying under 100 takes more than ten a frame on average.
        framesWithMessages += now > seen;
        seen = now;
        return now == 1001;
    }));
    EXPECT_LT(framesWithMessages, 100);

    // A few frames send them all; the server then reads them without the client's help.
    for (int i = 0; i < 1000; ++i)
        network->WriteMessages("n");
    // With one message a frame only three of the thousand would leave here. The wait that follows
    // runs no frames, so it cannot help the client along.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_TRUE(server.WaitForReceived(1000));
}

TEST_F(WebSocket, AnswersPings)
{
    WebSocketGameServer server({});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    ASSERT_TRUE(server.WaitForConnections(1));
    server.Ping();
    // The pong needs more frames, since the client answers from its own steps.
    EXPECT_TRUE(FramesUntil([&] { return server.Pongs() == 1; }));
}

TEST_F(WebSocket, AServerThatPingsAndNeverReadsIsOwedOnlyTheLatestPong)
{
    // Far more pongs than the sockets' buffers hold, and more than the send queue may.
    Runtime::WebSettings::SetWebSocketSendLimit(64 * 1024);
    const int pings = 100'000;
    DeafWebSocketServer server(pings);
    network->Connect(server.Url(), 0);
    // The second event is the text behind all the pings, so by now every ping has been taken in
    // while the server has read nothing.
    ASSERT_TRUE(FramesUntilEvents(2));
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "4, 1, done"));
    // The pings carried 12,000,000 bytes against a limit of 65,536. Had each pong been queued, the
    // connection would have failed as it does in the next test.
    EXPECT_TRUE(network->IsConnected());

    server.Read();
    ASSERT_TRUE(FramesUntil([&] { return server.Pongs().has_value(); }));
    // Fewer pongs than pings shows that some were skipped; that there is a count at all shows that
    // the last ping did get its pong.
    EXPECT_LT(*server.Pongs(), pings);
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "4, 1, done"));
}

TEST_F(WebSocket, MessagesThatPileUpForAServerThatNeverReadsFailTheConnectionAtTheLimit)
{
    Runtime::WebSettings::SetWebSocketSendLimit(64 * 1024);
    // No pings here, so the client's own messages are all that can fill its send queue.
    DeafWebSocketServer server(0);
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(2));
    const std::string message(16 * 1024, 'm');
    // The condition itself queues another 16 KiB each time it is checked. The sockets' buffers
    // absorb the first messages; after that four of them amount to the whole limit, and the
    // exception ends the loop.
    ASSERT_TRUE(FramesUntil([&] {
        network->WriteMessages(message);
        return Events().size() > 2;
    }));
    // The loop may stop at the exception alone, so the disconnection is awaited separately.
    ASSERT_TRUE(FramesUntilEvents(4));
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "4, 1, done", "3, 1, ", "2, 1, "));
    EXPECT_FALSE(network->IsConnected());
    EXPECT_TRUE(Logged(Runtime::LogType::Warning, "连接失败：w:"));
}

TEST_F(WebSocket, FramesThatCameInWithTheUpgradeAreTakenWithoutWaitingForMore)
{
    // The server's first frames go out in the same write as its answer to the upgrade; it then stays silent.
    const struct
    {
        std::string frames;
        std::vector<std::string> events;
    } cases[] = {
        {"\x81\x07welcome", {"1, 1, ", "4, 1, welcome", "2, 1, "}},
        {"\x81\x07welcome\xC1\x01!", {"1, 2, ", "4, 2, welcome", "3, 2, ", "2, 2, "}}, // reserved bits
    };
    // One network manager serves both cases, so the connection number rises from 1 to 2 in the
    // expected events.
    for (const auto& test : cases)
    {
        RawWebSocketServer server(test.frames);
        network->Connect(server.Url(), 0);
        // All events but the last must come while the server stays silent, which shows that the
        // client does not wait for another read before it looks at the bytes it holds.
        EXPECT_TRUE(FramesUntilEvents(test.events.size() - 1));
        // Also ends the server's last read, without which its destructor would not return. In the
        // faulty case the exact list shows that this adds no second disconnection.
        network->Disconnect();
        EXPECT_TRUE(FramesUntilEvents(test.events.size()));
        EXPECT_EQ(Events(), test.events);
        // Events() covers all recorded calls, so the next case has to start from an empty list.
        Lua().calls.clear();
    }
    EXPECT_TRUE(Logged(Runtime::LogType::Warning, "连接失败：w:")) << "the faulty frame, through LogDebugError";
}

TEST_F(WebSocket, AFailedConnectGivesAnExceptionThenADisconnectionUnderItsNumber)
{
    struct Case
    {
        std::string address;
        std::string why;
    };
    // The first address is well formed and fails only at the connection. The others are wrong in
    // themselves, 99999 being above the highest port, 65535, and must still fail through events.
    const std::vector<Case> cases{
        {"ws://127.0.0.1:" + std::to_string(ClosedPort()) + "/", "refused"},
        {"http://127.0.0.1/", "not a WebSocket address"},
        {"ws://127.0.0.1:99999/", "no port"},
        {"ws://:80/", "no host"},
    };
    std::int32_t number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Events pile up over the cases, so each case looks only at the two that follow this mark.
        const std::size_t before = Events().size();
        number = network->Connect(c.address, 0);
        ASSERT_TRUE(FramesUntilEvents(before + 2));
        const auto events = Events();
        EXPECT_EQ(events[before], "3, " + std::to_string(number) + ", ");
        EXPECT_EQ(events[before + 1], "2, " + std::to_string(number) + ", ");
        EXPECT_FALSE(network->IsConnected());
    }
    // Each of the four attempts used up a number, the unusable addresses included.
    EXPECT_EQ(number, 4);
    EXPECT_TRUE(Logged(Runtime::LogType::Error, "连接失败：w:"));
}

TEST_F(WebSocket, ADroppedConnectionGivesAnExceptionThenADisconnection)
{
    WebSocketGameServer server({});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    ASSERT_TRUE(server.WaitForConnections(1));
    server.Drop();
    ASSERT_TRUE(FramesUntilEvents(3));
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "3, 1, ", "2, 1, "));
    // Logged through the GM switch: a warning unless GM mode is on.
    EXPECT_TRUE(Logged(Runtime::LogType::Warning, "连接失败：w:"));
}

TEST_F(WebSocket, ACloseStartedByTheServerGivesNoEventUntilTheClientLetsGo)
{
    WebSocketGameServer server({});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    ASSERT_TRUE(server.WaitForConnections(1));
    server.Close(1001);
    // No event announces this change, so the test polls the state instead of counting events.
    ASSERT_TRUE(FramesUntil([&] { return !network->IsConnected(); }));
    // One more frame gives a stray event the chance to show up before the list is compared.
    Frame();
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, "));
    EXPECT_TRUE(Logged(Runtime::LogType::Warning, "连接正在关闭：CloseReceived"));

    network->WriteMessage("late");
    EXPECT_TRUE(Logged(Runtime::LogType::Error, "处于断开连接状态:CloseReceived"));
    // The disconnection that the server's close left out is raised now, by the client's own call.
    network->Disconnect();
    Frame();
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "2, 1, "));
}

TEST_F(WebSocket, ANewConnectClosesTheOldOneFirst)
{
    WebSocketGameServer server({});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    network->WriteMessages("to the old one");
    EXPECT_EQ(network->Connect(server.Url(), 0), 2);
    // Waits for this one event and not for a count, because answers from the old connection may
    // add events of their own.
    ASSERT_TRUE(FramesUntil([&] { return std::ranges::count(Events(), "1, 2, ") == 1; }));
    const auto events = Events();
    const auto closed = std::ranges::find(events, "2, 1, ");
    ASSERT_NE(closed, events.end());
    // Compares positions in the list: Lua must hear that connection 1 is gone before it hears that
    // connection 2 is open.
    EXPECT_LT(closed - events.begin(), std::ranges::find(events, "1, 2, ") - events.begin());
    ASSERT_TRUE(server.WaitForClose());
    EXPECT_EQ(server.CloseCode(), 1000);
}

TEST_F(WebSocket, QuittingWithAConnectionOpenClosesItNormallyAndRaisesNothing)
{
    WebSocketGameServer server({});
    network->Connect(server.Url(), 0);
    ASSERT_TRUE(FramesUntilEvents(1));
    // The game's order: the managers are cleaned up, then destroyed at the end of the frame.
    facade->RemoveAll();
    // Gives up the fixture's own reference, which would otherwise keep the manager alive past the
    // end of the frame.
    network.reset();
    World().LateUpdate();
    ASSERT_TRUE(server.WaitForClose());
    EXPECT_EQ(server.CloseCode(), 1000);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.Of(Runtime::LogType::Error).empty()) << log.Of(Runtime::LogType::Error).front();
}

// Adds certificates to the plain fixture. What the server presents and what the client trusts are
// set separately, so that a test can make them disagree.
struct SecureWebSocket : WebSocket
{
    Testing::TestCertificate certificate = Testing::TestCertificate::Make();

    WebSocketGameServer::Options Secure(const Testing::TestCertificate& served)
    {
        WebSocketGameServer::Options options;
        options.tls = WebSocketGameServer::Tls{served.certificate, served.privateKey};
        return options;
    }

    void Trust(const Testing::TestCertificate& trusted)
    {
        // Only the certificate goes to the client's side; the private key stays with the server's
        // options. It has to run before Connect for the handshake to see it.
        Runtime::WebSettings::SetCertificateFile(folder.Write("trusted.pem", trusted.certificate));
    }
};

TEST_F(SecureWebSocket, ConnectsToAServerWithATrustedCertificate)
{
    Trust(certificate);
    WebSocketGameServer server(Secure(certificate));
    // Makes sure that the test really runs over TLS and cannot pass on a plain connection.
    ASSERT_TRUE(server.Url().starts_with("wss://"));
    network->Connect(server.Url(), 0);
    // Queued while the connection is still opening, so the text has to wait for the TLS handshake
    // as well as the upgrade.
    network->WriteMessages("over TLS");
    ASSERT_TRUE(FramesUntilEvents(2));
    EXPECT_THAT(Events(), testing::ElementsAre("1, 1, ", "4, 1, over TLS"));
}

TEST_F(SecureWebSocket, RefusesAnUntrustedCertificateOrAnotherHostsName)
{
    // Valid for game.example only, which is not the host in the loopback server's address.
    const auto otherHost = Testing::TestCertificate::Make("DNS:game.example");
    struct Case
    {
        const Testing::TestCertificate* served;
        const Testing::TestCertificate* trusted;
        const char* why;
    };
    // In the second case the trusted certificate is not the one served. In the third they match
    // and only the host name is wrong, so that case fails only if the client checks names.
    for (const Case& c :
         {Case{&certificate, nullptr, "the system's store"}, Case{&certificate, &otherHost, "another authority"},
          Case{&otherHost, &otherHost, "another host's name"}})
    {
        SCOPED_TRACE(c.why);
        // The setting is static and outlives the iteration, so both branches set it; otherwise a
        // case would inherit the trust of the one before.
        if (c.trusted)
            Trust(*c.trusted);
        else
            Runtime::WebSettings::SetCertificateFile("");
        WebSocketGameServer server(Secure(*c.served));
        const std::size_t before = Events().size();
        const auto number = network->Connect(server.Url(), 0);
        ASSERT_TRUE(FramesUntilEvents(before + 2));
        EXPECT_EQ(Events()[before], "3, " + std::to_string(number) + ", ");
        // The client gave up during the TLS handshake, before the server could count a WebSocket
        // connection.
        EXPECT_EQ(server.Connections(), 0u);
    }
}
