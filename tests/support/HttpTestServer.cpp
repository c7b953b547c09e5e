/*
 * Serves scripted HTTP/1.1 replies on a loopback port over real sockets, including redirects,
 * stalls, cut bodies and enormous ones. One thread accepts connections and starts another for
 * each, which reads a request, records it, looks up the reply by path and writes it, for as long
 * as the connection is kept. Replies, recorded requests, open sockets and the flags are shared
 * under m_lock, and m_changed wakes those who wait for a request, a held reply, a release or the
 * stop.
 */
#include "support/HttpTestServer.h"

// Asio's fences, which the thread sanitizer cannot follow, sit in code that this server never runs: it makes no
// asynchronous calls, and each connection has a thread of its own.
#if defined(__SANITIZE_THREAD__)
#pragma GCC diagnostic ignored "-Wtsan"
#endif

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace Testing
{

namespace
{

const char* Reason(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // std::tolower is undefined for negative values, so the characters go in as unsigned.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

struct HttpTestServer::Implementation
{
    asio::io_context context;
    // Port 0 lets the system pick a free port, so several servers can run at once; the constructor
    // reads back which one it was.
    tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
};

HttpTestServer::Reply HttpTestServer::Reply::Text(std::string body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HttpTestServer::Reply HttpTestServer::Reply::Redirect(std::string location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

HttpTestServer::Reply HttpTestServer::Reply::Silent()
{
    Reply reply;
    reply.neverAnswer = true;
    return reply;
}

// Content-Length still announces the whole body, so the client keeps waiting for the rest after
// the first `sent` bytes until Release or the destructor lets the reply go on.
HttpTestServer::Reply HttpTestServer::Reply::Stalled(std::string body, std::uint64_t sent)
{
    Reply reply = Text(std::move(body));
    reply.holdAfter = sent;
    return reply;
}

HttpTestServer::Reply HttpTestServer::Reply::Endless()
{
    Reply reply;
    // That is 2^50 bytes, made piece by piece and never held in memory. Without a Content-Length
    // the client cannot learn the size; in practice the reply ends when a send fails.
    reply.generatedSize = std::uint64_t{1} << 50;
    reply.closeDelimited = true;
    return reply;
}

std::string HttpTestServer::GeneratedBody(std::uint64_t size)
{
    std::string body(size, '\0');
    for (std::uint64_t offset = 0; offset < size; ++offset)
        body[offset] = GeneratedByte(offset);
    return body;
}

HttpTestServer::HttpTestServer() : m_implementation(std::make_unique<Implementation>())
{
    // The acceptor listens as soon as it is built, so a client that connects before the thread
    // reaches its accept call waits in the queue.
    m_port = m_implementation->acceptor.local_endpoint().port();
    m_acceptor = std::thread([this] { Accept(); });
}

HttpTestServer::~HttpTestServer()
{
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
        // A held reply waits for this flag alone and looks at m_stopping only afterwards; without
        // it the joins below would never end.
        m_released = true;
        // Wakes every blocked read and write; the threads then see the stop.
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    m_changed.notify_all();
    ::shutdown(m_implementation->acceptor.native_handle(), SHUT_RDWR);
    // Once this thread has ended nothing appends to m_connections, so the loop needs no lock.
    // Holding it would in fact block the joins, as each connection takes it on its way out.
    m_acceptor.join();
    for (auto& connection : m_connections)
        connection.join();
}

std::string HttpTestServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void HttpTestServer::Serve(std::string path, Reply reply)
{
    const std::lock_guard guard(m_lock);
    m_replies.insert_or_assign(std::move(path), std::move(reply));
}

// The flag stays set, so a reply that reaches its hold point later goes straight on, though it
// still counts for WaitForHeld.
void HttpTestServer::Release()
{
    {
        const std::lock_guard guard(m_lock);
        m_released = true;
    }
    m_changed.notify_all();
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const
{
    const std::lock_guard guard(m_lock);
    return m_requests;
}

// The index counts from 0 over all requests on all connections, so 0 waits for the first. There is
// no time limit: the call blocks until that request comes.
HttpTestServer::Request HttpTestServer::WaitForRequest(std::size_t index) const
{
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return m_requests.size() > index; });
    return m_requests[index];
}

void HttpTestServer::WaitForHeld(std::size_t count) const
{
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return m_held >= count; });
}

void HttpTestServer::Accept()
{
    for (;;)
    {
        boost::system::error_code error;
        tcp::socket socket = m_implementation->acceptor.accept(error);
        // Taken before m_stopping is read, so that a new socket is either listed before the
        // destructor walks m_sockets or dropped here. Otherwise its thread could block in a read
        // that nobody wakes.
        const std::lock_guard guard(m_lock);
        if (error || m_stopping)
            return;
        // The head and the body go out in separate writes, which must not wait for each other's acknowledgement.
        socket.set_option(tcp::no_delay(true), error);
        const int handle = socket.release();
        m_sockets.push_back(handle);
        m_connections.emplace_back([this, handle] { ServeConnection(handle); });
    }
}

void HttpTestServer::ServeConnection(int handle)
{
    asio::io_context context;
    tcp::socket socket(context, tcp::v4(), handle);
    // Forgotten before the socket closes, so that the destructor never shuts a number that was given out again.
    const struct Forget
    {
        HttpTestServer& server;
        int handle;
        ~Forget()
        {
            const std::lock_guard guard(server.m_lock);
            std::erase(server.m_sockets, handle);
        }
    } forget{*this, handle};
    // Lives across requests, because a read may take in bytes of the next request; the parser
    // serves for a single message and is made anew each time.
    boost::beast::flat_buffer buffer;
    for (;;)
    {
        http::request_parser<http::string_body> parser;
        // Raises Beast's default limit of 1 MiB for a request body to 256 MiB.
        parser.body_limit(256 * 1024 * 1024);
        boost::system::error_code error;
        http::read(socket, buffer, parser, error);
        if (error)
            return;
        const auto& message = parser.get();
        Request request{std::string(message.method_string()), std::string(message.target()), {}, message.body()};
        for (const auto& field : message)
            request.headers[Lower(field.name_string())] = std::string(field.value());
        // The lookup ignores the query: "/a?b=1" is found as "/a", while the recorded target keeps
        // all of it.
        const std::string path = request.target.substr(0, request.target.find('?'));
        const bool keepAlive = message.keep_alive();
        {
            // Recorded before the answer goes out, so a test that has its answer also finds the
            // request in Requests(). The request is moved from here, which is why the path and
            // keepAlive were taken first.
            const std::lock_guard guard(m_lock);
            m_requests.push_back(std::move(request));
        }
        m_changed.notify_all();

        const Reply reply = Find(path).value_or(Reply::Text("no such path", 404));
        if (reply.neverAnswer)
        {
            // Only the destructor ends this wait; Release does not.
            std::unique_lock guard(m_lock);
            m_changed.wait(guard, [&] { return m_stopping; });
            return;
        }
        try
        {
            Answer(handle, reply);
        }
        catch (const std::exception&)
        {
            return; // the client went away
        }
        // A body without a length ends where the connection ends, and after a cut body the client
        // would take the next reply for the missing rest, so neither connection can be used again.
        if (!keepAlive || reply.closeDelimited || reply.cutAfter)
        {
            socket.shutdown(tcp::socket::shutdown_both, error);
            return;
        }
    }
}

std::optional<HttpTestServer::Reply> HttpTestServer::Find(const std::string& path) const
{
    const std::lock_guard guard(m_lock);
    const auto found = m_replies.find(path);
    if (found == m_replies.end())
        return std::nullopt;
    // A copy, so that a later Serve for the same path does not change a reply that is being sent.
    return found->second;
}

void HttpTestServer::Answer(int handle, const Reply& reply)
{
    // One send may take only part of the bytes, so it repeats until none are left. MSG_NOSIGNAL
    // turns a closed peer into an error instead of a signal that ends the process.
    const auto send = [handle](std::string_view bytes) {
        while (!bytes.empty())
        {
            const ssize_t sent = ::send(handle, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                throw std::runtime_error("send failed");
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    };
    const std::uint64_t length = reply.generatedSize ? *reply.generatedSize : reply.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (!reply.closeDelimited)
        head += "Content-Length: " + std::to_string(reply.announcedLength.value_or(length)) + "\r\n";
    else
        head += "Connection: close\r\n";
    send(head + "\r\n");

    // A cut shortens what is sent, not what is announced: a body of 100 bytes cut after 40 still
    // says Content-Length: 100, unless announcedLength overrides it.
    const std::uint64_t end = std::min(length, reply.cutAfter.value_or(length));
    std::string piece;
    for (std::uint64_t offset = 0; offset < end;)
    {
        if (reply.holdAfter && offset == std::min(*reply.holdAfter, end))
        {
            std::unique_lock guard(m_lock);
            ++m_held;
            m_changed.notify_all();
            m_changed.wait(guard, [&] { return m_released; });
            if (m_stopping)
                return;
        }
        std::uint64_t next = std::min(end, offset + reply.pieceSize);
        // Ends the piece at the hold point, so that the offset lands on it exactly. With a hold
        // after 10 and pieces of 4 the offsets are 0, 4, 8, 10; a step to 12 would miss the hold.
        if (reply.holdAfter && offset < *reply.holdAfter)
            next = std::min(next, *reply.holdAfter);
        if (reply.generatedSize)
        {
            // The pattern repeats every 23 bytes, so a piece is a window into one longer run of it.
            if (piece.size() < reply.pieceSize + 23)
                piece = GeneratedBody(reply.pieceSize + 23);
            // Offset 30 starts at 30 % 23 = 7 within the run. The start is at most 22, so the 23
            // spare bytes are enough for a full piece.
            send(std::string_view(piece).substr(offset % 23, next - offset));
        }
        else
            send(std::string_view(reply.body).substr(offset, next - offset));
        offset = next;
        if (reply.pieceDelayMilliseconds > 0 && offset < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.pieceDelayMilliseconds));
    }
}

} // namespace Testing
