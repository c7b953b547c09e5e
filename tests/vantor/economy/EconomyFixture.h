/*
 * Sets up a running economy for tests: a purchasable table on disk, the award service, three
 * purchase processors and a video provider controlled by the test. StartEconomy must run first,
 * since it fills the system pointers that Request and the tests use. Grants arrive as text in one
 * list and purchase results as codes in another, so a test can compare both in order. Video
 * requests wait in the provider until Answer is called.
 */
#pragma once

#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/economy/AwardableServiceBootstrap.h"
#include "vantor/economy/PurchaseProcessors.h"
#include "vantor/economy/PurchaseSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace EconomyTesting
{

/// Grants into a shared log: "kind xN reason source".
class LoggingHandler : public Vantor::BaseAwardableHandler
{
public:
    LoggingHandler(std::string kind, std::vector<std::string>& log) : BaseAwardableHandler(kind), m_log(log) {}
    void Award(const Vantor::Awardable& item, const Vantor::AwardContext& context) override
    {
        // The hook runs before the line is logged, so a test looking at the log from inside it
        // does not yet see this grant.
        if (onAward)
            onAward(item);
        m_log.push_back(item.ToString() + " " + context.reason.value_or("-") + " " + context.source.value_or("-"));
    }
    double GetAmountOwned(const Vantor::Awardable&) const override { return 0; }

    std::function<void(const Vantor::Awardable&)> onAward;

private:
    std::vector<std::string>& m_log;
};

/// A rewarded-video network that is always ready and answers only when the test says so.
class HeldVideoProvider : public Base::Object, public Vantor::IRewardedVideoProvider
{
public:
    bool isRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(const std::shared_ptr<Vantor::RewardedVideoRequest>& request) override
    {
        pending.push_back(request);
    }
    // Answers the oldest request and needs at least one pending. The request is taken off the list
    // before its callback runs, so a callback that shows another video adds to an up-to-date list;
    // the local pointer keeps the request alive meanwhile.
    void Answer(bool watched)
    {
        const auto request = pending.front();
        pending.erase(pending.begin());
        request->callback(std::make_shared<Vantor::RewardedVideoResponse>(watched, request, Vantor::SdkInfo{}));
    }

    // Read anew on each query. A change sends no message, so a test that needs a reaction
    // dispatches one itself.
    bool available = true;
    std::vector<std::shared_ptr<Vantor::RewardedVideoRequest>> pending;
};

/// A purchase system over a package's purchasable table, with the award service and the three scene processors.
class EconomyFixture : public VantorTesting::SystemFixture
{
protected:
    // The sword costs 10 coins, as the save test shows by going from 25 to 15. The repeated "pack"
    // tag makes one purchase of the starter count twice for that tag, and the closing null is an
    // entry that loading has to get past.
    static constexpr const char* purchasables = R"([
        {"id":"starter","cost":{"$type":"Vantor.FreeCost"},"items":[{"kind":"gem","quantity":5}],"tags":["pack","pack"]},
        {"id":"sword","cost":{"$type":"Vantor.SingleCurrencyCost","salt":0,"currencyUnion":{"val":4621819117588971520},"currencyID":"coins"},"items":[{"kind":"sword","quantity":1}]},
        {"id":"video","cost":{"$type":"Vantor.RewardedVideoCost","placementID":"shop"},"items":[{"kind":"gem","quantity":1}]},
        {"id":"bundle","cost":{"$type":"Vantor.MultipleCurrencyCost","salt":0,"currencyUnions":{}}},
        {"id":"premium","cost":{"$type":"Vantor.InAppPurchaseCost","iapID":"gems_100"},"items":[{"kind":"gem","quantity":100}]},
        null
    ])";

    // Changes to the table or the settings must be made before this call. The callback runs after
    // the economy's systems are added but before any frame, so further systems can start along
    // with them.
    void StartEconomy(std::function<void()> beforeFrames = {})
    {
        folder.Write("package/resources/StaticData/Purchasables.json", purchasableTable);
        Start(settings);
        Add<Vantor::LocalAssetLoader>();
        Add<Vantor::AwardableServiceBootstrap>();
        free = Add<Vantor::FreePurchaseProcessor>();
        video = Add<Vantor::RewardedVideoPurchaseProcessor>();
        currency = Add<Vantor::VirtualCurrencyPurchaseProcessor>();
        currency->wallet = wallet;
        system = Add<Vantor::PurchaseSystem>();
        if (beforeFrames)
            beforeFrames();
        Frames(6);
        // A failed assertion leaves just this function, with the awarder and the handlers not yet
        // set.
        ASSERT_EQ(system->systemStatus(), Vantor::SystemStatus::ready);
        awarder = Vantor::ServiceProvider::DefaultProvider()->GetService<Vantor::IAwarder>();
        gems = std::make_shared<LoggingHandler>("gem", granted);
        // The handlers join after the frames, so anything granted during startup does not appear
        // in the log.
        awarder->AddHandler(gems);
        awarder->AddHandler(std::make_shared<LoggingHandler>("sword", granted));
        Vantor::AdvertisementService::AddProvider(*videos);
    }
    void TearDown() override
    {
        // The service was given a reference to a provider owned by the fixture, so it is reset
        // while that provider still exists.
        Vantor::AdvertisementService::ResetService();
        SystemFixture::TearDown();
    }

    /// A request for the purchasable of that id, whose callback notes the code.
    std::shared_ptr<Vantor::PurchaseRequest> Request(const std::string& id)
    {
        auto request = std::make_shared<Vantor::PurchaseRequest>();
        request->purchasable = system->GetPurchasable(id);
        // Codes are noted when a result arrives, so with held videos their order is that of the
        // answers, not of the requests.
        request->callback = [this](const std::shared_ptr<Vantor::PurchaseResult>& result) {
            codes.push_back(result->errorCode);
        };
        return request;
    }

    std::string purchasableTable = purchasables;
    Runtime::ApplicationSettings settings;
    std::shared_ptr<Vantor::Wallet> wallet = std::make_shared<Vantor::Wallet>();
    std::shared_ptr<HeldVideoProvider> videos = std::make_shared<HeldVideoProvider>();
    std::shared_ptr<Vantor::PurchaseSystem> system;
    std::shared_ptr<Vantor::FreePurchaseProcessor> free;
    std::shared_ptr<Vantor::RewardedVideoPurchaseProcessor> video;
    std::shared_ptr<Vantor::VirtualCurrencyPurchaseProcessor> currency;
    std::shared_ptr<Vantor::IAwarder> awarder;
    std::shared_ptr<LoggingHandler> gems;
    std::vector<std::string> granted;
    std::vector<std::int32_t> codes;
};

} // namespace EconomyTesting
