#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace CorvaneEngine
{

class NetworkManager;

/// A TCP transport for the game server, beside the WebSocket one: each message travels as a 2-byte big-endian length
/// and that many bytes, and each received message reaches the manager as a read-mode `ByteBuffer` (event "4").
///
/// Its socket work runs on an I/O thread of its own, which reports only through the manager's callbacks and is
/// joined when the transport is destroyed. `Connect`, `WriteMessage`, `Close` and the time-out check run on the main
/// thread. IPv4 and IPv6 both serve; the first address that the name gives decides.
///
/// Events of one connection: "1" once it is open; "3" then "2" when connecting, reading or writing fails (also when
/// it is not open 5 s of game time after `Connect`); "2" when the client closes it. A close never gives a second
/// "2", however late the socket's last completion comes. Create it with `std::make_shared`.
class SocketClient : public std::enable_shared_from_this<SocketClient>
{
public:
    static constexpr std::int32_t MAX_READBUFFER_SIZE = 4096;
    /// Seconds of the scaled game clock.
    static constexpr float CONNECT_TIMEOUT = 5.0f;
    /// The receiver reads the length as signed, so no frame may carry more.
    static constexpr std::size_t MAX_PAYLOAD_SIZE = 32767;

    /// Draws the connection number from the manager, which must be given.
    explicit SocketClient(const std::shared_ptr<NetworkManager>& container);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    /// Starts connecting and answers the connection number, or 0 when the connect cannot start (logged; no event).
    std::int32_t Connect(const std::string& host, std::int32_t port);
    bool IsConnected() const;
    /// Sends one frame behind the ones under way. Not connected: the manager hears "2". A payload over
    /// `MAX_PAYLOAD_SIZE` bytes is refused with an error in the log, and the connection stays.
    void WriteMessage(const std::string& message);
    void Close();
    /// Ends the socket, connected or still connecting; reports nothing itself.
    void Disconnect();

    /// Tells the manager ("3"), then, while a socket exists, `OnDisconnection`.
    void OnConnectError(std::int32_t fd);
    /// Disconnects and tells the manager ("2"), once a connection.
    void OnDisconnection(std::int32_t fd);

    std::int32_t getfd() const { return m_fdMapID; }

    /// Cuts the whole frames off the front of the received bytes and hands over each payload in turn; the bytes of
    /// a frame not yet whole stay. Raises `std::length_error` for a length prefix of 32,768 or more.
    static void CutFrames(std::string& stream, const std::function<void(const std::string&)>& deliver);

private:
    struct Implementation;

    void Resolve(std::string host, std::int32_t port);
    void OnConnection(bool connected);
    void Read();
    void OnRead(bool failed, const std::string& error, std::size_t count);
    void OnReceived(std::size_t size);
    void WriteNext();
    void OnWrite(const std::string& error);
    void OnTimeout();

    std::weak_ptr<NetworkManager> m_surfaceContainer;
    std::unique_ptr<Implementation> m_implementation;
    std::atomic<bool> m_isClosed{true};
    std::atomic<bool> m_hasClient{false};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_errorReported{false};
    std::atomic<bool> m_disconnectReported{false};
    const std::int32_t m_fdMapID;
};

} // namespace CorvaneEngine
