/*
 * Sends whole purchases through the purchase system and checks what is granted, counted, called
 * back and announced, including when a step fails or throws. A request passes the pre-checks, goes
 * to a processor that fits its cost, has its contents awarded, and then reaches its callback and
 * the finished message. One request at a time is current, and a waiting video keeps it so until
 * the ad answers. Tests call StartEconomy before using the system and read results from lists such
 * as granted and codes.
 */
#include "base/Errors.h"
#include "base/Json.h"
#include "vantor/economy/EconomyFixture.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/reflection/ImportMarks.h"

namespace
{

using namespace Vantor;
using EconomyTesting::EconomyFixture;

// Has no behaviour of its own. It is the identity under which handlers are registered, so that
// RemoveObserver can later drop them.
struct Observer : IMessageObserver
{};

class PurchaseSystemTest : public EconomyFixture
{
protected:
    /// "started id" and "finished code" in the order the bus carried them.
    void Watch()
    {
        Messenger::RegisterObserver(PurchaseSystem::MESSAGE_PURCHASE_STARTED, observer, [this](SmartDictionary& p) {
            const auto request = p.At("request").AsObject<PurchaseRequest>();
            // The purchasable may be null, as in the empty request of the pre-check test, so it is
            // tested before its id is read.
            messages.push_back("started " + (request->purchasable ? request->purchasable->id.ToString() : "-"));
        });
        Messenger::RegisterObserver(PurchaseSystem::MESSAGE_PURCHASE_FINISHED, observer, [this](SmartDictionary& p) {
            messages.push_back("finished " + std::to_string(p.At("result").AsObject<PurchaseResult>()->errorCode));
        });
    }

    Observer observer;
    std::vector<std::string> messages;
};

TEST_F(PurchaseSystemTest, AFreePurchaseAwardsCountsAndTellsInOrder)
{
    StartEconomy();
    Watch();
    auto request = Request("starter");
    request->callback = [&](const std::shared_ptr<PurchaseResult>& result) {
        messages.push_back("callback " + std::to_string(result->errorCode));
        // A failing ASSERT returns from this lambda only. That protects the dereference below,
        // while the test itself continues.
        ASSERT_TRUE(result->itemsAwarded);
        EXPECT_EQ(result->itemsAwarded->size(), 1u);
    };
    system->StartPurchase(request);
    // The callback already sees the awarded items, so awarding comes before it, and the finished
    // message comes after it.
    EXPECT_EQ(messages, (std::vector<std::string>{"started starter", "callback 0", "finished 0"}));
    EXPECT_EQ(granted, std::vector<std::string>{"gem, x5 Economy Purchase starter"});
    EXPECT_EQ(system->GetPurchasableStatistics("starter", false)->timesPurchased, 1);
    EXPECT_TRUE(system->GetPurchasableStatistics("starter", false)->lastTimePurchased);
    EXPECT_EQ(system->GetTimesTagPurchased("pack"), 2) << "a tag listed twice counts twice";
    EXPECT_TRUE(system->IapTransactionRecords().empty());
    EXPECT_FALSE(system->currentPurchaseRequest());

    // A purchasable without an id has no counter; its tags still count.
    auto anonymous = std::make_shared<PurchaseRequest>();
    // Its cost is free by default, so it can be processed. It also has no callback, which the
    // system must accept.
    anonymous->purchasable = std::make_shared<Purchasable>();
    anonymous->purchasable->tags = {"pack"};
    system->StartPurchase(anonymous);
    EXPECT_EQ(system->GetTimesTagPurchased("pack"), 3);
    EXPECT_FALSE(system->GetPurchasableStatistics(HashedString(), true));
    // Only starter has a record; the purchase without an id added none.
    EXPECT_EQ(system->StatisticsToJson().as_array().size(), 1u);
}

TEST_F(PurchaseSystemTest, FailedPreChecksFinishTheRequestOnceForEachCheck)
{
    StartEconomy();
    Watch();
    // The ad has not answered yet, so this request stays current and blocks the ones that follow.
    system->StartPurchase(Request("video"));
    ASSERT_EQ(videos->pending.size(), 1u);
    EXPECT_TRUE(system->currentPurchaseRequest());

    system->StartPurchase(Request("starter"));
    system->StartPurchase(Request("bundle"));
    // starter fails one check, the purchase in progress. bundle fails two, as no processor takes
    // its cost either, so its callback runs twice: 1001, then 1004.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{1001, 1001, 1004}));
    // Called directly, the reload throws, and the table loaded earlier stays usable.
    EXPECT_THROW(system->ReloadPurchasableData(), Base::NotSupportedError);
    EXPECT_TRUE(system->GetPurchasable("starter"));
    // Fresh assets while the purchase waits: the reload is refused with a line, and the listeners behind it still run.
    bool laterListenerRan = false;
    Messenger::RegisterObserver(CommonMessages::MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED, observer,
                                [&] { laterListenerRan = true; });
    EXPECT_NO_THROW(Messenger::Dispatch(CommonMessages::MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED));
    EXPECT_TRUE(laterListenerRan);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[PurchaseSystem] The purchasables were not reloaded: Cannot reload "
                                                 "purchasable data while a purchase is in progress"));

    // The refused requests must not have displaced the waiting one: its answer still completes the
    // purchase and grants the gem.
    videos->Answer(true);
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(granted, std::vector<std::string>{"gem, x1 Economy Purchase video"});

    // A request without a purchasable has no cost, so no processor.
    auto empty = std::make_shared<PurchaseRequest>();
    empty->callback = [this](const auto& result) { codes.push_back(result->errorCode); };
    system->StartPurchase(empty);
    EXPECT_EQ(codes.back(), 1004);
    EXPECT_EQ(messages.back(), "finished 1004");
    EXPECT_TRUE(log.Has(Runtime::LogType::Error,
                        "[PurchaseSystem] Purchase failed with error (1001) \"A transaction is already in progress\""));
}

TEST_F(PurchaseSystemTest, AnErrorInsideAPurchaseGoesOnButFreesTheSystem)
{
    StartEconomy();
    // Throws in the middle of awarding. The error must reach the caller of StartPurchase, and the
    // request must still be let go, or each later purchase would end with 1001.
    gems->onAward = [](const Awardable&) { throw Base::InvalidStateError("the inventory is full"); };
    EXPECT_THROW(system->StartPurchase(Request("starter")), Base::InvalidStateError);
    EXPECT_FALSE(system->currentPurchaseRequest());

    gems->onAward = {};
    system->StartPurchase(Request("starter"));
    // Holds a single 0, so the purchase that threw while awarding never reached its callback.
    EXPECT_EQ(codes, std::vector<std::int32_t>{0});

    // An ad network that raises while it should show the video.
    struct FailingVideos : Base::Object, IRewardedVideoProvider
    {
        // Must report a video as available, or the request would be answered without reaching the
        // throwing method.
        bool isRewardedVideoAvailable() const override { return true; }
        void ShowRewardedVideo(const std::shared_ptr<RewardedVideoRequest>&) override
        {
            throw Base::InvalidStateError("the network is down");
        }
    };
    const auto failing = std::make_shared<FailingVideos>();
    // The fixture's provider is taken out first, so that the service is left with the failing one.
    AdvertisementService::RemoveProvider(*videos);
    AdvertisementService::AddProvider(*failing);
    EXPECT_THROW(system->StartPurchase(Request("video")), Base::InvalidStateError);
    EXPECT_FALSE(system->currentPurchaseRequest());
    AdvertisementService::RemoveProvider(*failing);

    // A listener of the result that raises, after the system let the request go.
    Messenger::RegisterObserver(PurchaseSystem::MESSAGE_PURCHASE_FINISHED, observer,
                                [] { throw Base::InvalidStateError("listener"); });
    EXPECT_THROW(system->StartPurchase(Request("starter")), Base::InvalidStateError);
    Messenger::RemoveObserver(observer);
    system->StartPurchase(Request("starter"));
    EXPECT_EQ(codes.back(), 0);
    // starter was started four times. The purchase that failed while awarding is not counted, but
    // the one whose listener threw is, since its contents had been granted and counted by then: 4
    // - 1 = 3.
    EXPECT_EQ(system->GetPurchasableStatistics("starter", false)->timesPurchased, 3);
}

TEST_F(PurchaseSystemTest, APurchaseAnsweredTwiceGrantsOnce)
{
    StartEconomy();
    Watch();
    system->StartPurchase(Request("video"));
    ASSERT_EQ(videos->pending.size(), 1u);
    // Keeps the request beyond Answer, so that its callback can be invoked a second time.
    const auto shown = videos->pending.front();
    videos->Answer(true);
    // The ad network reports the same video a second time.
    shown->callback(std::make_shared<RewardedVideoResponse>(true, shown, SdkInfo{}));
    EXPECT_EQ(granted, std::vector<std::string>{"gem, x1 Economy Purchase video"});
    EXPECT_EQ(codes, std::vector<std::int32_t>{0});
    EXPECT_EQ(messages, (std::vector<std::string>{"started video", "finished 0"}));
    EXPECT_EQ(system->GetPurchasableStatistics("video", false)->timesPurchased, 1);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error,
                        "[PurchaseSystem] The purchase of \"video\" was answered again; the answer is ignored"));
}

TEST_F(PurchaseSystemTest, ACallbackMayStartTheNextPurchase)
{
    StartEconomy();
    wallet->Set("coins", 25);
    auto first = Request("sword");
    // Captures the pointer by reference, since a copy stored in the request's own callback would
    // keep the request alive forever. The code is recorded before the next start, so the nested
    // purchases append in order, and the size check ends the recursion.
    first->callback = [&](const std::shared_ptr<PurchaseResult>& result) {
        codes.push_back(result->errorCode);
        if (codes.size() < 3)
            system->StartPurchase(first);
    };
    system->StartPurchase(first);
    // The coins go 25, 15, 5, and the third purchase lacks funds. A 1001 here would mean that the
    // system still held the request while running its callback.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 0, 2001}));
    EXPECT_EQ(wallet->Get("coins"), 5);
    EXPECT_EQ(system->GetPurchasableStatistics("sword", false)->timesPurchased, 2);
    EXPECT_FALSE(system->currentPurchaseRequest());
}

TEST_F(PurchaseSystemTest, OnlyInAppPurchasesCountWhenAskedAndTheStoreStubRefusesThem)
{
    StartEconomy([this] { Add<StoreIapPurchaseProcessor>(); });
    // Limits counting, not granting: starter is still awarded, but neither its own counter nor its
    // tag counter moves.
    system->onlyTrackBuyStatsForIaps = true;
    system->StartPurchase(Request("starter"));
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_FALSE(system->GetPurchasableStatistics("starter", false));
    EXPECT_EQ(system->GetTimesTagPurchased("pack"), 0);

    EXPECT_EQ(StoreIapPurchaseProcessor::instance()->systemStatus(), SystemStatus::failed);
    system->StartPurchase(Request("premium"));
    // The store's status is failed, so the purchase ends with its error, and the cost model offers
    // neither a price text nor a purchase.
    EXPECT_EQ(codes.back(), 1201);
    const auto model = system->GetCostUIModel(system->GetPurchasable("premium")->cost.get());
    EXPECT_FALSE(model.isPurchasable);
    EXPECT_FALSE(model.text);
    // No processor takes this cost, as its 1004 in the pre-check test shows, yet the system still
    // supplies a text for it.
    EXPECT_EQ(system->GetCostUIModel(system->GetPurchasable("bundle")->cost.get()).text, "cost_free");
}

// Serves a fixed list at a given priority. Its purchasables share one tag, so a test can tell them
// from those of the system's own table.
class Provider : public Base::Object, public IPurchasableProvider
{
public:
    Provider(std::int32_t priority, std::vector<std::string> ids) : m_priority(priority)
    {
        for (const auto& id : ids)
        {
            auto purchasable = std::make_shared<Purchasable>();
            purchasable->id = id;
            purchasable->tags.push_back(HashedString("from provider"));
            m_purchasables.push_back(purchasable);
        }
    }
    std::int32_t providerPriority() const override { return m_priority; }
    std::shared_ptr<Purchasable> GetPurchasable(const HashedString& id) const override
    {
        for (const auto& purchasable : m_purchasables)
            if (purchasable->id == id)
                return purchasable;
        // Null means "not known here", which leaves the id to the next provider.
        return nullptr;
    }
    std::vector<std::shared_ptr<Purchasable>> GetPurchasables() const override { return m_purchasables; }

private:
    std::int32_t m_priority;
    std::vector<std::shared_ptr<Purchasable>> m_purchasables;
};

TEST_F(PurchaseSystemTest, ProvidersAreAskedByAscendingPriority)
{
    StartEconomy();
    // Registered before the provider with priority -1, so the results below cannot come from the
    // order of registration.
    system->RegisterProvider(std::make_shared<Provider>(5, std::vector<std::string>{"late", "sword"}));
    system->RegisterProvider(std::make_shared<Provider>(-1, std::vector<std::string>{"starter", ""}));
    EXPECT_EQ(system->GetPurchasable("starter")->tags.front().ToString(), "from provider");
    EXPECT_TRUE(system->GetPurchasable("sword")->tags.empty()) << "the system's own table comes before priority 5";
    std::vector<std::string> ids;
    for (const auto& purchasable : system->GetPurchasables())
        ids.push_back(purchasable->id.ToString());
    // starter comes from the provider at -1, the next four from the system's table and late from
    // the provider at 5. An id that an earlier provider supplied is not repeated, which drops the
    // second sword, and the entry with an empty id does not appear.
    EXPECT_EQ(ids, (std::vector<std::string>{"starter", "sword", "video", "bundle", "premium", "late"}));
}

TEST_F(PurchaseSystemTest, WithoutItsTableTheSystemFails)
{
    // One entry that does not read makes the table unreadable, as a text that is no JSON would.
    purchasableTable = R"([{"id":"a"},{"id":"b","cost":{"$type":"Vantor.NoSuchCost"}}])";
    // The start is written out here instead of using StartEconomy, so that this table is in place
    // before the loader and the system are added.
    folder.Write("package/resources/StaticData/Purchasables.json", purchasableTable);
    Start();
    Add<LocalAssetLoader>();
    Add<AwardableServiceBootstrap>();
    const auto failing = Add<PurchaseSystem>();
    Frames(6);
    EXPECT_EQ(failing->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[PurchaseSystem] Failed to load because purchasables could not"));
}

TEST_F(PurchaseSystemTest, SavedCountersReadBackAndPassOverEntriesWithoutAnId)
{
    StartEconomy();
    system->StartPurchase(Request("starter"));
    const auto statistics = system->StatisticsToJson();
    const auto tags = system->TagsToJson();

    // The null entry and the one without an id are passed over without an error. Of the two
    // records for "a" the later one stands, so the count is 3 and not the sum 4.
    auto list = Base::ParseJson(R"([{"id":"a","buys":1},null,{"buys":4},{"id":"a","buys":3}])");
    system->LoadStatistics(list);
    // Loading replaces the counters instead of merging them, so a null value clears the tags, just
    // as the list above removed starter.
    system->LoadTags(boost::json::value());
    EXPECT_EQ(system->GetPurchasableStatistics("a", false)->timesPurchased, 3) << "a later record wins";
    EXPECT_FALSE(system->GetPurchasableStatistics("starter", false));
    EXPECT_EQ(system->GetTimesTagPurchased("pack"), 0);

    // Both values were taken before the loads above, so the original counts, 1 and 2, come back.
    system->LoadStatistics(statistics);
    system->LoadTags(tags);
    EXPECT_EQ(system->GetPurchasableStatistics("starter", false)->timesPurchased, 1);
    EXPECT_EQ(system->GetTimesTagPurchased("pack"), 2);
}

} // namespace

namespace
{

/// A store that sells every in-app cost, reports its revenue and, like a store that grants server-side, asks the
/// system not to award the contents.
class GrantingStore : public BaseBehaviour, public IPurchaseProcessor
{
public:
    // dynamic_cast gives null for a null cost as well as for another kind, so both are refused.
    bool CanProcessPurchase(const ICost* cost) const override { return dynamic_cast<const InAppPurchaseCost*>(cost); }
    void ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback) override
    {
        // A new result has code 0, so the purchase succeeds without setting anything more.
        auto result = std::make_shared<PurchaseResult>(request);
        result->shouldAwardContents = false;
        result->revenueEvent = std::make_shared<RevenueEvent>();
        result->revenueEvent->vantorMasterIapID = "gems_100";
        // Answers before returning, so the whole purchase ends inside StartPurchase.
        callback(result);
    }
    CostUIModel GetCostUIModel(const ICost*) const override { return {}; }
};

TEST_F(PurchaseSystemTest, AStoreThatGrantsItselfIsCountedAndRecorded)
{
    // Has to come before StartEconomy. The type must be registered with its IPurchaseProcessor
    // interface and marked for lookup in the scene for the system to find the store as a
    // processor.
    ImportMarks::MarkImportable(
        Runtime::TypeRegistry::Instance().Register<GrantingStore, BaseBehaviour, IPurchaseProcessor>("Vantor"),
        ImportableTypeMethod::findInScene);
    StartEconomy([this] { Add<GrantingStore>(); });
    std::shared_ptr<PurchaseResult> answer;
    auto request = Request("premium");
    request->callback = [&](const auto& result) { answer = result; };
    system->StartPurchase(request);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isSuccessful());
    // Null, not an empty list, tells that nothing was awarded here. The purchase still counts as
    // successful and still moves the counter.
    EXPECT_FALSE(answer->itemsAwarded);
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(system->GetPurchasableStatistics("premium", false)->timesPurchased, 1);
    // The transaction record goes with the revenue event set by the store. The free purchase in
    // the first test reports no revenue and leaves this list empty.
    ASSERT_EQ(system->IapTransactionRecords().size(), 1u);
    EXPECT_EQ(system->IapTransactionRecords()[0].PurchasableId.ToString(), "premium");
    EXPECT_EQ(system->IapTransactionRecords()[0].MasterIapId.ToString(), "gems_100");
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[PurchaseSystem] Purchase processed successfully\nKind: unknown\n"));
}

} // namespace
