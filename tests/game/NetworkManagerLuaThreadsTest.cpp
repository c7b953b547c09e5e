// A script's request to a server that goes quiet still reaches its function, with the time-out as its error.

#include "NetworkLuaFixture.h"
#include "runtime/io/WebSettings.h"

using Server = Testing::HttpTestServer;
using Testing::Network;

TEST_F(Network, ARequestToAServerThatGoesQuietCallsTheErrorFunction)
{
    // Shortened before the first request, so that the waits end after about 300 ms of silence.
    Runtime::WebSettings::SetStallTimeout(std::chrono::milliseconds(300));
    server.Serve("/silent", Server::Reply::Silent());
    server.Serve("/head", Server::Reply::Stalled("never sent"));
    // `failed` keeps only the fixed opening of the time-out message, so the rest of the text may
    // vary. Another error would be noted in full and fail the comparison. UploadPost has no error
    // function, so its own function is called even after the time-out, and notes `{}`.
    Run("local function failed(text) note(string.match(text, '^Timeout was reached') or text) end\n"
        "network:SendRequest('" +
        server.Url("/silent") +
        "', note, failed)\n"
        "network:SendRequest('" +
        server.Url("/head") +
        "', note, failed)\n"
        "network:SendPostRequest('" +
        server.Url("/silent") +
        "', 'a|1', note, failed)\n"
        "network:UploadPost('" +
        server.Url("/head") +
        "', '{}', note)\n"
        "return ''");
    ASSERT_TRUE(FramesUntilHeard(4));
    EXPECT_EQ(Run("table.sort(heard) return table.concat(heard, ',')"),
              "Timeout was reached,Timeout was reached,Timeout was reached,{}");
}
