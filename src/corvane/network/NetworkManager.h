#pragma once

#include "corvane/core/Manager.h"
#include "corvane/network/HttpClient.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace CorvaneEngine
{

class SocketWebClient;
class WebSocketService;

/// The manager under "NETWORK_MANAGER": the game server's connection and the HTTP requests.
///
/// It owns at most one current WebSocket transport and numbers connections from 1. Every transport reports through
/// the five callbacks below, which queue a socket event (Lua's "CE.MsgHandler.OnSocket") and are safe from any
/// thread; the next frame hands the events to Lua in the order they were queued. Once `Cleanup` has run, callbacks
/// are dropped, so a transport that outlives the manager's queue raises nothing.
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
    /// Runs the socket work that is ready, then drains the events.
    void Execute() override;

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
    virtual void OnReceivedWebSocketMessage(std::int32_t fd, const std::string& message);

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
    void Queue(const std::string& eventID, Base::Value data);

    std::shared_ptr<SocketWebClient> m_socketClient;
    std::unique_ptr<WebSocketService> m_webSockets;
    std::mutex m_sequenceLock;
    std::int32_t m_sequenceID = 0;
    // Guards the queue's life against transports on other threads: taken to queue, and to stop taking events.
    std::mutex m_queueLock;
    bool m_takesEvents = false;
};

} // namespace CorvaneEngine
