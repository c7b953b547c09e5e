#pragma once

// What a purchasable costs. Currency costs keep their amounts masked like a wallet and charge an `IWallet`.

#include "vantor/economy/Wallet.h"
#include "vantor/maths/Unions.h"

#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vantor
{

class ICost
{
public:
    virtual ~ICost() = default;
    virtual std::shared_ptr<ICost> Clone() const = 0;
    /// The cost's own members; the framework's JSON adds the type name.
    virtual boost::json::value ToJson() const = 0;
};

/// Currency by currency, in the cost's order: whether the wallet holds enough.
using CurrencyBreakdown = std::vector<std::pair<HashedString, bool>>;

class ICurrencyCost : public ICost
{
public:
    virtual bool CanAfford(const IWallet<HashedString>& playerWallet) const = 0;
    /// Also tells, currency by currency, whether the wallet holds enough.
    virtual bool CanAfford(const IWallet<HashedString>& playerWallet, CurrencyBreakdown& resultBreakdown) const = 0;
    virtual void DeductCost(IWallet<HashedString>& playerWallet) const = 0;
    virtual double GetCost(const HashedString& currencyID) const = 0;
    virtual bool IsFree() const = 0;
    virtual std::vector<std::pair<HashedString, double>> Entries() const = 0;
};

class FreeCost final : public ICost
{
public:
    std::shared_ptr<ICost> Clone() const override { return std::make_shared<FreeCost>(); }
    boost::json::value ToJson() const override;
};

class InAppPurchaseCost final : public ICost
{
public:
    explicit InAppPurchaseCost(std::optional<std::string> iapID) : iapID(std::move(iapID)) {}
    std::shared_ptr<ICost> Clone() const override { return std::make_shared<InAppPurchaseCost>(*this); }
    boost::json::value ToJson() const override;
    static std::shared_ptr<InAppPurchaseCost> FromJson(const boost::json::value& json);

    std::optional<std::string> iapID;
};

class RewardedVideoCost final : public ICost
{
public:
    explicit RewardedVideoCost(std::optional<std::string> placementID) : placementID(std::move(placementID)) {}
    std::shared_ptr<ICost> Clone() const override { return std::make_shared<RewardedVideoCost>(*this); }
    boost::json::value ToJson() const override;
    static std::shared_ptr<RewardedVideoCost> FromJson(const boost::json::value& json);

    std::optional<std::string> placementID;
    std::optional<std::string> analyticsOrigin;
    std::optional<std::string> analyticsReason;
};

class SingleCurrencyCost final : public ICurrencyCost
{
public:
    /// A mask from a generator seeded with `seed`, and the amount 0.
    explicit SingleCurrencyCost(std::int32_t seed);
    SingleCurrencyCost(HashedString currencyID, double currencyAmount);
    /// The same currency and amount under a fresh mask.
    SingleCurrencyCost(const SingleCurrencyCost& other);
    SingleCurrencyCost& operator=(const SingleCurrencyCost&) = delete;

    bool CanAfford(const IWallet<HashedString>& playerWallet) const override;
    bool CanAfford(const IWallet<HashedString>& playerWallet, CurrencyBreakdown& resultBreakdown) const override;
    /// Lowers the balance by the amount; a cost of 0 or below is free and charges nothing.
    void DeductCost(IWallet<HashedString>& playerWallet) const override;
    double GetCost(const HashedString& currencyID) const override;
    bool IsFree() const override { return currencyAmount() <= 0; }
    std::vector<std::pair<HashedString, double>> Entries() const override { return {{currencyID, currencyAmount()}}; }
    std::shared_ptr<ICost> Clone() const override { return std::make_shared<SingleCurrencyCost>(*this); }

    double currencyAmount() const;
    void SetCurrencyAmount(double amount);

    /// {"salt", "currencyUnion": {"val"}, "currencyID"}.
    boost::json::value ToJson() const override;
    /// Raises `FormatError` without "salt" or "currencyUnion".
    static std::shared_ptr<SingleCurrencyCost> FromJson(const boost::json::value& json);

    std::int64_t salt;
    HashedString currencyID;

private:
    struct FromStored
    {};
    SingleCurrencyCost(FromStored, std::int64_t salt, Union64 stored, HashedString currencyID);

    Union64 currencyUnion;
};

class MultipleCurrencyCost final : public ICurrencyCost
{
public:
    MultipleCurrencyCost();
    explicit MultipleCurrencyCost(std::int32_t seed);
    /// A repeated currency keeps its last amount.
    explicit MultipleCurrencyCost(const std::vector<std::pair<HashedString, double>>& currencies);

    bool CanAfford(const IWallet<HashedString>& playerWallet) const override;
    bool CanAfford(const IWallet<HashedString>& playerWallet, CurrencyBreakdown& resultBreakdown) const override;
    /// Charges every currency whose amount is above 0.
    void DeductCost(IWallet<HashedString>& playerWallet) const override;
    double GetCost(const HashedString& currencyID) const override;
    bool IsFree() const override;
    std::vector<std::pair<HashedString, double>> Entries() const override;
    std::shared_ptr<ICost> Clone() const override { return std::make_shared<MultipleCurrencyCost>(Entries()); }

    std::vector<HashedString> CurrencyIDs() const;
    void SetCost(const HashedString& currencyID, double value);

    /// {"salt", "currencyUnions": {id: {"val"}}}.
    boost::json::value ToJson() const override;
    /// Raises `FormatError` for amounts without "salt".
    static std::shared_ptr<MultipleCurrencyCost> FromJson(const boost::json::value& json);

    std::int64_t salt;

private:
    std::vector<std::pair<HashedString, Union64>> currencyUnions;
};

} // namespace Vantor
