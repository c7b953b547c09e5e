/*
 * Opens a listening socket on the loopback address and hands each accepted connection to a thread
 * that reads requests in a loop until the client closes, an error occurs or keep-alive ends. A
 * request goes by its method to one of two route tables, and the handler's result is written back
 * as an HTTP response. The accept thread, the connection threads and the destructor share the stop
 * flag and the list of open sockets under one mutex. The route tables have no lock, so they must
 * be filled before requests arrive.
 */
#include "devkit/HttpLoopbackServer.h"

#include "base/Errors.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace Devkit
{

// The acceptor is declared after the context it is built on, so it is also destroyed before it.
// `lock` guards the three members below it; the destructor reads `connections` without it once the
// accept thread has ended.
struct HttpLoopbackServer::Implementation
{
    asio::io_context context;
    tcp::acceptor acceptor{context};
    std::thread acceptorThread;

    std::mutex lock;
    bool stopping = false;
    std::vector<int> sockets;
    std::vector<std::thread> connections;

    // Takes the socket, which closes when this returns.
    void Serve(const HttpLoopbackServer& server, tcp::socket socket)
    {
        // Lives outside the loop because a read may take in the first bytes of the following
        // request, which the next turn then needs.
        boost::beast::flat_buffer buffer;
        for (;;)
        {
            http::request<http::string_body> request;
            boost::system::error_code error;
            http::read(socket, buffer, request, error);
            if (error)
                return;
            // Stays as it is for a method that is neither GET nor POST.
            Response answer{405, "GET and POST only", "text/plain; charset=utf-8"};
            if (request.method() == http::verb::get)
                answer = server.Answer(std::string(request.target()));
            else if (request.method() == http::verb::post)
            {
                Request post;
                for (const auto& field : request)
                    post.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
                post.body = std::move(request.body());
                answer = server.AnswerPost(std::string(request.target()), std::move(post));
            }
            if (answer.dropConnection)
            {
                // The head of an answer whose body never comes: a client cannot take this for a connection that
                // was closed before it was used, which it would send again on a fresh one.
                static constexpr std::string_view cut = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                        "Content-Length: 4096\r\n\r\n{\"code\":";
                // Sends 8 of the 4096 body bytes that the head announces; returning then closes
                // the socket on a client that still waits for the rest.
                asio::write(socket, asio::buffer(cut.data(), cut.size()), error);
                return;
            }
            http::response<http::string_body> response(static_cast<http::status>(answer.status), request.version());
            response.set(http::field::content_type, answer.contentType);
            response.keep_alive(request.keep_alive());
            response.body() = answer.body;
            // Sets Content-Length from the body, so it must come after the body is assigned.
            // Without the length a client on a kept connection could not tell where the answer
            // ends.
            response.prepare_payload();
            http::write(socket, response, error);
            if (error || !request.keep_alive())
                return;
        }
    }
};

HttpLoopbackServer::HttpLoopbackServer(std::uint16_t port) : m_implementation(std::make_unique<Implementation>())
{
    auto& acceptor = m_implementation->acceptor;
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    // Each step runs only if the ones before it succeeded, so `error` still holds the first
    // failure when it is reported below.
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw Base::Error("Cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message());
    // Asked of the socket rather than copied from `port`, since with port 0 the system picks the
    // number.
    m_port = acceptor.local_endpoint().port();

    m_implementation->acceptorThread = std::thread([this] {
        auto& implementation = *m_implementation;
        for (;;)
        {
            boost::system::error_code accepted;
            tcp::socket socket = implementation.acceptor.accept(accepted);
            // The flag is checked and the connection recorded under one lock. The destructor
            // therefore either finds the socket in the list or has already set the flag, and the
            // new connection is dropped here.
            const std::lock_guard guard(implementation.lock);
            if (implementation.stopping)
                return;
            if (accepted)
                continue;
            implementation.sockets.push_back(socket.native_handle());
            implementation.connections.emplace_back([this, socket = std::move(socket)]() mutable {
                auto& self = *m_implementation;
                const int handle = socket.native_handle();
                self.Serve(*this, std::move(socket));
                // Forgotten before the socket closes, so that the stop never shuts a number that was reused.
                const std::lock_guard done(self.lock);
                std::erase(self.sockets, handle);
            });
        }
    });
}

HttpLoopbackServer::~HttpLoopbackServer()
{
    auto& implementation = *m_implementation;
    {
        // Held only for this block: a connection thread takes the same lock to remove its handle
        // before it ends, so joining while holding it would deadlock.
        const std::lock_guard guard(implementation.lock);
        implementation.stopping = true;
        // Wakes every blocked read and write; the threads then end.
        for (const int socket : implementation.sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    ::shutdown(implementation.acceptor.native_handle(), SHUT_RDWR);
    // Joined before the connections, because this thread appends to the vector that the next loop
    // walks.
    implementation.acceptorThread.join();
    for (auto& connection : implementation.connections)
        connection.join();
}

void HttpLoopbackServer::Route(std::string prefix, Handler handler)
{
    m_routes.emplace_back(std::move(prefix), std::move(handler));
}

void HttpLoopbackServer::RoutePosts(std::string prefix, PostHandler handler)
{
    m_postRoutes.emplace_back(std::move(prefix), std::move(handler));
}

std::string HttpLoopbackServer::Request::Header(std::string_view name) const
{
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts matter: `tolower` is undefined for negative values, which a plain
                   // `char` above 127 can have.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [key, value] : headers)
        if (same(key, name))
            return value;
    return {};
}

HttpLoopbackServer::Response HttpLoopbackServer::AnswerPost(const std::string& target, Request request) const
{
    const std::pair<std::string, PostHandler>* best = nullptr;
    // With routes "/a/" and "/a/b/", the target "/a/b/c" picks the second and leaves "c" as the
    // rest. Of two equal prefixes the one added first wins, because a later one must be strictly
    // longer.
    for (const auto& route : m_postRoutes)
        if (target.starts_with(route.first) && (!best || route.first.size() > best->first.size()))
            best = &route;
    if (!best)
        return {404, "no such path"};
    request.rest = target.substr(best->first.size());
    try
    {
        return best->second(request);
    }
    catch (const std::exception& error)
    {
        return {500, error.what()};
    }
}

std::string HttpLoopbackServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

HttpLoopbackServer::Response HttpLoopbackServer::Answer(const std::string& target) const
{
    const std::pair<std::string, Handler>* best = nullptr;
    for (const auto& route : m_routes)
        if (target.starts_with(route.first) && (!best || route.first.size() > best->first.size()))
            best = &route;
    if (!best)
        return {404, "no such path"};
    try
    {
        // The handler gets a view into `target`, so it must copy whatever it keeps beyond the
        // call. An exception derived from `std::exception` becomes a 500 answer and the connection
        // thread goes on.
        return best->second(std::string_view(target).substr(best->first.size()));
    }
    catch (const std::exception& error)
    {
        return {500, error.what()};
    }
}

} // namespace Devkit
