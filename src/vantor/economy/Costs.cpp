/*
 * Writes costs to JSON, reads them back, and lets currency costs test and charge a wallet. A
 * currency amount is held only in masked form: `Store` masks it with the cost's `salt` and
 * `Masked::Read` needs the same salt to return it, so the two must stay together in memory and in
 * JSON. Loading keeps the saved salt and masked value as they are, while cloning a currency cost
 * draws a new mask. Testing and charging are separate steps: `DeductCost` does not look at the
 * balance, so `CanAfford` has to be asked first.
 */
#include "vantor/economy/Costs.h"

#include "base/Errors.h"
#include "vantor/economy/MaskedAmount.h"

#include <boost/json.hpp>

namespace Vantor
{

namespace
{

// The result refers into `json`, so the caller must keep that value alive while using it.
const boost::json::object& RequireObject(const boost::json::value& json, const char* what)
{
    if (const auto* object = json.if_object())
        return *object;
    throw Base::FormatError(std::string(what) + " is not a JSON object");
}

// A missing member and an explicit null both give none, so a null `iapID` and an omitted
// `placementID` read back alike. An empty text stays a text.
std::optional<std::string> OptionalText(const boost::json::object& object, const char* name)
{
    const auto* member = object.if_contains(name);
    if (!member || member->is_null())
        return std::nullopt;
    if (!member->is_string())
        throw Base::FormatError(std::string("The cost's \"") + name + "\" is not a text");
    return std::string(member->as_string());
}

std::int64_t RequireInt64(const boost::json::value* member, const std::string& what)
{
    if (!member)
        throw Base::FormatError("The cost has no " + what);
    if (!member->is_int64())
        throw Base::FormatError("The cost's " + what + " is not a 64-bit integer");
    return member->as_int64();
}

// Copies the masked bits without unmasking them; they give an amount only together with the salt
// saved beside them.
Union64 StoredUnion(const boost::json::value& json, const std::string& what)
{
    const auto& object = RequireObject(json, what.c_str());
    Union64 stored{};
    stored.sint64 = RequireInt64(object.if_contains("val"), what + "'s \"val\"");
    return stored;
}

Union64 Store(double amount, std::int64_t salt)
{
    Union64 stored{};
    stored.sint64 = Masked::Store(amount, salt);
    return stored;
}

void SetIfPresent(boost::json::object& object, const char* name, const std::optional<std::string>& text)
{
    if (text)
        object[name] = *text;
}

} // namespace

boost::json::value FreeCost::ToJson() const
{
    return boost::json::object{};
}

boost::json::value InAppPurchaseCost::ToJson() const
{
    boost::json::object json;
    // Written as null when there is no ID, unlike the optional texts of a rewarded-video cost,
    // which are left out.
    json["iapID"] = iapID ? boost::json::value(*iapID) : boost::json::value(nullptr);
    return json;
}

std::shared_ptr<InAppPurchaseCost> InAppPurchaseCost::FromJson(const boost::json::value& json)
{
    return std::make_shared<InAppPurchaseCost>(OptionalText(RequireObject(json, "An in-app cost"), "iapID"));
}

boost::json::value RewardedVideoCost::ToJson() const
{
    boost::json::object json;
    SetIfPresent(json, "placementID", placementID);
    SetIfPresent(json, "analyticsOrigin", analyticsOrigin);
    SetIfPresent(json, "analyticsReason", analyticsReason);
    return json;
}

std::shared_ptr<RewardedVideoCost> RewardedVideoCost::FromJson(const boost::json::value& json)
{
    const auto& object = RequireObject(json, "A rewarded-video cost");
    auto cost = std::make_shared<RewardedVideoCost>(OptionalText(object, "placementID"));
    cost->analyticsOrigin = OptionalText(object, "analyticsOrigin");
    cost->analyticsReason = OptionalText(object, "analyticsReason");
    return cost;
}

// --- One currency ----------------------------------------------------------------------------------------------------

SingleCurrencyCost::SingleCurrencyCost(std::int32_t seed)
    : salt(Masked::SeededMask(seed)), currencyUnion(Store(0.0, salt))
{}

// `Store` needs the mask that was just drawn. Members are initialized in the order the class
// declares them, so `salt` must stay declared before `currencyUnion`.
SingleCurrencyCost::SingleCurrencyCost(HashedString currencyID, double currencyAmount)
    : salt(Masked::DrawCostMask()), currencyID(std::move(currencyID)), currencyUnion(Store(currencyAmount, salt))
{}

// Goes through the plain amount, so the copy reads the same but has its own salt and masked value.
SingleCurrencyCost::SingleCurrencyCost(const SingleCurrencyCost& other)
    : SingleCurrencyCost(other.currencyID, other.currencyAmount())
{}

// The tag argument marks `stored` as already masked with `salt`; passing it through `Store` would
// mask it twice.
SingleCurrencyCost::SingleCurrencyCost(FromStored, std::int64_t salt, Union64 stored, HashedString currencyID)
    : salt(salt), currencyID(std::move(currencyID)), currencyUnion(stored)
{}

double SingleCurrencyCost::currencyAmount() const
{
    return Masked::Read(currencyUnion.sint64, salt);
}

void SingleCurrencyCost::SetCurrencyAmount(double amount)
{
    currencyUnion = Store(amount, salt);
}

// A cost without a currency is affordable whatever its amount. Otherwise a balance equal to the
// amount is enough: 50 covers 50, 49 does not.
bool SingleCurrencyCost::CanAfford(const IWallet<HashedString>& playerWallet) const
{
    return currencyID.IsNull() || playerWallet.Get(currencyID) >= currencyAmount();
}

bool SingleCurrencyCost::CanAfford(const IWallet<HashedString>& playerWallet, CurrencyBreakdown& resultBreakdown) const
{
    // Drops the entries of an earlier call. Without a currency the breakdown stays empty although
    // the result is true.
    resultBreakdown.clear();
    if (!currencyID.IsNull())
        resultBreakdown.emplace_back(currencyID, playerWallet.Get(currencyID) >= currencyAmount());
    return CanAfford(playerWallet);
}

void SingleCurrencyCost::DeductCost(IWallet<HashedString>& playerWallet) const
{
    // A negative amount reads as free; charging its absolute value would take from a player told it costs nothing.
    if (currencyID.IsNull() || IsFree())
        return;
    // An amount of 30 is passed on as -30.
    playerWallet.AddNegative(currencyID, -currencyAmount());
}

// A null `id` gives 0 even when the cost's own currency is null too, so an amount without a
// currency is not reported here.
double SingleCurrencyCost::GetCost(const HashedString& id) const
{
    return !id.IsNull() && id == currencyID ? currencyAmount() : 0.0;
}

boost::json::value SingleCurrencyCost::ToJson() const
{
    // Saves the masked value, not the amount, together with the salt that `FromJson` needs to make
    // it readable again.
    return boost::json::object{
        {"salt", salt},
        {"currencyUnion", boost::json::object{{"val", currencyUnion.sint64}}},
        {"currencyID", currencyID.IsNull() ? boost::json::value(nullptr) : boost::json::value(currencyID.ToString())}};
}

std::shared_ptr<SingleCurrencyCost> SingleCurrencyCost::FromJson(const boost::json::value& json)
{
    const auto& object = RequireObject(json, "A single-currency cost");
    const auto salt = RequireInt64(object.if_contains("salt"), "\"salt\"");
    const auto* stored = object.if_contains("currencyUnion");
    if (!stored)
        throw Base::FormatError("The cost has no \"currencyUnion\"");
    // `make_shared` cannot reach the private constructor, so the object is created with `new`.
    return std::shared_ptr<SingleCurrencyCost>(
        new SingleCurrencyCost(FromStored{}, salt, StoredUnion(*stored, "\"currencyUnion\""),
                               HashedString(OptionalText(object, "currencyID"))));
}

// --- Several currencies ----------------------------------------------------------------------------------------------

MultipleCurrencyCost::MultipleCurrencyCost() : salt(Masked::DrawCostMask()) {}

MultipleCurrencyCost::MultipleCurrencyCost(std::int32_t seed) : salt(Masked::SeededMask(seed)) {}

MultipleCurrencyCost::MultipleCurrencyCost(const std::vector<std::pair<HashedString, double>>& currencies)
    : MultipleCurrencyCost()
{
    // The delegated constructor has drawn `salt` by now, which `SetCost` needs to mask each
    // amount.
    for (const auto& [id, amount] : currencies)
        SetCost(id, amount);
}

// Replaces an existing entry in place, so a currency keeps its position: gold 5, gems 2, gold 8
// ends as gold 8, gems 2. All entries share one `salt`; changing it alone would make the stored
// amounts read wrongly.
void MultipleCurrencyCost::SetCost(const HashedString& currencyID, double value)
{
    for (auto& [id, stored] : currencyUnions)
        if (id == currencyID)
            return void(stored = Store(value, salt));
    currencyUnions.emplace_back(currencyID, Store(value, salt));
}

double MultipleCurrencyCost::GetCost(const HashedString& currencyID) const
{
    for (const auto& [id, stored] : currencyUnions)
        if (id == currencyID)
            return Masked::Read(stored.sint64, salt);
    return 0.0;
}

// Returns plain amounts by value, in the stored order. Checks and charges loop over this copy and
// so hold no reference into `currencyUnions` while they call the wallet.
std::vector<std::pair<HashedString, double>> MultipleCurrencyCost::Entries() const
{
    std::vector<std::pair<HashedString, double>> entries;
    for (const auto& [id, stored] : currencyUnions)
        entries.emplace_back(id, Masked::Read(stored.sint64, salt));
    return entries;
}

std::vector<HashedString> MultipleCurrencyCost::CurrencyIDs() const
{
    std::vector<HashedString> ids;
    for (const auto& entry : currencyUnions)
        ids.push_back(entry.first);
    return ids;
}

bool MultipleCurrencyCost::CanAfford(const IWallet<HashedString>& playerWallet) const
{
    // The negated `>=` makes a NaN amount or balance count as not affordable; a plain `<` would
    // let it pass. A cost without entries is affordable.
    for (const auto& [id, amount] : Entries())
        if (!(playerWallet.Get(id) >= amount))
            return false;
    return true;
}

bool MultipleCurrencyCost::CanAfford(const IWallet<HashedString>& playerWallet,
                                     CurrencyBreakdown& resultBreakdown) const
{
    resultBreakdown.clear();
    // Does not stop at the first shortfall, so the caller learns about every currency that is
    // lacking.
    for (const auto& [id, amount] : Entries())
        resultBreakdown.emplace_back(id, playerWallet.Get(id) >= amount);
    return CanAfford(playerWallet);
}

// With gold 10 and gems -5, only gold is charged, as -10.
void MultipleCurrencyCost::DeductCost(IWallet<HashedString>& playerWallet) const
{
    // As for one currency: an amount of 0 or below costs nothing, so it charges nothing.
    for (const auto& [id, amount] : Entries())
        if (amount > 0)
            playerWallet.AddNegative(id, -amount);
}

// Looks at the entries one by one, not at their sum: gold 5 with gems -10 is not free. A cost
// without entries is free.
bool MultipleCurrencyCost::IsFree() const
{
    for (const auto& entry : Entries())
        if (entry.second > 0)
            return false;
    return true;
}

boost::json::value MultipleCurrencyCost::ToJson() const
{
    boost::json::object unions;
    for (const auto& [id, stored] : currencyUnions)
        unions[id.ToString()] = boost::json::object{{"val", stored.sint64}};
    return boost::json::object{{"salt", salt}, {"currencyUnions", std::move(unions)}};
}

std::shared_ptr<MultipleCurrencyCost> MultipleCurrencyCost::FromJson(const boost::json::value& json)
{
    const auto& object = RequireObject(json, "A multiple-currency cost");
    const auto* unions = object.if_contains("currencyUnions");
    const auto* salt = object.if_contains("salt");
    // Starts with a freshly drawn salt. A saved one must replace it, because the saved amounts
    // were masked with that one.
    auto cost = std::make_shared<MultipleCurrencyCost>();
    if (salt)
        cost->salt = RequireInt64(salt, "\"salt\"");
    // Having no amounts is valid even without a salt; the result is a free cost.
    if (!unions || unions->is_null())
        return cost;
    const auto& entries = RequireObject(*unions, "The cost's \"currencyUnions\"");
    // Under the freshly drawn mask the saved values would read as unrelated amounts, so they are
    // refused. An empty object has nothing to misread and passes.
    if (!salt && !entries.empty())
        throw Base::FormatError("The cost's amounts come without their \"salt\"");
    // Appended directly because the values are already masked; `SetCost` would mask them again.
    for (const auto& [id, stored] : entries)
        cost->currencyUnions.emplace_back(HashedString(std::string_view(id)),
                                          StoredUnion(stored, "amount of " + std::string(id)));
    return cost;
}

} // namespace Vantor
