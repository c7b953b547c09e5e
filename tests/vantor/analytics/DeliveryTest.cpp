// The whole road of an event: a framework message, its observer, the analytics service, and what the ByteBrew
// stand-in records and the back end on loopback receives.

#include "base/Json.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/analytics/AnalyticsObserverManager.h"
#include "vantor/analytics/ByteBrewApi.h"
#include "vantor/analytics/CloudAnalyticsObserver.h"
#include "vantor/analytics/EconomyAnalyticsObserver.h"
#include "vantor/analytics/FrontendAnalyticsObserver.h"
#include "vantor/analytics/GeneralAnalyticsObserver.h"
#include "vantor/analytics/PlayFabAnalyticsConsumer.h"
#include "vantor/cloud/CloudFixture.h"

#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>

namespace
{

using namespace Vantor;

// One case: a message with its parameters, and the name and body of the event it should become.
// `body` is a JSON fragment without braces, because the test puts `COMMON` and the event name
// behind it with commas of its own; it must neither be empty nor end in a comma.
struct Row
{
    const char* message;
    std::vector<std::pair<const char*, Base::Value>> parameters;
    const char* event;
    /// The event's own properties, in order, as the back end receives them.
    const char* body;
};

/// The body as ByteBrew takes it: every value as its text, none as null.
boost::json::object AsTexts(const boost::json::object& body)
{
    // Filled in the order of `body`. A boost::json::object keeps the order of insertion, and the
    // test compares written text, so another order would count as a difference.
    boost::json::object texts;
    for (const auto& [key, value] : body)
    {
        // The last branch takes the value for a number that is no int64; an array or an object
        // there makes `to_number` throw. For example, true becomes "True" and the integer 2
        // becomes "2", while null stays null.
        if (value.is_null())
            texts[key] = nullptr;
        else if (value.is_bool())
            texts[key] = value.as_bool() ? "True" : "False";
        else if (value.is_string())
            texts[key] = value.as_string();
        else if (value.is_int64())
            texts[key] = std::to_string(value.as_int64());
        else
            texts[key] = Base::Value(value.to_number<double>()).ToString();
    }
    return texts;
}

// Reads the recorded calls back from disk. The path names `home-a`, so it fits a test that has
// started device "a".
class Delivery : public CloudTesting::CloudFixture
{
protected:
    /// What the ByteBrew stand-in recorded of custom events, in order, as "name {parameters}".
    std::vector<std::string> ByteBrewEvents()
    {
        std::vector<std::string> events;
        // No file means that no call was recorded, which gives an empty list and not an error.
        const auto path = folder / "home-a/outside-calls.jsonl";
        if (!std::filesystem::exists(path))
            return events;
        const auto text = folder.Read("home-a/outside-calls.jsonl");
        std::size_t start = 0;
        // Takes complete lines: text behind the last line break is left out, so a half-written
        // record does not reach the parser.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const auto line = Base::ParseJson(std::string_view(text).substr(start, end - start)).as_object();
            // The file may hold other calls as well; skipping them keeps the list comparable with
            // the table, row by row.
            if (line.at("method").as_string() != "NewCustomEvent")
                continue;
            // The first argument is the event's name, the second its parameters. `at` throws if
            // either is absent, which fails the test at once.
            const auto& arguments = line.at("arguments").as_array();
            events.push_back(std::string(arguments.at(0).as_string()) + " " + Base::WriteJson(arguments.at(1)));
        }
        return events;
    }
};

// The properties shared by the events, without a comma at either end. Their order is part of the
// check. `days_since_install` is 0 because the device starts without an earlier install date.
const std::string COMMON = R"("deviceType":"Handheld","operatingSystem":"Other","platform":"Android",)"
                           R"("bundle_id":"com.zentha.game","days_since_install":0,"engine_version":"1.0.0",)"
                           R"("game_id":"zentha","game_version":"1.0.0","release_scheme":"development")";

} // namespace

// Sends the table through real observers and compares both receivers with bodies built from the
// same rows: ByteBrew with values as texts, the back end with their JSON types.
TEST_F(Delivery, EachMessageReachesByteBrewAndTheBackEndAsItsEvent)
{
    StartDevice("a");
    // Comes back as `game_id` in `COMMON`; the two must agree.
    Add<AnalyticsObserverManager>([](auto& manager) { manager.gameID = "zentha"; });
    Add<GeneralAnalyticsObserver>();
    Add<FrontendAnalyticsObserver>();
    Add<CloudAnalyticsObserver>();
    Add<EconomyAnalyticsObserver>();
    Add<ByteBrewApi>([](ByteBrewApi& api) { api._sendTechnicalTestMessages = false; });
    Add<PlayFabAnalyticsConsumer>([](auto& consumer) { consumer.shouldConsumeCustomEvents = true; });
    bool loggedIn = false;
    // A failed login is reported with its own text here; the wait below then fails too, since
    // `loggedIn` stays false.
    Services::PlayFabClientAPI::LoginWithCustomID(
        {"device-a", true}, [&](const Services::LoginResult&) { loggedIn = true; },
        [](const Services::PlayFabError& error) { ADD_FAILURE() << error.GenerateErrorReport(); });
    // The manager must be ready before the first dispatch: until then events are queued, and the
    // ByteBrew record is read right after the loop with no frame in between.
    ASSERT_TRUE(RunUntil([&] {
        return loggedIn && ByteBrewApi::exists() && AnalyticsObserverManager::exists() &&
               AnalyticsObserverManager::instance()->systemStatus() == SystemStatus::ready;
    }));

    auto video = std::make_shared<RewardedVideoRequest>();
    video->analyticsOrigin = "shop";
    video->analyticsReason = "double";
    // Completed but not interacted with. The event writes such flags as 1 for yes and 2 for no,
    // hence `ad_watch_completed` 1 and `ad_clicked` 2 in the last row.
    auto closed = std::make_shared<RewardedVideoResponse>(true, video, SdkInfo{"ads", "2.1"});
    closed->network = "net";
    auto gameCenter = std::make_shared<GameCenterAuthenticator>();
    gameCenter->assetName = "GameCenter";
    const std::vector<Row> table{
        {"notableError",
         {{"errorType", "save"}, {"errorDescription", "disk"}},
         "notableError",
         R"("error_type":"save","error_description":"disk")"},
        {"localNotificationReceived",
         {{"notificationName", "chest"}},
         "notificationOpened",
         R"("notificationName":"chest","notificationLaunch":true,"communicationState":"DELIVERED")"},
        {"technicalTest",
         {{"technicalTestName", "probe"}},
         "technicalTest",
         R"("technical_test_name":"probe","technical_test_message":null)"},
        {"uiInteraction",
         {{"uiAction", "tap"}, {"uiLocation", "home"}, {"uiName", "play"}, {"uiType", "button"}},
         "uiInteraction",
         R"("ui_action":"tap","ui_location":"home","ui_name":"play","ui_type":"button")"},
        {"cloudAuthenticationEvent:Linked",
         {{"authenticator", gameCenter}},
         "cloudSaveConnectAction",
         R"("cloud_connect_platform":"GameCenter","cloud_connect_action":"linkAccount")"},
        {"cloudConflictResolved",
         {{"resolution", EnumToValue(CloudConflictResolution::useRemote)}},
         "cloudSaveResolved",
         R"("cloud_save_resolve_reason":"useRemote")"},
        {"cloudAuthenticationEvent:IdChanged",
         {{"isNew", true}, {"previousID", "old"}},
         "cloudUserIDChanged",
         R"("previous_cloud_user_id":"old","cloud_user_id_change_reason":"newID")"},
        {"vantor:rewardedVideoClosed",
         {{"response", closed}},
         "adClose",
         R"("ad_adapter":"net","ad_clicked":2,"ad_placement_type":"shop","ad_sdk":"ads","ad_sdk_version":"2.1",)"
         R"("ad_type":"rewardedVideo","ad_watch_completed":1,"ad_watch_reason":"double")"},
    };

    // The same expectations in two forms, both in the order of the table.
    std::vector<std::string> atBackEnd;
    std::vector<std::string> atByteBrew;
    for (const auto& row : table)
    {
        // A new dictionary for each row, so that no parameter of an earlier message shows up in a
        // later event.
        auto parameters = std::make_shared<SmartDictionary>();
        for (const auto& [key, value] : row.parameters)
            parameters->Set(key, value);
        Messenger::Dispatch(row.message, parameters);
        // Parsed and written again, so that both sides of the comparison have the same spacing and
        // escapes. The row's properties come first, then the common ones, then
        // `client_event_name`.
        const auto body = Base::ParseJson(std::string("{") + row.body + "," + COMMON + ",\"client_event_name\":\"" +
                                          row.event + "\"}")
                              .as_object();
        atBackEnd.push_back(std::string(row.event) + " " + Base::WriteJson(body));
        atByteBrew.push_back(std::string(row.event) + " " + Base::WriteJson(AsTexts(body)));
    }
    EXPECT_EQ(ByteBrewEvents(), atByteBrew) << "in the order they were sent";

    // Waits for the exact number of events and for the client's calls to end; one event too many
    // fails here as well as one too few.
    ASSERT_TRUE(RunUntil(
        [&] { return backEnd.Events().size() == table.size() && Services::PlayFabClientAPI::PendingCalls() == 0; }));
    std::vector<std::string> received;
    for (const auto& event : backEnd.Events())
        received.push_back(event.name + " " + Base::WriteJson(event.body));
    // The client's calls run side by side, so the back end may receive them in any order.
    std::sort(received.begin(), received.end());
    // Sorted like the received lines, so that the comparison is of content and not of arrival.
    std::sort(atBackEnd.begin(), atBackEnd.end());
    EXPECT_EQ(received, atBackEnd);
}
