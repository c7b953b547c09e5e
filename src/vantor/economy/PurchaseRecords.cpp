#include "vantor/economy/PurchaseRecords.h"

#include "runtime/random/Random.h"

namespace Vantor
{

Purchasable::Purchasable(const Purchasable& other)
    : id(other.id), cost(other.cost ? other.cost->Clone() : nullptr), items(other.items), tags(other.tags)
{}

// clang-format off
const PurchaseError PurchaseErrors::NO_ERROR_{0, std::nullopt};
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
const PurchaseError PurchaseErrors::SUCCESS_BUT_ITEM_MISSING_FROM_INVENTORY{3104, "The purchase was successful. But the purchased item could not be found in the user's online inventory"};
// clang-format on

PurchaseRequest::PurchaseRequest() : guid(Runtime::Random::NewGuid()) {}

IapTransactionRecord RevenueEvent::CreateTransactionRecord(const HashedString& purchasableId) const
{
    return {purchasableId, HashedString(vantorMasterIapID), HashedString(storeSpecificIapID), purchaseDate};
}

PurchaseResult::PurchaseResult(std::shared_ptr<PurchaseRequest> request, PurchaseError error)
    : request(std::move(request)), errorCode(error.code), errorMessage(std::move(error.message))
{}

void PurchaseResult::SetError(PurchaseError error)
{
    errorCode = error.code;
    errorMessage = std::move(error.message);
}

} // namespace Vantor
