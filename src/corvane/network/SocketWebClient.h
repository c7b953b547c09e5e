#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace CorvaneEngine
{

class NetworkManager;
class WebSocketConnection;

/// The work of a manager's WebSocket transports: their sockets, timers and name look-ups. It runs on the main thread
/// when the manager asks, so a transport's steps never meet another thread.
class WebSocketService
{
public:
    WebSocketService();
    ~WebSocketService();
    WebSocketService(const WebSocketService&) = delete;
    WebSocketService& operator=(const WebSocketService&) = delete;

    /// Runs every step that is ready, and returns without waiting.
    void Poll();
    /// Lets the work go on for at most `seconds`, then ends every socket that is left and finishes their steps.
    /// The service takes nothing new afterwards.
    void Shutdown(double seconds);

    struct Implementation;
    Implementation& Impl() { return *m_implementation; }

private:
    std::unique_ptr<Implementation> m_implementation;
};

/// A connection that the WebSocket state machine tracks, named as the scripts' logs have always named them.
enum class WebSocketState
{
    None,
    Connecting,
    Open,
    CloseSent,
    CloseReceived,
    Closed,
    Aborted,
};
const char* WebSocketStateName(WebSocketState state);

/// The WebSocket transport that `NetworkManager::Connect` makes, one for each connection.
///
/// `Connect` takes the whole address ("ws://host:port/path" or "wss://..."); a secure connection checks the server's
/// certificate against the trusted authorities (`Runtime::WebSettings`) and its host name. Once open, a receive
/// loop joins the fragments of each text message and hands it to the manager; binary messages are dropped and pings
/// are answered, the latest only when several wait. Texts and bytes go out one after the other, each as one binary
/// frame; more than `Runtime::WebSettings::WebSocketSendLimit` bytes waiting fails the connection ("3", "2").
/// `Disconnect` starts the closing handshake with status 1000 ("close") when the connection is open and aborts it
/// otherwise.
///
/// Every step runs on the main thread. A transport is held by its pending steps, so a replaced one finishes its
/// closing handshake on its own; it reports under its own number, which the scripts use to tell events apart.
class SocketWebClient : public std::enable_shared_from_this<SocketWebClient>
{
public:
    /// The most that one receive takes from the socket.
    static constexpr std::int32_t MAX_READBUFFER_SIZE = 4096;

    /// Draws the connection number from the manager, which must be given.
    explicit SocketWebClient(const std::shared_ptr<NetworkManager>& container);
    ~SocketWebClient();
    SocketWebClient(const SocketWebClient&) = delete;
    SocketWebClient& operator=(const SocketWebClient&) = delete;

    /// Starts connecting to the WebSocket address `host`; `port` is not used (the address carries it).
    void Connect(const std::string& host, std::int32_t port);
    bool IsConnected() const;
    /// Sends the bytes as one binary message when the connection is open, behind the sends under way; otherwise
    /// logs an error and sends nothing.
    void WriteMessage(std::string bytes);
    /// Queues the text; it is sent once the connection is open, and dropped when the transport disconnects first.
    void WriteMessages(std::string text);
    /// Disconnects; an error inside is logged.
    void Close();
    void Disconnect();

    /// Tells the manager, then disconnects when `fd` is this connection and a connection object exists.
    void OnConnectError(std::int32_t fd);
    void OnDisconnection(std::int32_t fd);

    std::int32_t getfd() const { return m_fdMapID; }
    /// At error level in GM mode, at warning level otherwise.
    static void LogDebugError(const std::string& msg);

private:
    void OnConnection(const std::shared_ptr<WebSocketConnection>& connection, const std::string& error,
                      const std::string& address);
    void Receive(const std::shared_ptr<WebSocketConnection>& connection);
    /// True when the connection is the current one and open; otherwise says why not in the log.
    bool Current(const std::shared_ptr<WebSocketConnection>& connection) const;
    void SendNext();
    /// Appends to the send queue, and fails the connection when the queue passes its limit.
    void Queue(std::string bytes);
    std::string Identity() const;

    std::weak_ptr<NetworkManager> m_surfaceContainer;
    WebSocketService& m_service;
    std::shared_ptr<WebSocketConnection> m_tcpClient;
    std::deque<std::string> m_sendMessages;
    std::size_t m_queuedBytes = 0; // of `m_sendMessages`
    bool m_sending = false;
    std::int32_t m_fdMapID;
    std::uint32_t m_identity;
};

} // namespace CorvaneEngine
