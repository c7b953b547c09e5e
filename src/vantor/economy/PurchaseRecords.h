#pragma once

// The records that travel through every purchase path: what is bought, one attempt to buy it, its outcome with an
// error from one table, and what a store reported for real money.

#include "base/DateTime.h"
#include "base/Object.h"
#include "vantor/economy/Awardable.h"
#include "vantor/economy/Costs.h"

#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vantor
{

class Purchasable
{
public:
    Purchasable() = default;
    /// The same id, an independent copy of the cost (none stays none) and copies of the lists.
    Purchasable(const Purchasable& other);
    Purchasable& operator=(const Purchasable&) = delete;

    HashedString id;
    std::shared_ptr<ICost> cost = std::make_shared<FreeCost>();
    std::vector<Awardable> items;
    std::vector<HashedString> tags;

    /// {"id", "cost", "items", "tags"}; the cost carries its kind in "$type".
    boost::json::value ToJson() const;
    /// A missing member keeps its initial value: no "cost" is free, a null "cost" leaves none.
    static std::shared_ptr<Purchasable> FromJson(const boost::json::value& json);
};

/// The cost with its kind in a leading "$type"; null for none.
boost::json::value CostToJson(const ICost* cost);
/// Only the cost kinds of this file are read; another or a missing "$type" raises `FormatError`.
std::shared_ptr<ICost> CostFromJson(const boost::json::value& json);

/// A (code, message) pair of `PurchaseErrors`, or an outside party's code.
struct PurchaseError
{
    std::int32_t code = 0;
    std::optional<std::string> message;
};

struct PurchaseErrors
{
    static constexpr std::int32_t FAMILY_PREPROCESSING = 1000;
    static constexpr std::int32_t FAMILY_PROCESSING = 2000;
    static constexpr std::int32_t FAMILY_POSTPROCESSING = 3000;

    static const PurchaseError NO_ERROR_;
    static const PurchaseError TRANSACTION_IN_PROGRESS;
    static const PurchaseError PROCESSOR_NOT_INITIALIZED;
    static const PurchaseError UNEXPECTED_COST_TYPE;
    static const PurchaseError NO_PROCESSOR;
    static const PurchaseError NO_REWARD_SYSTEM;
    static const PurchaseError UNKNOWN_IAP;
    static const PurchaseError NOT_CONNECTED_TO_STORE;
    static const PurchaseError NOT_CONNECTED_TO_SERVER;
    static const PurchaseError NOT_ENOUGH_CURRENCY;
    static const PurchaseError AD_FAILED;
    static const PurchaseError IAP_FAILED;
    static const PurchaseError IAP_NOT_AVAILABLE;
    static const PurchaseError USER_CANCELLED;
    static const PurchaseError PAYMENT_DECLINED;
    static const PurchaseError SUCCESS_BUT_ITEM_MISSING_FROM_INVENTORY;
};

class PurchaseResult;
using PurchaseCallback = std::function<void(const std::shared_ptr<PurchaseResult>&)>;

/// One attempt to buy; its GUID's text is the award's transaction id.
class PurchaseRequest : public Base::Object
{
public:
    PurchaseRequest();

    std::string guid;
    std::shared_ptr<Purchasable> purchasable;
    PurchaseCallback callback;
    std::optional<std::string> purchaseOffer;
    std::optional<std::string> shopItemCategory;
    std::optional<std::string> shopItemID;
};

struct IapTransactionRecord
{
    HashedString PurchasableId;
    HashedString MasterIapId;
    HashedString StoreSpecificIapId;
    std::optional<Base::DateTime> Timestamp;

    /// The four members in this order, absent ones as null.
    boost::json::value ToJson() const;
    static IapTransactionRecord FromJson(const boost::json::value& json);
};

/// Saved counters of one purchasable.
class PurchasableStatistics
{
public:
    explicit PurchasableStatistics(HashedString id) : id(std::move(id)) {}

    HashedString id;
    std::int32_t timesViewed = 0;
    std::int32_t timesPurchased = 0;
    std::optional<Base::DateTime> lastTimeViewed;
    std::optional<Base::DateTime> lastTimePurchased;
    bool isOwned = false;

    /// {"id", "views", "buys", "lastView", "lastBuy", "owned"}; absent dates are left out.
    boost::json::value ToJson() const;
    static PurchasableStatistics FromJson(const boost::json::value& json);
};

/// What a store reported for a purchase paid with real money.
class RevenueEvent
{
public:
    enum class Kind
    {
        unknown = 0,
        purchase = 1,
        restore = 2,
    };

    virtual ~RevenueEvent() = default;

    IapTransactionRecord CreateTransactionRecord(const HashedString& purchasableId) const;

    Kind kind = Kind::unknown;
    std::optional<std::string> vantorMasterIapID;
    std::optional<std::string> storeMasterIapID;
    std::optional<std::string> storeSpecificIapID;
    HashedString discountGroupID;
    HashedString purchaseItemID;
    double referencePrice = 0;
    double localizedPrice = 0;
    std::optional<std::string> localizedPriceString;
    std::optional<std::string> currencyCode;
    std::optional<Base::DateTime> purchaseDate;
    std::optional<std::string> transactionID;
    std::optional<std::string> receiptPayload;
    std::optional<std::string> storeReceipt;
};

class AndroidRevenueEvent : public RevenueEvent
{
public:
    std::optional<std::string> receiptJson;
    std::optional<std::string> receiptSignature;
    std::optional<std::string> purchaseToken;
};

class iOSRevenueEvent : public RevenueEvent
{
public:
    std::optional<std::string> singleItemReceipt;
};

/// The outcome of a request; successful exactly when the code is 0. Shared, so every holder sees later changes.
class PurchaseResult : public Base::Object
{
public:
    explicit PurchaseResult(std::shared_ptr<PurchaseRequest> request, PurchaseError error = PurchaseErrors::NO_ERROR_);

    bool isSuccessful() const { return errorCode == 0; }
    PurchaseError error() const { return {errorCode, errorMessage}; }
    void SetError(PurchaseError error);

    std::shared_ptr<PurchaseRequest> request;
    std::shared_ptr<RevenueEvent> revenueEvent;
    bool shouldAwardContents = true;
    std::int32_t errorCode = 0;
    std::optional<std::string> errorMessage;
    std::optional<std::vector<Awardable>> itemsAwarded;
};

} // namespace Vantor
