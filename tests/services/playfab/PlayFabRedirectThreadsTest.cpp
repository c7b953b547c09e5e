// A back end whose answer redirects the call: the session ticket goes nowhere but the back end's own origin.

#include "services/playfab/PlayFabFixture.h"
#include "support/HttpTestServer.h"

namespace
{

using namespace Services;
using Server = Testing::HttpTestServer;

class PlayFabRedirect : public PlayFabTesting::PlayFabFixture
{};

} // namespace

// Only a redirect within the back end's own origin may be followed; each refused one must surface
// as a ConnectionError without a request reaching the other server.
TEST_F(PlayFabRedirect, TheTicketFollowsNoRedirectToAnotherHostOrPlainHttp)
{
    Start();
    // The login has to come before BaseUrl changes, since it needs the fixture's back end; `front`
    // knows no login path and would answer 404.
    LogIn();
    const std::string ticketHolder = PlayFabSettings::BaseUrl;
    Server front;
    Server elsewhere;
    const std::string title = R"({"code":200,"status":"OK","data":{"Data":{"motd":"hello"}}})";
    elsewhere.Serve("/Client/GetTitleData", Server::Reply::Text(title));
    front.Serve("/Client/Moved", Server::Reply::Text(title));
    const std::string otherHost = "localhost:" + std::to_string(elsewhere.Port());

    struct Case
    {
        const char* why;
        Server::Reply reply;
        bool succeeds;
    };
    // `elsewhere` speaks no TLS, so following the https redirect would fail as well; the check of
    // the message below is what tells a refusal from a failed connection.
    const Case cases[] = {
        {"another host over plain http", Server::Reply::Redirect("http://" + otherHost + "/Client/GetTitleData", 307),
         false},
        {"another host over https", Server::Reply::Redirect("https://" + otherHost + "/Client/GetTitleData", 308),
         false},
        {"another port of this host", Server::Reply::Redirect(elsewhere.Url("/Client/GetTitleData"), 307), false},
        {"the back end's own origin", Server::Reply::Redirect("/Client/Moved", 307), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        front.Serve("/Client/GetTitleData", c.reply);
        PlayFabSettings::BaseUrl = front.Url("");
        std::optional<GetTitleDataResult> result;
        std::optional<PlayFabError> error;
        PlayFabClientAPI::GetTitleData(
            {}, [&](const GetTitleDataResult& value) { result = value; },
            [&](const PlayFabError& value) { error = value; });
        ASSERT_TRUE(RunUntil([&] { return result || error; }));
        EXPECT_EQ(result.has_value(), c.succeeds);
        if (error)
        {
            EXPECT_EQ(error->Error, PlayFabErrorCode::ConnectionError);
            EXPECT_EQ(error->HttpCode, c.reply.status);
            EXPECT_NE(error->ErrorMessage.find("redirects to another host or to plain http"), std::string::npos)
                << error->ErrorMessage;
        }
        else
        {
            EXPECT_EQ(result->Data.at("motd"), "hello");
            // The followed request comes after the redirected one, so it is the last that `front`
            // recorded. The server stores header names in lower case, hence the spelling of the
            // key.
            const auto moved = front.Requests().back();
            EXPECT_EQ(moved.target, "/Client/Moved");
            EXPECT_FALSE(moved.headers.at("x-authorization").empty());
        }
    }
    // The server records a request before it looks up the path, so a request for any path would
    // show here.
    EXPECT_TRUE(elsewhere.Requests().empty()) << "the ticket went elsewhere";
    PlayFabSettings::BaseUrl = ticketHolder;
}
