/*
 * Checks the purchase records by themselves, without the fixture or a running system: defaults,
 * copying, error state and JSON. The rule that recurs is that an absent value stays absent, be it
 * a null cost, a missing date or an id that was not set, and does not turn into some default.
 */
#include "vantor/economy/PurchaseRecords.h"

#include "base/Json.h"

#include <gtest/gtest.h>

using namespace Vantor;

TEST(Purchasable, IsFreeByDefaultAndACopyOwnsItsCostAndLists)
{
    Purchasable free;
    EXPECT_NE(std::dynamic_pointer_cast<FreeCost>(free.cost), nullptr);

    Purchasable source;
    source.cost = std::make_shared<SingleCurrencyCost>("gold", 5);
    // Copying clones the cost behind the shared pointer. Had only the pointer been copied, setting
    // 9 on the copy would also change the 5 in the source.
    Purchasable copy(source);
    std::static_pointer_cast<SingleCurrencyCost>(copy.cost)->SetCurrencyAmount(9);
    copy.items.push_back({"gem", 1});
    EXPECT_EQ(std::static_pointer_cast<SingleCurrencyCost>(source.cost)->currencyAmount(), 5);
    EXPECT_TRUE(source.items.empty());

    // Cloning has to allow for a purchasable without a cost: the copy has none either and does not
    // fall back to free.
    source.cost = nullptr;
    EXPECT_EQ(Purchasable(source).cost, nullptr);
}

TEST(PurchaseResult, IsSuccessfulExactlyForCodeZero)
{
    auto request = std::make_shared<PurchaseRequest>();
    EXPECT_NE(request->guid, PurchaseRequest().guid);
    // The usual text form of a GUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(request->guid.size(), 36u);
    PurchaseResult result(request);
    EXPECT_TRUE(result.isSuccessful());
    EXPECT_EQ(result.errorMessage, std::nullopt);
    result.errorCode = 99; // an outside party's code
    EXPECT_FALSE(result.isSuccessful());
    // Replaces the code and the message together, so nothing of the earlier 99 remains.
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
    // An id that the event lacks becomes a null name in the record, whereas a missing time stays
    // an empty optional.
    EXPECT_TRUE(record.MasterIapId.IsNull());
    EXPECT_EQ(record.StoreSpecificIapId, HashedString("com.store.gem"));
    EXPECT_EQ(record.Timestamp, std::nullopt);
}

TEST(PurchasableStatistics, LeavesAbsentDatesOutAndReadsThemBackAbsent)
{
    const PurchasableStatistics statistics("gems");
    // Absent dates are left out of the object altogether, not written as null, and reading accepts
    // their absence.
    EXPECT_EQ(Base::WriteJson(statistics.ToJson()), R"({"id":"gems","views":0,"buys":0,"owned":false})");
    const auto read = PurchasableStatistics::FromJson(statistics.ToJson());
    EXPECT_EQ(read.id, HashedString("gems"));
    EXPECT_EQ(read.lastTimePurchased, std::nullopt);
    EXPECT_EQ(read.lastTimeViewed, std::nullopt);
}

TEST(Purchasable, ReadsItsCostByKindAndOnlyTheKindsItKnows)
{
    Purchasable source;
    source.id = "pack";
    source.cost = std::make_shared<SingleCurrencyCost>("gold", 5);
    source.items.push_back({"gem", 3, std::nullopt, Awardable::Components{"red"}});
    source.tags.push_back("daily");
    // Goes through the written text and not just the JSON value, so writer and parser take part in
    // the round trip.
    const auto read = Purchasable::FromJson(Base::ParseJson(Base::WriteJson(source.ToJson())));
    EXPECT_EQ(read->id, HashedString("pack"));
    ASSERT_NE(std::dynamic_pointer_cast<SingleCurrencyCost>(read->cost), nullptr);
    EXPECT_EQ(std::static_pointer_cast<SingleCurrencyCost>(read->cost)->currencyAmount(), 5);
    EXPECT_EQ(read->items.at(0).ToString(), "gem, red, x3");
    EXPECT_EQ(read->tags.at(0), HashedString("daily"));

    // A missing cost member keeps the default, free, while an explicit null means no cost. An
    // unknown kind throws, so a misspelt type cannot turn into a free purchasable.
    EXPECT_NE(std::dynamic_pointer_cast<FreeCost>(Purchasable::FromJson(Base::ParseJson("{}"))->cost), nullptr);
    EXPECT_EQ(Purchasable::FromJson(Base::ParseJson(R"({"cost":null})"))->cost, nullptr);
    EXPECT_THROW(Purchasable::FromJson(Base::ParseJson(R"({"cost":{"$type":"Game.Anything"}})")), Base::FormatError);
}
