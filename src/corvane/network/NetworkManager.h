#pragma once

#include "corvane/core/Manager.h"
#include "corvane/network/HttpClient.h"
#include "corvane/network/NetworkProtocol.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaneEngine
{

class SocketCommand;
class SocketWebClient;
class WebSocketService;

/// The manager under "NETWORK_MANAGER": the game server's connection and the HTTP requests.
///
/// It owns at most one current WebSocket transport and numbers connections from 1. Every transport reports through
/// the five callbacks below, which queue a socket event (Lua's "CE.MsgHandler.OnSocket") and are safe from any
/// thread; the next frame hands the events to Lua in the order they were queued. Once `Cleanup` has run, callbacks
/// are dropped, so a transport that outlives the manager's queue raises nothing.
///
/// A burst of messages costs no allocation per message once the queue has grown to it: an event is a few numbers
/// in a list and its data is appended to one buffer, under one short lock; a frame swaps the filled side for the
/// drained one and calls Lua for each event straight from that buffer, through the socket command that this manager
/// registered. Events given to `AddEvent` join the same queue, so every event reaches Lua in the order it was queued.
///
/// The WebSocket transport's work runs on the main thread, inside this manager's frame step, as much of it a frame
/// as is ready; nothing waits. HTTP requests run as routines on the thread manager's component and answer their
/// handlers on the main thread, in a later frame. When the application quits, it stops the download queue and the
/// uploads, so that the pool's workers can be joined without waiting for a server.
class NetworkManager : public Manager
{
public:
    NetworkManager();
    ~NetworkManager() override;

    /// The base's, then registers the socket command under "CE.MsgHandler.OnSocket".
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    /// Removes the socket command, then the base's; later transport callbacks are dropped.
    void Cleanup() override;
    /// Runs the socket work that is ready, then drains the queue.
    void Execute() override;
    /// Queues the pair behind the socket events queued so far; any thread. Raises `InvalidStateError` outside
    /// `Initialize` ... `Cleanup`.
    void AddEvent(std::string eventID, Base::Value data) override;

    /// The next connection number: the first is 1, and none is given out twice.
    std::int32_t GenNextSequenceID();

    /// True unless the machine has no network interface that is up, loopback aside.
    static bool IsNetworkAvailable();
    /// True when the network is reachable through a local-area network (this machine has no carrier network).
    static bool IsWifiConnectionMode();

    /// A GET of `url`; the handler receives the finished request.
    void SendRequest(const std::string& url, HttpClient::OnHttpResponseHandler handler);
    /// A form POST of the fields "name|value|..." and, when given, the bytes `data`.
    void SendPostRequest(const std::string& url, const std::string& fields, std::optional<std::string> data,
                         HttpClient::OnHttpResponseHandler handler);
    /// A JSON POST; the handler receives the reply text, or "{}" on failure.
    void UploadPost(const std::string& url, const std::string& param, HttpClient::OnHttpResponseTextHandler handler);

    /// Closes the current transport, when there is one, and connects a new one to the WebSocket address `host`
    /// ("ws://" or "wss://", with port and path); `port` is not used. Answers the new connection number at once; the
    /// outcome arrives as events.
    std::int32_t Connect(const std::string& host, std::int32_t port);
    /// Closes the current transport, which stays current until the next `Connect`.
    void Disconnect();
    bool IsConnected() const;
    /// Sends the bytes as one binary message now, behind the sends already under way.
    void WriteMessage(const std::string& message);
    /// Queues the text; it goes out as one binary message of its UTF-8 bytes once the connection is open.
    void WriteMessages(const std::string& message);

    // The transports' callbacks; any thread.
    virtual void OnConnection(std::int32_t fd);
    virtual void OnConnectError(std::int32_t fd);
    virtual void OnDisconnection(std::int32_t fd);
    /// Queues a read-mode `ByteBuffer` over the bytes.
    virtual void OnReceivedMessage(std::int32_t fd, const std::string& message);
    virtual void OnReceivedWebSocketMessage(std::int32_t fd, std::string_view message);

    /// The WebSocket transports' work, shared by every transport of this manager.
    WebSocketService& WebSockets();

protected:
    void OnApplicationQuit() override;
    /// Sends "CE.MsgHandler.OnSocket" with the pair (event id, packet).
    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;
    /// Closes the current connection with the normal-closure status and drops it; gives the closing handshake a
    /// moment, then ends every socket.
    void OnDestroy() override;

private:
    enum class EventKind : std::uint8_t
    {
        text,   // a transport's event, or a WebSocket message
        bytes,  // a TCP message, which reaches Lua as a read-mode `ByteBuffer`
        posted, // given to `AddEvent`: the pair lies in `posted`, at `offset`
    };
    /// An event as it waits: its kind, its connection and where its data lies in the buffer of its side.
    struct SocketEvent
    {
        NETWORK_PROTOCOL protocol;
        EventKind kind;
        std::int32_t fd;
        std::size_t offset;
        std::size_t size;
    };
    struct SocketEvents
    {
        std::vector<SocketEvent> events;
        std::string data;
        std::vector<std::pair<std::string, Base::Value>> posted;
        void Clear();
    };

    void Queue(NETWORK_PROTOCOL protocol, std::int32_t fd, std::string_view data, EventKind kind = EventKind::text);
    /// Hands every queued event to Lua, also those queued by the handlers meanwhile. A handler's error ends the
    /// drain with that event handed over; the events behind it wait for the next frame.
    void DeliverSocketEvents();
    void Deliver(const SocketEvent& event);

    std::shared_ptr<SocketWebClient> m_socketClient;
    std::unique_ptr<WebSocketService> m_webSockets;
    std::mutex m_sequenceLock;
    std::int32_t m_sequenceID = 0;
    // Guards the filled side of the socket events against transports on other threads, and the queue's life: taken
    // to queue, to swap the sides, and to stop taking events.
    std::mutex m_queueLock;
    bool m_takesEvents = false;
    SocketEvents m_queued;
    // The side being handed to Lua, on the main thread, and the next event of it.
    SocketEvents m_delivering;
    std::size_t m_nextEvent = 0;
    // The command this manager registered, while it is registered; the events go through the facade otherwise.
    std::weak_ptr<SocketCommand> m_socketCommand;
};

} // namespace CorvaneEngine
