/*
 * Runs the analytics and crash systems against recorded SDK calls: each call leaves a line of JSON
 * in outside-calls.jsonl in the test's folder, and Calls returns those added since it was last
 * asked. Tests start the fixture, add systems, let frames pass until they are ready, then log
 * events, change the identity or report crashes, and compare the calls that follow. As a look at
 * the calls also uses them up, a bare Calls() drops startup calls before the part under test. The
 * last test loads a whole scene and resets the framework.
 */
#include "base/Json.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/SceneLoading.h"
#include "vantor/analytics/AnalyticsObserverManager.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/analytics/AppCenterCrashReports.h"
#include "vantor/analytics/AudienceNetworkApi.h"
#include "vantor/analytics/ByteBrewApi.h"
#include "vantor/analytics/GeneralAnalyticsObserver.h"
#include "vantor/analytics/SingularApi.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/device/Identity.h"
#include "vantor/io/LogWriter.h"
#include "vantor/save/SaveSystem.h"

#include <boost/json.hpp>

#include <filesystem>
#include <functional>

namespace
{

using namespace Vantor;

class Consumers : public VantorTesting::SystemFixture
{
protected:
    /// The calls recorded since the last look, as "sdk.method [arguments]".
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        // The file may not exist until a first call is recorded, and its absence counts as no
        // calls.
        const auto path = folder / "home/outside-calls.jsonl";
        const auto text = std::filesystem::exists(path) ? folder.Read("home/outside-calls.jsonl") : "";
        std::size_t start = 0;
        // Takes only lines that end in a line break; a rest without one is left for a later look.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const auto line = Base::ParseJson(std::string_view(text).substr(start, end - start)).as_object();
            calls.push_back(std::string(line.at("sdk").as_string()) + "." + std::string(line.at("method").as_string()) +
                            " " + Base::WriteJson(line.at("arguments")));
        }
        // The whole file is read each time and seen tells how much was already returned. After a
        // look at 3 calls, 5 more make 8, and the last 5 are returned.
        std::vector<std::string> fresh(calls.begin() + static_cast<std::ptrdiff_t>(seen), calls.end());
        seen = calls.size();
        return fresh;
    }

    std::size_t seen = 0;
};

std::shared_ptr<EventProperties> Body(std::initializer_list<std::pair<std::string, Base::Value>> pairs)
{
    auto body = std::make_shared<EventProperties>();
    for (const auto& [key, value] : pairs)
        body->insert_or_assign(key, value);
    return body;
}

/// Something for the save to hold.
class Coins : public Vantor::IPersistentDataSource
{
public:
    // The value itself does not matter; it gives the save something to write.
    void SaveData(Vantor::PersistentData& data) override { data.SaveObject("coins", 5); }
    Vantor::PersistentLoadResolution LoadData(Vantor::PersistentData&) override
    {
        return Vantor::PersistentLoadResolution::successful;
    }
};

// T chooses the store: the tests below pass the Android, the iOS and the plain revenue event, and
// each leads to a different SDK call.
template <class T>
std::shared_ptr<T> Revenue(double price)
{
    auto revenue = std::make_shared<T>();
    revenue->purchaseItemID = "gems_100";
    revenue->localizedPrice = price;
    revenue->currencyCode = "EUR";
    return revenue;
}

} // namespace

TEST_F(Consumers, ByteBrewHearsEveryEventAsTextsAndEveryPurchaseByItsStore)
{
    Start();
    // The three calls at startup come in a fixed order: initialise, pass on the user's id, which
    // is null as long as none is set, then send the test event.
    const auto api = Add<ByteBrewApi>();
    Frames(3);
    ASSERT_EQ(api->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           R"(bytebrew.InitializeByteBrew [])",
                           R"(bytebrew.SetCustomUserDataAttribute ["cloudUserID",null])",
                           R"(bytebrew.NewCustomEvent ["technicalTest",{"technicalTestName":"ByteBrew event test"}])",
                       }));

    // One value of each kind, to see how it becomes text: true turns into "True", 0.1f into "0.1",
    // and a none stays null instead of becoming a word.
    AnalyticsService::LogCustomEvent(
        "levelUp", Body({{"zeta", 1}, {"alpha", true}, {"ratio", 0.1f}, {"big", 2.5}, {"none", Base::Value()}}));
    AnalyticsService::LogRevenueEvent(Revenue<AndroidRevenueEvent>(0.99), nullptr);
    auto android = Revenue<AndroidRevenueEvent>(1.99);
    android->receiptJson = "{receipt}";
    android->receiptSignature = "signed";
    AnalyticsService::LogRevenueEvent(android, nullptr);
    auto apple = Revenue<iOSRevenueEvent>(2);
    apple->singleItemReceipt = "apple-receipt";
    AnalyticsService::LogRevenueEvent(apple, nullptr);
    AnalyticsService::LogRevenueEvent(Revenue<RevenueEvent>(3), nullptr);
    // The purchases show which call each type leads to: Android events the Google one, with nulls
    // where receipt and signature are unset, iOS events the Apple one, and a plain event the
    // general one under "shop". Prices pass through single precision, so 0.99 is reported as
    // 0.9900000095367432, while 2 and 3 stay exact.
    EXPECT_EQ(
        Calls(),
        (std::vector<std::string>{
            R"(bytebrew.NewCustomEvent ["levelUp",{"zeta":"1","alpha":"True","ratio":"0.1","big":"2.5","none":null}])",
            R"(bytebrew.TrackGoogleInAppPurchaseEvent ["Google Play Store","EUR",0.9900000095367432,"gems_100","gems_100",null,null])",
            R"(bytebrew.TrackGoogleInAppPurchaseEvent ["Google Play Store","EUR",1.9900000095367432,"gems_100","gems_100","{receipt}","signed"])",
            R"(bytebrew.TrackiOSInAppPurchaseEvent ["Apple App Store","EUR",2.0,"gems_100","gems_100","apple-receipt"])",
            R"(bytebrew.TrackInAppPurchaseEvent ["shop","EUR",3.0,"gems_100","gems_100"])",
        }));

    Identity::SetSessionID("s-1");
    Identity::SetCloudUserID("player-7");
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           R"(bytebrew.SetCustomUserDataAttribute ["cloudUserID","player-7"])",
                       }))
        << "only the kind it follows; the last non-empty id is another kind";
}

TEST_F(Consumers, ByteBrewSwitchedOffForAKindSendsNoneOfIt)
{
    Start();
    Add<ByteBrewApi>([](ByteBrewApi& api) {
        api._isRevenueEventConsumer = false;
        api._sendTechnicalTestMessages = false;
        api._vantorIdentityKey = "";
    });
    Frames(3);
    AnalyticsService::LogRevenueEvent(Revenue<RevenueEvent>(3), nullptr);
    AnalyticsService::LogCustomEvent("kept", nullptr);
    // Neither the purchase nor the startup test event appears. An event logged without a body is
    // sent with an empty object, not with null.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           R"(bytebrew.InitializeByteBrew [])",
                           R"(bytebrew.SetCustomUserDataAttribute ["",null])",
                           R"(bytebrew.NewCustomEvent ["kept",{}])",
                       }));
}

TEST_F(Consumers, ANewByteBrewSystemAfterTheOldOneIsDestroyedDoublesNothing)
{
    Start();
    auto first = Add<ByteBrewApi>([](ByteBrewApi& api) { api._sendTechnicalTestMessages = false; });
    Frames(3);
    World().Destroy(first->Owner());
    // Lets go of the test's own reference, so that it does not hold on to the destroyed system
    // while the next frame runs.
    first.reset();
    Frames(1);
    // The old system has to sign off from both lists; if it stayed in either one, an event below
    // would be sent twice.
    EXPECT_TRUE(AnalyticsService::customEventConsumers().empty());
    EXPECT_TRUE(AnalyticsService::revenueEventConsumers().empty());

    Add<ByteBrewApi>([](ByteBrewApi& api) { api._sendTechnicalTestMessages = false; });
    // Empties the history before the new system gets its first frame, so there are no older events
    // to replay to it.
    AnalyticsService::ClearRecords();
    Frames(1);
    Calls();
    AnalyticsService::LogCustomEvent("once", nullptr);
    AnalyticsService::LogRevenueEvent(Revenue<RevenueEvent>(1), nullptr);
    // One call for the event and one for the purchase.
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(Consumers, SingularAndTheAdNetworkOnlyReportReady)
{
    Start();
    const auto singular = Add<SingularApi>();
    const auto ads = Add<AudienceNetworkApi>();
    Frames(3);
    EXPECT_EQ(singular->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(ads->systemStatus(), SystemStatus::ready);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[SingularApi] Singular is disabled in development builds"));
    // Ready does not mean taking part: neither system registers for custom events or makes an SDK
    // call.
    EXPECT_TRUE(AnalyticsService::customEventConsumers().empty());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Consumers, ACrashReportCarriesTheLogAndTheSaveFilesThatCanBeRead)
{
    Start();
    Add<AppCenterUnhandledExceptions>([](auto& component) { component.sendUnhandledExceptions = false; });
    Frames(1);
    Services::Crashes::ReportCrash("ignored");
    // With sending switched off, the only call is the one that sets the two flags to false; the
    // crash itself leaves none.
    EXPECT_EQ(Calls(), std::vector<std::string>{"crashes.ReportUnhandledExceptions [false,false]"});

    // Set before the attacher exists, so the user id among its first calls shows that it reads the
    // current identity and does not only wait for changes.
    Identity::SetCloudUserID("player-7");
    auto attacher = Add<AppCenterLogAttacher>();
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"crashes.ReportUnhandledExceptions [true,true]",
                                                 R"(appcenter.SetUserId ["player-7"])"}));
    Services::Crashes::ReportCrash("no log writer");
    EXPECT_EQ(Calls(), std::vector<std::string>{R"(crashes.Crash ["no log writer",{}])"})
        << "without a log writer, nothing is attached";

    Add<LogWriter>();
    const auto save = Add<SaveSystem>();
    save->RegisterDataSource(std::make_shared<Coins>());
    Frames(3);
    Runtime::Log::Info("a line of the device log");
    // Drops what the new systems called at startup, so that at(0) below is the crash report.
    Calls();
    Services::Crashes::ReportCrash("before a save");
    // Cuts off the "crashes.Crash " in front and parses the rest, an array with the message at
    // index 0 and the attachments, keyed by file name, at index 1.
    auto report = Base::ParseJson(Calls().at(0).substr(std::string("crashes.Crash ").size())).as_array();
    const auto& first = report.at(1).as_object();
    ASSERT_TRUE(first.contains("device-log.txt"));
    EXPECT_NE(std::string(first.at("device-log.txt").as_string()).find("a line of the device log"), std::string::npos);
    EXPECT_FALSE(first.contains("saveFile.dat")) << "no file on disk yet";
    // Holds in both cases: the attachment is there exactly when the save system has loaded data.
    EXPECT_TRUE(first.contains("lastLoadedSaveFile.dat") == (save->lastLoadedData != nullptr));

    ASSERT_TRUE(save->Save(HashedString("test")));
    Services::Crashes::ReportCrash("after a save");
    report = Base::ParseJson(Calls().at(0).substr(std::string("crashes.Crash ").size())).as_array();
    const auto& second = report.at(1).as_object();
    ASSERT_TRUE(second.contains("saveFile.dat"));
    // The attachment is the file's content as it stands on disk.
    EXPECT_EQ(std::string(second.at("saveFile.dat").as_string()), folder.Read("home/files/saveData.dat"));

    Identity::SetSessionID("s-2");
    EXPECT_EQ(Calls(), std::vector<std::string>{R"(appcenter.SetUserId ["player-7"])"})
        << "every identity change, of any kind";
    // Once the attacher is gone, reports are still sent but with empty attachments, although the
    // log writer and the save system are still there.
    World().Destroy(attacher->Owner());
    Frames(1);
    Services::Crashes::ReportCrash("after the attacher");
    EXPECT_EQ(Calls(), std::vector<std::string>{R"(crashes.Crash ["after the attacher",{}])"});
}

TEST_F(Consumers, AFrameworkResetBringsEveryConsumerAndProviderBackOnce)
{
    Start();
    // Answers any scene name with the same scene, so the resetter can load "MAIN" a second time
    // and get the same systems.
    Runtime::SceneLoading::SetSource([](const std::string&) {
        return Base::ParseJson(R"({"objects":[{"name":"Vantor","components":[
            {"class":"SystemLoader"},
            {"class":"AnalyticsObserverManager","gameID":"zentha"},
            {"class":"GeneralAnalyticsObserver"},
            {"class":"ByteBrewApi","_sendTechnicalTestMessages":false}]}]})");
    });
    ASSERT_TRUE(Runtime::SceneLoading::LoadSingle(World(), "MAIN"));
    const auto ready = [] {
        // exists() is asked before instance(), since during the reset there may be no system to
        // look at.
        return AnalyticsObserverManager::exists() &&
               AnalyticsObserverManager::instance()->systemStatus() == SystemStatus::ready && ByteBrewApi::exists() &&
               ByteBrewApi::instance()->systemStatus() == SystemStatus::ready;
    };
    const auto frameUntil = [&](const std::function<bool()>& done) {
        // Tests the condition before each frame and stops as soon as it holds. After 40 frames it
        // gives up, and the final check then returns false, so a system that never gets ready
        // fails the test instead of hanging it.
        for (int i = 0; i < 40 && !done(); ++i)
            Frames(1);
        return done();
    };
    ASSERT_TRUE(frameUntil(ready));
    // Keeps only the custom events, but uses up the other calls too, as they all go through Calls.
    const auto events = [&] {
        std::vector<std::string> sent;
        for (const auto& call : Calls())
            if (call.rfind("bytebrew.NewCustomEvent", 0) == 0)
                sent.push_back(call);
        return sent;
    };
    // The event comes from a message and not from a direct call to the service, so the path from
    // the messenger to the SDK is covered as well.
    Messenger::Dispatch("technicalTest?technicalTestName=before");
    const auto before = events();
    ASSERT_EQ(before.size(), 1u);

    const auto firstManager = AnalyticsObserverManager::instance();
    Runtime::SceneData::InstantiateObject(
        World(),
        Base::ParseJson(R"({"name":"Resetter","components":[{"class":"VantorResetter","sceneToLoad":"MAIN",)"
                        R"("delay":0}]})"),
        "reset");
    // The old systems are still ready when this wait begins, so readiness alone would end it at
    // once. A different manager shows that the reset has taken place.
    ASSERT_TRUE(frameUntil([&] { return ready() && AnalyticsObserverManager::instance() != firstManager; }));
    Calls();
    // One consumer in each list: the old one has left and the new one joined once.
    EXPECT_EQ(AnalyticsService::customEventConsumers().size(), 1u);
    EXPECT_EQ(AnalyticsService::revenueEventConsumers().size(), 1u);
    EXPECT_FALSE(AnalyticsService::onGetCommonEventProperties().IsEmpty()) << "the new manager's provider";

    Messenger::Dispatch("technicalTest?technicalTestName=before");
    EXPECT_EQ(events(), before) << "one event, with the same properties as before the reset";
    AnalyticsService::LogRevenueEvent(Revenue<RevenueEvent>(1), nullptr);
    // Counts all calls, so a second consumer would show here as a second one.
    EXPECT_EQ(Calls().size(), 1u);
}
