// What a server can make of a request: where its redirects take our headers, how much of a body it can make the
// client hold, and how long it can keep a request waiting.

#include "WebRequestFixture.h"
#include "runtime/io/WebSettings.h"
#include "support/HttpsTestServer.h"
#include "support/TcpTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using Runtime::WebRequest;
using Runtime::WebSettings;
using Server = Testing::HttpTestServer;
using Testing::WebRequests;

namespace
{

/// The last request that reached `path` of the server, if any.
std::optional<Server::Request> LastAt(const Server& server, const std::string& path)
{
    // The list is held in a local, and the match is returned as a copy, so it stays valid after
    // the return.
    const auto requests = server.Requests();
    // Walks from the newest request back, because several cases end at the same path and an older
    // arrival must not pass for the current one. The whole target is compared, so a request with a
    // query would not match its bare path.
    for (auto at = requests.rbegin(); at != requests.rend(); ++at)
        if (at->target == path)
            return *at;
    return std::nullopt;
}

} // namespace

TEST_F(WebRequests, RedirectsTakeOurHeadersAndBodiesOnlyWithinTheOrigin)
{
    // "localhost" is the same machine under another host name.
    Server other;
    const std::string otherHost = "http://localhost:" + std::to_string(other.Port());
    // This server answers over https with what `server` serves: "/plain" is set up there and asked
    // for through `secure`.
    Testing::HttpsTestServer secure(server, "IP:127.0.0.1");
    WebSettings::SetCertificateFile(secure.CertificateFile());

    server.Serve("/file", Server::Reply::Text("ours"));
    other.Serve("/file", Server::Reply::Text("theirs"));
    server.Serve("/same", Server::Reply::Redirect("/file"));
    // Machine and port stay the same here; the other host name alone makes it another origin.
    server.Serve("/name", Server::Reply::Redirect("http://localhost:" + std::to_string(server.Port()) + "/file", 307));
    // A 307 asks for the method and the body to be repeated. That makes a POST to this path an
    // error, whereas the 303 of "/see-other" lets the client go on with a GET and no body.
    server.Serve("/host", Server::Reply::Redirect(otherHost + "/file", 307));
    server.Serve("/port", Server::Reply::Redirect(other.Url("/file"), 301));
    server.Serve("/plain", Server::Reply::Redirect(server.Url("/file"), 308));
    // This chain ends in the origin where it began, yet the header is expected to be missing: once
    // dropped on the way through the other host, it is not taken up again.
    server.Serve("/away-and-back", Server::Reply::Redirect(other.Url("/back")));
    other.Serve("/back", Server::Reply::Redirect(server.Url("/file")));
    server.Serve("/see-other", Server::Reply::Redirect(otherHost + "/file", 303));
    server.Serve("/same-307", Server::Reply::Redirect("/file", 307));

    struct Case
    {
        const char* why;
        std::string url;
        std::string method = "GET";
        WebRequest::Redirects redirects = WebRequest::Redirects::Follow;
        // Where the request ends: its body, or the start of its error.
        std::string outcome;
        // The server whose "/file" the request ends at, or null when the redirect must be refused.
        const Server* target = nullptr;
        // Whether the custom header set in the loop is among those that the target received.
        bool headerArrives = false;
        // The method and the body that reach the target, when they matter.
        std::string arrivesAs;
    };
    // As an example, the last case posts to "/see-other". The 303 points at the other host, the
    // request goes on as a GET without its body or our header, and the answer is "theirs". With a
    // 307 in its place, as at "/host", the same POST ends in an error.
    const std::vector<Case> cases{
        {"the same origin", server.Url("/same"), "GET", WebRequest::Redirects::Follow, "ours", &server, true},
        {"another host", server.Url("/host"), "GET", WebRequest::Redirects::Follow, "theirs", &other, false},
        {"another name for the same port", server.Url("/name"), "GET", WebRequest::Redirects::Follow, "ours", &server,
         false},
        {"another port", server.Url("/port"), "GET", WebRequest::Redirects::Follow, "theirs", &other, false},
        {"https to plain http", secure.Url("/plain"), "GET", WebRequest::Redirects::Follow, "ours", &server, false},
        {"back from another host", server.Url("/away-and-back"), "GET", WebRequest::Redirects::Follow, "ours", &server,
         false},
        {"the same origin, kept to it", server.Url("/same"), "GET", WebRequest::Redirects::SameOrigin, "ours", &server,
         true},
        {"another host, kept to the origin", server.Url("/host"), "GET", WebRequest::Redirects::SameOrigin,
         "error: The answer redirects to another host or to plain http", nullptr},
        {"https to plain http, kept to the origin", secure.Url("/plain"), "GET", WebRequest::Redirects::SameOrigin,
         "error: The answer redirects to another host or to plain http", nullptr},
        {"a body to the same origin", server.Url("/same-307"), "POST", WebRequest::Redirects::Follow, "ours", &server,
         true, "POST the body"},
        {"a body that becomes a GET", server.Url("/same"), "POST", WebRequest::Redirects::Follow, "ours", &server, true,
         "GET "},
        {"a body to another host", server.Url("/host"), "POST", WebRequest::Redirects::Follow,
         "error: The answer redirects the request's body to another host or to plain http", nullptr},
        {"a body that becomes a GET elsewhere", server.Url("/see-other"), "POST", WebRequest::Redirects::Follow,
         "theirs", &other, false, "GET "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Arrivals at the other server add up over the cases, so a refusal is checked against the
        // count before this case and not against zero.
        const std::size_t otherBefore = other.Requests().size();
        const auto request =
            c.method == "POST" ? WebRequest::Post(c.url, "the body", "text/plain") : WebRequest::Get(c.url);
        // The header and the redirect rule are set before Finish, which sends the request.
        request->SetRequestHeader("X-Authorization", "ticket");
        request->SetRedirects(c.redirects);
        Finish(request);
        // Error and body are folded into one string, so a single comparison covers both. An
        // unexpected error fails it, and so does the body of the wrong server.
        const std::string outcome = request->Error() ? "error: " + *request->Error() : request->Text();
        EXPECT_TRUE(outcome.starts_with(c.outcome)) << outcome;
        if (!c.target)
        {
            EXPECT_EQ(other.Requests().size(), otherBefore) << "nothing reached the other host";
            continue;
        }
        const auto arrived = LastAt(*c.target, "/file");
        ASSERT_TRUE(arrived);
        EXPECT_EQ(arrived->headers.contains("x-authorization"), c.headerArrives);
        if (!c.arrivesAs.empty())
        {
            // The two are joined by a space: "POST the body" for a request repeated whole, and
            // "GET " with nothing after the space for one that lost its body.
            EXPECT_EQ(arrived->method + " " + arrived->body, c.arrivesAs);
        }
    }
    WebSettings::SetCertificateFile("");
}

TEST_F(WebRequests, ABodyReadIntoMemoryEndsAtItsLimit)
{
    // This limit holds for requests that set none of their own.
    WebSettings::SetMaximumBodySize(1000);
    server.Serve("/endless", Server::Reply::Endless());
    server.Serve("/announced", Server::Reply::Text(std::string(2000, 'a')));
    server.Serve("/exact", Server::Reply::Text(std::string(1000, 'e')));
    server.Serve("/listed", Server::Reply::Text(std::string(16, 'l')));

    struct Case
    {
        std::string path;
        // Without a value the general limit of 1000 applies.
        std::optional<std::uint64_t> limit;
        bool fails;
        // The number of body bytes that can be read once the request has ended, failed or not.
        std::size_t kept;
    };
    // What is kept tells the two failures apart. The endless body is read up to the limit, so 1000
    // or 15 bytes remain, while the 16 bytes of "/listed" against a limit of 15 fail with nothing
    // kept. A body of exactly the limit passes, as with 16 against 16.
    const Case cases[] = {
        {"/endless", std::nullopt, true, 1000},
        // Told by its length, it fails before any of its body is read.
        {"/announced", std::nullopt, true, 0},
        {"/exact", std::nullopt, false, 1000},
        {"/endless", 15, true, 15},
        {"/listed", 15, true, 0},
        {"/listed", 16, false, 16},
    };
    for (const auto& c : cases)
    {
        // A 0 in the trace means that the case sets no limit of its own.
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit.value_or(0)));
        const auto request = WebRequest::Get(server.Url(c.path));
        if (c.limit)
            request->SetMaximumBodySize(*c.limit);
        Finish(request);
        EXPECT_EQ(request->Error().has_value(), c.fails);
        if (c.fails)
        {
            // The message names the limit in force, the request's own before the general one.
            EXPECT_EQ(*request->Error(),
                      "The body is longer than the limit of " + std::to_string(c.limit.value_or(1000)) + " bytes");
        }
        EXPECT_EQ(request->Text().size(), c.kept);
    }
}

TEST_F(WebRequests, ARequestThatGoesQuietEndsWithATimeout)
{
    WebSettings::SetConnectTimeout(std::chrono::milliseconds(300));
    WebSettings::SetStallTimeout(std::chrono::milliseconds(500));
    // Three places to go quiet: before any answer, after the head, and after 10 of the body's 100
    // bytes. The sizes expected below follow from that: 0, 0 and 10.
    server.Serve("/silent", Server::Reply::Silent());
    server.Serve("/head", Server::Reply::Stalled("never sent"));
    server.Serve("/part", Server::Reply::Stalled(Server::GeneratedBody(100), 10));
    // Slow, but never quiet for long: a stall is no byte for a while, not a slow body.
    Server::Reply slow = Server::Reply::Text(Server::GeneratedBody(200));
    // Twenty pieces 20 ms apart keep each gap far below the stall limit of 500 ms.
    slow.pieceSize = 10;
    slow.pieceDelayMilliseconds = 20;
    server.Serve("/slow", slow);
    Testing::TcpTestServer full;
    // With the backlog full, the case for this port is the one that hangs while still connecting,
    // before a request can be sent.
    full.FillBacklog();

    struct Case
    {
        std::string url;
        bool timesOut;
        std::size_t kept;
    };
    const Case cases[] = {
        {server.Url("/silent"), true, 0},  {server.Url("/head"), true, 0},
        {server.Url("/part"), true, 10},   {"http://127.0.0.1:" + std::to_string(full.Port()) + "/", true, 0},
        {server.Url("/slow"), false, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        const auto request = Finish(WebRequest::Get(c.url));
        // An assertion and not an expectation, because the error is dereferenced below when a
        // timeout is due.
        ASSERT_EQ(request->Error().has_value(), c.timesOut) << request->Error().value_or("");
        if (c.timesOut)
        {
            // Only the start is compared, which the connecting case and the stalled ones have in
            // common.
            EXPECT_TRUE(request->Error()->starts_with("Timeout was reached")) << *request->Error();
        }
        EXPECT_EQ(request->Text().size(), c.kept);
    }
}
