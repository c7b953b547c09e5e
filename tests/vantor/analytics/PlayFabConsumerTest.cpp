/*
 * Drives analytics events through a simulated device and checks what reaches the fake back end.
 * StartLoggedIn builds the chain of manager, observer and consumer and logs in. Tests then log
 * events through Messenger or AnalyticsService and run frames until the back end has counted them
 * and no client call is pending. Written turns the recorded events into sorted text for exact
 * comparison. The production flag is a static that outlives a test, so the code that sets it also
 * puts it back to false.
 */
#include "base/Json.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "vantor/analytics/AnalyticsObserverManager.h"
#include "vantor/analytics/AnalyticsTesting.h"
#include "vantor/analytics/GeneralAnalyticsObserver.h"
#include "vantor/analytics/PlayFabAnalyticsConsumer.h"
#include "vantor/analytics/TindlePlayFabAnalyticsDecorator.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/cloud/CloudFixture.h"

#include <algorithm>

namespace
{

using namespace Vantor;

class PlayFabConsumer : public CloudTesting::CloudFixture
{
protected:
    /// A logged-in device with the observer manager, the general observer and the back end's consumer.
    void StartLoggedIn(bool consume = true)
    {
        StartDevice("a");
        manager = Add<AnalyticsObserverManager>([](auto& manager) { manager.gameID = "zentha"; });
        Add<GeneralAnalyticsObserver>();
        consumer = Add<PlayFabAnalyticsConsumer>([&](auto& consumer) { consumer.shouldConsumeCustomEvents = consume; });
        bool loggedIn = false;
        // LoginWithCustomID answers through callbacks, so loggedIn is captured by reference and
        // polled in the wait below. A refused login is reported with the service's own text as
        // well as by the wait running out.
        Services::PlayFabClientAPI::LoginWithCustomID(
            {"device-a", true}, [&](const Services::LoginResult&) { loggedIn = true; },
            [](const Services::PlayFabError& error) { ADD_FAILURE() << error.GenerateErrorReport(); });
        // ASSERT_TRUE can stand only in a function returning void, so the manager and consumer are
        // handed over through members. Both conditions are needed: login and the manager's start
        // are separate pieces of work.
        ASSERT_TRUE(RunUntil([&] { return loggedIn && manager->systemStatus() == SystemStatus::ready; }));
    }
    /// The events the back end has written, as "name {body}".
    std::vector<std::string> Written() const
    {
        // Each line begins with the event's name, so the sort is in effect by name. "notableError"
        // comes before "notificationOpened" because they first differ at the fourth letter, a
        // before i.
        std::vector<std::string> written;
        for (const auto& event : backEnd.Events())
            written.push_back(event.name + " " + Base::WriteJson(event.body));
        // The client's calls run side by side, so the back end may receive them in any order.
        std::sort(written.begin(), written.end());
        return written;
    }
    // An event count shows that the back end has received the writes; zero pending calls shows
    // that the client has also dealt with the answers. Tests wait for both, so that no call is
    // still open when they compare or end.
    bool Settled() { return Services::PlayFabClientAPI::PendingCalls() == 0; }

    std::shared_ptr<AnalyticsObserverManager> manager;
    std::shared_ptr<PlayFabAnalyticsConsumer> consumer;
};

// Base::Value lets one list mix kinds, such as the string "daily" and the number 7, so a message's
// parameters can be written in place.
std::shared_ptr<SmartDictionary> Parameters(std::initializer_list<std::pair<const char*, Base::Value>> pairs)
{
    auto parameters = std::make_shared<SmartDictionary>();
    for (const auto& [key, value] : pairs)
        parameters->Set(key, value);
    return parameters;
}

// A fragment of JSON without braces or outer commas, spliced between an event's own properties and
// client_event_name. Written compares text, so the order of these keys is part of what is checked:
// moving one here without the same change in the consumer's output fails the test.
const std::string COMMON = R"("deviceType":"Handheld","operatingSystem":"Other","platform":"Android",)"
                           R"("bundle_id":"com.zentha.game","days_since_install":0,"engine_version":"1.0.0",)"
                           R"("game_id":"zentha","game_version":"1.0.0","release_scheme":"development")";

} // namespace

TEST_F(PlayFabConsumer, TheBackEndReceivesEachEventWithItsPropertiesInOrderAndOfTheirKinds)
{
    StartLoggedIn();
    Messenger::Dispatch(
        "userNotificationInteraction",
        Parameters({{"notificationName", "daily"}, {"communicationSender", "push"}, {"campaignId", 7}}));
    Messenger::Dispatch("notableError", Parameters({{"errorType", "save"}}));
    // Each value tests a number's path to JSON. The float must print as 0.1, not with the extra
    // digits it gains when widened to double. 1 << 40 is 1099511627776, too large for 32 bits; the
    // cast to int64_t is needed because shifting a 32-bit int that far is undefined.
    AnalyticsService::LogCustomEvent("kinds", std::make_shared<EventProperties>(EventProperties{
                                                  {"float", 0.1f}, {"double", 0.1}, {"big", std::int64_t(1) << 40}}));
    ASSERT_TRUE(RunUntil([&] { return backEnd.Events().size() == 3 && Settled(); }));

    EXPECT_EQ(
        Written(),
        (std::vector<std::string>{
            R"(kinds {"float":0.1,"double":0.1,"big":1099511627776,)" + COMMON + R"(,"client_event_name":"kinds"})",
            R"(notableError {"error_type":"save","error_description":null,)" + COMMON +
                R"(,"client_event_name":"notableError"})",
            R"(notificationOpened {"notificationName":"daily","notificationLaunch":true,)"
            R"("communicationState":"OPEN","communicationSender":"push","campaignId":7,"campaignName":"",)"
            R"("cohortGroup":"","cohortId":-100,"cohortName":"",)" +
                COMMON + R"(,"client_event_name":"notificationOpened"})",
        }));
    // The value_or turns an unknown account into a plain mismatch with "?", where dereferencing an
    // empty optional would be undefined.
    EXPECT_EQ(backEnd.Events().front().playFabId, backEnd.AccountOfCustomId("device-a").value_or("?"));
}

TEST_F(PlayFabConsumer, SwitchedOffByDefaultItWritesNothing)
{
    StartLoggedIn(false);
    AnalyticsService::LogCustomEvent("silent", nullptr);
    // There is no event to wait for when none is expected, so a fixed number of frames gives an
    // unwanted write time to show up.
    Frames(5);
    EXPECT_EQ(backEnd.CallCount("WritePlayerEvent"), 0u);
    // The newest record belongs to "silent". The cast to a reference throws if that record has
    // another type. The consumer still counts as having been served, although it sent nothing.
    const auto& record = dynamic_cast<CustomEventRecord&>(*AnalyticsService::eventRecords().back());
    EXPECT_EQ(record.consumerRecords.size(), 1u) << "still a delivery";
}

// A failed write adds to the call count, so the wait is on calls rather than on events. The three
// frames after it give a retry the chance to raise the count to 2.
TEST_F(PlayFabConsumer, AFailedWriteIsLoggedAndNotRepeated)
{
    StartLoggedIn();
    backEnd.FailNext("WritePlayerEvent", {});
    AnalyticsService::LogCustomEvent("lost", nullptr);
    ASSERT_TRUE(RunUntil([&] { return backEnd.CallCount("WritePlayerEvent") == 1 && Settled(); }));
    Frames(3);
    EXPECT_EQ(backEnd.CallCount("WritePlayerEvent"), 1u);
    bool logged = false;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test; the leading space belongs to the expected text.
    for (const auto& line : log.Lines(Runtime::LogType::Error))
        logged = logged || line.rfind(" [PlayFabAnalyticsConsumer] write event error : ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(PlayFabConsumer, OutsideDevelopmentBuildsOnlyTheAllowListReachesTheBackEnd)
{
    StartLoggedIn();
    auto everyone = std::make_shared<AnalyticsTesting::EventLog>();
    AnalyticsService::RegisterConsumer(*everyone);
    // Cleared after registering, so that the 4 lines expected below count only the events logged
    // from here on.
    everyone->lines.clear();
    const auto decorator =
        Add<TindlePlayFabAnalyticsDecorator>([](auto& decorator) { decorator.customEventAllowList = {"allowed"}; });
    Frames(1);

    // The flag is back to false before any frame runs, yet "blocked" must not arrive, so the
    // decision has to be taken inside LogCustomEvent. "Allowed" is refused because the list is
    // matched by case. "development" is not listed but passes, since the list does not apply with
    // the flag off: four events logged, two written.
    VantorInfo::isProductionBuild = true;
    AnalyticsService::LogCustomEvent("blocked", nullptr);
    AnalyticsService::LogCustomEvent("allowed", nullptr);
    AnalyticsService::LogCustomEvent("Allowed", nullptr);
    VantorInfo::isProductionBuild = false;
    AnalyticsService::LogCustomEvent("development", nullptr);
    ASSERT_TRUE(RunUntil([&] { return backEnd.Events().size() == 2 && Settled(); }));
    std::vector<std::string> names;
    for (const auto& event : backEnd.Events())
        names.push_back(event.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"allowed", "development"}));
    EXPECT_EQ(everyone->lines.size(), 4u) << "other consumers hear everything";

    // "after" is not on the list and is logged with the production flag on, so it can become the
    // third event only if the decorator's veto went away with its object.
    World().Destroy(decorator->Owner());
    Frames(1);
    VantorInfo::isProductionBuild = true;
    AnalyticsService::LogCustomEvent("after", nullptr);
    VantorInfo::isProductionBuild = false;
    ASSERT_TRUE(RunUntil([&] { return backEnd.Events().size() == 3 && Settled(); }))
        << "a destroyed decorator vetoes nothing";
}
