#include "runtime/Application.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "services/OutsideCalls.h"
#include "services/ProductAnalytics.h"
#include "services/PublisherSdk.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

/// Keeps the messages its object receives.
class Inbox : public Runtime::Component
{
public:
    std::vector<std::string> received;

protected:
    bool OnMessage(std::string_view method, std::string_view text) override
    {
        // Method and text are joined into one string, so a test can compare both together with
        // their order.
        received.push_back(std::string(method) + ":" + std::string(text));
        return true;
    }
};

struct StandIns : testing::Test
{
    Testing::TemporaryFolder folder;
    // Declared after folder, so the application is destroyed before the folder it works in.
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<Inbox> inbox;

    void Start(Runtime::PlatformKind platform = Runtime::PlatformKind::Android)
    {
        folder.Write("package/app.json", "{}");
        Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
        settings.platform = platform;
        application = std::make_unique<Runtime::Application>(settings);
        // Replies are delivered to the object with this name, so the inbox has to sit on it.
        inbox = application->GetWorld().CreateObject("MAIN_SETTING")->AddComponent<Inbox>();
        Services::RegisterAndroidStandIns();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            application->RunFrame(0.02);
    }
};

} // namespace

TEST_F(StandIns, RecordEveryCallAndAnswerNothingUnscripted)
{
    Start();
    auto sdk = Runtime::Android::CallStaticObject(Services::PUBLISHER_SDK_CLASS, "getInstance");
    EXPECT_EQ(sdk, Runtime::Android::CallStaticObject(Services::PUBLISHER_SDK_CLASS, "getInstance")) << "one singleton";
    // An unknown static method throws instead of being recorded.
    EXPECT_THROW(Runtime::Android::CallStaticObject(Services::PUBLISHER_SDK_CLASS, "getOther"),
                 Base::NotSupportedError);
    EXPECT_TRUE(sdk->Call("play", {std::string("play"), std::string("{\"a\":1}")}).IsNone());
    auto activity = Runtime::Android::NewObject(Services::PLAYER_CLASS)->Call("currentActivity", {});
    activity.AsObject<Runtime::Android::JavaObject>()->Call("ExtendFunc", {std::string("x"), 2, true});
    Frames(5);
    EXPECT_TRUE(inbox->received.empty());
    // Fetching the singleton and the activity leaves no line; only the calls on them do. The
    // integer 2 is logged as 2.0.
    EXPECT_EQ(folder.Read("home/outside-calls.jsonl"),
              "{\"sdk\":\"publisher\",\"method\":\"play\",\"arguments\":[\"play\",\"{\\\"a\\\":1}\"]}\n"
              "{\"sdk\":\"host\",\"method\":\"ExtendFunc\",\"arguments\":[\"x\",2.0,true]}\n");
}

TEST_F(StandIns, AnswerAsThePackageScriptsOnALaterFrame)
{
    // The replies must be in the package before Start. The first line answers the first call after
    // three frames, the second line answers the second call under another message name.
    folder.Write("package/resources/outside-replies.jsonl",
                 R"({"sdk":"publisher","method":"play","after":3,"text":"first"})"
                 "\n"
                 R"({"sdk":"publisher","method":"play","call":2,"message":"Other","text":"second"})"
                 "\n");
    Start();
    auto sdk = Runtime::Android::CallStaticObject(Services::PUBLISHER_SDK_CLASS, "getInstance");
    sdk->Call("play", {});
    // Three frames pass in silence and the fourth delivers the reply.
    Frames(3);
    EXPECT_TRUE(inbox->received.empty());
    Frames(1);
    EXPECT_EQ(inbox->received, std::vector<std::string>{"SdkCallBack:first"});
    // Of these two calls only the first, the second overall, has a scripted reply; the third stays
    // unanswered.
    sdk->Call("play", {});
    sdk->Call("play", {});
    Frames(5);
    EXPECT_EQ(inbox->received, (std::vector<std::string>{"SdkCallBack:first", "Other:second"}));
}

TEST_F(StandIns, AreOnlyThereOnAndroid)
{
    // Start still calls the registration, but on Windows the class cannot be reached.
    Start(Runtime::PlatformKind::Windows);
    EXPECT_THROW(Runtime::Android::CallStaticObject(Services::PUBLISHER_SDK_CLASS, "getInstance"),
                 Base::NotSupportedError);
}
