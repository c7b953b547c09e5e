#include "vantor/economy/PurchaseRecords.h"

#include <gtest/gtest.h>

using namespace Vantor;

TEST(Purchasable, IsFreeByDefaultAndACopyOwnsItsCostAndLists)
{
    Purchasable free;
    EXPECT_NE(std::dynamic_pointer_cast<FreeCost>(free.cost), nullptr);

    Purchasable source;
    source.cost = std::make_shared<SingleCurrencyCost>("gold", 5);
    Purchasable copy(source);
    std::static_pointer_cast<SingleCurrencyCost>(copy.cost)->SetCurrencyAmount(9);
    copy.items.push_back({"gem", 1});
    EXPECT_EQ(std::static_pointer_cast<SingleCurrencyCost>(source.cost)->currencyAmount(), 5);
    EXPECT_TRUE(source.items.empty());

    source.cost = nullptr;
    EXPECT_EQ(Purchasable(source).cost, nullptr);
}

TEST(PurchaseResult, IsSuccessfulExactlyForCodeZero)
{
    auto request = std::make_shared<PurchaseRequest>();
    EXPECT_NE(request->guid, PurchaseRequest().guid);
    EXPECT_EQ(request->guid.size(), 36u);
    PurchaseResult result(request);
    EXPECT_TRUE(result.isSuccessful());
    EXPECT_EQ(result.errorMessage, std::nullopt);
    result.errorCode = 99; // an outside party's code
    EXPECT_FALSE(result.isSuccessful());
    result.SetError(PurchaseErrors::NOT_ENOUGH_CURRENCY);
    EXPECT_EQ(result.error().code, 2001);
    EXPECT_EQ(result.error().message, "Not enough currency");
}

TEST(RevenueEvent, ATransactionRecordKeepsAbsentMembersAbsent)
{
    RevenueEvent event;
    event.storeSpecificIapID = "com.store.gem";
    const auto record = event.CreateTransactionRecord("gems");
    EXPECT_EQ(record.PurchasableId, HashedString("gems"));
    EXPECT_TRUE(record.MasterIapId.IsNull());
    EXPECT_EQ(record.StoreSpecificIapId, HashedString("com.store.gem"));
    EXPECT_EQ(record.Timestamp, std::nullopt);
}
