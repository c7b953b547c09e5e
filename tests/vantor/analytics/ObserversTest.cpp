/*
 * Checks how the general, frontend and cloud observers turn framework messages into analytics
 * events, and what the manager adds to them. A message goes through `Messenger` to an observer,
 * which needs the manager: before it is ready events are queued or dropped, and without one they
 * are refused with an error. Once ready, the manager adds the common properties, and the result
 * lands in the registered `EventLog`. Tests that look at those common properties read
 * `events->lines`, while `Take` leaves them out and empties the log. Frames are counted with care,
 * because the manager becomes ready in steps.
 */
#include "base/TextFormat.h"
#include "vantor/analytics/AnalyticsObserverManager.h"
#include "vantor/analytics/AnalyticsTesting.h"
#include "vantor/analytics/CloudAnalyticsObserver.h"
#include "vantor/analytics/FrontendAnalyticsObserver.h"
#include "vantor/analytics/GeneralAnalyticsObserver.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/cloud/GameCenterAuthenticator.h"
#include "vantor/device/Identity.h"
#include "vantor/device/KnownDeviceSystem.h"
#include "vantor/save/SaveFixture.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/time/ContinuousTimeTrackerPreferences.h"
#include "vantor/time/DateTimeTools.h"

namespace
{

using namespace Vantor;

// Holds the observers and the log for the tests. `save` stays null unless a test adds a save
// system in the `before` step of `StartObservers`.
class Observers : public VantorTesting::SystemFixture
{
protected:
    /// The manager and the three observers; the manager is ready after `Frames(3)`.
    void StartObservers(Runtime::ApplicationSettings settings = {}, std::function<void()> before = {})
    {
        // The order matters: the application first, then `before`, then the manager. Systems added
        // by `before` are thus present when the manager starts and looks for a device list or a
        // save.
        Start(std::move(settings));
        if (before)
            before();
        // Appears as `game_id` in the common properties.
        manager = Add<AnalyticsObserverManager>([](auto& manager) { manager.gameID = "zentha"; });
        general = Add<GeneralAnalyticsObserver>();
        frontend = Add<FrontendAnalyticsObserver>();
        Add<CloudAnalyticsObserver>();
        AnalyticsService::RegisterConsumer(*events);
    }

    // Dispatches with a dictionary even when there are no parameters, so an observer meets an
    // empty dictionary and not a null one.
    static void Send(const char* name, const std::vector<std::pair<const char*, Base::Value>>& parameters = {})
    {
        auto dictionary = std::make_shared<SmartDictionary>();
        for (const auto& [key, value] : parameters)
            dictionary->Set(key, value);
        Messenger::Dispatch(name, dictionary);
    }

    // Null until `StartObservers` has run. The test without a manager does not call it and adds
    // its observers by hand.
    std::shared_ptr<AnalyticsObserverManager> manager;
    std::shared_ptr<GeneralAnalyticsObserver> general;
    std::shared_ptr<FrontendAnalyticsObserver> frontend;
    std::shared_ptr<SaveSystem> save;
    std::shared_ptr<AnalyticsTesting::EventLog> events = std::make_shared<AnalyticsTesting::EventLog>();
};

} // namespace

// Follows one event sent too early and one sent in time, then a direct call after the manager is
// gone.
TEST_F(Observers, EventsWaitForTheManagerAndThenCarryTheCommonProperties)
{
    StartObservers();
    // One frame is too few for the manager to be ready, so the event below is queued.
    Frames(1);
    Send("technicalTest", {{"technicalTestName", "first"}});
    EXPECT_TRUE(log.Has(Runtime::LogType::Info,
                        "[AnalyticsObserver] Queueing event \"technicalTest\" for when this system is initialized"));
    EXPECT_TRUE(events->lines.empty());
    // With these two frames the manager is ready and sends its queue, which is why "first" comes
    // before "second" in the log.
    Frames(2);
    ASSERT_EQ(manager->systemStatus(), SystemStatus::ready);
    Send("technicalTest", {{"technicalTestName", "second"}, {"technicalTestMessage", "m"}});

    // Both lines end alike: the queued event gets the same common properties as the later one.
    // `lines` is read because `Take` would leave them out.
    EXPECT_EQ(
        events->lines,
        (std::vector<std::string>{
            "technicalTest technical_test_name=Text:first technical_test_message=None deviceType=Text:Handheld "
            "operatingSystem=Text:Other platform=Text:Android bundle_id=Text:com.zentha.game "
            "days_since_install=Int32:0 engine_version=Text:1.0.0 game_id=Text:zentha game_version=Text:1.0.0 "
            "release_scheme=Text:development client_event_name=Text:technicalTest",
            "technicalTest technical_test_name=Text:second technical_test_message=Text:m deviceType=Text:Handheld "
            "operatingSystem=Text:Other platform=Text:Android bundle_id=Text:com.zentha.game "
            "days_since_install=Int32:0 engine_version=Text:1.0.0 game_id=Text:zentha game_version=Text:1.0.0 "
            "release_scheme=Text:development client_event_name=Text:technicalTest",
        }));
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[AnalyticsSystem] The current scheme is \"development\""));
    // Working out the days since install also stores a date when there was none.
    EXPECT_FALSE(application->GetPreferences().GetString("installDate").empty());

    events->lines.clear();
    // The frame after `Destroy` lets the removal take effect. The event sent then has its name
    // alone, without common properties.
    World().Destroy(manager->Owner());
    Frames(1);
    AnalyticsService::LogCustomEvent("after", nullptr);
    EXPECT_EQ(events->lines, std::vector<std::string>{"after"}) << "a destroyed manager adds nothing";
}

TEST_F(Observers, WithoutTheQueueAnEventBeforeTheManagerIsReadyIsDroppedWithoutAWord)
{
    StartObservers();
    // Must be set before the first event is sent; the manager has not run a frame yet.
    manager->cacheEventsBeforeSystemLoaded = false;
    Frames(1);
    Send("technicalTest", {{"technicalTestName", "early"}});
    // The early event is neither kept nor mentioned in the log, and the later check finds just
    // "late".
    EXPECT_TRUE(manager->QueuedEvents().empty());
    EXPECT_FALSE(log.Has(Runtime::LogType::Info,
                         "[AnalyticsObserver] Queueing event \"technicalTest\" for when this system is initialized"));
    Frames(2);
    ASSERT_EQ(manager->systemStatus(), SystemStatus::ready);
    Send("technicalTest", {{"technicalTestName", "late"}});
    EXPECT_EQ(events->Take(), std::vector<std::string>{"technicalTest technical_test_name=Text:late "
                                                       "technical_test_message=None"});
}

// Runs one table through the three observers, with parameters present and absent, to fix the
// defaults and the order of properties.
TEST_F(Observers, EachMessageBecomesItsEventWithItsParametersInOrder)
{
    StartObservers();
    Frames(3);
    // `events` is a list because a message may yield nothing, as `notableError` does without its
    // type.
    struct Row
    {
        const char* message;
        std::vector<std::pair<const char*, Base::Value>> parameters;
        std::vector<std::string> events;
    };
    const auto gameCenter = std::make_shared<GameCenterAuthenticator>();
    gameCenter->assetName = "GameCenter";
    // An absent parameter shows in one of three ways: as None (`ui_location`), as a default
    // (`retry`, `unknown`, `useLocal`), or not at all. The campaign and cohort properties appear
    // as a group once there is a `communicationSender`, with defaults such as -100 for a missing
    // `cohortId`.
    const std::vector<Row> table{
        {"notableError",
         {{"errorType", "save"}, {"errorDescription", "disk full"}},
         {"notableError error_type=Text:save error_description=Text:disk full"}},
        {"notableError", {{"errorDescription", "no type"}}, {}},
        {"userNotificationInteraction",
         {},
         {"notificationOpened notificationName=Text: notificationLaunch=Bool:True communicationState=Text:OPEN"}},
        {"userNotificationInteraction",
         {{"notificationName", "daily"}, {"communicationSender", "push"}, {"campaignId", 7}, {"cohortName", "b"}},
         {"notificationOpened notificationName=Text:daily notificationLaunch=Bool:True communicationState=Text:OPEN "
          "communicationSender=Text:push campaignId=Int32:7 campaignName=Text: cohortGroup=Text: cohortId=Int32:-100 "
          "cohortName=Text:b"}},
        {"localNotificationReceived",
         {{"notificationName", "chest"}, {"notificationLaunch", false}},
         {"notificationOpened notificationName=Text:chest notificationLaunch=Bool:False "
          "communicationState=Text:DELIVERED"}},
        {"technicalTest", {}, {"technicalTest technical_test_name=None technical_test_message=None"}},
        {"uiInteraction",
         {{"uiAction", "tap"}, {"uiName", "play"}},
         {"uiInteraction ui_action=Text:tap ui_location=None ui_name=Text:play ui_type=None"}},
        {"loginFailureResolved", {}, {"cloudLoginFailResolved cloud_login_fail_resolution=Text:retry"}},
        {"loginFailureResolved",
         {{"resolution", EnumToValue(LoginFailedResolution::playOffline)}},
         {"cloudLoginFailResolved cloud_login_fail_resolution=Text:playOffline"}},
        {"cloudAuthenticationEvent:AccountCreated",
         {},
         {"cloudSaveConnectAction cloud_connect_platform=Text:unknown cloud_connect_action=Text:newAccount"}},
        {"cloudAuthenticationEvent:Linked",
         {{"authenticator", gameCenter}},
         {"cloudSaveConnectAction cloud_connect_platform=Text:GameCenter cloud_connect_action=Text:linkAccount"}},
        {"cloudAuthenticationEvent:Unlinked",
         {},
         {"cloudSaveConnectAction cloud_connect_platform=Text:unknown cloud_connect_action=Text:unlinkAccount"}},
        {"cloudConflictResolved", {}, {"cloudSaveResolved cloud_save_resolve_reason=Text:useLocal"}},
        {"cloudConflictResolved",
         {{"resolution", EnumToValue(CloudConflictResolution::useRemote)}},
         {"cloudSaveResolved cloud_save_resolve_reason=Text:useRemote"}},
        {"cloudAuthenticationEvent:IdChanged",
         {{"isNew", true}},
         {"cloudUserIDChanged previous_cloud_user_id=Text: cloud_user_id_change_reason=Text:newID"}},
        {"cloudAuthenticationEvent:IdChanged",
         {{"previousID", "old-id"}},
         {"cloudUserIDChanged previous_cloud_user_id=Text:old-id cloud_user_id_change_reason=Text:returnID"}},
    };
    for (const auto& row : table)
    {
        // `Take` empties the log in each round, so an unexpected event is blamed on the message
        // that caused it.
        Send(row.message, row.parameters);
        EXPECT_EQ(events->Take(), row.events) << row.message;
    }

    // The stored install date keeps whole seconds, so the minutes since install are a fraction of one.
    Send("coreTutorialFinished");
    const auto tutorial = events->Take();
    ASSERT_EQ(tutorial.size(), 1u);
    // The number varies from run to run, so the text before it is compared exactly and the number
    // is bounded apart.
    const std::string_view prefix = "tutorialCoreFinished real_minutes_since_install=Float:";
    ASSERT_EQ(tutorial[0].substr(0, prefix.size()), prefix);
    // A sixtieth of a minute is one second, the most that cutting the stored date to whole seconds
    // can add.
    EXPECT_LT(std::stod(tutorial[0].substr(prefix.size())), 1.0 / 60);

    // Called directly, without a message. Without time limits the two limit properties are left
    // out entirely, whereas a missing reason or id reads "unknown".
    frontend->OnPromptTriggered(std::nullopt, "offer", 30, 12);
    frontend->OnPromptTriggered("rate", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(events->Take(),
              (std::vector<std::string>{
                  "promptTriggered prompt_reason=Text:unknown prompt_id=Text:offer "
                  "prompt_time_limit_minutes_initial=Int32:30 prompt_time_limit_minutes_remain=Int32:12",
                  "promptTriggered prompt_reason=Text:rate prompt_id=Text:unknown",
              }));
}

// Walks up to the limit of five minutes from both sides: 299 seconds away keep the session, 300
// seconds begin a new one.
TEST_F(Observers, ALongEnoughAbsenceStartsASessionAndTheLoadIsReportedAFrameLater)
{
    StartObservers();
    Frames(3);
    // The first focus creates the session id but reports no load.
    World().SetFocus(true);
    const auto firstSession = Identity::sessionID();
    EXPECT_FALSE(firstSession.empty());
    Frames(2);
    EXPECT_TRUE(events->lines.empty()) << "no load event for the first session";

    World().SetFocus(false);
    // The argument is the frame's length in seconds, spent without focus: 4 * 60 + 59 = 299,
    // logged as 00:04:59.
    application->RunFrame(4 * 60 + 59);
    World().SetFocus(true);
    EXPECT_EQ(Identity::sessionID(), firstSession);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[AnalyticsObserver] The app has been suspended for 00:04:59"));

    World().SetFocus(false);
    // Exactly five minutes, so the limit itself already counts as long enough.
    application->RunFrame(5 * 60);
    World().SetFocus(true);
    EXPECT_NE(Identity::sessionID(), firstSession);
    // The length of a GUID as text: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(Identity::sessionID().size(), 36u);
    // Nothing is sent at the moment focus returns; the load event needs the next frame.
    EXPECT_TRUE(events->lines.empty());
    Frames(1);
    EXPECT_EQ(events->Take(),
              std::vector<std::string>{
                  "loadComplete seconds_since_load_started=Float:0 seconds_require_user_interaction=Float:0 "
                  "load_context=Text:new session deviceName=Text:zentha hardwareVersion=Text:Zentha Headless "
                  "mobile_carrier=Text:none network_reachability=Text:wifi"});
}

// Without a manager there is nobody to queue for, so events are lost and the observers log an
// error under their own names.
TEST_F(Observers, WithoutAManagerObserversSendNothing)
{
    Start();
    const auto general = Add<GeneralAnalyticsObserver>();
    Add<FrontendAnalyticsObserver>();
    AnalyticsService::RegisterConsumer(*events);
    Frames(3);
    Send("technicalTest", {{"technicalTestName", "lost"}});
    Send("coreTutorialFinished");
    // The first focus sets up a session; the 600 seconds away exceed the five minutes that would
    // otherwise bring a load event.
    World().SetFocus(true);
    World().SetFocus(false);
    application->RunFrame(600);
    World().SetFocus(true);
    Frames(2);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[GeneralAnalyticsObserver] Could not send custom event because the "
                                                 "AnalyticsObserverManager could not be found"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[FrontendAnalyticsObserver] Could not send custom event because the "
                                                 "AnalyticsObserverManager could not be found"));
}

// No device list is written for the loader to find, so the device system fails and the manager
// with it. The queue is then kept, not sent without the common properties.
TEST_F(Observers, AManagerWhoseDeviceListFailsKeepsEveryEventQueued)
{
    StartObservers({}, [this] {
        Add<LocalAssetLoader>();
        Add<KnownDeviceSystem>();
    });
    Frames(1);
    Send("technicalTest", {{"technicalTestName", "waiting"}});
    // More frames than the manager otherwise needs, to show that waiting longer does not release
    // the queue.
    Frames(5);
    EXPECT_EQ(manager->systemStatus(), SystemStatus::failed);
    EXPECT_EQ(manager->QueuedEvents().size(), 1u);
    // Sent past the observers, so it is not queued, and a failed manager adds nothing to it.
    AnalyticsService::LogCustomEvent("direct", nullptr);
    EXPECT_EQ(events->lines, std::vector<std::string>{"direct"}) << "no common properties, no event name";
}

TEST_F(Observers, TheCommonPropertiesFollowTheInstallDateTheTrackerAndTheBuild)
{
    // Written before the application starts. The build name "beta" replaces "development", and the
    // editor platform appends its own part, giving "beta_editor".
    folder.Write("package/resources/VantorInfo.json",
                 R"({"buildSettings":{"items":[{"key":"buildName","value":"beta"}]}})");
    Runtime::ApplicationSettings settings;
    settings.platform = Runtime::PlatformKind::Editor;
    StartObservers(settings);
    // A little over three full days: the count is of whole days, and a moment less than three
    // would give 2.
    const auto threeDaysAgo = DateTimeTools::LocalNow() - Base::TimeSpan{3 * Base::TimeSpan::TicksPerDay + 60};
    // Stored before the first frame, so the manager finds this date instead of storing a new one.
    application->GetPreferences().SetString("installDate", Base::ToText(threeDaysAgo));
    // Brings `time_played_minutes` into the common properties; the tests without a tracker show
    // lines that lack it.
    Add<ContinuousTimeTrackerPreferences>();
    Frames(3);
    Send("coreTutorialFinished");
    ASSERT_EQ(events->lines.size(), 1u);
    const auto& line = events->lines.front();
    // The space behind the number belongs to the search; without it 30 days would match as well.
    EXPECT_NE(line.find("days_since_install=Int32:3 "), std::string::npos) << line;
    EXPECT_NE(line.find("release_scheme=Text:beta_editor "), std::string::npos) << line;
    EXPECT_NE(line.find("deviceType=Text:Desktop operatingSystem=Text:Linux platform=Text:LinuxEditor"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(" time_played_minutes=Double:"), std::string::npos) << line;
    EXPECT_EQ(line.find("real_minutes_since_install=Float:0 "), std::string::npos) << "three days have passed";

    // An unreadable date counts as installed now, giving 0 days, and is replaced by one that can
    // be parsed.
    application->GetPreferences().SetString("installDate", "not a date");
    EXPECT_EQ(manager->DaysSinceInstall(), 0);
    EXPECT_NE(application->GetPreferences().GetString("installDate"), "not a date");
    EXPECT_TRUE(Base::TryParseDate(application->GetPreferences().GetString("installDate")).has_value());
}

// Uses three different ages, so that the result tells which source was asked: 9 days in the
// preference, none without a loaded save, 2 days in the save.
TEST_F(Observers, WithASaveSystemTheInstallDateIsTheFirstSaveAndThePreferenceIsLeftAlone)
{
    StartObservers({}, [this] { save = Add<SaveSystem>(); });
    application->GetPreferences().SetString(
        "installDate", Base::ToText(DateTimeTools::LocalNow() - Base::TimeSpan{9 * Base::TimeSpan::TicksPerDay}));
    const auto stored = application->GetPreferences().GetString("installDate");
    // With a save system but no loaded data the answer is 0, not 9: the preference is not used as
    // a fallback.
    save->lastLoadedData.reset();
    EXPECT_EQ(manager->DaysSinceInstall(), 0) << "nothing loaded yet: now";

    save->lastLoadedData = std::make_shared<PersistentData>();
    save->lastLoadedData->SetFirstSaveTimestamp(DateTimeTools::LocalNow() -
                                                Base::TimeSpan{2 * Base::TimeSpan::TicksPerDay + 60});
    // Two days and a few ticks count as 2, and the preference still holds its text from before.
    EXPECT_EQ(manager->DaysSinceInstall(), 2);
    EXPECT_EQ(application->GetPreferences().GetString("installDate"), stored);
}

TEST_F(Observers, TheSavesInstallDateIsMeasuredOnTheSameLocalClock)
{
    // This zone is more than twelve hours ahead of UTC. If one date were local and the other UTC,
    // the difference would be hours off or negative, which the two bounds below would catch.
    const VantorTesting::ZoneScope zone("Pacific/Chatham");
    std::shared_ptr<SaveSystem> save;
    StartObservers({}, [&] {
        save = Add<SaveSystem>();
        save->RegisterDataSource(std::make_shared<SaveTesting::Coins>());
    });
    // Gives the save system the frames it needs to become ready with loaded data; the assertions
    // guard the use of the result.
    Frames(4);
    ASSERT_EQ(save->systemStatus(), SystemStatus::ready);
    ASSERT_TRUE(save->lastLoadedData);
    const auto since = manager->TimeSinceInstall();
    EXPECT_GE(since.ticks, 0);
    EXPECT_LT(since, Base::TimeSpan::FromSeconds(60)) << "a new save was made a frame or two ago";
}

// The manager waits for the device list, so the event's scheme can name the device even though it
// was sent earlier.
TEST_F(Observers, AKnownDeviceNamesItselfInTheReleaseScheme)
{
    // The id is in small letters here and in capitals in the settings below; the match ignores
    // case.
    folder.Write("package/resources/StaticData/KnownDevices.json", R"([{"id":"abcd","analyticName":"qa-phone"}])");
    Runtime::ApplicationSettings settings;
    settings.device.advertisingIdentifier = "ABCD";
    StartObservers(settings, [this] {
        Add<LocalAssetLoader>();
        Add<KnownDeviceSystem>();
    });
    // After one frame the device is not yet known, so the event goes into the queue.
    Frames(1);
    Send("technicalTest");
    Frames(5);
    ASSERT_EQ(manager->systemStatus(), SystemStatus::ready);
    // The scheme is the base name, an underscore and the device's `analyticName`.
    EXPECT_EQ(manager->ReleaseScheme(), "development_qa-phone");
    ASSERT_EQ(events->lines.size(), 1u) << "the queued event, once the device is known";
    // The common properties are worked out when the queue is sent, not when the event was queued;
    // otherwise the device's name would be missing here.
    EXPECT_NE(events->lines[0].find(" release_scheme=Text:development_qa-phone "), std::string::npos);
}
