/*
 * Sends requests through the NetworkManager of a booted engine to local test servers and checks
 * both ends: what the server received and what the handler was given. Handlers run while frames
 * are stepped, so a test usually sends, steps with FramesUntil until its handlers have filled some
 * local variables, and then compares. The handlers hold those locals by reference, so the wait has
 * to end before they go out of scope.
 */
#include "EngineFixture.h"
#include "corvane/network/NetworkManager.h"
#include "runtime/io/WebRequest.h"
#include "runtime/io/WebSettings.h"
#include "support/HttpTestServer.h"
#include "support/HttpsTestServer.h"

#include <set>

using namespace CorvaneEngine;
using Server = Testing::HttpTestServer;

namespace
{

struct Http : Testing::Engine
{
    Server server;
    std::shared_ptr<NetworkManager> network;

    Http()
    {
        Boot();
        network = facade->NetworkManager();
    }

    // Assert the result: after a wait that gave up, the comparisons that follow would read replies
    // that have not come.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return Testing::StepUntil([&] { Frame(); }, done);
    }
};

// Copied out of the request inside the handler. An empty `error` means success; a failed status
// fills `error` and still leaves the body in `text`.
struct Reply
{
    std::optional<std::string> error;
    std::string text;
};

} // namespace

TEST_F(Http, AGetAnswersItsHandlerInALaterFrameWhateverTheOutcome)
{
    server.Serve("/ok", Server::Reply::Text("body"));
    server.Serve("/fails", Server::Reply::Text("broken", 500));

    std::map<std::string, Reply> replies;
    // The handler captures `path` by value because the loop variable is gone when it runs in a
    // later frame. The pointer itself stays good, as it points to a string literal.
    for (const char* path : {"/ok", "/fails"})
        network->SendRequest(server.Url(path), [&replies, path](const std::shared_ptr<Runtime::WebRequest>& request) {
            replies[path] = {request->Error(), request->Text()};
        });
    // No frame has run since the sends, so a reply here would mean that a handler was called from
    // inside SendRequest.
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(FramesUntil([&] { return replies.size() == 2; }));

    EXPECT_EQ(replies["/ok"].error, std::nullopt);
    EXPECT_EQ(replies["/ok"].text, "body");
    EXPECT_EQ(replies["/fails"].error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(replies["/fails"].text, "broken");
}

TEST_F(Http, AFormPostAddsItsFieldsOnlyInPairs)
{
    server.Serve("/form", Server::Reply::Text("ok"));
    const struct
    {
        // Names and values alternate, split at '|'. An odd count drops the whole form: "a|1|b"
        // gives three parts and an empty body, not "a=1".
        std::string fields;
        std::string body;
    } cases[] = {
        {"a|1|b|2", "a=1&b=2"},
        {"a|1|b", ""},
        {"", ""},
        {"name|two words", "name=two%20words"},
    };
    std::size_t answered = 0;
    for (const auto& form : cases)
        network->SendPostRequest(server.Url("/form"), form.fields, std::nullopt,
                                 [&](const std::shared_ptr<Runtime::WebRequest>&) { ++answered; });
    ASSERT_TRUE(FramesUntil([&] { return answered == std::size(cases); }));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    // Sent side by side, so they may arrive in any order.
    std::multiset<std::string> bodies, expected;
    // Two cases send an empty body. The multisets keep both, where plain sets would merge them and
    // hide a wrong count.
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(requests[i].method, "POST");
        bodies.insert(requests[i].body);
        expected.insert(cases[i].body);
    }
    EXPECT_EQ(bodies, expected);
}

TEST_F(Http, AFormPostWithDataSendsItAsTheBinaryFieldOfAMultipartForm)
{
    server.Serve("/form", Server::Reply::Text("ok"));
    bool answered = false;
    // The explicit length of 7 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after its first byte.
    network->SendPostRequest(server.Url("/form"), "k|v", std::string("\xff\0bytes", 7),
                             [&](const std::shared_ptr<Runtime::WebRequest>&) { answered = true; });
    ASSERT_TRUE(FramesUntil([&] { return answered; }));

    const auto request = server.WaitForRequest(0);
    EXPECT_TRUE(request.headers.at("content-type").starts_with("multipart/form-data"));
    const auto field = request.body.find("name=\"k\"\r\n\r\nv\r\n");
    const auto data = request.body.find("name=\"bin_data\"");
    EXPECT_NE(field, std::string::npos);
    ASSERT_NE(data, std::string::npos);
    EXPECT_LT(field, data);
    // The search starts at the name found above, so the raw bytes must come after the header of
    // the data field.
    EXPECT_NE(request.body.find(std::string("\r\n\r\n\xff\0bytes\r\n", 11), data), std::string::npos);
}

TEST_F(Http, AJsonPostAnswersTheBodyOrAnEmptyObjectAndNeverTheErrorBody)
{
    server.Serve("/login", Server::Reply::Text(R"({"token":"t"})"));
    server.Serve("/refused", Server::Reply::Text(R"({"error":"no"})", 500));

    std::map<std::string, std::string> replies;
    for (const char* path : {"/login", "/refused"})
        network->UploadPost(server.Url(path), R"({"user":"u"})",
                            [&replies, path](const std::string& text) { replies[path] = text; });
    ASSERT_TRUE(FramesUntil([&] { return replies.size() == 2; }));

    EXPECT_EQ(replies["/login"], R"({"token":"t"})");
    // A failed post hands its callback an empty JSON object, so a caller that parses the text
    // still gets an object. The reason goes to the error log instead.
    EXPECT_EQ(replies["/refused"], "{}");
    EXPECT_EQ(log.Of(Runtime::LogType::Error),
              (std::vector<std::string>{"Login Error: HTTP/1.1 500 Internal Server Error"}));
    for (const auto& request : server.Requests())
    {
        EXPECT_EQ(request.body, R"({"user":"u"})");
        EXPECT_EQ(request.headers.at("content-type"), "application/json");
        EXPECT_EQ(request.headers.at("app-version"), "V1");
    }
}

TEST_F(Http, ARequestEndsWithTheComponentThatRunsItAndAnswersNothing)
{
    Server::Reply silent;
    // With a server that stays silent, no real reply can set `answered`, so a call of the handler
    // could come only from the way the request is ended.
    silent.neverAnswer = true;
    server.Serve("/silent", silent);

    bool answered = false;
    network->SendRequest(server.Url("/silent"), [&](const std::shared_ptr<Runtime::WebRequest>&) { answered = true; });
    // Waits until the request is on the server, so that the removal below hits a running request
    // and not one still to be sent.
    ASSERT_TRUE(FramesUntil([&] { return !server.Requests().empty(); }));
    Frame();
    EXPECT_FALSE(answered);

    facade->RemoveManager(Constant::THREAD_MANAGER);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Steps the world directly, at a sixtieth of a second a frame, to give a late answer three
        // frames in which to show up.
        World().BeginFrame(1.0 / 60);
        World().Update();
        World().LateUpdate();
    }
    EXPECT_FALSE(answered);
}

TEST_F(Http, AnHttpsRequestSucceedsOnlyWithATrustedCertificateIssuedForItsHost)
{
    server.Serve("/secret", Server::Reply::Text("secret"));
    // The second argument is the host that the certificate is issued for. The first matches the
    // address the request goes to, the second does not.
    Testing::HttpsTestServer trusted(server, "IP:127.0.0.1");
    Testing::HttpsTestServer elsewhere(server, "DNS:elsewhere.invalid");
    struct Case
    {
        std::string url;
        std::string certificates;
        bool succeeds;
    };
    const Case cases[] = {
        {trusted.Url("/secret"), trusted.CertificateFile(), true},
        // The system's authorities never signed it.
        {trusted.Url("/secret"), "", false},
        // Signed by a trusted authority, for another host.
        {elsewhere.Url("/secret"), elsewhere.CertificateFile(), false},
    };
    for (const auto& https : cases)
    {
        // The certificate file is a static setting shared by all requests, so each case waits for
        // its reply before the next one changes it.
        Runtime::WebSettings::SetCertificateFile(https.certificates);
        std::optional<Reply> reply;
        network->SendRequest(https.url, [&](const std::shared_ptr<Runtime::WebRequest>& request) {
            reply = Reply{request->Error(), request->Text()};
        });
        ASSERT_TRUE(FramesUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(!reply->error, https.succeeds) << https.url << " " << reply->error.value_or("");
        EXPECT_EQ(reply->text, https.succeeds ? "secret" : "") << https.url;
    }
    // The setting would outlive this test and change which servers later tests trust.
    Runtime::WebSettings::SetCertificateFile("");
    // The one request is that of the first case. A refused certificate ends the connection before
    // the path is sent, so the other two leave no trace on the server.
    EXPECT_EQ(server.Requests().size(), 1u);
}
