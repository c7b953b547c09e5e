// The one file that sees Beast's WebSocket stream: the transport's state machine above a small connection object.

#include "corvane/network/SocketWebClient.h"

#include "base/Errors.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/network/NetworkManager.h"
#include "runtime/io/WebSettings.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace CorvaneEngine
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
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

/// One WebSocket connection: its socket, name look-up and TLS session, and the steps that the transport starts.
/// Every step holds the connection, so it outlives a transport that let go of it until its last step is done.
class WebSocketConnection : public std::enable_shared_from_this<WebSocketConnection>
{
public:
    using Done = std::function<void(const std::string& error)>;
    /// error, closed by the server, bytes, a text message, the message's end
    using Received = std::function<void(const std::string&, bool, std::size_t, bool, bool)>;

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

    void ReadSome(std::string& buffer, Received received)
    {
        Visit([&](auto& stream) {
            stream.async_read_some(asio::buffer(buffer),
                                   [self = shared_from_this(), &stream,
                                    received = std::move(received)](beast::error_code error, std::size_t count) {
                                       if (error == websocket::error::closed)
                                           return received("", true, 0, false, false);
                                       if (error)
                                           return received(error.message(), false, 0, false, false);
                                       received("", false, count, stream.got_text(), stream.is_message_done());
                                   });
        });
    }

    void Write(std::string bytes, Done done)
    {
        m_writing = std::move(bytes);
        Visit([&](auto& stream) {
            stream.async_write(asio::buffer(m_writing), [self = shared_from_this(),
                                                         done = std::move(done)](beast::error_code error, std::size_t) {
                self->m_writing.clear();
                done(error ? error.message() : std::string());
            });
        });
    }

    /// Starts the closing handshake; its outcome is not waited for.
    void Close()
    {
        state = WebSocketState::CloseSent;
        Visit([&](auto& stream) {
            stream.async_close(
                websocket::close_reason(websocket::close_code::normal, "close"),
                [self = shared_from_this()](beast::error_code) { self->state = WebSocketState::Closed; });
        });
    }

    void Abort()
    {
        state = WebSocketState::Aborted;
        m_resolver.cancel();
        beast::error_code ignored;
        Visit([&](auto& stream) { beast::get_lowest_layer(stream).socket().close(ignored); });
    }

private:
    using PlainStream = websocket::stream<beast::tcp_stream>;
    using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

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
            [self = shared_from_this(), &stream, address,
             done = std::move(done)](beast::error_code error, const tcp::resolver::results_type& results) mutable {
                if (error)
                    return done(error.message());
                if (self->state != WebSocketState::Connecting)
                    return done(asio::error::make_error_code(asio::error::operation_aborted).message());
                auto& layer = beast::get_lowest_layer(stream);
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
            auto& tls = stream.next_layer();
            // The name goes out for the server to choose its certificate, and the certificate must carry it.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), address.host.c_str()))
                return done("The server name cannot be sent: " + address.host);
            tls.set_verify_callback(ssl::host_name_verification(address.host));
            tls.async_handshake(ssl::stream_base::client,
                                [self = shared_from_this(), &stream, address = std::move(address),
                                 done = std::move(done)](beast::error_code error) mutable {
                                    if (error)
                                        return done(error.message());
                                    self->Handshake(stream, address, std::move(done));
                                });
        }
        else
            Handshake(stream, address, std::move(done));
    }

    template <class Stream>
    void Handshake(Stream& stream, const Address& address, Done done)
    {
        // The WebSocket layer keeps its own time-outs from here on.
        beast::get_lowest_layer(stream).expires_never();
        stream.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        stream.binary(true);
        // One frame a message, as the server has always received them.
        stream.auto_fragment(false);
        stream.async_handshake(HostHeader(address), address.target,
                               [self = shared_from_this(), done = std::move(done)](beast::error_code error) {
                                   if (error)
                                       return done(error.message());
                                   if (self->state != WebSocketState::Connecting)
                                       return done(
                                           asio::error::make_error_code(asio::error::operation_aborted).message());
                                   self->state = WebSocketState::Open;
                                   done("");
                               });
    }

    WebSocketService::Implementation& m_service;
    tcp::resolver m_resolver;
    // Declared before the streams, which use it.
    std::optional<ssl::context> m_tls;
    std::unique_ptr<PlainStream> m_plain;
    std::unique_ptr<SecureStream> m_secure;
    std::string m_writing;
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
      m_buffer(MAX_READBUFFER_SIZE, '\0'),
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
    connection->ReadSome(m_buffer, [self = shared_from_this(), connection](const std::string& error, bool closed,
                                                                           std::size_t count, bool text, bool done) {
        self->OnReceived(connection, error, closed, count, text, done);
    });
}

void SocketWebClient::OnReceived(const std::shared_ptr<WebSocketConnection>& connection, const std::string& error,
                                 bool closed, std::size_t count, bool text, bool done)
{
    if (connection != m_tcpClient)
    {
        LogDebugError("连接已失效关闭：m_tcpClient == null");
        return;
    }
    // The server's close was answered already; the scripts hear of it when they next look.
    if (closed)
        connection->state = WebSocketState::CloseReceived;
    if (connection->state != WebSocketState::Open)
    {
        LogDebugError(fmt::format("连接正在关闭：{}", WebSocketStateName(connection->state)));
        return;
    }
    if (!error.empty())
    {
        connection->state = WebSocketState::Aborted;
        LogDebugError(fmt::format("连接失败：{}|{}", Identity(), error));
        OnConnectError(m_fdMapID);
        return;
    }
    if (text)
    {
        m_message.append(m_buffer, 0, count);
        if (done)
        {
            const std::string message = std::exchange(m_message, std::string());
            if (const auto manager = m_surfaceContainer.lock())
                manager->OnReceivedWebSocketMessage(m_fdMapID, message);
        }
    }
    Receive(connection);
}

void SocketWebClient::SendNext()
{
    if (m_sending || m_sendMessages.empty() || !IsConnected())
        return;
    m_sending = true;
    std::string bytes = std::move(m_sendMessages.front());
    m_sendMessages.pop_front();
    m_tcpClient->Write(std::move(bytes),
                       [self = shared_from_this(), connection = m_tcpClient](const std::string& error) {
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
    m_sendMessages.push_back(std::move(bytes));
    SendNext();
}

void SocketWebClient::WriteMessages(std::string text)
{
    m_sendMessages.push_back(std::move(text));
    SendNext();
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
    m_message.clear();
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
