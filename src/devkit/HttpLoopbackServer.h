#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Devkit
{

/// A small HTTP/1.1 server on a loopback port, for the development server and the tests: it answers GET requests,
/// and POST requests where a route takes them, through handlers chosen by the start of the path. Each connection is
/// served on a thread of its own, so a handler must guard what it shares. The destructor ends every connection.
class HttpLoopbackServer
{
public:
    struct Response
    {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        /// Cut the connection in the middle of the answer, as a network that fails does.
        bool dropConnection = false;
    };

    /// Receives the part of the target (path and query) after the route's prefix.
    using Handler = std::function<Response(std::string_view rest)>;

    /// A POST request as it came.
    struct Request
    {
        /// The part of the target after the route's prefix.
        std::string rest;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        /// The first header of the name, in any case; empty when there is none.
        std::string Header(std::string_view name) const;
    };
    using PostHandler = std::function<Response(const Request& request)>;

    /// Listens on 127.0.0.1 at `port`; 0 takes a free one. Raises `Base::Error` when the port is taken.
    explicit HttpLoopbackServer(std::uint16_t port = 0);
    ~HttpLoopbackServer();
    HttpLoopbackServer(const HttpLoopbackServer&) = delete;
    HttpLoopbackServer& operator=(const HttpLoopbackServer&) = delete;

    /// Targets that start with `prefix` go to `handler`; the longest prefix wins, and a target that no route takes
    /// answers 404. Routes are added before the first request.
    void Route(std::string prefix, Handler handler);
    /// The same for POST requests, which no GET route takes.
    void RoutePosts(std::string prefix, PostHandler handler);

    std::uint16_t Port() const { return m_port; }
    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;

private:
    struct Implementation;

    Response Answer(const std::string& target) const;
    Response AnswerPost(const std::string& target, Request request) const;

    std::unique_ptr<Implementation> m_implementation;
    std::vector<std::pair<std::string, Handler>> m_routes;
    std::vector<std::pair<std::string, PostHandler>> m_postRoutes;
    std::uint16_t m_port = 0;
};

} // namespace Devkit
