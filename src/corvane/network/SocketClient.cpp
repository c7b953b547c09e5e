// The one file that sees Asio's TCP socket.

#include "corvane/network/SocketClient.h"

#include "corvane/core/Debugger.h"
#include "corvane/network/NetworkManager.h"
#include "corvane/timing/ThreadManager.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <thread>

namespace CorvaneEngine
{

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Carries length-prefixed messages over a TCP socket that one private `io_context` thread serves,
// and reports to the manager through a weak reference. `Connect` posts `Resolve`, which leads
// through look-up and connect to `OnConnection`; that starts the loop of `Read`, `OnRead`,
// `OnReceived` and `CutFrames`. `WriteMessage` posts finished frames to a queue that `WriteNext`
// and `OnWrite` drain one at a time. Failures meet in `OnConnectError`, which goes on to
// `OnDisconnection`; atomic flags shared by both threads settle what is reported. The socket
// handlers capture a raw `this`, so the destructor must join the thread before the members go.
struct SocketClient::Implementation
{
    // Declared first, so destroyed last: the guard, resolver and socket below are all built on it.
    asio::io_context context;
    // Keeps `run()` from returning while nothing is pending, as before the first `Connect`.
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    // Everything below is touched on the I/O thread only.
    tcp::resolver resolver{context};
    std::optional<tcp::socket> socket;
    std::string buffer = std::string(MAX_READBUFFER_SIZE, '\0');
    /// Received bytes not cut into messages yet.
    std::string memStream;
    // The front frame is the one being written. A deque's `push_back` leaves existing elements
    // where they are, so the running write keeps a valid buffer.
    std::deque<std::string> outbox;
    bool writing = false;
    std::thread thread;

    // Handlers of the cancelled operations still run afterwards, with an error. Errors here are
    // ignored because `shutdown` also fails on a socket that never connected.
    void CloseSocket()
    {
        resolver.cancel();
        if (socket)
        {
            boost::system::error_code ignored;
            socket->shutdown(tcp::socket::shutdown_both, ignored);
            socket->close(ignored);
        }
        outbox.clear();
    }
};

SocketClient::SocketClient(const std::shared_ptr<NetworkManager>& container)
    : m_surfaceContainer(container),
      m_implementation(std::make_unique<Implementation>()),
      m_fdMapID((Debugger::Assert(container != nullptr), container->GenNextSequenceID()))
{
    auto& io = *m_implementation;
    // Started in the body, once all members exist, since the handlers use them.
    io.thread = std::thread([&io] { io.context.run(); });
}

SocketClient::~SocketClient()
{
    // Posts the socket's close, which ends the pending read or connect; without it `run()` would
    // go on waiting for them and the join below would block.
    Disconnect();
    auto& io = *m_implementation;
    // The completions still due run and find the transport closed.
    io.work.reset();
    io.thread.join();
}

namespace
{

// Small packets go at once, and a blocking send or read on the socket gives up after a second; the transport's own
// reads and writes are asynchronous and end with the connection.
void SetSocketOptions(tcp::socket& socket, boost::system::error_code& error)
{
    socket.set_option(tcp::no_delay(true), error);
    const timeval second{1, 0};
    // Skips the remaining options after the first error, which the caller then treats as a failed
    // connect.
    for (const int option : {SO_SNDTIMEO, SO_RCVTIMEO})
        if (!error && ::setsockopt(socket.native_handle(), SOL_SOCKET, option, &second, sizeof second) != 0)
            error = boost::system::error_code(errno, boost::system::system_category());
}

} // namespace

std::int32_t SocketClient::Connect(const std::string& host, std::int32_t port)
{
    m_isClosed = false;
    m_errorReported = false;
    m_disconnectReported = false;
    m_connected = false;
    // The explicit length 5 keeps the NUL in the searched set; built from the bare literal, the
    // string would end before it and hold only four characters.
    if (host.empty() || host.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos)
    {
        Debugger::LogError(fmt::format("请求网络连接的主机地址{}格式错误！", host));
        return 0;
    }
    try
    {
        const auto manager = m_surfaceContainer.lock();
        if (!manager)
            throw std::runtime_error("The network manager is gone");
        if (port < 0 || port > 65535)
            throw std::invalid_argument(fmt::format("No such port: {}", port));
        const auto threads = manager->ThreadManager();
        Debugger::Assert(threads != nullptr, "The connect time-out runs on the thread manager, which is missing");
        // Set before the post, because `Disconnect` closes the socket only if it finds this flag
        // set.
        m_hasClient = true;
        asio::post(m_implementation->context, [this, host, port] { Resolve(host, port); });
        // The weak reference lets the transport be destroyed before the time-out is due; the check
        // then does nothing.
        threads->QueueOnMainThread(
            [weak = weak_from_this()] {
                if (const auto self = weak.lock())
                    self->OnTimeout();
            },
            CONNECT_TIMEOUT);
        return m_fdMapID;
    }
    catch (const std::exception& error)
    {
        Debugger::LogError(error.what());
        Disconnect();
        return 0;
    }
}

void SocketClient::Resolve(std::string host, std::int32_t port)
{
    auto& io = *m_implementation;
    io.CloseSocket();
    // Half a frame left from an earlier connection would shift the framing of the new stream.
    io.memStream.clear();
    if (m_isClosed)
        return OnConnection(false);
    io.resolver.async_resolve(
        host, std::to_string(port),
        [this, host](const boost::system::error_code& error, const tcp::resolver::results_type& results) {
            auto& io = *m_implementation;
            if (error || results.empty())
            {
                // The name is known to be wrong only now, so the scripts hear of it as a failed connect.
                if (error != asio::error::operation_aborted)
                    Debugger::LogError(fmt::format("请求网络连接的主机地址{}格式错误！", host));
                return OnConnection(false);
            }
            // A close can arrive when the look-up has already completed and cancelling no longer
            // stops it; the connect must not start then.
            if (m_isClosed)
                return OnConnection(false);
            // The connect opens the socket anew for each address it tries, the first one's family first, so the
            // options go on the socket that connected.
            io.socket.emplace(io.context);
            asio::async_connect(*io.socket, results,
                                [this](const boost::system::error_code& error, const tcp::endpoint&) {
                                    boost::system::error_code failed = error;
                                    if (!failed)
                                        SetSocketOptions(*m_implementation->socket, failed);
                                    OnConnection(!failed);
                                });
        });
}

void SocketClient::OnConnection(bool connected)
{
    // Checked before the result, so a connect cut short by a close is reported as a disconnection
    // and not as an error.
    if (m_isClosed)
        return OnDisconnection(m_fdMapID);
    if (!connected)
        return OnConnectError(m_fdMapID);
    // Set before the manager hears of the connection, so a `WriteMessage` made in answer is
    // accepted.
    m_connected = true;
    // The read's handler cannot run before this method returns, as one thread runs both, so the
    // connected event still precedes the first message.
    Read();
    if (const auto manager = m_surfaceContainer.lock())
        manager->OnConnection(m_fdMapID);
}

void SocketClient::OnTimeout()
{
    if (!m_isClosed && m_hasClient && !m_connected)
        OnConnectError(m_fdMapID);
}

void SocketClient::Read()
{
    auto& io = *m_implementation;
    // Only one read may be under way, because they all fill the same buffer.
    io.socket->async_read_some(asio::buffer(io.buffer),
                               [this](const boost::system::error_code& error, std::size_t count) {
                                   // The peer's orderly end is passed on as a count of 0, not as a
                                   // failure; `OnRead` logs it in its own words and ends the
                                   // connection too.
                                   const bool ended = error == asio::error::eof;
                                   OnRead(error && !ended, error.message(), ended ? 0 : count);
                               });
}

void SocketClient::OnRead(bool failed, const std::string& error, std::size_t count)
{
    // Must come first: a read cancelled by a close arrives with an error, which would otherwise be
    // reported as a failure.
    if (m_isClosed)
        return OnDisconnection(m_fdMapID);
    if (failed)
    {
        Debugger::LogError(error);
        return OnConnectError(m_fdMapID);
    }
    if (count == 0)
    {
        Debugger::LogError(fmt::format("SOCKET: read bytes error ({}).", count));
        return OnConnectError(m_fdMapID);
    }
    // An exception that left the handler would escape `run()` and the thread's function, ending
    // the program.
    try
    {
        OnReceived(count);
    }
    catch (const std::exception& caught)
    {
        Debugger::LogError(caught.what());
        return OnConnectError(m_fdMapID);
    }
    Read();
}

void SocketClient::OnReceived(std::size_t size)
{
    auto& io = *m_implementation;
    // Only the first `size` bytes are new; the rest of the buffer is left from earlier reads.
    io.memStream.append(io.buffer, 0, size);
    CutFrames(io.memStream, [this](const std::string& payload) {
        if (const auto manager = m_surfaceContainer.lock())
            manager->OnReceivedMessage(m_fdMapID, payload);
    });
}

void SocketClient::CutFrames(std::string& stream, const std::function<void(const std::string&)>& deliver)
{
    // For 00 02 41 42 00 05 43, the first pass delivers "AB" and moves `position` to 4; the second
    // finds length 5 with one byte present and stops, so 00 05 43 stays.
    std::size_t position = 0;
    const auto remaining = [&] { return stream.size() - position; };
    // Strictly more than the prefix: a lone zero prefix at the end waits for more bytes, as the server expects.
    while (remaining() > 2)
    {
        // Plain `char` may be signed, and a low byte such as 0xC8 would then extend its sign over
        // the high byte; unsigned, 01 C8 gives 456.
        const auto high = static_cast<unsigned char>(stream[position]);
        const auto low = static_cast<unsigned char>(stream[position + 1]);
        // Read as signed: a prefix of 32,768 or more is not a length.
        const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
        if (length < 0)
            throw std::length_error(fmt::format("SOCKET: a frame announces a negative length ({}).", length));
        if (remaining() - 2 < static_cast<std::size_t>(length))
            break;
        std::string payload = stream.substr(position + 2, static_cast<std::size_t>(length));
        position += 2 + static_cast<std::size_t>(length);
        deliver(payload);
    }
    // Erased once after the loop, so the tail moves once. When a bad length or `deliver` throws,
    // this is skipped and frames already delivered stay in the stream; the caller must drop it, as
    // `OnRead` does by ending the connection.
    stream.erase(0, position);
}

bool SocketClient::IsConnected() const
{
    // Both flags count: `OnConnection` may set `m_connected` just after a `Disconnect` on the
    // other thread, and the cleared `m_hasClient` still makes this false.
    return m_hasClient && m_connected;
}

void SocketClient::WriteMessage(const std::string& message)
{
    if (!IsConnected())
    {
        if (const auto manager = m_surfaceContainer.lock())
            manager->OnDisconnection(m_fdMapID);
        return;
    }
    if (message.size() > MAX_PAYLOAD_SIZE)
    {
        Debugger::LogError(fmt::format("SOCKET: a message of {} bytes is longer than a frame holds ({}); not sent.",
                                       message.size(), MAX_PAYLOAD_SIZE));
        return;
    }
    std::string frame;
    frame.reserve(2 + message.size());
    // High byte first: 300 bytes give 01 2C.
    frame.push_back(static_cast<char>(message.size() >> 8 & 0xFF));
    frame.push_back(static_cast<char>(message.size() & 0xFF));
    frame.append(message);
    asio::post(m_implementation->context, [this, frame = std::move(frame)]() mutable {
        auto& io = *m_implementation;
        // Asked again here, since the connection may have closed between the post and this
        // handler.
        if (m_isClosed || !io.socket)
            return;
        io.outbox.push_back(std::move(frame));
        WriteNext();
    });
}

void SocketClient::WriteNext()
{
    auto& io = *m_implementation;
    // `async_write` may send a frame in several pieces, so a second write started meanwhile could
    // mix its bytes in.
    if (io.writing || io.outbox.empty())
        return;
    io.writing = true;
    asio::async_write(*io.socket, asio::buffer(io.outbox.front()),
                      [this](const boost::system::error_code& error, std::size_t) {
                          // Cleared before `OnWrite`, whose call to `WriteNext` would otherwise
                          // return at once and leave the queue standing.
                          m_implementation->writing = false;
                          OnWrite(error ? error.message() : std::string());
                      });
}

void SocketClient::OnWrite(const std::string& error)
{
    auto& io = *m_implementation;
    // A write cut short by the client's own close is no failure.
    if (m_isClosed)
        return;
    if (!error.empty())
    {
        Debugger::LogError(error);
        return OnConnectError(m_fdMapID);
    }
    io.outbox.pop_front();
    WriteNext();
}

// Reports nothing itself; the pending read or connect completes, finds `m_isClosed` set and
// reports the disconnection.
void SocketClient::Close()
{
    m_isClosed = true;
    try
    {
        Disconnect();
    }
    catch (const std::exception& error)
    {
        Debugger::LogError(error.what());
    }
}

void SocketClient::Disconnect()
{
    m_isClosed = true;
    m_connected = false;
    // The exchange lets one caller post the close even when both threads disconnect at once.
    if (m_hasClient.exchange(false))
        asio::post(m_implementation->context, [this] { m_implementation->CloseSocket(); });
}

void SocketClient::OnConnectError(std::int32_t fd)
{
    // The time-out check and a completion may both find the connect failed; the scripts hear it once.
    if (m_errorReported.exchange(true))
        return;
    if (const auto manager = m_surfaceContainer.lock())
        manager->OnConnectError(fd);
    if (m_hasClient)
        OnDisconnection(fd);
}

void SocketClient::OnDisconnection(std::int32_t fd)
{
    // Comes before the report, so `IsConnected` is already false when the manager hears of it.
    Disconnect();
    if (m_disconnectReported.exchange(true))
        return;
    if (const auto manager = m_surfaceContainer.lock())
        manager->OnDisconnection(fd);
}

} // namespace CorvaneEngine
