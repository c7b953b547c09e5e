/*
 * Covers the data side of a purchase: copying what is bought, the table of errors, the error state
 * of a result, and the JSON forms of costs, purchasables, transaction records and statistics. Key
 * and Date map null keys and absent dates to JSON null, and KeyFrom and DateFrom read null or a
 * missing member back as none. Costs are polymorphic, so CostToJson tags a cost with a kind name
 * and CostFromJson picks the class to rebuild from it; Purchasable sends its own cost through this
 * pair. A value of the wrong shape mostly raises FormatError, which PurchaseSystem catches while
 * loading.
 */
#include "vantor/economy/PurchaseRecords.h"

#include "base/Errors.h"
#include "runtime/random/Random.h"
#include "vantor/serialization/JsonConvert.h"

#include <boost/json.hpp>

#include <cstdint>

namespace Vantor
{

// The cost is held through its base class, so Clone is what copies the concrete kind. Copying the
// pointer instead would let a change to one purchasable's cost show up in the other.
Purchasable::Purchasable(const Purchasable& other)
    : id(other.id), cost(other.cost ? other.cost->Clone() : nullptr), items(other.items), tags(other.tags)
{}

// clang-format off
const PurchaseError PurchaseErrors::NO_ERROR_{0, std::nullopt};
// The thousands of a code match a FAMILY_ constant of the header: 1001 belongs to
// FAMILY_PREPROCESSING (1000), 2103 to FAMILY_PROCESSING (2000) and 3104 to FAMILY_POSTPROCESSING
// (3000). No failure may use 0, because isSuccessful tests for exactly that code.
const PurchaseError PurchaseErrors::TRANSACTION_IN_PROGRESS{1001, "A transaction is already in progress"};
const PurchaseError PurchaseErrors::PROCESSOR_NOT_INITIALIZED{1002, "The purchase processor has not been initialized"};
const PurchaseError PurchaseErrors::UNEXPECTED_COST_TYPE{1003, "The purchase processor was passed a cost type that it wasn't expecting"};
const PurchaseError PurchaseErrors::NO_PROCESSOR{1004, "No purchase processor was found that supports the purchase request"};
const PurchaseError PurchaseErrors::NO_REWARD_SYSTEM{1005, "There is no reward system setup to award contents of purchasables"};
const PurchaseError PurchaseErrors::UNKNOWN_IAP{1006, "No product was found with the provided IAP ID"};
const PurchaseError PurchaseErrors::NOT_CONNECTED_TO_STORE{1201, "There is no connection to the IAP store"};
const PurchaseError PurchaseErrors::NOT_CONNECTED_TO_SERVER{1202, "There is no connection to the server"};
const PurchaseError PurchaseErrors::NOT_ENOUGH_CURRENCY{2001, "Not enough currency"};
const PurchaseError PurchaseErrors::AD_FAILED{2002, "The user did not complete the ad, or the ad was not available"};
const PurchaseError PurchaseErrors::IAP_FAILED{2100, "The IAP could not be completed for one reason or another"};
const PurchaseError PurchaseErrors::IAP_NOT_AVAILABLE{2101, "The IAP is not available to purchase"};
const PurchaseError PurchaseErrors::USER_CANCELLED{2102, "The user cancelled the transaction"};
const PurchaseError PurchaseErrors::PAYMENT_DECLINED{2103, "Payment declined"};
// Although the text speaks of success, the code is not 0, so isSuccessful is false and
// PurchaseSystem::Complete logs the result and awards nothing.
const PurchaseError PurchaseErrors::SUCCESS_BUT_ITEM_MISSING_FROM_INVENTORY{3104, "The purchase was successful. But the purchased item could not be found in the user's online inventory"};
// clang-format on

PurchaseRequest::PurchaseRequest() : guid(Runtime::Random::NewGuid()) {}

IapTransactionRecord RevenueEvent::CreateTransactionRecord(const HashedString& purchasableId) const
{
    // The values are matched to the record's members by position, and the first three share one
    // type, so reordering them in the struct would swap ids without a compile error. A missing
    // purchaseDate gives a record without a timestamp.
    return {purchasableId, HashedString(vantorMasterIapID), HashedString(storeSpecificIapID), purchaseDate};
}

PurchaseResult::PurchaseResult(std::shared_ptr<PurchaseRequest> request, PurchaseError error)
    : request(std::move(request)), errorCode(error.code), errorMessage(std::move(error.message))
{}

// Code and message change together, so error() returns a matching pair. Passing NO_ERROR_ turns
// the result back into a success and clears the message; awarded items and the revenue event stay
// as they were.
void PurchaseResult::SetError(PurchaseError error)
{
    errorCode = error.code;
    errorMessage = std::move(error.message);
}

} // namespace Vantor

// --- JSON forms --------------------------------------------------------------------------------------------------

namespace Vantor
{

namespace
{

// The cost kinds by the names their "$type" carries; nothing else is read.
constexpr const char* FREE = "Vantor.FreeCost";
constexpr const char* IN_APP = "Vantor.InAppPurchaseCost";
constexpr const char* REWARDED = "Vantor.RewardedVideoCost";
constexpr const char* SINGLE = "Vantor.SingleCurrencyCost";
constexpr const char* MULTIPLE = "Vantor.MultipleCurrencyCost";

// These names end up in the written JSON and CostFromJson compares against the same constants, so
// renaming one makes existing data with the old name unreadable. A dynamic_cast also matches
// derived classes: a new kind that derives from one listed here has to be tested before its base,
// or it is written under the base's name.
const char* TypeName(const ICost& cost)
{
    if (dynamic_cast<const FreeCost*>(&cost))
        return FREE;
    if (dynamic_cast<const InAppPurchaseCost*>(&cost))
        return IN_APP;
    if (dynamic_cast<const RewardedVideoCost*>(&cost))
        return REWARDED;
    if (dynamic_cast<const SingleCurrencyCost*>(&cost))
        return SINGLE;
    if (dynamic_cast<const MultipleCurrencyCost*>(&cost))
        return MULTIPLE;
    throw Base::NotSupportedError("A cost of an unknown kind cannot be written");
}

boost::json::value Key(const HashedString& key)
{
    return key.IsNull() ? boost::json::value(nullptr) : boost::json::value(key.ToString());
}

// A missing member and a null one both give a null key, while a number or any other non-text value
// raises. Callers therefore need no check of their own for absent ids.
HashedString KeyFrom(const boost::json::object& object, std::string_view name)
{
    const auto* member = object.if_contains(name);
    if (!member || member->is_null())
        return {};
    if (!member->is_string())
        throw Base::FormatError("\"" + std::string(name) + "\" is not a text");
    return HashedString(std::string_view(member->as_string()));
}

boost::json::value Date(const std::optional<Base::DateTime>& date)
{
    return date ? boost::json::value(JsonConvert::FormatDate(*date)) : boost::json::value(nullptr);
}

std::optional<Base::DateTime> DateFrom(const boost::json::object& object, std::string_view name)
{
    const auto* member = object.if_contains(name);
    if (!member || member->is_null())
        return std::nullopt;
    // A value that is not text becomes an empty optional here, so it shares the error below with
    // text that does not parse: both 5 and "abc" raise instead of passing for an absent date.
    const auto date = member->is_string() ? JsonConvert::ParseIsoDate(member->as_string()) : std::nullopt;
    if (!date)
        throw Base::FormatError("\"" + std::string(name) + "\" is not a date");
    return date;
}

// The text in what opens the error message, as in "A cost is not a JSON object". The returned
// reference points into json and lives no longer than it does.
const boost::json::object& Object(const boost::json::value& json, const char* what)
{
    if (const auto* object = json.if_object())
        return *object;
    throw Base::FormatError(std::string(what) + " is not a JSON object");
}

} // namespace

boost::json::value CostToJson(const ICost* cost)
{
    if (!cost)
        return nullptr;
    boost::json::object json{{"$type", TypeName(*cost)}};
    const auto members = cost->ToJson();
    // The cost's own members are laid over the object that already holds "$type", so a cost's
    // ToJson must return an object and must not use "$type" as a member name, or it would
    // overwrite the kind.
    for (const auto& [name, value] : members.as_object())
        json[name] = value;
    return json;
}

std::shared_ptr<ICost> CostFromJson(const boost::json::value& json)
{
    if (json.is_null())
        return nullptr;
    const auto& object = Object(json, "A cost");
    const auto* type = object.if_contains("$type");
    const std::string name = type && type->is_string() ? std::string(type->as_string()) : "";
    // A free cost has no data to read, so other members beside "$type" are ignored; the remaining
    // kinds receive the whole object and pick out their own members.
    if (name == FREE)
        return std::make_shared<FreeCost>();
    if (name == IN_APP)
        return InAppPurchaseCost::FromJson(json);
    if (name == REWARDED)
        return RewardedVideoCost::FromJson(json);
    if (name == SINGLE)
        return SingleCurrencyCost::FromJson(json);
    if (name == MULTIPLE)
        return MultipleCurrencyCost::FromJson(json);
    throw Base::FormatError("A cost of no known kind: \"" + name + "\"");
}

boost::json::value Purchasable::ToJson() const
{
    boost::json::array itemList;
    for (const auto& item : items)
        itemList.push_back(item.ToJson());
    boost::json::array tagList;
    for (const auto& tag : tags)
        tagList.push_back(Key(tag));
    return boost::json::object{{"id", Key(id)},
                               {"cost", CostToJson(cost.get())},
                               {"items", std::move(itemList)},
                               {"tags", std::move(tagList)}};
}

std::shared_ptr<Purchasable> Purchasable::FromJson(const boost::json::value& json)
{
    const auto& object = Object(json, "A purchasable");
    auto purchasable = std::make_shared<Purchasable>();
    purchasable->id = KeyFrom(object, "id");
    if (const auto* cost = object.if_contains("cost"))
        purchasable->cost = CostFromJson(*cost);
    // A missing or null list leaves the purchasable's list empty, but any other non-array raises.
    // An item that fails to read also raises out of here, so a half-filled purchasable is never
    // returned.
    if (const auto* items = object.if_contains("items"); items && !items->is_null())
    {
        if (!items->is_array())
            throw Base::FormatError("The purchasable's \"items\" is not a list");
        for (const auto& item : items->as_array())
            purchasable->items.push_back(Awardable::FromJson(item));
    }
    if (const auto* tags = object.if_contains("tags"); tags && !tags->is_null())
    {
        if (!tags->is_array())
            throw Base::FormatError("The purchasable's \"tags\" is not a list");
        for (const auto& tag : tags->as_array())
        {
            if (!tag.is_string())
                throw Base::FormatError("A purchasable's tag is not a text");
            purchasable->tags.emplace_back(std::string_view(tag.as_string()));
        }
    }
    return purchasable;
}

boost::json::value IapTransactionRecord::ToJson() const
{
    return boost::json::object{{"PurchasableId", Key(PurchasableId)},
                               {"MasterIapId", Key(MasterIapId)},
                               {"StoreSpecificIapId", Key(StoreSpecificIapId)},
                               {"Timestamp", Date(Timestamp)}};
}

IapTransactionRecord IapTransactionRecord::FromJson(const boost::json::value& json)
{
    const auto& object = Object(json, "A transaction record");
    return {KeyFrom(object, "PurchasableId"), KeyFrom(object, "MasterIapId"), KeyFrom(object, "StoreSpecificIapId"),
            DateFrom(object, "Timestamp")};
}

boost::json::value PurchasableStatistics::ToJson() const
{
    boost::json::object json{{"id", Key(id)}, {"views", timesViewed}, {"buys", timesPurchased}};
    // The dates are added only when present, which DateFrom reads back as none. Boost.JSON keeps
    // insertion order, so "owned" is set after them to stay last.
    if (lastTimeViewed)
        json["lastView"] = Date(lastTimeViewed);
    if (lastTimePurchased)
        json["lastBuy"] = Date(lastTimePurchased);
    json["owned"] = isOwned;
    return json;
}

PurchasableStatistics PurchasableStatistics::FromJson(const boost::json::value& json)
{
    const auto& object = Object(json, "Purchasable statistics");
    PurchasableStatistics statistics(KeyFrom(object, "id"));
    // A missing or null counter keeps its initial 0. The range is tested before the cast because
    // narrowing would change the value: 2147483647 is accepted, 2147483648 raises, and so does
    // 3.0, which is held as a double.
    const auto count = [&](const char* name, std::int32_t& into) {
        if (const auto* member = object.if_contains(name); member && !member->is_null())
        {
            if (!member->is_int64() || member->as_int64() < INT32_MIN || member->as_int64() > INT32_MAX)
                throw Base::FormatError(std::string("\"") + name + "\" is not a 32-bit integer");
            into = static_cast<std::int32_t>(member->as_int64());
        }
    };
    count("views", statistics.timesViewed);
    count("buys", statistics.timesPurchased);
    statistics.lastTimeViewed = DateFrom(object, "lastView");
    statistics.lastTimePurchased = DateFrom(object, "lastBuy");
    // Unlike the counters, an "owned" that is not a boolean is ignored without an error and leaves
    // false.
    if (const auto* owned = object.if_contains("owned"); owned && owned->is_bool())
        statistics.isOwned = owned->as_bool();
    return statistics;
}

} // namespace Vantor
