// The SDK manager and the publisher bridge with a real Lua state, the stand-in SDKs and the headless video player.

#include "bindings/Modules.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/storage/LogManager.h"
#include "game/lua/GameLuaManager.h"
#include "game/sdk/GameSdkManager.h"
#include "game/sdk/PelloranSdkManager.h"
#include "runtime/Application.h"
#include "runtime/device/Preferences.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/video/VideoPlayer.h"
#include "script/State.h"
#include "services/ProductAnalytics.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using CorvaneEngine::Constant;

namespace
{

class HostFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Initialize;
    using Facade::RegisterManager;
};

// Joins the two ends of the SDK path. `Reply` plays the publisher's answer into the bridge
// component, and what the managers make of it arrives in the Lua table `results` through the
// callbacks defined here. In the other direction, calls that leave the game are read back from a
// file in the home folder, and error messages are gathered in `errors`.
struct Sdk : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<HostFacade> facade = std::make_shared<HostFacade>();
    std::shared_ptr<Game::GameSdkManager> sdk;
    std::shared_ptr<Game::Pelloran_SDK_Manager> replies;
    std::vector<std::string> errors;
    // Declared after `errors`, so it is destroyed before the list its callback writes to.
    Base::Connection logged;

    Sdk()
    {
        Runtime::Log::SetEcho(false);
        logged = Runtime::Log::ConnectMessageLogged([this](Runtime::LogType type, std::string_view text) {
            if (type == Runtime::LogType::Error)
                errors.emplace_back(text);
        });
        // A function-local static is initialized once, so the modules are registered a single time
        // however many tests build this fixture. The comma expression only supplies a value to
        // store.
        static const bool registered = (Bindings::RegisterModules(), true);
        (void)registered;
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        auto& world = application->GetWorld();
        // The bridge sits on its own object, apart from the managers, and `Reply` sends its
        // messages to that object.
        replies = world.CreateObject("MAIN_SETTING")->AddComponent<Game::Pelloran_SDK_Manager>();
        // The analytics component goes on the facade's object before the managers start. The SDK
        // manager's owner is that same object, and one test removes the component again through
        // it.
        world.CreateObject(Constant::FACADE_GONAME)->AddComponent<Services::ProductAnalytics>();
        facade->Initialize();
        facade->RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
        sdk = facade->RegisterManager<Game::GameSdkManager>(Constant::SDK_MANAGER);
        facade->RegisterManager<Game::GameLuaManager>(Constant::LUA_MANAGER);
        facade->Startup();
        // The callbacks are defined before the scripts are marked as started, because from then on
        // a result goes straight to Lua and needs a function to receive it.
        Lua().DoString(
            "CE = {FUNCTION = {SDK_MANAGER = {}}}; results = {}"
            "; function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text) results[#results + 1] = text end"
            "; function CE.FUNCTION.SDK_MANAGER.LoginCallBack(text) results[#results + 1] = 'login ' .. text end");
        Lua().SetScriptsStarted();
        // Drops whatever the setup logged, so each test sees only its own errors.
        errors.clear();
    }
    ~Sdk() override
    {
        CorvaneEngine::Facade::DestroyInstance();
        CorvaneEngine::Facade::SimpleFacadeController::Destroy();
    }

    Game::GameLuaManager& Lua() { return static_cast<Game::GameLuaManager&>(*facade->LuaManager()); }
    // Results are joined in order of arrival, so a comparison also catches a wrong order or a
    // doubled result.
    std::string Results() { return Lua().State().Run<std::string>("return table.concat(results, ';')", "check"); }
    void Reply(const std::string& json) { replies->Owner().SendMessage("SdkCallBack", json); }
    // At the default of half a second a frame, the counts in the tests are twice the seconds: 8
    // frames are 4 s.
    void Frames(int count, double seconds = 0.5)
    {
        for (int i = 0; i < count; ++i)
            application->RunFrame(seconds);
    }
    // The file may not be there when no call has been made, which reads as no calls.
    std::string Calls() const
    {
        return folder.Has("home/outside-calls.jsonl") ? folder.Read("home/outside-calls.jsonl") : "";
    }
};

} // namespace

TEST_F(Sdk, AVideoStartedBeforeASecondManagerExistsKeepsItsOriginAndResultsOutliveTheInstance)
{
    // The origin 'shop' is given to the first manager, but the reply comes after another has
    // become the instance. The reward must still name it, so the origin cannot depend on which
    // manager is the instance.
    Lua().DoString("CorvaneEngine.SdkManager.Instance:StartRewardedVideo('shop')");
    // The host's own object makes a second manager, which becomes the instance.
    auto second = application->GetWorld().CreateObject("SdkManager");
    second->AddComponent<Game::SdkManager>();
    Reply(R"({"funcName":"showRewarded","result":{"code":0,"msg":"onReward"}})");

    // Now the instance itself goes. The payment reply that follows must still find its way to Lua
    // through the manager that is left.
    application->GetWorld().Destroy(*second);
    Frames(1);
    Reply(R"({"funcName":"play","result":{"code":0,"content":{"gameOrderSn":"o7","cPExtra":"g1"}}})");
    EXPECT_EQ(Results(), "AD|Success|shop;Purchase|Success|o7|g1|0");
}

TEST_F(Sdk, PaymentAndRewardResultsAreNeitherLostNorCreditedTwice)
{
    // A result is written as kind, outcome, order, extra and code, so this reply becomes
    // "Purchase|Success|o1|g|0", and the refused one below ends in its code 5.
    const std::string paid = R"({"funcName":"play","result":{"code":0,"content":{"gameOrderSn":"o1","cPExtra":"g"}}})";
    const std::string refused =
        R"({"funcName":"play","result":{"code":5,"content":{"gameOrderSn":"o2","cPExtra":"g"}}})";
    const std::string reward = R"({"funcName":"showRewarded","result":{"code":0,"msg":"onReward"}})";
    const std::string callback =
        "function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text) results[#results + 1] = text end";
    struct Case
    {
        const char* name;
        /// Lua run on a fresh state before the scripts count as started; "start" marks them started, "lua:" runs
        /// Lua, anything else is a reply of the SDK.
        std::vector<std::string> steps;
        const char* results;
        std::vector<std::string> errors;
    };
    // Before the start, results wait and are then delivered in order. After it, a result that
    // finds no callback is reported with its order and not kept for a callback defined later.
    // Rewards are consumed: the second finds no video waiting and is logged. Payments are not
    // filtered, so a repeated reply gives two equal results. Starting a video logs a line as an
    // error itself, which is why the reward case expects two entries.
    const Case cases[] = {
        {"replies before the scripts start wait for them, in order",
         {paid, refused, "lua:" + callback, "start", paid},
         "Purchase|Success|o1|g|0;Purchase|Fail|o2|g|5;Purchase|Success|o1|g|0",
         {}},
        {"a callback defined late gets the next result, and the one before it is reported",
         {"start", paid, "lua:" + callback, refused},
         "Purchase|Fail|o2|g|5",
         {"The result \"Purchase|Success|o1|g|0\" of order o1 reached no script: "
          "CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack is not defined"}},
        {"a missing table is reported with the order, not as a reply that could not be read",
         {"lua:CE = nil", "start", refused},
         "",
         {"The result \"Purchase|Fail|o2|g|5\" of order o2 reached no script: "
          "CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack is not defined"}},
        {"a reward credits once, and a later one nobody asked for is logged",
         {"lua:" + callback, "start", "lua:CorvaneEngine.SdkManager.Instance:StartRewardedVideo('shop')", reward,
          reward},
         "AD|Success|shop",
         {"开始展示激烈广告", "Error parsing JSON: A rewarded video answered, but none was started"}},
        {"a repeated payment reply is passed on as the SDK sent it",
         {"lua:" + callback, "start", paid, paid},
         "Purchase|Success|o1|g|0;Purchase|Success|o1|g|0",
         {}},
    };
    for (const auto& test : cases)
    {
        // Starting the Lua manager again gives each case a new state whose scripts have not
        // started. The callback is left out of the table on purpose, since the steps decide
        // whether and when it is defined.
        Lua().Startup();
        Lua().DoString("CE = {FUNCTION = {SDK_MANAGER = {}}}; results = {}");
        errors.clear();
        // The steps run strictly in order, as the moment of "start" and of the callback's
        // definition is what the cases differ in.
        for (const auto& step : test.steps)
        {
            if (step == "start")
                Lua().SetScriptsStarted();
            else if (step.starts_with("lua:"))
                Lua().DoString(step.substr(4));
            else
                Reply(step);
        }
        EXPECT_EQ(Results(), test.results) << test.name;
        EXPECT_EQ(errors, test.errors) << test.name;
    }
}

TEST_F(Sdk, AResultStillWaitingForTheScriptsWhenTheLastManagerGoesIsAnErrorNamingItsOrder)
{
    // Resets the started mark that the fixture set, so the payment has to wait. Waiting alone is
    // no error, as the check after it shows.
    Lua().Startup();
    Reply(R"({"funcName":"play","result":{"code":0,"content":{"gameOrderSn":"o9","cPExtra":"g"}}})");
    EXPECT_TRUE(errors.empty());
    // No manager is left to deliver the waiting result, so it must be reported by its order
    // instead of disappearing. The frame lets the destruction take effect.
    application->GetWorld().Destroy(*sdk);
    Frames(1);
    EXPECT_EQ(errors, std::vector<std::string>{"The result \"Purchase|Success|o9|g|0\" of order o9 reached no script: "
                                               "the scripts never started"});
}

TEST_F(Sdk, ACodeThatIsNoWholeNumberWithin32BitsIsAReplyFailureAndNullIsAbsent)
{
    // The code is pasted in as raw JSON, so the string row brings its own quotes. Cutting 0.4
    // down, or wrapping 4294967296 to 32 bits, would give 0, which means success, so both must be
    // refused. 2.0 is whole and is accepted as 2, the lowest 32-bit value passes, and null takes
    // the 99 of an absent code.
    const struct
    {
        const char* code;
        const char* result;
    } cases[] = {
        {"0.4", ""},
        {"4294967296", ""},
        {"\"abc\"", ""},
        {"true", ""},
        {"null", "Purchase|Fail|o7|g1|99"},
        {"-2147483648", "Purchase|Fail|o7|g1|-2147483648"},
        {"2.0", "Purchase|Fail|o7|g1|2"},
        {"0", "Purchase|Success|o7|g1|0"},
    };
    for (const auto& each : cases)
    {
        Lua().DoString("results = {}");
        errors.clear();
        Reply(std::string(R"({"funcName":"play","result":{"code":)") + each.code +
              R"(,"content":{"gameOrderSn":"o7","cPExtra":"g1"}}})");
        EXPECT_EQ(Results(), each.result) << each.code;
        // An empty expected result marks a row that is refused: exactly one error, checked by its
        // opening only, as the rest depends on the value.
        if (!*each.result)
        {
            ASSERT_EQ(errors.size(), 1u) << each.code;
            EXPECT_EQ(errors[0].rfind("Error parsing JSON: ", 0), 0u) << errors[0];
        }
    }
}

TEST_F(Sdk, RepliesThatCannotBeReadOrThatNeedNoAnswerReachNothing)
{
    // The order matters below: the text that is not JSON comes first and the reward without a
    // video last, so their messages are the first and last errors. In between are replies with the
    // wrong shape, unknown names, and a login and an onShow that lead to no result.
    for (const char* reply :
         {"not json", "[1]", "{}", R"({"funcName":"login"})", R"({"funcName":"other"})",
          R"({"funcName":"play","result":{"code":0}})", R"({"funcName":"showRewarded","result":"x"})",
          R"({"funcName":"showRewarded","result":{"code":0,"msg":"onShow"}})",
          R"({"funcName":"showRewarded","result":{"code":0,"msg":"onReward"}})"})
        Reply(reply);
    EXPECT_EQ(Results(), "");
    EXPECT_EQ(errors.front().rfind("Invalid JSON format: ", 0), 0u);
    // No video was started, so the reward has no origin to report.
    EXPECT_EQ(errors.back(), "Error parsing JSON: A rewarded video answered, but none was started");
}

TEST_F(Sdk, ThePaymentBeanCarriesThePublishersProductAndTheExitReportsALogin)
{
    // This product is one of the gaps in the publisher's table, so its ItemCode goes out as null
    // and the purchase call is still made. An event with an empty table carries the text "{}",
    // while one without a table carries null.
    Lua().DoString("local sdk = CorvaneEngine.SdkManager.Instance"
                   "; sdk:StartPurchase('com.zorvik.morthaven.activeGift04', 'g1', 'o7')"
                   "; sdk:ExitCallBack('x'); sdk:Event('e', {}); sdk:Event('f')");
    const auto calls = Calls();
    // The payment data is a JSON text inside a JSON argument, so its quotes appear escaped in the
    // file.
    EXPECT_NE(calls.find(R"(\"ServerName\":\"1\",\"ItemCode\":null,\"RoleCreateTime\":\"0\",\"CPExtra\":\"g1\"}"]})"),
              std::string::npos)
        << calls;
    EXPECT_NE(
        calls.find(
            R"({"sdk":"publisher","method":"afEvent","arguments":["afevent","{\"eventKey\":\"e\",\"valuse\":\"{}\"}"]})"),
        std::string::npos)
        << calls;
    EXPECT_NE(calls.find(R"({\"eventKey\":\"f\",\"valuse\":null})"), std::string::npos) << calls;
    EXPECT_EQ(Results(), "login x");
}

TEST_F(Sdk, PendingUserPropertiesJoinTheNextSetAndStayPendingThroughAnAdd)
{
    CorvaneEngine::Environment::SDK_MODE = true;
    sdk->StartSDK();
    // Setting 'lv' again replaces the pending {1} with {2}. The add sends only its own m and
    // leaves 'lv' pending, the first set sends m2 together with lv = [2], and the second finds
    // nothing pending and sends m3 alone.
    Lua().DoString(
        "local sdk = CorvaneEngine.SdkManager.Instance"
        "; sdk:SetTempProperties_IntList('lv', {1}); sdk:SetTempProperties_IntList('lv', {2})"
        "; sdk:AddUserProperties({m = 1}); sdk:SetUserProperties({m2 = 'a'}); sdk:SetUserProperties({m3 = 'b'})");
    const auto calls = Calls();
    EXPECT_NE(calls.find(R"({"sdk":"analytics","method":"UserAdd","arguments":["{\"m\":1}"]})"), std::string::npos)
        << calls;
    EXPECT_NE(calls.find(R"("method":"UserSet","arguments":["{\"m2\":\"a\",\"lv\":[2]}"]})"), std::string::npos)
        << calls;
    EXPECT_NE(calls.find(R"("method":"UserSet","arguments":["{\"m3\":\"b\"}"]})"), std::string::npos) << calls;
}

TEST_F(Sdk, WithoutTheProductAnalyticsComponentStartSdkWarnsOnceNamingTheSwitchAndReturns)
{
    CorvaneEngine::Environment::SDK_MODE = true;
    // The component is found through the manager's owner, and the frame lets its destruction take
    // effect before StartSDK looks for it. Errors are cleared afterwards, so that only StartSDK
    // can add one.
    application->GetWorld().Destroy(*sdk->Owner().GetComponent<Services::ProductAnalytics>());
    Frames(1);
    errors.clear();
    std::vector<std::string> warnings;
    // A second listener beside the fixture's, which keeps errors only and would miss a warning.
    const auto connection = Runtime::Log::ConnectMessageLogged([&](Runtime::LogType type, std::string_view text) {
        if (type == Runtime::LogType::Warning)
            warnings.emplace_back(text);
    });
    sdk->StartSDK();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("OpenSDK=0"), std::string::npos) << warnings[0];
    EXPECT_EQ(Calls().find("analytics"), std::string::npos);
}

TEST_F(Sdk, TheHostActivityIsCalledOnceFoundAndAMissingFirstArgumentSendsNone)
{
    // The 'early' calls come before GetAndroidJavaObj and must leave no trace. Once the host is
    // found, {nil, 'x'} sends no arguments at all, as the missing first one ends the list. An
    // empty callback name reaches no function, while AndroidCallLuaFunc calls the Lua function it
    // names and so gives 'login q'.
    Lua().DoString("local sdk = CorvaneEngine.SdkManager.Instance"
                   "; sdk:SdkCall('early', {'a'}); sdk:ExtendFunc('early')"
                   "; assert(sdk:IsAdAvailable() and sdk:IsAdSDKInitialised())"
                   "; function CE.FUNCTION.SDK_MANAGER.InitSdkObjCallBack() results[#results + 1] = 'found' end"
                   "; sdk:GetAndroidJavaObj()"
                   "; sdk:SdkCall('m', {nil, 'x'}); sdk:SdkCall('n', {'y'}); sdk:SdkCall('o'); sdk:ExtendFunc('z')"
                   "; sdk:SdkCallBack('', {'lost'}); sdk:AndroidCallLuaFunc('LoginCallBack', 'q')"
                   "; sdk:ExtendFuncCallBack('e'); sdk:StartRewardedVideo('shop'); sdk:QPOnRewardedVideoResult(true)");
    const auto calls = Calls();
    EXPECT_EQ(calls.find("early"), std::string::npos) << "no host activity yet: " << calls;
    for (const char* call :
         {R"({"sdk":"host","method":"m","arguments":[]})", R"({"sdk":"host","method":"n","arguments":["y"]})",
          R"({"sdk":"host","method":"o","arguments":[]})", R"({"sdk":"host","method":"ExtendFunc","arguments":["z"]})",
          R"({"sdk":"publisher","method":"queryRewarded","arguments":["queryRewarded"]})"})
        EXPECT_NE(calls.find(call), std::string::npos) << call << "\n" << calls;
    EXPECT_EQ(Results(), "found;login q;e;AD|Success|shop");
}

namespace
{

// Adds the scene objects of the intro video to the SDK fixture. The base is constructed first, so
// `application` is already there when `container` is initialized.
struct Intro : Sdk
{
    std::shared_ptr<Runtime::SceneObject> container = application->GetWorld().CreateObject("videoUIContainer");
    std::shared_ptr<Runtime::VideoPlayer> player;
    Runtime::SceneObject* skip = nullptr;

    // Leaves out the player or the skip button on request; the matching pointer then stays null.
    // The button starts hidden, so finding it active later means the manager showed it.
    void Build(bool withPlayer, bool withSkip, const std::string& clip = "intro")
    {
        auto& world = application->GetWorld();
        auto surface = world.CreateObject("RawImage", container.get());
        // The surface is a child of the container, so destroying the container takes the player
        // with it.
        if (withPlayer)
            player = surface->AddComponent<Runtime::VideoPlayer>([&](Runtime::VideoPlayer& video) {
                video.clip = clip;
                video.length = 5;
            });
        if (withSkip)
        {
            skip = world.CreateObject("skipButton", container.get()).get();
            skip->SetActive(false);
        }
    }
    // The -1 tells a preference that was never written from a stored 0 or 1.
    int Launched() const { return application->GetPreferences().GetInt("HasLaunchedOnce", -1); }
    double TimeScale() { return application->GetClock().TimeScale(); }
};

} // namespace

TEST_F(Intro, TheFirstLaunchPlaysOnRealTimeAtTimeScaleZeroAndIsNeverPlayedAgain)
{
    // The clip is 5 s long and a frame is half a second. Seven frames make 3.5 s, enough for the
    // button but not for the end, and eight more make 7.5 s, past the end. The time scale is 0 all
    // the while, so a video or button that waited on game time would never get there.
    Build(true, true);
    Lua().DoString("CorvaneEngine.SdkManager.Instance:PlayStartVideo()");
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(container->ActiveSelf());
    Frames(7); // prepared, then 3 s of real time: the skip button shows
    EXPECT_TRUE(skip->ActiveSelf());
    EXPECT_TRUE(player->IsPlaying());
    Frames(8);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_EQ(Launched(), 1);

    // Played again, the handlers are not doubled and nothing plays.
    Lua().DoString("CorvaneEngine.SdkManager.Instance:PlayStartVideo()");
    // The preference written by the first run makes this call do nothing, so a single play must be
    // enough to set it.
    Frames(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(Lua().State().Run<bool>("return CorvaneEngine.SdkManager.Instance:IsOnceLanch()", "check"));
}

TEST_F(Intro, SkippingThroughTheScenesComponentStopsAVideoThatIsStillPreparing)
{
    Build(true, true);
    Lua().DoString("CorvaneEngine.SdkManager.Instance:PlayStartVideo()");
    // Sent before a frame has run, so the video has not begun to play. The message goes to the
    // bridge's object, the same way the SDK's replies do.
    replies->Owner().SendMessage("SkipVideo", "");
    // Six seconds would be enough to play the whole clip, so 0 played seconds shows that the
    // preparation was really called off.
    Frames(12);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->PlayedSeconds(), 0);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Launched(), 1);
}

TEST_F(Intro, DestroyingThePlayerWhileItPlaysLetsTheGameGoOnAndCountsAsPlayed)
{
    Build(true, true);
    Lua().DoString("CorvaneEngine.SdkManager.Instance:PlayStartVideo()");
    Frames(2);
    ASSERT_TRUE(player->IsPlaying());
    // The player goes while the time scale is still 0. Nothing would then report the end of the
    // video, so the manager has to notice the loss itself, or the game would stand still.
    application->GetWorld().Destroy(*container);
    Frames(1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Launched(), 1);
}

TEST_F(Intro, AVideoErrorCountsAsPlayed)
{
    Build(true, false, "");
    Lua().DoString("CorvaneEngine.SdkManager.Instance:PlayStartVideo()");
    // Eight frames are 4 s, less than the clip's 5 s, so time is running again before a full play
    // could have ended. There is no skip button that could have done it.
    Frames(8);
    EXPECT_EQ(Launched(), 1);
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(Intro, WithoutAPlayerTheGameGoesOnAndTheIntroStaysDue)
{
    // Only the container and its surface exist. The preference must stay unwritten, so that the
    // intro is still due at the next launch, but the container is hidden and time runs on.
    Build(false, false);
    errors.clear();
    Lua().DoString("CorvaneEngine.SdkManager.Instance:PlayStartVideo()");
    Frames(8);
    EXPECT_EQ(Launched(), -1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FALSE(errors.empty());
}

// The lookup is static, so it needs neither a world nor managers. A product is found with or
// without the game's prefix, and one the table lacks gives no value instead of a default id. No
// name at all gives no value either, so callers must expect an empty optional.
TEST(PelloranSdkManager, MapsGameProductsToThePublishersAndLeavesTheTablesGapsEmpty)
{
    using Game::Pelloran_SDK_Manager;
    EXPECT_EQ(Pelloran_SDK_Manager::GetPelloranKxId("onceGift06"), "com.pelloran.kx1499");
    EXPECT_EQ(Pelloran_SDK_Manager::GetPelloranKxId("com.zorvik.morthaven.onceGift06"), "com.pelloran.kx1499");
    EXPECT_EQ(Pelloran_SDK_Manager::GetPelloranKxId("com.zorvik.morthaven.gem06"), "com.pelloran.kx9999");
    for (const char* gap : {"com.zorvik.morthaven.activeGift04", "com.zorvik.morthaven.onceGift02", "gem01"})
        EXPECT_EQ(Pelloran_SDK_Manager::GetPelloranKxId(gap), std::nullopt) << gap;
    EXPECT_EQ(Pelloran_SDK_Manager::GetPelloranKxId(std::nullopt), std::nullopt);
}
