/*
 * Hands requests straight to the currency, video, free and store processors, without the purchase
 * system in between, and checks error codes, wallet amounts and cost models. The helpers wrap a
 * cost in a bare request and capture the result given to the callback, so a null answer means that
 * the processor has not called back yet.
 */
#include "vantor/economy/EconomyFixture.h"

namespace
{

using namespace Vantor;

class PurchaseProcessorsTest : public EconomyTesting::EconomyFixture
{
protected:
    std::shared_ptr<PurchaseRequest> Priced(std::shared_ptr<ICost> cost)
    {
        auto request = std::make_shared<PurchaseRequest>();
        request->purchasable = std::make_shared<Purchasable>();
        request->purchasable->cost = std::move(cost);
        return request;
    }
    // The callback writes to a local variable, so use this only where the answer comes before
    // ProcessPurchase returns. The test with a waiting video passes its own callback for that
    // reason.
    std::shared_ptr<PurchaseResult> Process(IPurchaseProcessor& processor, std::shared_ptr<ICost> cost)
    {
        std::shared_ptr<PurchaseResult> answer;
        processor.ProcessPurchase(Priced(std::move(cost)), [&](const auto& result) { answer = result; });
        return answer;
    }
};

TEST_F(PurchaseProcessorsTest, TheWalletPaysWhatItHoldsAndNothingMore)
{
    StartEconomy();
    wallet->Set("gold", 25);
    // From 25 the cost of 10 leaves 15. With only 5 in the wallet the answer is 2001 and the 5
    // stay, so nothing is taken in part.
    const auto gold = std::make_shared<SingleCurrencyCost>("gold", 10);
    EXPECT_EQ(Process(*currency, gold)->errorCode, 0);
    EXPECT_EQ(wallet->Get("gold"), 15);
    wallet->Set("gold", 5);
    const auto poor = Process(*currency, gold);
    EXPECT_EQ(poor->errorCode, 2001);
    EXPECT_EQ(poor->errorMessage, "Not enough currency");
    EXPECT_EQ(wallet->Get("gold"), 5);
    EXPECT_EQ(Process(*currency, std::make_shared<FreeCost>())->errorCode, 1003);

    // A missing wallet is answered with its own code and a log line instead of an exception.
    currency->wallet = nullptr;
    EXPECT_EQ(Process(*currency, gold)->errorCode, 1002);
    EXPECT_TRUE(
        log.Has(Runtime::LogType::Error, "[VirtualCurrencyPurchaseProcessor] The player's wallet has not be assigned"));

    // The temporary cost lives until the end of this statement, so the raw pointer is valid for
    // the call. The wallet is null at this point, which shows that the model does not depend on
    // it.
    const auto model = currency->GetCostUIModel(std::make_shared<SingleCurrencyCost>("gold", 1500).get());
    EXPECT_EQ(model.text, "1500");
    EXPECT_TRUE(model.isPurchasable) << "even for an empty wallet";
    EXPECT_FALSE(currency->CanProcessPurchase(nullptr));
    EXPECT_FALSE(currency->CanProcessPurchase(std::make_shared<MultipleCurrencyCost>().get()));
}

TEST_F(PurchaseProcessorsTest, AVideoPaysOnlyWhenWatched)
{
    StartEconomy();
    const auto cost = std::make_shared<RewardedVideoCost>("shop");
    std::shared_ptr<PurchaseResult> answer;
    video->ProcessPurchase(Priced(cost), [&](const auto& result) { answer = result; });
    EXPECT_FALSE(answer);
    videos->Answer(false);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->errorCode, 2002);
    EXPECT_TRUE(video->GetCostUIModel(cost.get()).isPurchasable);
    EXPECT_EQ(video->GetCostUIModel(cost.get()).refreshMessage, "vantor:rewardedVideoAvailabilityChanged");

    // Leaves the service without a provider, so the processor answers within the call and the
    // helper can be used.
    AdvertisementService::ResetService();
    const auto unavailable = Process(*video, cost);
    ASSERT_TRUE(unavailable) << "with no ready network the answer comes at once";
    EXPECT_EQ(unavailable->errorMessage, "The user did not complete the ad, or the ad was not available");
    EXPECT_FALSE(video->GetCostUIModel(cost.get()).isPurchasable);
    EXPECT_EQ(Process(*free, std::make_shared<FreeCost>())->errorCode, 0);
    EXPECT_FALSE(Process(*free, std::make_shared<FreeCost>())->revenueEvent);
}

TEST_F(PurchaseProcessorsTest, TheLastDiscountGroupOfACurrencyWins)
{
    StoreIapPurchaseProcessor store;
    // "*" matches every currency, so USD fits both groups and the later one, B, is chosen. With
    // the order swapped below, USD gets A while EUR still fits only B.
    store.discountGroupModels = {{"A", {"USD"}}, {"B", {"*"}}};
    EXPECT_EQ(store.GetDiscountGroupModelForCurrency("USD")->id.ToString(), "B");
    EXPECT_EQ(store.GetDiscountGroupModelForCurrency("EUR")->id.ToString(), "B");
    store.discountGroupModels = {{"B", {"*"}}, {"A", {"USD"}}};
    EXPECT_EQ(store.GetDiscountGroupModelForCurrency("USD")->id.ToString(), "A");
    EXPECT_EQ(store.GetDiscountGroupModelForCurrency("EUR")->id.ToString(), "B");
    // The override goes before the list, so USD now gets B although A is the last match.
    store.overrideDiscountGroup = "B";
    EXPECT_EQ(store.GetDiscountGroupModelForCurrency("USD")->id.ToString(), "B");
    EXPECT_THROW(store.GetCostUIModel(std::make_shared<FreeCost>().get()), Base::ArgumentError);
}

} // namespace
