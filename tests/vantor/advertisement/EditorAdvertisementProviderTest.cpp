#include "vantor/advertisement/EditorAdvertisementProvider.h"

#include "vantor/assets/SystemFixture.h"

namespace
{

using namespace Vantor;

struct Heard : IMessageObserver
{
    std::vector<std::string> messages;
};

class EditorAdvertisementProviderTest : public VantorTesting::SystemFixture
{
protected:
    void Listen()
    {
        // The name is captured by value, because the loop variable is gone by the time a message
        // arrives.
        for (const auto& name : {AdvertisementService::MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED,
                                 AdvertisementService::MESSAGE_OFFERWALL_AVAILABILITY_CHANGED,
                                 AdvertisementService::MESSAGE_OFFERWALL_CLOSED})
            Messenger::RegisterObserver(name, heard, [this, name] { heard.messages.push_back(name.ToString()); });
    }

    Heard heard;
};

TEST_F(EditorAdvertisementProviderTest, BecomesAvailableAfterItsDelayInTheEditor)
{
    Runtime::ApplicationSettings editor;
    editor.platform = Runtime::PlatformKind::Editor;
    Start(editor);
    Listen();
    const auto provider = Add<EditorAdvertisementProvider>([](auto& added) { added.startupDelay = 1; });
    Frames(4);
    // The system counts as ready before its ads do: startup is over here while the delay still
    // runs.
    EXPECT_EQ(provider->systemStatus(), SystemStatus::ready);
    EXPECT_FALSE(AdvertisementService::isRewardedVideoAvailable());
    EXPECT_FALSE(provider->isInterstitialAvailable());
    Frames(4);
    EXPECT_TRUE(AdvertisementService::isRewardedVideoAvailable());
    EXPECT_TRUE(provider->isOfferwallAvailable());
    // More frames after the change show that each availability message is sent once and not
    // repeated.
    Frames(4);
    EXPECT_EQ(heard.messages, (std::vector<std::string>{"vantor:rewardedVideoAvailabilityChanged",
                                                        "vantor:offerwallAvailabilityChanged"}));

    auto request = std::make_shared<RewardedVideoRequest>();
    bool rewarded = false;
    request->callback = [&](const std::shared_ptr<RewardedVideoResponse>& response) {
        rewarded = response->wasSuccessful;
    };
    AdvertisementService::ShowRewardedVideo(request);
    // Read straight after the call, with no frame between, so the answer has to come within
    // ShowRewardedVideo.
    EXPECT_TRUE(rewarded);

    int credits = 0;
    provider->onOfferwallCreditsEarned().Add(this, [&](int earned) { credits = earned; });
    provider->OnOfferwallWindowClosed(40);
    EXPECT_EQ(credits, 40);
    EXPECT_EQ(heard.messages.back(), "vantor:offerwallClosed");
}

TEST_F(EditorAdvertisementProviderTest, RefusesToShowOnADevice)
{
    Start();
    const auto provider = Add<EditorAdvertisementProvider>([](auto& added) { added.startupDelay = 1; });
    Frames(12);
    EXPECT_EQ(provider->systemStatus(), SystemStatus::ready);
    EXPECT_FALSE(provider->isRewardedVideoAvailable());
    // Asked through the service it would never be chosen; the calls below reach it directly to see
    // the refusal.
    EXPECT_TRUE(AdvertisementService::rewardedVideoProviders().empty());
    EXPECT_THROW(provider->ShowRewardedVideo(std::make_shared<RewardedVideoRequest>()), Base::NotSupportedError);
    EXPECT_THROW(provider->ShowInterstitial(std::make_shared<InterstitialRequest>()), Base::NotSupportedError);
    EXPECT_EQ(provider->sdkInfo().sdkVersion, "0.0.1");
}

} // namespace
