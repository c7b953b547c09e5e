// The one file that sees the WebSocket wire: the transport's state machine above a small connection object.

#include "corvane/network/SocketWebClient.h"

#include "base/Errors.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/network/NetworkManager.h"
#include "corvane/network/WebSocketFrames.h"
#include "runtime/io/WebSettings.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace CorvaneEngine
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace
{

constexpr auto connectTimeout = std::chrono::seconds(30);

std::uint32_t NextIdentity()
{
    static std::atomic<std::uint32_t> next{0};
    return ++next;
}

/// A WebSocket address taken apart.
struct Address
{
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;
};

Address ParseAddress(const std::string& text)
{
    Address address;
    std::string_view rest(text);
    if (rest.starts_with("ws://"))
        rest.remove_prefix(5);
    else if (rest.starts_with("wss://"))
    {
        address.secure = true;
        rest.remove_prefix(6);
    }
    else
        throw Base::FormatError("Only ws:// and wss:// addresses are supported: " + text);

    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view target = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    if (target.starts_with('#'))
        target = {};
    else if (const std::size_t fragment = target.find('#'); fragment != std::string_view::npos)
        target = target.substr(0, fragment);
    address.target = target.empty() ? "/" : target.starts_with('?') ? "/" + std::string(target) : std::string(target);

    if (authority.find('@') != std::string_view::npos)
        throw Base::FormatError("A WebSocket address carries no user: " + text);
    std::string_view port;
    if (authority.starts_with('['))
    {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            throw Base::FormatError("Unclosed IPv6 address: " + text);
        address.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            throw Base::FormatError("Invalid WebSocket address: " + text);
        if (!after.empty())
            port = after.substr(1);
    }
    else
    {
        const std::size_t colon = authority.rfind(':');
        address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            port = authority.substr(colon + 1);
    }
    if (address.host.empty())
        throw Base::FormatError("A WebSocket address needs a host: " + text);
    if (port.empty())
        address.port = address.secure ? "443" : "80";
    else
    {
        unsigned number = 0;
        const auto [at, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || at != port.data() + port.size() || number == 0 || number > 65535)
            throw Base::FormatError("Invalid port in the WebSocket address: " + text);
        address.port = std::to_string(number);
    }
    return address;
}

std::string HostHeader(const Address& address)
{
    const bool v6 = address.host.find(':') != std::string::npos;
    return (v6 ? "[" + address.host + "]" : address.host) + ":" + address.port;
}

} // namespace

const char* WebSocketStateName(WebSocketState state)
{
    switch (state)
    {
    case WebSocketState::None:
        return "None";
    case WebSocketState::Connecting:
        return "Connecting";
    case WebSocketState::Open:
        return "Open";
    case WebSocketState::CloseSent:
        return "CloseSent";
    case WebSocketState::CloseReceived:
        return "CloseReceived";
    case WebSocketState::Closed:
        return "Closed";
    case WebSocketState::Aborted:
        return "Aborted";
    }
    return "None";
}

struct WebSocketService::Implementation
{
    asio::io_context context;
    std::vector<std::weak_ptr<WebSocketConnection>> connections;
    bool stopped = false;
};

/// One WebSocket connection: its socket, name look-up and TLS session, the opening handshake, and the frames that
/// cross it. Every step holds the connection, so it outlives a transport that let go of it until its last step is
/// done.
///
/// Beast's HTTP layer does the upgrade; the frames are written here and cut by `WebSocketFrames`. A connection reads
/// whatever the socket has, up to the transport's receive buffer at a time, and hands over every whole message in it
/// before it reads again, so a burst of small messages costs one read, not one step each.
class WebSocketConnection : public std::enable_shared_from_this<WebSocketConnection>
{
public:
    using Done = std::function<void(const std::string& error)>;

    /// What the read loop reports: a whole text message, the server's close, or a failure. After the close, a
    /// failure or a message that was refused it reports nothing more.
    struct Reader
    {
        std::function<bool(std::string_view text)> message;
        std::function<void()> closed;
        std::function<void(const std::string& error)> failed;
    };

    explicit WebSocketConnection(WebSocketService::Implementation& service)
        : identity(NextIdentity()), m_service(service), m_resolver(service.context)
    {}

    const std::uint32_t identity;
    WebSocketState state = WebSocketState::Connecting;

    void Start(const Address& address, Done done)
    {
        if (m_service.stopped)
            throw Base::InvalidStateError("The network manager has shut down");
        if (address.secure)
        {
            m_tls.emplace(ssl::context::tls_client);
            m_tls->set_verify_mode(ssl::verify_peer);
            if (const std::string file = Runtime::WebSettings::CertificateFile(); file.empty())
                m_tls->set_default_verify_paths();
            else
                m_tls->load_verify_file(file);
            m_secure = std::make_unique<SecureStream>(m_service.context, *m_tls);
        }
        else
            m_plain = std::make_unique<PlainStream>(m_service.context);
        Visit([&](auto& stream) { Resolve(stream, address, std::move(done)); });
    }

    /// Starts the read loop, with the frames that came in behind the server's answer to the upgrade.
    void Read(Reader reader)
    {
        m_reader = std::move(reader);
        if (TakeFrames())
            ReadMore();
    }

    /// Sends the bytes as one binary frame that ends its message, behind the frames already queued.
    void Write(std::string_view bytes, Done done) { Queue(Frame(Opcode::Binary, bytes), std::move(done)); }

    /// Starts the closing handshake with the normal-closure status; its outcome is not waited for.
    void Close()
    {
        state = WebSocketState::CloseSent;
        SendClose(1000, "close");
    }

    /// The bytes that wait to go out, the frame being written included.
    std::size_t QueuedBytes() const
    {
        return m_queuedBytes + m_inFlight.bytes.size() + (m_pendingPong ? m_pendingPong->size() : 0);
    }

    void Abort()
    {
        state = WebSocketState::Aborted;
        m_resolver.cancel();
        beast::error_code ignored;
        Visit([&](auto& stream) { beast::get_lowest_layer(stream).socket().close(ignored); });
    }

private:
    using PlainStream = beast::tcp_stream;
    using SecureStream = beast::ssl_stream<beast::tcp_stream>;

    // The kinds of frame that the client sends.
    enum class Opcode : std::uint8_t
    {
        Binary = 0x2,
        Close = 0x8,
        Pong = 0xA,
    };

    template <class F>
    void Visit(F&& f)
    {
        if (m_plain)
            f(*m_plain);
        else if (m_secure)
            f(*m_secure);
    }

    template <class Stream>
    void Resolve(Stream& stream, const Address& address, Done done)
    {
        m_resolver.async_resolve(
            address.host, address.port,
            [self = shared_from_this(), &stream, address = address,
             done = std::move(done)](beast::error_code error, const tcp::resolver::results_type& results) mutable {
                if (error)
                    return done(error.message());
                if (self->state != WebSocketState::Connecting)
                    return done(asio::error::make_error_code(asio::error::operation_aborted).message());
                auto& layer = beast::get_lowest_layer(stream);
                // The whole opening, TLS and upgrade included, must end within this time.
                layer.expires_after(connectTimeout);
                layer.async_connect(results, [self, &stream, address = std::move(address), done = std::move(done)](
                                                 beast::error_code error, const tcp::endpoint&) mutable {
                    if (error)
                        return done(error.message());
                    beast::get_lowest_layer(stream).socket().set_option(tcp::no_delay(true));
                    self->SecureHandshake(stream, std::move(address), std::move(done));
                });
            });
    }

    template <class Stream>
    void SecureHandshake(Stream& stream, Address address, Done done)
    {
        if constexpr (std::is_same_v<Stream, SecureStream>)
        {
            // The name goes out for the server to choose its certificate, and the certificate must carry it.
            if (!SSL_set_tlsext_host_name(stream.native_handle(), address.host.c_str()))
                return done("The server name cannot be sent: " + address.host);
            stream.set_verify_callback(ssl::host_name_verification(address.host));
            stream.async_handshake(ssl::stream_base::client,
                                   [self = shared_from_this(), &stream, address = std::move(address),
                                    done = std::move(done)](beast::error_code error) mutable {
                                       if (error)
                                           return done(error.message());
                                       self->Upgrade(stream, address, std::move(done));
                                   });
        }
        else
            Upgrade(stream, address, std::move(done));
    }

    template <class Stream>
    void Upgrade(Stream& stream, const Address& address, Done done)
    {
        m_key = NewKey();
        m_request = {http::verb::get, address.target, 11};
        m_request.set(http::field::host, HostHeader(address));
        m_request.set(http::field::upgrade, "websocket");
        m_request.set(http::field::connection, "Upgrade");
        m_request.set(http::field::sec_websocket_key, m_key);
        m_request.set(http::field::sec_websocket_version, "13");
        http::async_write(
            stream, m_request,
            [self = shared_from_this(), &stream, done = std::move(done)](beast::error_code error, std::size_t) mutable {
                if (error)
                    return done(error.message());
                self->m_upgradeParser.emplace();
                http::async_read(
                    stream, self->m_upgradeBuffer, *self->m_upgradeParser,
                    [self, &stream, done = std::move(done)](beast::error_code error, std::size_t) {
                        if (error)
                            return done(error.message());
                        if (const std::string refusal = self->CheckUpgrade(); !refusal.empty())
                            return done(refusal);
                        if (self->state != WebSocketState::Connecting)
                            return done(asio::error::make_error_code(asio::error::operation_aborted).message());
                        beast::get_lowest_layer(stream).expires_never();
                        // Frames that came in behind the server's answer are the first ones read.
                        const auto left = self->m_upgradeBuffer.data();
                        self->m_frames.Append(std::string_view(static_cast<const char*>(left.data()), left.size()));
                        self->m_upgradeBuffer = {};
                        self->m_upgradeParser.reset();
                        self->m_request = {};
                        self->state = WebSocketState::Open;
                        done("");
                    });
            });
    }

    /// Empty when the server's answer accepts the upgrade, else why not.
    std::string CheckUpgrade() const
    {
        const auto& response = m_upgradeParser->get();
        if (response.result() != http::status::switching_protocols)
            return fmt::format("The server declined the WebSocket upgrade: {} {}", response.result_int(),
                               std::string(response.reason()));
        if (!beast::iequals(response[http::field::upgrade], "websocket") ||
            !http::token_list(response[http::field::connection]).exists("upgrade"))
            return "The server's answer to the WebSocket upgrade is malformed";
        if (response[http::field::sec_websocket_accept] != AcceptKey(m_key))
            return "The server's WebSocket accept key is wrong";
        return "";
    }

    static std::string Base64(const unsigned char* bytes, std::size_t count)
    {
        std::string text(4 * ((count + 2) / 3), '\0');
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(count));
        return text;
    }

    static std::string NewKey()
    {
        unsigned char bytes[16];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw Base::InvalidStateError("No random bytes for the WebSocket key");
        return Base64(bytes, sizeof bytes);
    }

    static std::string AcceptKey(const std::string& key)
    {
        const std::string joined = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(joined.data()), joined.size(), digest);
        return Base64(digest, sizeof digest);
    }

    /// A client frame: final, masked with a fresh key, as the protocol asks of every frame a client sends.
    static std::string Frame(Opcode opcode, std::string_view payload)
    {
        std::string frame;
        frame.reserve(payload.size() + 14);
        frame.push_back(static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode)));
        const std::uint64_t size = payload.size();
        if (size < 126)
            frame.push_back(static_cast<char>(0x80 | size));
        else if (size <= 0xFFFF)
        {
            frame.push_back(static_cast<char>(0x80 | 126));
            for (int shift = 8; shift >= 0; shift -= 8)
                frame.push_back(static_cast<char>(size >> shift));
        }
        else
        {
            frame.push_back(static_cast<char>(0x80 | 127));
            for (int shift = 56; shift >= 0; shift -= 8)
                frame.push_back(static_cast<char>(size >> shift));
        }
        unsigned char mask[4];
        if (RAND_bytes(mask, sizeof mask) != 1)
            throw Base::InvalidStateError("No random bytes for a WebSocket mask");
        frame.append(reinterpret_cast<const char*>(mask), sizeof mask);
        const std::size_t start = frame.size();
        frame.append(payload);
        for (std::size_t i = 0; i < payload.size(); ++i)
            frame[start + i] = static_cast<char>(frame[start + i] ^ mask[i & 3]);
        return frame;
    }

    void SendClose(std::uint16_t code, std::string_view reason)
    {
        if (m_closeSent)
            return;
        m_closeSent = true;
        std::string payload{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        payload.append(reason);
        Queue(Frame(Opcode::Close, payload), nullptr);
    }

    void Queue(std::string frame, Done done)
    {
        m_queuedBytes += frame.size();
        m_outgoing.push_back({std::move(frame), std::move(done)});
        WriteNext();
    }

    /// Only the latest ping is owed an answer, as the protocol allows: a server that pings and never reads cannot
    /// make the pongs pile up behind a write that does not end.
    void QueuePong(std::string_view payload)
    {
        m_pendingPong = Frame(Opcode::Pong, payload);
        WriteNext();
    }

    void WriteNext()
    {
        if (m_writing)
            return;
        // An owed pong goes out between messages, each of which is one frame.
        if (m_pendingPong)
        {
            m_inFlight = {std::move(*m_pendingPong), nullptr};
            m_pendingPong.reset();
        }
        else if (!m_outgoing.empty())
        {
            m_inFlight = std::move(m_outgoing.front());
            m_outgoing.pop_front();
            m_queuedBytes -= m_inFlight.bytes.size();
        }
        else
            return;
        m_writing = true;
        Visit([&](auto& stream) {
            asio::async_write(stream, asio::buffer(m_inFlight.bytes),
                              [self = shared_from_this()](beast::error_code error, std::size_t) {
                                  self->m_writing = false;
                                  Done done = std::move(self->m_inFlight.done);
                                  self->m_inFlight = {};
                                  if (error)
                                  {
                                      self->m_outgoing.clear();
                                      self->m_queuedBytes = 0;
                                      self->m_pendingPong.reset();
                                  }
                                  // Both closes are exchanged once ours has gone out after the server's.
                                  else if (self->m_closeSent && self->m_closeReceived && self->m_outgoing.empty())
                                      self->CloseSocket();
                                  if (done)
                                      done(error ? error.message() : std::string());
                                  if (!error)
                                      self->WriteNext();
                              });
        });
    }

    void CloseSocket()
    {
        beast::error_code ignored;
        Visit([&](auto& stream) { beast::get_lowest_layer(stream).socket().close(ignored); });
    }

    // The buffer is the connection's own: a closing handshake may go on reading after its transport is gone.
    void ReadMore()
    {
        Visit([&](auto& stream) {
            stream.async_read_some(asio::buffer(m_buffer),
                                   [self = shared_from_this()](beast::error_code error, std::size_t count) {
                                       if (error)
                                       {
                                           self->Fail(error.message());
                                           return;
                                       }
                                       self->m_frames.Append(std::string_view(self->m_buffer.data(), count));
                                       if (self->TakeFrames())
                                           self->ReadMore();
                                   });
        });
    }

    /// Hands over every whole message and control frame read so far; false when reading is over.
    bool TakeFrames()
    {
        while (Reading())
        {
            std::optional<WebSocketFrames::Frame> frame;
            try
            {
                frame = m_frames.Next();
            }
            catch (const Base::FormatError& error)
            {
                return Fail(error.what());
            }
            if (!frame)
                return true;
            if (!TakeFrame(*frame))
                return false;
        }
        return false;
    }

    /// While someone listens, and while our close waits for the server's, which may come behind other frames.
    bool Reading() const
    {
        return m_reader.message || (m_closeSent && !m_closeReceived && state != WebSocketState::Aborted);
    }

    bool TakeFrame(const WebSocketFrames::Frame& frame)
    {
        switch (frame.kind)
        {
        case WebSocketFrames::Kind::Text:
            return Deliver(frame.payload);
        case WebSocketFrames::Kind::Ping:
            if (!m_closeSent)
                QueuePong(frame.payload);
            return true;
        case WebSocketFrames::Kind::Pong:
            return true;
        case WebSocketFrames::Kind::Close:
        {
            m_closeReceived = true;
            // The server's status goes back to it, as the protocol asks; a close without one is answered plainly.
            const std::string_view payload = frame.payload;
            const std::uint16_t code = payload.size() >= 2
                                           ? static_cast<std::uint16_t>(static_cast<unsigned char>(payload[0]) << 8 |
                                                                        static_cast<unsigned char>(payload[1]))
                                           : 1000;
            const bool ours = m_closeSent;
            SendClose(code, "");
            if (ours && !m_writing && m_outgoing.empty())
                CloseSocket();
            if (state == WebSocketState::CloseSent)
                state = WebSocketState::Closed;
            const auto closed = std::move(m_reader.closed);
            m_reader = {};
            if (closed)
                closed();
            return false;
        }
        }
        return true;
    }

    /// A refused message ends the reports; the frames that follow are still read for the closing handshake.
    bool Deliver(std::string_view message)
    {
        if (m_reader.message && !m_reader.message(message))
            m_reader = {};
        return true;
    }

    /// Ends the read loop with the error; nothing is reported once the loop is over.
    bool Fail(const std::string& error)
    {
        const auto failed = std::move(m_reader.failed);
        m_reader = {};
        if (failed)
            failed(error);
        return false;
    }

    struct Outgoing
    {
        std::string bytes;
        Done done;
    };

    WebSocketService::Implementation& m_service;
    tcp::resolver m_resolver;
    // Declared before the streams, which use it.
    std::optional<ssl::context> m_tls;
    std::unique_ptr<PlainStream> m_plain;
    std::unique_ptr<SecureStream> m_secure;

    std::string m_key;
    http::request<http::empty_body> m_request;
    beast::flat_buffer m_upgradeBuffer;
    std::optional<http::response_parser<http::empty_body>> m_upgradeParser;

    Reader m_reader;
    std::array<char, SocketWebClient::MAX_READBUFFER_SIZE> m_buffer;
    // What was read and not yet taken: the start of a frame that has not fully arrived, the fragments joined so far.
    WebSocketFrames m_frames;
    bool m_closeSent = false;
    bool m_closeReceived = false;

    std::deque<Outgoing> m_outgoing;
    std::size_t m_queuedBytes = 0; // of `m_outgoing`
    std::optional<std::string> m_pendingPong;
    Outgoing m_inFlight;
    bool m_writing = false;
};

WebSocketService::WebSocketService() : m_implementation(std::make_unique<Implementation>()) {}

WebSocketService::~WebSocketService()
{
    Shutdown(0);
}

void WebSocketService::Poll()
{
    auto& context = m_implementation->context;
    if (context.stopped())
        context.restart();
    context.poll();
}

void WebSocketService::Shutdown(double seconds)
{
    auto& service = *m_implementation;
    service.stopped = true;
    // Closing handshakes get their moment; nothing else is waited for.
    const auto abort = [&](bool closing) {
        for (const auto& weak : service.connections)
            if (const auto connection = weak.lock();
                connection && (closing || connection->state != WebSocketState::CloseSent))
                connection->Abort();
    };
    abort(false);
    service.context.restart();
    if (seconds > 0)
        service.context.run_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    abort(true);
    service.connections.clear();
    // Aborted steps end at once.
    service.context.restart();
    service.context.run();
}

SocketWebClient::SocketWebClient(const std::shared_ptr<NetworkManager>& container)
    : m_surfaceContainer(container),
      m_service((Debugger::Assert(container != nullptr), container->WebSockets())),
      m_fdMapID(container->GenNextSequenceID()),
      m_identity(NextIdentity())
{}

SocketWebClient::~SocketWebClient()
{
    Disconnect();
}

std::string SocketWebClient::Identity() const
{
    return fmt::format("w:{} t:{}", m_identity, m_tcpClient ? std::to_string(m_tcpClient->identity) : "");
}

void SocketWebClient::LogDebugError(const std::string& msg)
{
    if (Environment::GM_MODE)
        Debugger::LogError(msg);
    else
        Debugger::LogWarn(msg);
}

void SocketWebClient::Connect(const std::string& host, std::int32_t /*port*/)
{
    if (m_tcpClient)
        m_tcpClient->Abort();
    auto& service = m_service.Impl();
    m_tcpClient = std::make_shared<WebSocketConnection>(service);
    std::erase_if(service.connections, [](const auto& weak) { return weak.expired(); });
    service.connections.push_back(m_tcpClient);
    try
    {
        m_tcpClient->Start(ParseAddress(host),
                           [self = shared_from_this(), connection = m_tcpClient, host](const std::string& error) {
                               self->OnConnection(connection, error, host);
                           });
    }
    catch (const std::exception& error)
    {
        Debugger::LogError(fmt::format("连接失败：{}|{}\n{}", Identity(), error.what(), host));
        OnConnectError(m_fdMapID);
    }
}

void SocketWebClient::OnConnection(const std::shared_ptr<WebSocketConnection>& connection, const std::string& error,
                                   const std::string& address)
{
    if (!error.empty())
    {
        Debugger::LogError(fmt::format("连接失败：{}|{}\n{}", Identity(), error, address));
        OnConnectError(m_fdMapID);
        return;
    }
    // A transport that was disconnected meanwhile reports the late completion as a failure of its own number.
    if (connection != m_tcpClient || connection->state != WebSocketState::Open)
    {
        OnConnectError(m_fdMapID);
        return;
    }
    if (const auto manager = m_surfaceContainer.lock())
        manager->OnConnection(m_fdMapID);
    Receive(connection);
    SendNext();
}

void SocketWebClient::Receive(const std::shared_ptr<WebSocketConnection>& connection)
{
    // Each handler checks that its connection is still the current one: a replaced connection may still be closing.
    connection->Read({.message =
                          [self = shared_from_this(), connection](std::string_view text) {
                              if (!self->Current(connection))
                                  return false;
                              if (const auto manager = self->m_surfaceContainer.lock())
                                  manager->OnReceivedWebSocketMessage(self->m_fdMapID, text);
                              return true;
                          },
                      .closed =
                          [self = shared_from_this(), connection] {
                              if (!self->Current(connection))
                                  return;
                              // The server's close was answered already; the scripts hear of it when they next look.
                              connection->state = WebSocketState::CloseReceived;
                              LogDebugError(fmt::format("连接正在关闭：{}", WebSocketStateName(connection->state)));
                          },
                      .failed =
                          [self = shared_from_this(), connection](const std::string& error) {
                              if (!self->Current(connection))
                                  return;
                              connection->state = WebSocketState::Aborted;
                              LogDebugError(fmt::format("连接失败：{}|{}", self->Identity(), error));
                              self->OnConnectError(self->m_fdMapID);
                          }});
}

bool SocketWebClient::Current(const std::shared_ptr<WebSocketConnection>& connection) const
{
    if (connection != m_tcpClient)
    {
        LogDebugError("连接已失效关闭：m_tcpClient == null");
        return false;
    }
    if (connection->state != WebSocketState::Open)
    {
        LogDebugError(fmt::format("连接正在关闭：{}", WebSocketStateName(connection->state)));
        return false;
    }
    return true;
}

void SocketWebClient::SendNext()
{
    if (m_sending || m_sendMessages.empty() || !IsConnected())
        return;
    m_sending = true;
    std::string bytes = std::move(m_sendMessages.front());
    m_sendMessages.pop_front();
    m_queuedBytes -= bytes.size();
    m_tcpClient->Write(bytes, [self = shared_from_this(), connection = m_tcpClient](const std::string& error) {
        self->m_sending = false;
        // A send still under way when the transport let go of its connection ends quietly.
        if (connection != self->m_tcpClient)
            return;
        if (!error.empty())
        {
            self->OnConnectError(self->m_fdMapID);
            Debugger::LogError(error);
            return;
        }
        self->SendNext();
    });
}

bool SocketWebClient::IsConnected() const
{
    return m_tcpClient && m_tcpClient->state == WebSocketState::Open;
}

void SocketWebClient::WriteMessage(std::string bytes)
{
    if (!IsConnected())
    {
        Debugger::LogError(std::string("处于断开连接状态:") +
                           (m_tcpClient ? WebSocketStateName(m_tcpClient->state) : ""));
        return;
    }
    Queue(std::move(bytes));
}

void SocketWebClient::WriteMessages(std::string text)
{
    Queue(std::move(text));
}

void SocketWebClient::Queue(std::string bytes)
{
    m_queuedBytes += bytes.size();
    m_sendMessages.push_back(std::move(bytes));
    SendNext();
    // A server that does not read lets the queue grow only this far; past it the connection fails, as a failed
    // send does.
    const std::size_t queued = m_queuedBytes + (m_tcpClient ? m_tcpClient->QueuedBytes() : 0);
    if (const std::size_t limit = Runtime::WebSettings::WebSocketSendLimit(); queued > limit)
    {
        LogDebugError(
            fmt::format("连接失败：{}|{} bytes wait to be sent, more than the limit of {}", Identity(), queued, limit));
        m_sendMessages.clear();
        m_queuedBytes = 0;
        if (m_tcpClient)
            m_tcpClient->Abort();
        OnConnectError(m_fdMapID);
    }
}

void SocketWebClient::Close()
{
    try
    {
        Disconnect();
    }
    catch (const std::exception& error)
    {
        Debugger::LogError(std::string(error.what()) + "\n" + Base::ClassName(typeid(error)));
    }
}

void SocketWebClient::Disconnect()
{
    if (const auto connection = std::exchange(m_tcpClient, nullptr))
    {
        if (connection->state == WebSocketState::Open && !m_service.Impl().stopped)
        {
            Debugger::LogInfo("关闭连接CloseAsync");
            try
            {
                connection->Close();
            }
            catch (const std::exception& error)
            {
                LogDebugError(error.what());
            }
        }
        else
            connection->Abort();
        if (const auto manager = m_surfaceContainer.lock())
            manager->OnDisconnection(m_fdMapID);
    }
    m_sendMessages.clear();
    m_queuedBytes = 0;
}

void SocketWebClient::OnConnectError(std::int32_t fd)
{
    if (const auto manager = m_surfaceContainer.lock())
        manager->OnConnectError(fd);
    if (m_tcpClient && fd == m_fdMapID)
        Disconnect();
}

void SocketWebClient::OnDisconnection(std::int32_t fd)
{
    if (fd == m_fdMapID)
        Disconnect();
}

} // namespace CorvaneEngine
