/*
 * Checks that a wallet stores masked balances, reports changes through its signals and survives a
 * trip through JSON, and that an enum-keyed wallet shares its keys with plain names. Each wallet
 * masks with a salt that is saved beside the amounts, so the two have to travel together.
 */
#include "vantor/economy/Wallet.h"

#include "base/Json.h"
#include "vantor/economy/EnumWallet.h"
#include "vantor/economy/MaskedAmount.h"

#include <boost/describe/enum.hpp>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vantor::HashedString;
using Vantor::Wallet;

TEST(Wallet, HoldsAmountsMaskedAndReadsBackFromItsJson)
{
    Wallet first;
    Wallet second;
    EXPECT_EQ(first.Get("gold"), 0);
    const auto empty = first.ToJson().as_object();
    EXPECT_EQ(empty.at("capInfinity"), true);
    EXPECT_TRUE(empty.at("salt").is_int64());
    EXPECT_TRUE(empty.at("currencies").as_object().empty());

    first.Set("gold", 12.5);
    second.Set("gold", 12.5);
    // Equal balances are stored differently because the salts differ, so stored amounts cannot be
    // compared across wallets.
    EXPECT_NE(first.ToJson().at("currencies").at("gold"), second.ToJson().at("currencies").at("gold"));
    const auto read = Wallet::FromJson(Base::ParseJson(Base::WriteJson(first.ToJson())));
    EXPECT_EQ(read.Get("gold"), 12.5);
    first.Set("debt", -4); // balances may fall below 0
    EXPECT_EQ(first.Get("debt"), -4);
}

TEST(Wallet, AmountsWithoutTheirSaltFailToRead)
{
    // Without the salt a stored 5 cannot be unmasked, so reading fails; with no amounts there is
    // nothing to unmask and a missing salt is accepted.
    EXPECT_THROW(Wallet::FromJson(Base::ParseJson(R"({"currencies":{"gold":5}})")), Base::FormatError);
    EXPECT_NO_THROW(Wallet::FromJson(Base::ParseJson(R"({"currencies":{}})")));
}

TEST(Wallet, CapsAnInfinityThatReplacesAFiniteBalance)
{
    Wallet wallet;
    std::vector<double> reported;
    const auto updated = wallet.onCurrencyUpdated.Connect(
        [&](Wallet&, const HashedString&, double amount) { reported.push_back(amount); });
    wallet.Set("gold", 5);
    wallet.Set("gold", std::numeric_limits<double>::infinity());
    // The cap applies before listeners are told, so they hear the same largest finite double that
    // Get returns.
    EXPECT_EQ(wallet.Get("gold"), std::numeric_limits<double>::max());
    EXPECT_EQ(reported.back(), std::numeric_limits<double>::max());

    // An infinite balance is put in through JSON, since Set would cap it over a finite one.
    // Setting infinity over infinity then leaves it as it is.
    auto json = wallet.ToJson().as_object();
    json["currencies"].as_object()["gold"] =
        Vantor::Masked::Store(std::numeric_limits<double>::infinity(), json.at("salt").as_int64());
    auto infinite = Wallet::FromJson(json);
    infinite.Set("gold", std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isinf(infinite.Get("gold")));
}

TEST(Wallet, ChangesReportTheBalanceThenTheDeltaAndIgnoreTheSignOfAddNegative)
{
    Wallet wallet;
    wallet.Set("gold", 10);
    std::vector<std::string> events;
    const auto updated = wallet.onCurrencyUpdated.Connect([&](Wallet&, const HashedString&, double amount) {
        events.push_back("updated " + std::to_string(int(amount)));
    });
    const auto added = wallet.onCurrencyAdded.Connect(
        [&](Wallet&, const HashedString&, double delta) { events.push_back("added " + std::to_string(int(delta))); });
    wallet.Change("gold", 2);
    wallet.AddNegative("gold", 3);
    wallet.AddNegative("gold", -3);
    EXPECT_EQ(wallet.Get("gold"), 6);
    // Each change reports the new balance before the delta. AddNegative takes 3 off for both 3 and
    // -3: 12, 9, 6.
    EXPECT_EQ(events,
              (std::vector<std::string>{"updated 12", "added 2", "updated 9", "added -3", "updated 6", "added -3"}));
    EXPECT_TRUE(wallet.RemoveCurrency("gold"));
    EXPECT_FALSE(wallet.RemoveCurrency("gold"));
}

namespace
{

enum class Coin
{
    Gold
};
BOOST_DESCRIBE_ENUM(Coin, Gold)

} // namespace

TEST(EnumWallet, EnumeratesOnlyTheKeysThatNameAMember)
{
    Vantor::EnumWallet<Coin> wallet;
    wallet.Set(Coin::Gold, 3);
    wallet.Set(HashedString("Silver"), 4);
    wallet.AddNegative(Coin::Gold, -1);
    EXPECT_EQ(wallet.Get(HashedString("Gold")), 2);
    // The enum key and the name "Gold" reach the same entry, 3 - 1 = 2. "Silver" is accepted by
    // Set but names no member, so the listing passes over it.
    EXPECT_EQ(wallet.EnumEntries(), (std::vector<std::pair<Coin, double>>{{Coin::Gold, 2}}));
}
