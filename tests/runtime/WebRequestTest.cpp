/*
 * Exercises web requests end to end against a loopback server and, for local addresses, against
 * the application's package folder. A typical test serves a reply, sends a request, steps the
 * application's frames until it is done and then reads its error, code and body, or the server's
 * record of what reached it. Requests that must be seen unfinished, or finished without a frame,
 * are sent directly instead of through the fixture's loop. gtest builds the fixture anew for each
 * test, so replies and recorded requests do not carry over.
 */
#include "WebRequestFixture.h"

#include <gtest/gtest.h>

using Runtime::WebRequest;
using Server = Testing::HttpTestServer;
using Testing::WebRequests;

TEST_F(WebRequests, GetsABodyAndFollowsRedirects)
{
    server.Serve("/file", Server::Reply::Text("hello"));
    server.Serve("/moved", Server::Reply::Redirect(server.Url("/file")));

    // The query in the second path has no part in choosing the reply: "/moved?x=1" gets what is
    // served at "/moved".
    for (const char* path : {"/file", "/moved?x=1"})
    {
        const auto request = Finish(WebRequest::Get(server.Url(path)));
        EXPECT_FALSE(request->Error()) << path << ": " << request->Error().value_or("");
        EXPECT_EQ(request->ResponseCode(), 200);
        EXPECT_EQ(request->Text(), "hello");
        EXPECT_EQ(request->Data(), "hello");
    }
    // The last request on record is for the redirect's target, so the client followed it with a
    // request of its own, without the "x=1" of the first.
    EXPECT_EQ(server.Requests().back().target, "/file");
}

TEST_F(WebRequests, AnErrorStatusOrACutBodyIsAnErrorAndKeepsWhatArrived)
{
    server.Serve("/fails", Server::Reply::Text("oops", 500));
    Server::Reply cut = Server::Reply::Text("0123456789");
    // The reply breaks off after 4 of its 10 bytes, which leaves "0123" to be read below.
    cut.cutAfter = 4;
    server.Serve("/cut", cut);

    const auto failed = Finish(WebRequest::Get(server.Url("/fails")));
    // For an error status the error is the status line itself, and the code and the body stay
    // readable beside it.
    EXPECT_EQ(failed->Error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(failed->ResponseCode(), 500);
    EXPECT_EQ(failed->Text(), "oops");

    const auto short_ = Finish(WebRequest::Get(server.Url("/cut")));
    ASSERT_TRUE(short_->Error());
    EXPECT_EQ(short_->Text(), "0123");

    // Nothing is served under this path, so the 404 is the server's own answer.
    const auto unknown = Finish(WebRequest::Get(server.Url("/unknown")));
    EXPECT_EQ(unknown->Error(), "HTTP/1.1 404 Not Found");
}

TEST_F(WebRequests, ARequestThatIsNeverAnsweredKeepsTheFrameGoingUntilItIsAborted)
{
    Server::Reply silent;
    silent.neverAnswer = true;
    server.Serve("/silent", silent);
    server.Serve("/quick", Server::Reply::Text("quick"));

    const auto waiting = WebRequest::Get(server.Url("/silent"))->SendWebRequest();
    // Stepping stops once the server has the request on record, so the request is known to hang
    // there and not to be still unsent. A request that is done too early also ends the wait, and
    // the check after the quick request then reports it.
    ASSERT_TRUE(Testing::StepUntil([&] { application->RunFrame(1.0 / 60); },
                                   [&] { return waiting->IsDone() || !server.Requests().empty(); }));
    // Another request gets through while the first hangs.
    const auto quick = Finish(WebRequest::Get(server.Url("/quick")));
    EXPECT_EQ(quick->Text(), "quick");
    EXPECT_FALSE(waiting->IsDone());

    // Aborting takes effect within the call: no frame runs between it and the checks.
    waiting->Abort();
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_EQ(waiting->Error(), "Request aborted");
}

TEST_F(WebRequests, PostsFormsAndBodies)
{
    server.Serve("/post", Server::Reply::Text("posted"));

    Runtime::WebForm text;
    // Characters that have a meaning in a form body must arrive escaped: the space as %20, "&" as
    // %26 and "=" as %3D.
    text.AddField("a", "1 & 2");
    text.AddField("b", "=");
    const auto form = Finish(WebRequest::Post(server.Url("/post"), text));
    EXPECT_EQ(form->Text(), "posted");

    Runtime::WebForm binary;
    binary.AddField("name", "value");
    // The length is given because the data begins with a zero byte; from the literal alone the
    // string would be empty.
    binary.AddBinaryData("bin_data", std::string("\0\1\2", 3));
    Finish(WebRequest::Post(server.Url("/post"), binary));

    const auto json = WebRequest::Post(server.Url("/post"), R"({"k":1})", "application/json");
    json->SetRequestHeader("app-version", "V1");
    Finish(json);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, "a=1%20%26%202&b=%3D");

    // One binary field turns the whole form into multipart, the plain field included. The
    // boundary's value is left open.
    EXPECT_TRUE(requests[1].headers.at("content-type").starts_with("multipart/form-data; boundary="));
    EXPECT_NE(requests[1].body.find("Content-Disposition: form-data; name=\"name\"\r\n\r\nvalue\r\n"),
              std::string::npos);
    // The test gave neither a file name nor a content type, so these are the defaults.
    EXPECT_NE(requests[1].body.find("name=\"bin_data\"; filename=\"file.dat\"\r\nContent-Type: "
                                    "application/octet-stream\r\n\r\n" +
                                    std::string("\0\1\2", 3) + "\r\n"),
              std::string::npos);

    EXPECT_EQ(requests[2].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[2].headers.at("app-version"), "V1");
    EXPECT_EQ(requests[2].body, R"({"k":1})");
}

TEST_F(WebRequests, ReadsThePackageThroughItsOwnAddressesAtOnce)
{
    const std::string package = application->DataPath();
    // Three spellings of one file: the jar form names the assets folder, while StreamingAssets and
    // Raw each stand for it.
    for (const std::string& url : {"jar:file://" + package + "!/assets/conf/version.txt",
                                   package + "/StreamingAssets/conf/version.txt", package + "/Raw/conf/version.txt"})
    {
        const auto request = WebRequest::Get(url)->SendWebRequest();
        // No frame has run since the sending, so the read must already be complete here.
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_FALSE(request->Error()) << url;
        EXPECT_EQ(request->Text(), "1.0.2.3.4") << url;
    }
    // The second address leads to an app.json that does exist in the package, so a missing file
    // cannot be the reason for its error.
    for (const std::string& url :
         {"jar:file://" + package + "!/assets/missing.txt", "jar:file://" + package + "!/assets/../app.json",
          std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x")})
    {
        const auto request = WebRequest::Get(url)->SendWebRequest();
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_TRUE(request->Error()) << url;
        EXPECT_EQ(request->Text(), "") << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebRequests, ASlowBodyArrivesWholeWhileTheFramesGoOn)
{
    Server::Reply slow = Server::Reply::Text(Server::GeneratedBody(4000));
    slow.pieceSize = 1000;
    slow.pieceDelayMilliseconds = 20;
    server.Serve("/slow", slow);

    const auto request = WebRequest::Get(server.Url("/slow"))->SendWebRequest();
    int frames = 0;
    ASSERT_TRUE(Testing::StepUntil(
        [&] {
            application->RunFrame(1.0 / 60);
            ++frames;
        },
        [&] { return request->IsDone(); }));
    EXPECT_FALSE(request->Error());
    EXPECT_EQ(request->Text(), Server::GeneratedBody(4000));
    // The server paused three times; a frame that waited for it would have been one of very few.
    EXPECT_GT(frames, 10);
}

TEST_F(WebRequests, AtTheEndRequestsAlreadySentGetTheirMomentToFinish)
{
    Server::Reply slow = Server::Reply::Text(std::string(4 * 64, 's'));
    slow.pieceSize = 64;
    slow.pieceDelayMilliseconds = 50;
    server.Serve("/slow", slow);
    Server::Reply silent;
    silent.neverAnswer = true;
    server.Serve("/silent", silent);

    // No frame runs between the sending and End, so whatever the slow reply still needs, about 150
    // ms for its four pieces, has to happen inside End.
    const auto finishing = WebRequest::Get(server.Url("/slow"))->SendWebRequest();
    const auto hanging = WebRequest::Get(server.Url("/silent"))->SendWebRequest();
    application->End();
    EXPECT_TRUE(finishing->IsDone()) << "sent before the end, finished during it";
    EXPECT_FALSE(finishing->Error());
    EXPECT_EQ(finishing->Text().size(), 4u * 64);
    EXPECT_FALSE(hanging->IsDone()) << "one that does not finish in time is left to its owner, and the end goes on";
    hanging->Abort();
}
