// A payment and a rewarded video from Lua to the publisher SDK's stand-in and back: the exact bean the SDK receives,
// and the exact result strings the script gets for the replies fed through "MAIN_SETTING".

#include "PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using Testing::Quote;

// Builds one line of the player's input file, which hands the text to SdkCallBack of MAIN_SETTING
// on the given frame. Quotation marks are the one thing escaped, so {"code":0} becomes
// {\"code\":0}, and the text must hold no backslash or line break.
std::string Reply(int frame, const std::string& text)
{
    std::string escaped;
    for (const char c : text)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return R"({"frame":)" + std::to_string(frame) + R"(,"object":"MAIN_SETTING","method":"SdkCallBack","text":")" +
           escaped + "\"}\n";
}

// Packs a small game whose script makes a purchase and starts a rewarded video, then plays it with
// scripted replies. The script quits at its third result, so a test's replies must produce three,
// or the run goes on to its frame limit.
struct Payment : testing::Test
{
    Testing::TemporaryFolder folder;
    // Built from folder, which therefore has to be declared above it.
    std::string home = folder / "home";

    Payment()
    {
        folder.Write("password.txt", "e2e-password\n");
        folder.Write("content/app.json", R"({"name":"zentha"})");
        folder.Write("content/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"Zentha",
                                                  "LuaBundlePassword":"e2e-password"},
                                                 {"class":"Pelloran_SDK_Manager"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"},{"class":"ProductAnalytics"}]}]})");
        // The start-up shows its extraction panel, so the package carries the sample's panels.
        std::filesystem::create_directories(folder / "content/resources");
        // A recursive copy creates the ui folder but not its parents, hence the folder made just
        // before.
        std::filesystem::copy(Testing::SourcePath("sample/content/resources/ui"), folder / "content/resources/ui",
                              std::filesystem::copy_options::recursive);
        folder.Write("content/resources/conf/version.txt", "1.0.3.20260101.RC");
        folder.Write("content/resources/conf/envconf.txt", "LuaBundleMode=1\nOpenSDK=1\n");
        // Defines the tables that main.lua hangs its two functions on; without them those
        // assignments would index nil.
        folder.Write("content/Lua/corvane/corvane.lua", "CE = {Director = {}, FUNCTION = {SDK_MANAGER = {}}}");
        // The script starts both, then quits once both results are in.
        folder.Write("content/Lua/game/main.lua", R"(
            local results = 0
            function CE.Director.OnStartup()
                local facade = CorvaneEngine.Facade.SharedInstance()
                if facade.DatabaseManager:GetInt("extracted", 0) == 0 then
                    facade.DatabaseManager:SetInt("extracted", 1)
                    Runtime.Application.Quit()
                    return
                end
                local sdk = CorvaneEngine.SdkManager.Instance
                sdk:StartPurchase("com.zorvik.morthaven.onceGift06", "g1", "o7")
                sdk:StartRewardedVideo("shop")
                print("started")
            end
            function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text)
                print("result " .. text)
                results = results + 1
                if results == 3 then Runtime.Application.Quit() end
            end)");
    }

    /// The first run extracts the resources, in as many frames as the machine needs; the script then ends it at
    /// once. The second run reaches the scripts on a fixed frame, so the replies can be scripted by frame.
    Testing::PlayerRun Play(const std::string& input)
    {
        const std::string package = folder / "package.zip";
        const std::string command = Quote(Testing::ProgramPath("zentha-pack")) + " " + Quote(folder / "content") + " " +
                                    Quote(package) + " --zip --password-file " + Quote(folder / "password.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // The first run gets an empty input, so that no reply is used up while it is still
        // extracting.
        folder.Write("input.jsonl", "");
        const auto first = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames",
                                               "200000", "--input", folder / "input.jsonl"});
        EXPECT_EQ(first.status, 0) << first.errors;
        folder.Write("input.jsonl", input);
        // With the same home, the script finds its extracted flag set to 1 and goes on to the
        // purchase and the video instead of quitting. The frame limit is an upper bound, since the
        // script ends the run.
        auto run = Testing::RunPlayer({"--package", package, "--home", home, "--step", "0.02", "--frames", "200000",
                                       "--input", folder / "input.jsonl"});
        EXPECT_EQ(run.status, 0) << run.errors;
        return run;
    }
};

} // namespace

// Codes 0.4 and 4294967296 would both turn into 0, which means success, if the fraction were cut
// off or just the low 32 bits were kept. Accepted, they would also use up two of the script's
// three results, and later ones would be missing. onShow yields no result, so the three are orders
// o7 and o8 and the video.
TEST_F(Payment, TheSdkGetsTheBeanAndTheScriptGetsTheResultsOfItsReplies)
{
    // The scripts start on the first frame of the second run; the script ends the run itself.
    const auto run = Play(
        Reply(10, "not json") +
        Reply(11, R"({"funcName":"play","result":{"code":0.4,"content":{"gameOrderSn":"o7","cPExtra":"g1"}}})") +
        Reply(12, R"({"funcName":"play","result":{"code":4294967296,"content":{"gameOrderSn":"o7"}}})") +
        Reply(13, R"({"funcName":"play","result":{"code":0,"msg":"ok","content":{"itemCode":"com.pelloran.kx1499",)"
                  R"("gameOrderSn":"o7","cPExtra":"g1"}}})") +
        Reply(14, R"({"funcName":"play","result":{"code":null,"content":{"gameOrderSn":"o8","cPExtra":"g|2"}}})") +
        Reply(15, R"({"funcName":"showRewarded","result":{"code":0,"msg":"onShow"}})") +
        Reply(16, R"({"funcName":"showRewarded","result":{"code":0,"msg":"onReward"}})"));

    ASSERT_NE(run.output.find("\nstarted\n"), std::string::npos) << run.output;
    // Points at the line break before the first result, so the match at offset 1 below shows that
    // nothing was reported ahead of order o7.
    const auto first = run.output.find("\nresult ");
    ASSERT_NE(first, std::string::npos) << run.output;
    // Unreadable replies reach nothing; a missing or null code is 99; fields go as they stand.
    EXPECT_EQ(run.output.substr(first).find("result Purchase|Success|o7|g1|0\n"), 1u) << run.output;
    // The bar in g|2 is not escaped, so this line has six parts where the one above has five.
    EXPECT_NE(run.output.find("\nresult Purchase|Fail|o8|g|2|99\n"), std::string::npos) << run.output;
    // The reply does not carry this name; shop is what the script passed to StartRewardedVideo.
    EXPECT_NE(run.output.find("\nresult AD|Success|shop\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("E Invalid JSON format: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("E Error parsing JSON: "), std::string::npos) << run.output;

    const auto calls = folder.Read("home/outside-calls.jsonl");
    // The object and method named here are the ones that Reply addresses.
    EXPECT_NE(calls.find(R"({"sdk":"publisher","method":"adInit","arguments":["MAIN_SETTING","SdkCallBack"]})"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find(R"({"sdk":"publisher","method":"gameLogin","arguments":["login"]})"), std::string::npos);
    // The bean travels as JSON text inside the arguments, hence the escaped quotation marks. The
    // script's o7 and g1 arrive as GameOrderSn and CPExtra, its product name goes out as a
    // different ItemCode, and the role and server fields carry values that the script did not
    // give.
    EXPECT_NE(calls.find(R"({"sdk":"publisher","method":"play","arguments":["play","{\"GameOrderSn\":\"o7\",)"
                         R"(\"RoleId\":\"1\",\"RoleName\":\"1\",\"ServerId\":\"1\",\"PayWith\":null,)"
                         R"(\"RoleVipLv\":\"0\",\"RoleLv\":\"0\",\"ServerName\":\"1\",)"
                         R"(\"ItemCode\":\"com.pelloran.kx1499\",\"RoleCreateTime\":\"0\",\"CPExtra\":\"g1\"}"]})"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find(R"({"sdk":"publisher","method":"showRewarded","arguments":["showRewarded"]})"),
              std::string::npos);
    EXPECT_NE(calls.find(R"("eventKey\":\"start_loading\",\"valuse\":null)"), std::string::npos) << calls;
    EXPECT_NE(calls.find(R"({"sdk":"analytics","method":"StartAnalytics")"), std::string::npos) << calls;
}

// The three results are the early purchase, one video and the purchase on frame 12. The second
// onReward, on frame 11, must give an error line and no result; if it counted, it would be the
// third and the script would quit before the last order.
TEST_F(Payment, AReplyThatComesBeforeTheScriptsStartReachesThemOnceTheyHave)
{
    // Input reaches the first frame at its start, before the start-up command has run the scripts.
    const auto run =
        Play(Reply(1, R"({"funcName":"play","result":{"code":0,"content":{"gameOrderSn":"o0","cPExtra":"g0"}}})") +
             Reply(10, R"({"funcName":"showRewarded","result":{"code":0,"msg":"onReward"}})") +
             Reply(11, R"({"funcName":"showRewarded","result":{"code":0,"msg":"onReward"}})") +
             Reply(12, R"({"funcName":"play","result":{"code":0,"content":{"gameOrderSn":"o7","cPExtra":"g1"}}})"));
    // Positions in the output stand for order in time. Each is checked against npos before it is
    // compared, as npos is the largest value and would pass for a late position.
    const auto started = run.output.find("\nstarted\n");
    ASSERT_NE(started, std::string::npos) << run.output;
    const auto early = run.output.find("\nresult Purchase|Success|o0|g0|0\n");
    ASSERT_NE(early, std::string::npos) << run.output;
    EXPECT_LT(started, early) << "delivered once the scripts have started";
    const auto rewarded = run.output.find("\nresult AD|Success|shop\n");
    ASSERT_NE(rewarded, std::string::npos) << run.output;
    EXPECT_LT(early, rewarded);
    EXPECT_EQ(run.output.find("\nresult AD|", rewarded + 1), std::string::npos) << "one credit a video";
    // Searching from the video result shows that this purchase came after it, so the surplus
    // reward did not stop later replies.
    EXPECT_NE(run.output.find("\nresult Purchase|Success|o7|g1|0\n", rewarded), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("E Error parsing JSON: A rewarded video answered, but none was started"),
              std::string::npos)
        << run.output;
}
