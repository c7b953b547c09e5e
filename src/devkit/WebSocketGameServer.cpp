/*
 * Accepts WebSocket connections on a loopback port, plain or over TLS, and records what clients
 * send while answering with scripted replies or an echo. One thread runs the network handlers;
 * test controls post their work to it, so a session's queue and stream need no lock. Counters and
 * received messages are shared with the test threads under a mutex, and a condition variable wakes
 * those that wait. A session lives as long as a pending handler holds it. Outgoing items pass
 * through a queue that writes one at a time.
 */
#include "devkit/WebSocketGameServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Devkit
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace
{

/// What the test controls ask of a connection.
class ISession
{
public:
    virtual ~ISession() = default;
    // `text` chooses between a text and a binary message; `fragments` is the number of frames it
    // is split into.
    virtual void Send(std::string payload, bool text, std::size_t fragments) = 0;
    virtual void SendMany(const std::string& text, std::size_t count) = 0;
    virtual void Ping() = 0;
    virtual void Close(int code) = 0;
    virtual void Drop() = 0;
};

} // namespace

// State shared by the public methods, the network thread and the sessions. The members from `lock`
// down to `stopped` are what both sides touch, so they are used under that mutex.
struct WebSocketGameServer::Implementation
{
    explicit Implementation(Options given) : options(std::move(given)) {}

    Options options;
    // Before the I/O context, so that the connections its steps hold go first.
    std::optional<ssl::context> tls;
    asio::io_context context;
    tcp::acceptor acceptor{context};
    std::thread thread;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::size_t connections = 0;
    std::size_t ended = 0;
    std::size_t pongs = 0;
    std::vector<Message> received;
    std::optional<int> closeCode;
    // Weak, so that remembering the newest connection does not keep it alive after its last
    // handler is gone.
    std::weak_ptr<ISession> latest;
    bool stopped = false;

    // Returns true as soon as the predicate holds, at once if it already does, and false when
    // `options.patience` runs out first. The predicate runs with the lock held, so it must not
    // take the lock itself.
    template <class Predicate>
    bool Wait(Predicate predicate) const
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, options.patience, predicate);
    }

    // Every change that a waiting test may look for goes through here; a change made without the
    // notification could leave `Wait` asleep until its time runs out.
    template <class Change>
    void Note(Change change)
    {
        {
            const std::lock_guard guard(lock);
            change();
        }
        changed.notify_all();
    }

    void Accept();

    /// Runs `action` on the server's thread with the most recent connection, when there is one.
    void OnLatest(std::function<void(ISession&)> action)
    {
        // Returns to the caller at once; the action runs later, on the network thread.
        asio::post(context, [this, action = std::move(action)] {
            std::shared_ptr<ISession> session;
            {
                const std::lock_guard guard(lock);
                // Empty before the first connection and after the newest one has gone; the action
                // is then dropped without a word. The guard ends before the action runs, because
                // `Note` takes the same mutex.
                session = latest.lock();
            }
            if (session)
                action(*session);
        });
    }
};

namespace
{

// One client connection, over a plain TCP stream or a TLS stream. Its methods run on the network
// thread. Handlers capture a shared pointer to it, so it must be created by `make_shared` and is
// destroyed when the last of them is gone.
template <class Stream>
class Session : public ISession, public std::enable_shared_from_this<Session<Stream>>
{
public:
    // `layer` is the TLS context for a TLS stream and empty for a plain one.
    template <class... Layer>
    Session(WebSocketGameServer::Implementation& server, tcp::socket socket, Layer&... layer)
        : m_server(server), m_ws(std::move(socket), layer...)
    {}

    // Apart from the constructor, because `shared_from_this` works only once a shared pointer owns
    // the object.
    void Start()
    {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>)
            Accept();
        else
        {
            // Bounds the TLS handshake, so that a client that connects and stays mute does not
            // hold the session for good.
            beast::get_lowest_layer(m_ws).expires_after(std::chrono::seconds(30));
            m_ws.next_layer().async_handshake(ssl::stream_base::server,
                                              [self = this->shared_from_this()](beast::error_code error) {
                                                  // A failed handshake counts as ended although it was
                                                  // never counted as a connection.
                                                  if (error)
                                                      return self->End();
                                                  self->Accept();
                                              });
        }
    }

    void Send(std::string payload, bool text, std::size_t fragments) override
    {
        // At least one fragment, since `WriteFragment` divides by the number.
        m_outbox.push_back({Kind::Data, std::move(payload), text, std::max<std::size_t>(fragments, 1), 0});
        Pump();
    }
    void SendMany(const std::string& text, std::size_t count) override
    {
        // Built by hand and written in one go, so that the server's own sending does not limit what a client can
        // take in: an unmasked, final text frame a message.
        std::string header(1, '\x81');
        // The length takes one byte up to 125. Up to 65535 it is 0x7E and two bytes, so 300
        // becomes 7E 01 2C; beyond that it is 0x7F and eight bytes, high byte first.
        if (text.size() < 126)
            header.push_back(static_cast<char>(text.size()));
        else if (text.size() < 65536)
            header += {'\x7E', static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF)};
        else
        {
            header.push_back('\x7F');
            for (int shift = 56; shift >= 0; shift -= 8)
                header.push_back(static_cast<char>(static_cast<std::uint64_t>(text.size()) >> shift & 0xFF));
        }
        std::string frames;
        frames.reserve(count * (header.size() + text.size()));
        for (std::size_t i = 0; i < count; ++i)
            frames.append(header).append(text);
        // One queue item for all the frames, so they wait behind earlier messages and cannot land
        // between the fragments of one.
        m_outbox.push_back({Kind::Frames, std::move(frames), true, 1, 0});
        Pump();
    }
    void Ping() override
    {
        m_outbox.push_back({Kind::Ping, {}, false, 1, 0});
        Pump();
    }
    void Close(int code) override
    {
        m_outbox.push_back({Kind::Close, {}, false, 1, code});
        Pump();
    }
    // Cuts the TCP connection without a close frame. The pending read then fails, which counts the
    // connection as ended but leaves no close code.
    void Drop() override
    {
        m_outbox.clear();
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_ws).socket().close(ignored);
    }

private:
    enum class Kind
    {
        Data,
        /// Frames built here, written as they are.
        Frames,
        Ping,
        Close,
    };
    // One item of the queue. `text` and `fragments` matter for `Data`, `code` for `Close`.
    struct Out
    {
        Kind kind;
        std::string payload;
        bool text;
        std::size_t fragments;
        int code;
    };

    void Accept()
    {
        // The WebSocket stream keeps its own timeouts from here on; the TCP stream's timer, set
        // for the TLS handshake, would otherwise cut a healthy connection.
        beast::get_lowest_layer(m_ws).expires_never();
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        // Otherwise the library could split a write further, and the number of frames would not be
        // the one asked for.
        m_ws.auto_fragment(false);
        // Captures the bare pointer: the stream stores this callback and the session owns the
        // stream, so a shared pointer would keep the session alive for ever.
        m_ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::pong)
                m_server.Note([&] { ++m_server.pongs; });
        });
        m_ws.async_accept([self = this->shared_from_this()](beast::error_code error) {
            if (error)
                return self->End();
            // Counted only after the WebSocket handshake, so a test that has waited for the
            // connection can send to it at once.
            self->m_server.Note([&] {
                ++self->m_server.connections;
                self->m_server.latest = self;
            });
            self->Read();
        });
    }

    // Reads one whole message, however many frames it came in, handles it and starts the next
    // read. The pending read is what keeps an idle session alive.
    void Read()
    {
        m_ws.async_read(m_buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            // A closing handshake also arrives as an error: its code is noted first, then the
            // session ends like after any other failure.
            if (error == websocket::error::closed)
                self->m_server.Note([&] { self->m_server.closeCode = self->m_ws.reason().code; });
            if (error)
                return self->End();
            std::string payload = beast::buffers_to_string(self->m_buffer.data());
            // The next read appends to the buffer, so without this every message would begin with
            // the ones before it.
            self->m_buffer.consume(self->m_buffer.size());
            const bool text = self->m_ws.got_text();
            // Noted before the answer is queued, so a client that has its reply can rely on the
            // message being listed.
            self->m_server.Note([&] { self->m_server.received.push_back({text, payload}); });
            self->Answer(payload);
            self->Read();
        });
    }

    void Answer(const std::string& payload)
    {
        if (!m_server.options.answer)
            return;
        // The whole payload must match a key. A script with an empty list of replies answers
        // nothing, whereas an unknown payload is echoed.
        if (const auto script = m_server.options.replies.find(payload); script != m_server.options.replies.end())
        {
            for (const auto& reply : script->second)
                Send(reply, true, 1);
        }
        else
            Send(payload, true, 1);
    }

    // Starts the front item unless a write is under way. The stream allows one write at a time, so
    // every sender queues its item and calls this; the end of each write calls it again for the
    // next.
    void Pump()
    {
        if (m_writing || m_outbox.empty())
            return;
        m_writing = true;
        auto& next = m_outbox.front();
        const auto done = [self = this->shared_from_this()](beast::error_code error, std::size_t = 0) {
            self->m_writing = false;
            if (error)
            {
                // After a failed write the stream is of no more use, so the remaining items are
                // dropped.
                self->m_outbox.clear();
                return;
            }
            // Removed only now, because the write reads straight from the item's payload.
            self->m_outbox.pop_front();
            self->Pump();
        };
        switch (next.kind)
        {
        case Kind::Ping:
            return m_ws.async_ping({}, [done](beast::error_code error) { done(error); });
        case Kind::Close:
            return m_ws.async_close(static_cast<websocket::close_code>(next.code),
                                    [done](beast::error_code error) { done(error); });
        case Kind::Data:
            // Set before the first fragment, since the kind belongs to the whole message.
            m_ws.text(next.text);
            return WriteFragment(0);
        case Kind::Frames:
            // Written below the WebSocket layer, as the frames already have their headers; with
            // TLS that layer still encrypts them.
            return asio::async_write(m_ws.next_layer(), asio::buffer(next.payload), done);
        }
    }

    void WriteFragment(std::size_t index)
    {
        auto& next = m_outbox.front();
        const std::size_t size = next.payload.size();
        // Multiplying before dividing spreads the remainder: 10 bytes in 3 fragments are cut at 0,
        // 3, 6 and 10. With more fragments than bytes some are empty, which is still a valid
        // frame.
        const std::size_t from = size * index / next.fragments;
        const std::size_t to = size * (index + 1) / next.fragments;
        const bool last = index + 1 == next.fragments;
        // `last` marks the final frame. Until then `m_writing` stays set, so no other queued item
        // gets in between.
        m_ws.async_write_some(last, asio::buffer(next.payload.data() + from, to - from),
                              [self = this->shared_from_this(), index, last](beast::error_code error, std::size_t) {
                                  if (error || last)
                                  {
                                      self->m_writing = false;
                                      if (error)
                                          return self->m_outbox.clear();
                                      self->m_outbox.pop_front();
                                      return self->Pump();
                                  }
                                  self->WriteFragment(index + 1);
                              });
    }

    void End()
    {
        // Counts a session once, however many of its steps report a failure.
        if (std::exchange(m_ended, true))
            return;
        m_server.Note([&] { ++m_server.ended; });
    }

    WebSocketGameServer::Implementation& m_server;
    websocket::stream<Stream> m_ws;
    beast::flat_buffer m_buffer;
    // A deque, because adding at its end leaves references to the front item valid while that item
    // is being written.
    std::deque<Out> m_outbox;
    bool m_writing = false;
    bool m_ended = false;
};

} // namespace

void WebSocketGameServer::Implementation::Accept()
{
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        // An error ends the accepting for good, as no further accept is started.
        if (error)
            return;
        if (tls)
        {
            // The local pointer goes at the end of this block; from then on the handlers begun by
            // `Start` own the session.
            auto session =
                std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(*this, std::move(socket), *tls);
            session->Start();
        }
        else
        {
            auto session = std::make_shared<Session<beast::tcp_stream>>(*this, std::move(socket));
            session->Start();
        }
        Accept();
    });
}

WebSocketGameServer::WebSocketGameServer(Options options)
    : m_implementation(std::make_shared<Implementation>(std::move(options)))
{
    auto& server = *m_implementation;
    if (server.options.tls)
    {
        // Set up before the first accept, which looks at `tls` to choose the kind of session.
        server.tls.emplace(ssl::context::tls_server);
        server.tls->use_certificate_chain(asio::buffer(server.options.tls->certificateChain));
        server.tls->use_private_key(asio::buffer(server.options.tls->privateKey), ssl::context::pem);
    }
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), server.options.port);
    server.acceptor.open(endpoint.protocol());
    // Lets a new server take a fixed port soon after an earlier one has used it.
    server.acceptor.set_option(tcp::acceptor::reuse_address(true));
    server.acceptor.bind(endpoint);
    server.acceptor.listen();
    // Gives the context work before the thread starts; `run` would return at once without it.
    server.Accept();
    server.thread = std::thread([&server] { server.context.run(); });
}

WebSocketGameServer::~WebSocketGameServer()
{
    Stop();
}

void WebSocketGameServer::Stop()
{
    auto& server = *m_implementation;
    {
        const std::lock_guard guard(server.lock);
        // Only the first call goes on, so the destructor may follow an explicit `Stop`.
        if (std::exchange(server.stopped, true))
            return;
    }
    // Pending handlers are abandoned, not completed: clients get no closing handshake and `ended`
    // does not grow.
    server.context.stop();
    if (server.thread.joinable())
        server.thread.join();
    // The connections go with the steps that hold them.
    server.context.restart();
    // Closed after the join, when no other thread can be using the acceptor.
    server.acceptor.close();
}

std::uint16_t WebSocketGameServer::Port() const
{
    // Gives the real port when the options asked for 0. Call it before `Stop`: a closed acceptor
    // has no endpoint and the call throws.
    return m_implementation->acceptor.local_endpoint().port();
}

std::string WebSocketGameServer::Url(std::string_view path) const
{
    // The path is appended as it is, so it must bring its own leading slash.
    return (m_implementation->tls ? "wss://127.0.0.1:" : "ws://127.0.0.1:") + std::to_string(Port()) +
           std::string(path);
}

std::size_t WebSocketGameServer::Connections() const
{
    const std::lock_guard guard(m_implementation->lock);
    return m_implementation->connections;
}

bool WebSocketGameServer::WaitForConnections(std::size_t count) const
{
    // At least `count`, since several connections may arrive before the waiting thread wakes.
    return m_implementation->Wait([&] { return m_implementation->connections >= count; });
}

std::vector<WebSocketGameServer::Message> WebSocketGameServer::Received() const
{
    const std::lock_guard guard(m_implementation->lock);
    return m_implementation->received;
}

bool WebSocketGameServer::WaitForReceived(std::size_t count) const
{
    return m_implementation->Wait([&] { return m_implementation->received.size() >= count; });
}

std::optional<int> WebSocketGameServer::CloseCode() const
{
    const std::lock_guard guard(m_implementation->lock);
    return m_implementation->closeCode;
}

bool WebSocketGameServer::WaitForClose() const
{
    // Needs a closing handshake; a connection that just breaks off shows in `WaitForEnded`
    // instead.
    return m_implementation->Wait([&] { return m_implementation->closeCode.has_value(); });
}

std::size_t WebSocketGameServer::Pongs() const
{
    const std::lock_guard guard(m_implementation->lock);
    return m_implementation->pongs;
}

bool WebSocketGameServer::WaitForPongs(std::size_t count) const
{
    return m_implementation->Wait([&] { return m_implementation->pongs >= count; });
}

bool WebSocketGameServer::WaitForEnded(std::size_t count) const
{
    // Counts failed handshakes as well as connections that were open.
    return m_implementation->Wait([&] { return m_implementation->ended >= count; });
}

void WebSocketGameServer::Send(std::string text, std::size_t fragments)
{
    // The lambda is mutable so that the text can be moved out, which is fine because the posted
    // action runs once.
    m_implementation->OnLatest([text = std::move(text), fragments](ISession& session) mutable {
        session.Send(std::move(text), true, fragments);
    });
}

void WebSocketGameServer::SendBinary(std::string bytes)
{
    m_implementation->OnLatest(
        [bytes = std::move(bytes)](ISession& session) mutable { session.Send(std::move(bytes), false, 1); });
}

void WebSocketGameServer::SendMany(std::string text, std::size_t count)
{
    // The text is passed by reference, as the session copies it into each frame.
    m_implementation->OnLatest([text = std::move(text), count](ISession& session) { session.SendMany(text, count); });
}

void WebSocketGameServer::Ping()
{
    // The client's reply raises the count that `WaitForPongs` watches.
    m_implementation->OnLatest([](ISession& session) { session.Ping(); });
}

void WebSocketGameServer::Close(int code)
{
    // Queued like a message, so whatever was sent before it goes out first.
    m_implementation->OnLatest([code](ISession& session) { session.Close(code); });
}

void WebSocketGameServer::Drop()
{
    // Does not wait in the session's queue: what is still unsent there is thrown away.
    m_implementation->OnLatest([](ISession& session) { session.Drop(); });
}

} // namespace Devkit
