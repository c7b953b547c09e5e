/*
 * Checks how the static AdvertisementService picks a provider for a request, what it tells the
 * requester when none is ready, and how it passes on the credits of an offerwall. Network stands
 * in for an ad SDK: it implements the three provider interfaces and records the placement of the
 * videos and interstitials it is asked to show. Tests add it to the service, send requests through
 * the service and read the record back. The service's providers and subscribers are shared by the
 * process, so the fixture resets them after each test.
 */
#include "vantor/advertisement/AdvertisementService.h"

#include "vantor/VantorTesting.h"

#include <gtest/gtest.h>

using Vantor::AdvertisementService;

namespace
{

// Shows rewarded videos and interstitials, when it is ready.
class Network : public Base::Object,
                public Vantor::IRewardedVideoProvider,
                public Vantor::IInterstitialProvider,
                public Vantor::IOfferwallProvider
{
public:
    explicit Network(bool ready) : ready(ready) {}

    // The three availability answers share one flag, which is public so that a test can change it
    // after the provider was added.
    bool isRewardedVideoAvailable() const override { return ready; }
    void ShowRewardedVideo(const std::shared_ptr<Vantor::RewardedVideoRequest>& request) override
    {
        shown.push_back(request->placementID);
    }
    bool isInterstitialAvailable() const override { return ready; }
    void ShowInterstitial(const std::shared_ptr<Vantor::InterstitialRequest>& request) override
    {
        shown.push_back(request->placementID);
    }
    bool isOfferwallAvailable() const override { return ready; }
    // Handed out by reference: the service must subscribe to this very event, as the tests raise
    // it directly on the network.
    Vantor::OfferwallCreditsEarned& onOfferwallCreditsEarned() override { return credits; }
    void ShowOfferwall(const std::shared_ptr<Vantor::OfferwallRequest>&) override {}

    bool ready;
    std::vector<std::string> shown;
    Vantor::OfferwallCreditsEarned credits;
};

struct Advertisement : testing::Test
{
    // Runs before the log member is destroyed, so whatever the reset logs is still captured.
    ~Advertisement() override { AdvertisementService::ResetService(); }
    VantorTesting::LogCapture log;
};

} // namespace

TEST_F(Advertisement, WithoutAReadyProviderTheCallbackHearsAFailureBeforeTheError)
{
    // Takes log lines and the callback's mark into one list, which makes their order comparable;
    // the fixture's log alone could not show it.
    std::vector<std::string> journal;
    const auto connection = Runtime::Log::ConnectMessageLogged(
        [&](Runtime::LogType, std::string_view text) { journal.emplace_back(text); });
    auto request = std::make_shared<Vantor::RewardedVideoRequest>();
    int calls = 0;
    request->callback = [&](const std::shared_ptr<Vantor::RewardedVideoResponse>& response) {
        ++calls;
        EXPECT_FALSE(response->wasSuccessful);
        EXPECT_EQ(response->request, request);
        // No provider took the request, so there is no SDK to name in the response.
        EXPECT_EQ(response->sdkInfo.sdkName, std::nullopt);
        journal.emplace_back("callback");
    };
    AdvertisementService::ShowRewardedVideo(request);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{
                  "callback",
                  "[AdvertisementService] Could not show rewarded video because none of the providers are ready"}));

    // These requests carry no callback, so the failure path must also work when there is nobody to
    // answer.
    AdvertisementService::ShowRewardedVideo(std::make_shared<Vantor::RewardedVideoRequest>());
    AdvertisementService::ShowInterstitial(std::make_shared<Vantor::InterstitialRequest>());
    AdvertisementService::ShowOfferwall(std::make_shared<Vantor::OfferwallRequest>());
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Could not show interstitial"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Could not show offerwall"));
}

TEST_F(Advertisement, TheFirstReadyProviderShows)
{
    auto first = std::make_shared<Network>(false);
    auto second = std::make_shared<Network>(true);
    AdvertisementService::AddProvider(*first);
    AdvertisementService::AddProvider(*second);
    auto request = std::make_shared<Vantor::RewardedVideoRequest>();
    request->placementID = "shop";
    AdvertisementService::ShowRewardedVideo(request);
    EXPECT_TRUE(first->shown.empty());
    EXPECT_EQ(second->shown, std::vector<std::string>{"shop"});
    // Both are ready now and the first one was added earlier, so it takes the request. The second
    // one's record stays as it was.
    first->ready = true;
    AdvertisementService::ShowRewardedVideo(request);
    EXPECT_EQ(first->shown, std::vector<std::string>{"shop"}) << "readiness is asked afresh";
}

TEST_F(Advertisement, OneAddAndOneRemoveCoverEveryKind)
{
    auto network = std::make_shared<Network>(true);
    AdvertisementService::AddProvider(*network);
    EXPECT_TRUE(AdvertisementService::isRewardedVideoAvailable());
    EXPECT_TRUE(AdvertisementService::isInterstitialAvailable());
    EXPECT_TRUE(AdvertisementService::isOfferwallAvailable());

    // Starts at a value no credit below uses, so a handler that never ran would show.
    int heard = -1;
    const auto connection =
        AdvertisementService::onOfferwallCreditsEarned().Connect([&](int credits) { heard = credits; });
    // Raised on the network but heard through the service's own event: adding the provider also
    // connected the two.
    network->credits.Raise(12);
    EXPECT_EQ(heard, 12);

    AdvertisementService::RemoveProvider(*network);
    EXPECT_FALSE(AdvertisementService::isRewardedVideoAvailable());
    EXPECT_FALSE(AdvertisementService::isInterstitialAvailable());
    EXPECT_FALSE(AdvertisementService::isOfferwallAvailable());
    network->credits.Raise(13);
    EXPECT_EQ(heard, 12) << "the forwarding handler left with the provider";

    // Adding works again after a removal. The reset then has to drop both the provider and the
    // subscriber made above, whose connection object is still in scope.
    AdvertisementService::AddProvider(*network);
    AdvertisementService::ResetService();
    EXPECT_FALSE(AdvertisementService::isRewardedVideoAvailable());
    network->credits.Raise(14);
    EXPECT_EQ(heard, 12) << "earlier subscribers no longer hear credits";
}

TEST_F(Advertisement, AProviderAddedAgainAfterAResetPassesEachCreditOnOnce)
{
    auto network = std::make_shared<Network>(true);
    // Each listing could bring a forwarding handler of its own. If one of them outlived the reset,
    // the add after it would make the credit arrive more than once, as 5, 5 and not 5.
    AdvertisementService::AddProvider(*network);
    AdvertisementService::AddProvider(*network); // listed twice, as it may be
    AdvertisementService::ResetService();
    AdvertisementService::AddProvider(*network);
    std::vector<int> heard;
    const auto connection =
        AdvertisementService::onOfferwallCreditsEarned().Connect([&](int credits) { heard.push_back(credits); });
    network->credits.Raise(5);
    EXPECT_EQ(heard, std::vector<int>{5});
}

TEST_F(Advertisement, AProviderThatWentWithoutLeavingIsSkipped)
{
    auto network = std::make_shared<Network>(true);
    AdvertisementService::AddProvider(*network);
    // Drops the only owner the test has. Being listed does not keep a provider alive, so the
    // service has to notice that the object is gone before it asks for readiness.
    network.reset();
    EXPECT_FALSE(AdvertisementService::isRewardedVideoAvailable());
}
