#pragma once

// What the purchase system works through: processors that carry out a purchase for the cost kinds they accept,
// providers of purchasables, and how a cost is shown.

#include "runtime/ui/Sprite.h"
#include "vantor/economy/PurchaseRecords.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// How a cost is shown on a buy button.
struct CostUIModel
{
    std::shared_ptr<Runtime::Sprite> icon;
    std::optional<std::string> text;
    bool isPurchasable = false;
    /// `text` is a localization key, not a finished text.
    bool isTextLocKey = false;
    /// After this message a cost view asks again; none for never.
    std::optional<std::string> refreshMessage;
};
BOOST_DESCRIBE_STRUCT(CostUIModel, (), (text, isPurchasable, isTextLocKey, refreshMessage))

class IPurchaseProcessor
{
public:
    virtual ~IPurchaseProcessor() = default;
    /// Never true for a missing cost.
    virtual bool CanProcessPurchase(const ICost* cost) const = 0;
    /// Must call `callback` exactly once with a result for the request, now or later.
    virtual void ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback) = 0;
    virtual CostUIModel GetCostUIModel(const ICost* cost) const = 0;
};

class IPurchasableProvider
{
public:
    virtual ~IPurchasableProvider() = default;
    virtual std::int32_t providerPriority() const = 0;
    virtual std::shared_ptr<Purchasable> GetPurchasable(const HashedString& purchasableID) const = 0;
    virtual std::vector<std::shared_ptr<Purchasable>> GetPurchasables() const = 0;
};

struct ScalableAwardable
{
    Awardable awardable;
    double ScaleCoefficient = 0;

    boost::json::value ToJson() const;
    static ScalableAwardable FromJson(const boost::json::value& json);
};

/// A purchasable whose price and contents a scaler fits to the player. Only loaded and looked up here.
struct ScalablePurchasableTemplate
{
    HashedString Id;
    HashedString PriceListId;
    HashedString BelowMinimumPriceFallbackId;
    HashedString AboveMaximumPriceFallbackId;
    std::vector<HashedString> Tags;
    std::vector<ScalableAwardable> Items;

    static ScalablePurchasableTemplate FromJson(const boost::json::value& json);
};

/// Recency, frequency and monetary values of a player.
struct RfmModel
{
    double RecencyValue = 0;
    double FrequencyValue = 0;
    double MinMonetaryValue = 0;
    double MaxMonetaryValue = 0;

    bool IsPopulated() const
    {
        return RecencyValue > 0 && FrequencyValue > 0 && MinMonetaryValue > 0 && MaxMonetaryValue > 0;
    }
};

class IRfmProvider
{
public:
    virtual ~IRfmProvider() = default;
    virtual double GetRecencyValue() = 0;
    virtual double GetFrequencyValue() = 0;
    virtual double GetMinMonetaryValue() = 0;
    virtual double GetMaxMonetaryValue() = 0;
    virtual RfmModel GetRFM() = 0;
};

class IPurchasableScaler
{
public:
    virtual ~IPurchasableScaler() = default;
    virtual std::shared_ptr<Purchasable> CreatePurchasable(const ScalablePurchasableTemplate& scalable,
                                                           const RfmModel& rfmModel) = 0;
    virtual Awardable CreateAwardable(const ScalableAwardable& scalableAwardable, const RfmModel& rfmModel) = 0;
};

class IPurchasableScalerProvider
{
public:
    virtual ~IPurchasableScalerProvider() = default;
    virtual std::shared_ptr<IPurchasableScaler> PurchasableScaler() const = 0;
};

} // namespace Vantor
