#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Devkit
{

/// A WebSocket game server on a loopback port, for the development server and the tests.
///
/// It answers every message by its script: a text or binary message whose payload is a key of `Options::replies`
/// gets those texts back, in order; any other message is echoed as a text message. It serves any number of
/// connections, each on the server's one thread, and records what they send.
///
/// The test controls (`Send`, `Ping`, `Close`, `Drop` ...) act on the most recent connection and return at once; the
/// waits give up after `Options::patience` and answer false, so that a fault fails a test instead of hanging it.
class WebSocketGameServer
{
public:
    /// A certificate chain and its private key, both PEM, for "wss://".
    struct Tls
    {
        std::string certificateChain;
        std::string privateKey;
    };

    struct Options
    {
        /// 0 takes a free port.
        std::uint16_t port = 0;
        std::optional<Tls> tls;
        std::map<std::string, std::vector<std::string>, std::less<>> replies;
        /// When false, messages are recorded and nothing is answered.
        bool answer = true;
        std::chrono::milliseconds patience{30000};
    };

    /// What a connection received.
    struct Message
    {
        bool text = false;
        std::string payload;
    };

    /// Listens on 127.0.0.1 at once; raises when the port is taken.
    explicit WebSocketGameServer(Options options);
    /// Stops: ends every connection and joins the thread.
    ~WebSocketGameServer();
    WebSocketGameServer(const WebSocketGameServer&) = delete;
    WebSocketGameServer& operator=(const WebSocketGameServer&) = delete;

    std::uint16_t Port() const;
    /// "ws://127.0.0.1:<port>" (or "wss://") followed by `path`, which starts with '/'.
    std::string Url(std::string_view path = "/") const;
    /// Ends every connection and the thread; the destructor does it too.
    void Stop();

    /// Connections whose WebSocket handshake completed, so far.
    std::size_t Connections() const;
    bool WaitForConnections(std::size_t count) const;
    /// The messages of every connection, in arrival order.
    std::vector<Message> Received() const;
    bool WaitForReceived(std::size_t count) const;
    /// The close code of the most recent connection once the client's close arrived.
    std::optional<int> CloseCode() const;
    bool WaitForClose() const;
    std::size_t Pongs() const;
    bool WaitForPongs(std::size_t count) const;
    /// Connections that have ended, for whatever reason.
    bool WaitForEnded(std::size_t count) const;

    /// Sends a text message, in `fragments` frames of about equal size.
    void Send(std::string text, std::size_t fragments = 1);
    void SendBinary(std::string bytes);
    /// Sends `count` copies of the text, each as its own message.
    void SendMany(std::string text, std::size_t count);
    void Ping();
    /// Starts the closing handshake with `code`.
    void Close(int code = 1000);
    /// Ends the connection without a closing handshake.
    void Drop();

    struct Implementation;

private:
    std::shared_ptr<Implementation> m_implementation;
};

} // namespace Devkit
