/*
 * Checks the arithmetic and the JSON form of costs in one or several currencies, using plain
 * wallets and no running application. Affordability is tested at its limits, then the charge is
 * read back from the wallet. Amounts are saved in a masked form together with a salt, so the JSON
 * tests look at both the plain amount and the written members.
 */
#include "vantor/economy/Costs.h"

#include "base/Json.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Vantor;

namespace
{

Wallet Holding(std::vector<std::pair<HashedString, double>> amounts)
{
    Wallet wallet;
    for (const auto& [key, amount] : amounts)
        wallet.Set(key, amount);
    return wallet;
}

} // namespace

TEST(SingleCurrencyCost, IsAffordableFromExactlyItsAmountAndChargesIt)
{
    const SingleCurrencyCost cost("gold", 10);
    auto rich = Holding({{"gold", 10}});
    auto poor = Holding({{"gold", 9.5}});
    EXPECT_TRUE(cost.CanAfford(rich));
    CurrencyBreakdown breakdown;
    // The limit is inclusive: 10 of 10 is enough and 9.5 is not. The breakdown names the currency
    // that fell short.
    EXPECT_FALSE(cost.CanAfford(poor, breakdown));
    EXPECT_EQ(breakdown, (CurrencyBreakdown{{"gold", false}}));
    cost.DeductCost(rich);
    EXPECT_EQ(rich.Get("gold"), 0);
    EXPECT_EQ(cost.GetCost("gold"), 10);
    EXPECT_EQ(cost.GetCost("gems"), 0);
}

// Subtracting a cost of -5 from 3 would raise the balance to 8, so amounts below zero must be
// skipped. With several currencies this holds for each one: gold stays at 3 while gems still go
// from 2 to 0.
TEST(SingleCurrencyCost, ANegativeCostIsFreeAndChargesNothing)
{
    for (const double amount : {0.0, -5.0})
    {
        const SingleCurrencyCost cost("gold", amount);
        auto wallet = Holding({{"gold", 3}});
        EXPECT_TRUE(cost.IsFree());
        cost.DeductCost(wallet);
        EXPECT_EQ(wallet.Get("gold"), 3) << amount;
    }
    const MultipleCurrencyCost several({{"gold", -5}, {"gems", 2}});
    auto wallet = Holding({{"gold", 3}, {"gems", 2}});
    several.DeductCost(wallet);
    EXPECT_EQ(wallet.Get("gold"), 3);
    EXPECT_EQ(wallet.Get("gems"), 0);
}

TEST(SingleCurrencyCost, ACostFromASeedHoldsZeroAndAClonesMaskIsItsOwn)
{
    // A lone integer is taken as a seed, not as an amount; equal seeds give equal salts.
    const SingleCurrencyCost seeded(42);
    EXPECT_EQ(seeded.currencyAmount(), 0);
    EXPECT_EQ(seeded.salt, SingleCurrencyCost(42).salt);

    const SingleCurrencyCost cost("gold", 7);
    const auto clone = std::static_pointer_cast<SingleCurrencyCost>(cost.Clone());
    EXPECT_EQ(clone->currencyAmount(), 7);
    EXPECT_EQ(clone->currencyID, HashedString("gold"));
    // The clone draws a new salt, so the masked value differs as well, although both read as 7.
    EXPECT_NE(clone->ToJson().at("salt"), cost.ToJson().at("salt"));
    EXPECT_NE(clone->ToJson().at("currencyUnion"), cost.ToJson().at("currencyUnion"));
}

TEST(SingleCurrencyCost, ReadsItsJsonAndRefusesOneWithoutSaltOrAmount)
{
    const SingleCurrencyCost cost("gold", 7);
    const auto read = SingleCurrencyCost::FromJson(Base::ParseJson(Base::WriteJson(cost.ToJson())));
    EXPECT_EQ(read->currencyAmount(), 7);
    EXPECT_EQ(read->currencyID, HashedString("gold"));
    // The texts lack, in turn, the salt, the masked amount and the value inside it; each must
    // throw rather than read as zero.
    for (const char* text : {R"({"currencyUnion":{"val":5},"currencyID":"gold"})", R"({"salt":1,"currencyID":"gold"})",
                             R"({"salt":1,"currencyUnion":{},"currencyID":"gold"})"})
        EXPECT_THROW(SingleCurrencyCost::FromJson(Base::ParseJson(text)), Base::FormatError) << text;
    EXPECT_THROW(MultipleCurrencyCost::FromJson(Base::ParseJson(R"({"currencyUnions":{"gold":{"val":5}}})")),
                 Base::FormatError);
}

TEST(MultipleCurrencyCost, BreaksAffordabilityDownByCurrencyAndChargesEach)
{
    const MultipleCurrencyCost cost({{"gold", 5}, {"gems", 2}});
    CurrencyBreakdown breakdown;
    // One missing gem makes the whole cost unaffordable, but the breakdown still reports gold as
    // covered.
    EXPECT_FALSE(cost.CanAfford(Holding({{"gold", 5}, {"gems", 1}}), breakdown));
    EXPECT_EQ(breakdown, (CurrencyBreakdown{{"gold", true}, {"gems", false}}));
    auto wallet = Holding({{"gold", 5}, {"gems", 2}});
    cost.DeductCost(wallet);
    EXPECT_EQ(wallet.Get("gold"), 0);
    EXPECT_EQ(wallet.Get("gems"), 0);
    EXPECT_TRUE(MultipleCurrencyCost().IsFree());
    EXPECT_TRUE(MultipleCurrencyCost().CanAfford(Wallet()));

    const auto read = MultipleCurrencyCost::FromJson(Base::ParseJson(Base::WriteJson(cost.ToJson())));
    EXPECT_EQ(read->Entries(), cost.Entries());
}
