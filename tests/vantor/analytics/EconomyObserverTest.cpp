/*
 * Checks which analytics events come out of purchases, advertisements, currency amounts and award
 * batches, by comparing their complete text. Some tests drive an economy through `StartPurchase`
 * and `Award`; others dispatch the message a store or an advertisement would send, or call the
 * observer's handlers directly. The events end in an `EventLog` registered with the analytics
 * service. Its `Take` hands over what came since the last call and leaves out the common
 * properties, so a check sees the observer's own work and must follow the step it belongs to.
 */
#include "vantor/analytics/AnalyticsTesting.h"
#include "vantor/analytics/EconomyAnalyticsObserver.h"
#include "vantor/economy/EconomyFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using namespace Vantor;

// Offers two ways to start, with the economy or without it. A test calls one of them first,
// because `observer` is null until then.
class EconomyObserver : public EconomyTesting::EconomyFixture
{
protected:
    void StartObserver()
    {
        // The manager and the observer join while the economy starts, and so meet its services as
        // they would in the game; the award test relies on the observer having found the award
        // service.
        StartEconomy([this] {
            Add<AnalyticsObserverManager>();
            observer = Add<EconomyAnalyticsObserver>();
        });
        AnalyticsService::RegisterConsumer(*events);
    }

    /// The observer alone, without the economy.
    void StartBare(Runtime::ApplicationSettings settings)
    {
        // The settings must be in place before the components are added, since the platform
        // decides how a purchase without revenue is treated.
        Start(std::move(settings));
        Add<AnalyticsObserverManager>();
        observer = Add<EconomyAnalyticsObserver>();
        AnalyticsService::RegisterConsumer(*events);
        Frames(3);
    }

    /// A finished in-app purchase of "premium", as a store processor would announce it.
    static void FinishIap(std::int32_t code, std::shared_ptr<RevenueEvent> revenue)
    {
        // A `code` of 0 means success, whatever the error's text says: the same text goes along in
        // both cases. `revenue` may be null, for a store that gave no record.
        auto request = std::make_shared<PurchaseRequest>();
        request->purchasable = std::make_shared<Purchasable>();
        request->purchasable->id = "premium";
        // These values reappear in the event: the cost's "gems_100" as `iap_id`, the offer as
        // `iap_analytic_context` and the category as `iap_placement_category`. No placement is
        // set, so `iap_placement_id` is None.
        request->purchasable->cost = std::make_shared<InAppPurchaseCost>("gems_100");
        request->purchaseOffer = "daily deal";
        request->shopItemCategory = "gems";
        auto result = std::make_shared<PurchaseResult>(request, PurchaseError{code, "the store said no"});
        result->revenueEvent = std::move(revenue);
        Messenger::DispatchWithNamedParameters("purchaseFinished", {std::string("result"), result});
    }

    // Set by `StartObserver` or `StartBare`; tests use it to call handlers without a message.
    std::shared_ptr<EconomyAnalyticsObserver> observer;
    std::shared_ptr<AnalyticsTesting::EventLog> events = std::make_shared<AnalyticsTesting::EventLog>();
};

// A revenue record whose `kind` decides whether the finished purchase is counted: a purchase is, a
// restore is not.
std::shared_ptr<RevenueEvent> Revenue(RevenueEvent::Kind kind)
{
    auto revenue = std::make_shared<AndroidRevenueEvent>();
    revenue->kind = kind;
    revenue->purchaseItemID = "premium";
    return revenue;
}

} // namespace

// The wallet holds 25 coins and a sword costs 10, so two purchases leave 15 and then 5, and the
// third finds too little.
TEST_F(EconomyObserver, CurrencyPurchasesReportTheSinkOrTheFailure)
{
    StartObserver();
    wallet->Set("coins", 25);
    const auto bought = Request("sword");
    system->StartPurchase(bought);
    const auto again = Request("sword");
    system->StartPurchase(again);
    // The transaction id is the request's own `guid`, which tells two purchases of the same item
    // apart.
    EXPECT_EQ(events->Take(), (std::vector<std::string>{
                                  "economySink economy_item_id=Text:coins economy_item_type=Text:currency "
                                  "economy_item_quantity=Int32:10 economy_item_new_balance=Int32:15 "
                                  "economy_sink_reason=Text:Economy Purchase economy_sink_reason_id=Text:sword "
                                  "economy_transaction_id=Text:" +
                                      bought->guid,
                                  "economySink economy_item_id=Text:coins economy_item_type=Text:currency "
                                  "economy_item_quantity=Int32:10 economy_item_new_balance=Int32:5 "
                                  "economy_sink_reason=Text:Economy Purchase economy_sink_reason_id=Text:sword "
                                  "economy_transaction_id=Text:" +
                                      again->guid,
                              }));

    // Now 5 coins face a price of 10. The failure names the price and the reason but no new
    // balance, as nothing was taken.
    const auto broke = Request("sword");
    system->StartPurchase(broke);
    EXPECT_EQ(events->Take(), std::vector<std::string>{
                                  "economyTransactionFailed economy_item_id=Text:coins economy_item_type=Text:currency "
                                  "economy_item_quantity=Int32:10 economy_fail_reason=Text:Not enough currency "
                                  "economy_fail_reason_id=Text:sword economy_transaction_id=Text:" +
                                  broke->guid});
}

// Covers the attempt, the failure and the success of an in-app purchase, and the two successes
// that must not be counted.
TEST_F(EconomyObserver, InAppPurchasesReportAttemptsFailuresAndRealPurchasesOnly)
{
    StartObserver();
    // No processor here supports the request, so the attempt and its failure are both reported
    // within this one call.
    system->StartPurchase(Request("premium"));
    EXPECT_EQ(events->Take(),
              (std::vector<std::string>{
                  "iapAttempted iap_id=Text:gems_100 purchase_item_id=Text:premium "
                  "iap_analytic_context=Text:ShopConfirmationPopup iap_placement_category=None iap_placement_id=None",
                  "iapFailed iap_id=Text:gems_100 purchase_item_id=Text:premium "
                  "iap_analytic_context=Text:ShopConfirmationPopup iap_placement_category=None iap_placement_id=None "
                  "iap_failed_reason=Text:No purchase processor was found that supports the purchase request",
              }));

    // A real purchase gives two entries, the custom event and the revenue record.
    FinishIap(0, Revenue(RevenueEvent::Kind::purchase));
    const auto body = "iap_id=Text:gems_100 purchase_item_id=Text:premium iap_analytic_context=Text:daily deal "
                      "iap_placement_category=Text:gems iap_placement_id=None";
    EXPECT_EQ(events->Take(),
              (std::vector<std::string>{std::string("iapSuccessful ") + body, std::string("revenue:premium ") + body}))
        << "the revenue record goes with the same body";

    // Both report success with code 0, yet one restores an earlier purchase and the other has no
    // revenue record, so neither yields an event.
    FinishIap(0, Revenue(RevenueEvent::Kind::restore));
    FinishIap(0, nullptr);
    EXPECT_TRUE(events->Take().empty()) << "outside the editor only a real purchase counts";
}

// The counterpart of the last step of the test above: the same call with a null revenue, but on
// the editor platform.
TEST_F(EconomyObserver, InTheEditorASuccessWithoutRevenueStillCounts)
{
    Runtime::ApplicationSettings settings;
    settings.platform = Runtime::PlatformKind::Editor;
    StartBare(settings);
    FinishIap(0, nullptr);
    const auto lines = events->Take();
    // One line, because without a revenue record there is nothing to send beside the custom event.
    // The assertion also guards the index below.
    ASSERT_EQ(lines.size(), 1u);
    // The 14 characters are the 13 of the name and the space behind it, so a longer name would not
    // match.
    EXPECT_EQ(lines[0].substr(0, 14), "iapSuccessful ");
}

// Sends four messages and expects three events: an interstitial's close without parameters reports
// nothing.
TEST_F(EconomyObserver, AdvertisementsReportTheirStartAndTheirClose)
{
    StartObserver();
    auto request = std::make_shared<RewardedVideoRequest>();
    request->analyticsOrigin = "shop";
    request->analyticsReason = "double coins";
    // The SDK has a name but no version and no network is given, so `ad_sdk_version` and
    // `ad_adapter` read "unknown".
    Messenger::DispatchWithNamedParameters("vantor:rewardedVideoOpened",
                                           {std::string("request"), request, std::string("sdkInfo"),
                                            std::make_shared<SdkInfo>(std::string("ads"), std::nullopt)});
    // Not completed but interacted with, the reverse of a video watched to its end:
    // `ad_watch_completed` is 2 and `ad_clicked` is 1.
    auto response = std::make_shared<RewardedVideoResponse>(false, request, SdkInfo{});
    response->didInteract = true;
    response->network = "net";
    Messenger::DispatchWithNamedParameters("vantor:rewardedVideoClosed", {std::string("response"), response});
    // Origin and reason are left unset; the event then carries empty texts for them, not
    // "unknown".
    auto interstitial = std::make_shared<InterstitialRequest>();
    Messenger::DispatchWithNamedParameters("vantor:interstitialOpened",
                                           {std::string("request"), interstitial, std::string("network"), "x"});
    Messenger::DispatchWithNamedParameters("vantor:interstitialClosed", {});
    EXPECT_EQ(events->Take(),
              (std::vector<std::string>{
                  "adStarted ad_adapter=Text:unknown ad_placement_type=Text:shop ad_sdk=Text:ads "
                  "ad_sdk_version=Text:unknown ad_type=Text:rewardedVideo ad_watch_reason=Text:double coins",
                  "adClose ad_adapter=Text:net ad_clicked=Int32:1 ad_placement_type=Text:shop ad_sdk=Text:unknown "
                  "ad_sdk_version=Text:unknown ad_type=Text:rewardedVideo ad_watch_completed=Int32:2 "
                  "ad_watch_reason=Text:double coins",
                  "adStarted ad_adapter=Text:x ad_placement_type=Text: ad_sdk=Text:unknown ad_sdk_version=Text:unknown "
                  "ad_type=Text:interstitial ad_watch_reason=Text:",
              }));
}

TEST_F(EconomyObserver, AmountsBecomeIntegersTowardZeroAndSaturate)
{
    StartObserver();
    // Cuts the two amounts out of the event's line. The space before and the equals sign after
    // `economy_sink_reason` end the cut at that property and not at `economy_sink_reason_id`.
    const auto sink = [&](float quantity, float balance) {
        observer->OnEconomySink({"coins", "currency", quantity, balance, std::nullopt, std::nullopt, "t"});
        const auto line = events->Take().at(0);
        const auto start = line.find("economy_item_quantity=");
        return line.substr(start, line.find(" economy_sink_reason=") - start);
    };
    // Cut off toward zero: -2.9 becomes -2, where rounding down would give -3.
    EXPECT_EQ(sink(2.9f, -2.9f), "economy_item_quantity=Int32:2 economy_item_new_balance=Int32:-2");
    // Beyond the range of Int32 the nearest limit is taken. A plain cast of such a float is
    // undefined in C++, so the conversion has to test the range first.
    EXPECT_EQ(sink(std::numeric_limits<float>::infinity(), 1e20f),
              "economy_item_quantity=Int32:2147483647 economy_item_new_balance=Int32:2147483647");
    // Not-a-number has no nearest limit and becomes 0.
    EXPECT_EQ(sink(std::nanf(""), -1e20f), "economy_item_quantity=Int32:0 economy_item_new_balance=Int32:-2147483648");

    // A source with just a reason and a transaction shows what stands in for the rest: None for
    // item and amounts, an empty rarity, and "unknown" for the reason's id.
    observer->OnEconomySource(EconomySourceEvent("quest", std::nullopt, "t"));
    EXPECT_EQ(events->Take(),
              std::vector<std::string>{
                  "economySource economy_item_id=None economy_item_type=None "
                  "economy_item_new_balance_s=None economy_item_quantity_s=None economy_item_rarity=Text: "
                  "economy_source_reason=Text:quest economy_source_reason_id=Text:unknown "
                  "economy_transaction_id=Text:t"});
}

// The observer itself makes no source events from a batch; it warns, and that happens only for a
// batch with a reason.
TEST_F(EconomyObserver, AwardBatchesWithAReasonWaitForASubclass)
{
    StartObserver();
    ASSERT_EQ(observer->Awarder, awarder) << "found when the award service joined the services";
    const std::string warning = "[EconomyAnalyticsObserver] CreateEconomySourceEvents has not been overriden. Economy "
                                "source events will not be generated.";
    // Counts whole lines equal to the warning, so other warnings in the log do not disturb the
    // result.
    const auto warnings = [&] {
        const auto lines = log.Lines(Runtime::LogType::Warning);
        return std::count(lines.begin(), lines.end(), warning);
    };
    // A missing reason and an empty one are treated alike.
    awarder->Award({Awardable("gem", 3)}, std::nullopt, "q1", "t1");
    awarder->Award({Awardable("gem", 3)}, "", "q1", "t1");
    EXPECT_EQ(warnings(), 0) << "a batch without a reason is ignored";
    // Two awards in one batch give one warning: it is made per batch, not per award.
    awarder->Award({Awardable("gem", 3), Awardable("gem", 2)}, "quest", "q1", "t1");
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(events->Take().empty());
}
