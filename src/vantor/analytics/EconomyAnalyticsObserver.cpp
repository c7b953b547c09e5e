/*
 * Reports advertisements, purchases and currency movements as analytics events. Start subscribes
 * to the ad and purchase messages and to service changes, through which the awarder is found and
 * its awards are followed. A finished purchase branches on the type of its cost: an in-app
 * purchase gives IAP events and, on success, a revenue event, while a single-currency cost gives a
 * sink event or a failed transaction. Awards go through CreateEconomySourceEvents, which has to be
 * overridden before any source event is sent.
 */
#include "vantor/analytics/EconomyAnalyticsObserver.h"

#include "runtime/Application.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/economy/PurchaseProcessors.h"
#include "vantor/economy/PurchaseSystem.h"

#include <cmath>
#include <limits>

namespace Vantor
{

namespace
{

using Text = std::optional<std::string>;

// Held as a std::string because value_or and the conditional expressions below mix it with other
// strings.
const std::string UNKNOWN(AnalyticsObserverManager::ANALYTIC_UNKNOWN);

/// An amount as a 32-bit integer, toward zero; beyond the range it saturates and NaN gives 0.
std::int32_t ToInt32(double amount)
{
    // NaN would fail both range tests below, and converting it to an integer is undefined, so it
    // is caught first.
    if (std::isnan(amount))
        return 0;
    // Converting a value outside the integer's range is undefined too, so both limits are tested
    // before the cast. For example, 3e9 gives 2147483647, 12.9 gives 12 and -12.9 gives -12.
    if (amount >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (amount <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(amount);
}

// The ad events carry their flags as the manager's integer constants, not as booleans.
std::int32_t YesNo(bool value)
{
    return value ? AnalyticsObserverManager::ANALYTIC_TRUE : AnalyticsObserverManager::ANALYTIC_FALSE;
}

/// The object under the key, when it is one of T.
template <class T>
std::shared_ptr<T> ObjectParameter(const SmartDictionary& parameters, std::string_view key)
{
    // Entries are keyed by HashedString, so the text is converted before the lookup. The stored
    // type is tested before Get reads it. A missing key, a value that is no object pointer and an
    // object of another class all give null, so callers need just one check.
    const auto found = parameters.Entries().find(HashedString(std::string(key)));
    if (found == parameters.Entries().end() || !found->second.Is<std::shared_ptr<Base::Object>>())
        return nullptr;
    return std::dynamic_pointer_cast<T>(found->second.Get<std::shared_ptr<Base::Object>>());
}

// Gives nullopt, not an empty text, when there is no purchasable or its id is empty. A caller can
// then choose what to report: a sink event turns it into the unknown text, while the IAP body
// passes it on as it is.
Text PurchasableID(const PurchaseRequest& request)
{
    if (!request.purchasable || HashedString::IsNullOrEmpty(request.purchasable->id))
        return std::nullopt;
    return request.purchasable->id.ToString();
}

} // namespace

void EconomyAnalyticsObserver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<EconomyAnalyticsObserver, BaseBehaviour>("Vantor");
}

std::shared_ptr<IWallet<HashedString>> EconomyAnalyticsObserver::wallet() const
{
    // Callers must expect null: there may be no processor yet, and the processor's own wallet may
    // be unset.
    if (!VirtualCurrencyPurchaseProcessor::exists())
        return nullptr;
    return VirtualCurrencyPurchaseProcessor::instance()->wallet;
}

void EconomyAnalyticsObserver::Start()
{
    // The awarder may be registered after this observer starts, so it is looked up when the
    // services change.
    m_servicesChanged = ServiceProvider::DefaultProvider()->onServicesChanged.Connect([this] { OnServicesChanged(); });
    const auto listen = [this](const HashedString& name, void (EconomyAnalyticsObserver::*handler)(SmartDictionary&)) {
        Messenger::RegisterObserver(name, *this,
                                    MessageListenerWithParameters([this, handler](SmartDictionary& parameters) {
                                        (this->*handler)(parameters);
                                    }));
    };
    listen(AdvertisementService::MESSAGE_REWARDED_VIDEO_OPENED, &EconomyAnalyticsObserver::OnRewardedVideoStarted);
    listen(AdvertisementService::MESSAGE_REWARDED_VIDEO_CLOSED, &EconomyAnalyticsObserver::OnRewardedVideoCompleted);
    listen(AdvertisementService::MESSAGE_INTERSTITIAL_OPENED, &EconomyAnalyticsObserver::OnInterstitialStarted);
    listen(AdvertisementService::MESSAGE_INTERSTITIAL_CLOSED, &EconomyAnalyticsObserver::OnInterstitialCompleted);
    // The purchase messages are named by plain text, unlike the ad messages, and are converted to
    // the HashedString that the listener takes.
    listen(std::string(PurchaseSystem::MESSAGE_PURCHASE_STARTED), &EconomyAnalyticsObserver::OnPurchaseStarted);
    listen(std::string(PurchaseSystem::MESSAGE_PURCHASE_FINISHED), &EconomyAnalyticsObserver::OnPurchaseFinished);
}

void EconomyAnalyticsObserver::OnDestroy()
{
    // Both callbacks capture this, so they are cut before the base class is torn down; a later
    // award or service change would otherwise call into a destroyed observer.
    m_servicesChanged.Disconnect();
    m_awarded.Disconnect();
    AnalyticsObserverBase<EconomyAnalyticsObserver>::OnDestroy();
}

void EconomyAnalyticsObserver::OnServicesChanged()
{
    // The first awarder found stays. Without this return every later service change would connect
    // again, and each award would be reported several times.
    if (Awarder)
        return;
    // Null until an awarder is registered; the next service change then tries again.
    Awarder = ServiceProvider::DefaultProvider()->TryGetService<IAwarder>();
    if (Awarder)
        m_awarded = Awarder->Awarded().Connect(
            [this](const std::vector<Awardable>& items, const Text& reason, const Text& source,
                   const Text& transaction) { OnEconomySource(items, reason, source, transaction); });
}

// ---- Advertisements ---------------------------------------------------------------------------------------------

void EconomyAnalyticsObserver::SendAdStarted(SmartDictionary& parameters, const std::string& origin,
                                             const std::string& reason, std::string_view type)
{
    // The message may carry no SDK object, and the object may lack a name or a version; in each of
    // these cases the field reads unknown.
    const auto sdkInfo = ObjectParameter<SdkInfo>(parameters, "sdkInfo");
    SendCustomEvent(
        std::string(EVENT_AD_STARTED),
        Body({{std::string(PARAM_AD_ADAPTER), parameters.GetValue<std::string>("network", UNKNOWN)},
              {std::string(PARAM_AD_PLACEMENT_TYPE), origin},
              {std::string(PARAM_AD_SDK), sdkInfo ? sdkInfo->sdkName.value_or(UNKNOWN) : UNKNOWN},
              {std::string(PARAM_AD_SDK_VERSION), sdkInfo ? sdkInfo->sdkVersion.value_or(UNKNOWN) : UNKNOWN},
              {std::string(PARAM_AD_TYPE), std::string(type)},
              {std::string(PARAM_AD_WATCH_REASON), reason}}));
}

// Origin and reason are pointers because a response may have no request. Null gives a none value
// in the body, whereas an unset network or SDK field gives the unknown text, so the two cases stay
// distinct in the report. The pointers are read only during the call.
void EconomyAnalyticsObserver::SendAdClose(const std::optional<std::string>& network, bool didInteract,
                                           const std::string* origin, const SdkInfo& sdkInfo, std::string_view type,
                                           bool wasSuccessful, const std::string* reason)
{
    const auto text = [](const std::string* value) { return value ? Base::Value(*value) : Base::Value(); };
    SendCustomEvent(std::string(EVENT_AD_CLOSE),
                    Body({{std::string(PARAM_AD_ADAPTER), network.value_or(UNKNOWN)},
                          {std::string(PARAM_AD_CLICKED), YesNo(didInteract)},
                          {std::string(PARAM_AD_PLACEMENT_TYPE), text(origin)},
                          {std::string(PARAM_AD_SDK), sdkInfo.sdkName.value_or(UNKNOWN)},
                          {std::string(PARAM_AD_SDK_VERSION), sdkInfo.sdkVersion.value_or(UNKNOWN)},
                          {std::string(PARAM_AD_TYPE), std::string(type)},
                          {std::string(PARAM_AD_WATCH_COMPLETED), YesNo(wasSuccessful)},
                          {std::string(PARAM_AD_WATCH_REASON), text(reason)}}));
}

void EconomyAnalyticsObserver::OnRewardedVideoStarted(SmartDictionary& parameters)
{
    // Origin and reason exist only in the request, so a message without one of the right class
    // sends nothing.
    if (const auto request = ObjectParameter<RewardedVideoRequest>(parameters, "request"))
        SendAdStarted(parameters, request->analyticsOrigin, request->analyticsReason, "rewardedVideo");
}

void EconomyAnalyticsObserver::OnInterstitialStarted(SmartDictionary& parameters)
{
    if (const auto request = ObjectParameter<InterstitialRequest>(parameters, "request"))
        SendAdStarted(parameters, request->analyticsOrigin, request->analyticsReason, "interstitial");
}

void EconomyAnalyticsObserver::OnRewardedVideoCompleted(SmartDictionary& parameters)
{
    const auto response = ObjectParameter<RewardedVideoResponse>(parameters, "response");
    if (!response)
        return;
    // A response without its request is still reported, with placement and reason as none. The raw
    // pointer is borrowed from the response, which this method holds until it returns.
    const auto* request = response->request.get();
    SendAdClose(response->network, response->didInteract, request ? &request->analyticsOrigin : nullptr,
                response->sdkInfo, "rewardedVideo", response->wasSuccessful,
                request ? &request->analyticsReason : nullptr);
}

void EconomyAnalyticsObserver::OnInterstitialCompleted(SmartDictionary& parameters)
{
    // Works like the rewarded video handler; only the response class and the ad type text differ.
    const auto response = ObjectParameter<InterstitialResponse>(parameters, "response");
    if (!response)
        return;
    const auto* request = response->request.get();
    SendAdClose(response->network, response->didInteract, request ? &request->analyticsOrigin : nullptr,
                response->sdkInfo, "interstitial", response->wasSuccessful,
                request ? &request->analyticsReason : nullptr);
}

// ---- Purchases --------------------------------------------------------------------------------------------------

void EconomyAnalyticsObserver::OnPurchaseStarted(SmartDictionary& parameters)
{
    const auto request = ObjectParameter<PurchaseRequest>(parameters, PurchaseSystem::PARAM_REQUEST);
    if (!request || !request->purchasable)
        return;
    // Only an in-app purchase reports its start; for a currency cost nothing is sent until the
    // purchase finishes. A null cost makes the cast give null and ends here as well.
    if (const auto* cost = dynamic_cast<const InAppPurchaseCost*>(request->purchasable->cost.get()))
        OnIapAttempted(*request, *cost);
}

void EconomyAnalyticsObserver::OnPurchaseFinished(SmartDictionary& parameters)
{
    const auto result = ObjectParameter<PurchaseResult>(parameters, PurchaseSystem::PARAM_RESULT);
    // The whole chain is checked once here, because the methods called below dereference the
    // result's request without a test of their own.
    if (!result || !result->request || !result->request->purchasable || !result->request->purchasable->cost)
        return;
    const auto* cost = result->request->purchasable->cost.get();
    // The dynamic type of the cost picks the family of events. A cost that is neither an in-app
    // purchase nor a single currency is not reported.
    if (const auto* iap = dynamic_cast<const InAppPurchaseCost*>(cost))
    {
        if (!result->isSuccessful())
            return OnIapFailed(*result, *iap);
        // Outside the Editor a success counts only with a revenue event of kind purchase. A
        // successful result without a revenue event therefore sends nothing on a device, while in
        // the Editor it sends the IAP event but no revenue event.
        const bool purchased = result->revenueEvent && result->revenueEvent->kind == RevenueEvent::Kind::purchase;
        if (purchased || Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor)
            OnIapSuccessful(*result, *iap);
    }
    else if (const auto* currency = dynamic_cast<const SingleCurrencyCost*>(cost))
    {
        if (result->isSuccessful())
            OnEconomyTransactionSuccessful(*result, *currency);
        else
            OnEconomyTransactionFailed(*result, *currency);
    }
}

// Makes the fields shared by the attempted, failed and successful events. Each call gives a new
// dictionary, so a caller may add to it before sending. Without a purchase offer the context reads
// ShopConfirmationPopup.
std::shared_ptr<EventProperties> EconomyAnalyticsObserver::ConstructIapEventBody(const PurchaseRequest& request,
                                                                                 const InAppPurchaseCost& cost)
{
    return Body({{std::string(PARAM_IAP_ID), cost.iapID},
                 {std::string(PARAM_PURCHASE_ITEM_ID), PurchasableID(request)},
                 {std::string(PARAM_IAP_ANALYTIC_CONTEXT), request.purchaseOffer.value_or("ShopConfirmationPopup")},
                 {std::string(PARAM_IAP_PLACEMENT_CATEGORY), request.shopItemCategory},
                 {std::string(PARAM_IAP_PLACEMENT_ID), request.shopItemID}});
}

void EconomyAnalyticsObserver::OnIapAttempted(const PurchaseRequest& request, const InAppPurchaseCost& cost)
{
    SendCustomEvent(std::string(EVENT_IAP_ATTEMPTED), ConstructIapEventBody(request, cost));
}

void EconomyAnalyticsObserver::OnIapFailed(const PurchaseResult& result, const InAppPurchaseCost& cost)
{
    auto body = ConstructIapEventBody(*result.request, cost);
    // Added before the body is sent, while nobody else holds it; the dictionary keeps insertion
    // order, so the reason comes last. A missing message is passed on as it is here, not replaced
    // by the unknown text.
    body->insert_or_assign(std::string(PARAM_IAP_FAILED_REASON), result.errorMessage);
    SendCustomEvent(std::string(EVENT_IAP_FAILED), std::move(body));
}

void EconomyAnalyticsObserver::OnIapSuccessful(const PurchaseResult& result, const InAppPurchaseCost& cost)
{
    // Both events are given this same dictionary, and the service's record refers to the caller's
    // dictionary without copying it, so the body must not change once it is sent.
    const auto body = ConstructIapEventBody(*result.request, cost);
    SendCustomEvent(std::string(EVENT_IAP_SUCCESSFUL), body);
    // Straight to the revenue consumers, queued for nobody.
    if (result.revenueEvent)
        AnalyticsService::LogRevenueEvent(result.revenueEvent, body);
}

void EconomyAnalyticsObserver::OnEconomyTransactionFailed(const PurchaseResult& result, const SingleCurrencyCost& cost)
{
    // The item reported is the currency, not the thing bought, and the quantity is the price cut
    // to an integer: 99.9 becomes 99. The fail reason ID holds the id of the purchasable, not a
    // code for the error.
    SendCustomEvent(std::string(EVENT_ECONOMY_TRANSACTION_FAILED),
                    Body({{std::string(PARAM_ECONOMY_ITEM_ID), cost.currencyID.ToString()},
                          {std::string(PARAM_ECONOMY_ITEM_TYPE), "currency"},
                          {std::string(PARAM_ECONOMY_ITEM_QUANTITY), ToInt32(cost.currencyAmount())},
                          {std::string(PARAM_ECONOMY_FAIL_REASON), result.errorMessage.value_or(UNKNOWN)},
                          {std::string(PARAM_ECONOMY_FAIL_REASON_ID), PurchasableID(*result.request)},
                          {std::string(PARAM_ECONOMY_TRANSACTION_ID), result.request->guid}}));
}

void EconomyAnalyticsObserver::OnEconomyTransactionSuccessful(const PurchaseResult& result,
                                                              const SingleCurrencyCost& cost)
{
    // A paid price is reported as currency leaving the wallet: the purchase system's award reason
    // is the reason, the thing bought is the source and the request's guid ties the event to its
    // transaction. The last argument is left empty so that the new balance is read from the
    // wallet.
    const auto sink = CreateEconomySinkEvent(std::string(PurchaseSystem::AWARD_REASON), PurchasableID(*result.request),
                                             result.request->guid, cost, "currency", std::nullopt);
    // An empty optional would suppress the event; the CreateEconomySinkEvent below always returns
    // a sink.
    if (sink)
        OnEconomySink(*sink);
}

std::optional<EconomySinkEvent> EconomyAnalyticsObserver::CreateEconomySinkEvent(
    const std::optional<std::string>& reason, const std::optional<std::string>& source,
    const std::optional<std::string>& transactionID, const SingleCurrencyCost& cost,
    const std::optional<std::string>& itemType, std::optional<float> newQuantity)
{
    EconomySinkEvent sink;
    sink.sinkItemID = cost.currencyID.ToString();
    sink.sinkItemType = itemType;
    // A float is exact for whole numbers up to 16777216; an amount of 16777217 is reported as
    // 16777216.
    sink.sinkItemQuantity = static_cast<float>(cost.currencyAmount());
    // A balance given by the caller wins over the wallet. The wallet is read at this moment, so
    // the payment must already be taken for the figure to be the balance after it. With neither
    // source the field keeps its default.
    if (newQuantity)
        sink.sinkItemNewQuantity = *newQuantity;
    else if (const auto held = wallet())
        sink.sinkItemNewQuantity = static_cast<float>(held->Get(cost.currencyID));
    sink.reason = reason;
    sink.source = source;
    sink.transactionID = transactionID;
    return sink;
}

void EconomyAnalyticsObserver::OnEconomySink(const EconomySinkEvent& sink)
{
    // Quantity and balance become 32-bit integers only here, saturating at the limits. Unset
    // reasons and sources turn into the unknown text, while the item type and transaction id go
    // out as they are.
    SendCustomEvent(std::string(EVENY_ECONOMY_SINK),
                    Body({{std::string(PARAM_ECONOMY_ITEM_ID), sink.sinkItemID},
                          {std::string(PARAM_ECONOMY_ITEM_TYPE), sink.sinkItemType},
                          {std::string(PARAM_ECONOMY_ITEM_QUANTITY), ToInt32(sink.sinkItemQuantity)},
                          {std::string(PARAM_ECONOMY_ITEM_NEW_BALANCE), ToInt32(sink.sinkItemNewQuantity)},
                          {std::string(PARAM_ECONOMY_SINK_REASON), sink.reason.value_or(UNKNOWN)},
                          {std::string(PARAM_ECONOMY_SINK_REASON_ID), sink.source.value_or(UNKNOWN)},
                          {std::string(PARAM_ECONOMY_TRANSACTION_ID), sink.transactionID}}));
}

// ---- Awards -----------------------------------------------------------------------------------------------------

void EconomyAnalyticsObserver::OnEconomySource(const std::vector<Awardable>& items,
                                               const std::optional<std::string>& reason,
                                               const std::optional<std::string>& source,
                                               const std::optional<std::string>& transactionID)
{
    // An award without a reason is not reported at all.
    if (!reason || reason->empty())
        return;
    // The awarder may merge the items first. If it is gone or returns nothing, the items are used
    // as they came, so the award is not dropped at this step.
    auto collapsed = Awarder ? Awarder->Collapse(items) : std::vector<Awardable>();
    if (collapsed.empty())
        collapsed = items;
    // The call in the loop goes to the overload that takes one event and sends it; it is not a
    // recursion.
    for (const auto& sourceEvent : CreateEconomySourceEvents(reason, source, transactionID, collapsed))
        OnEconomySource(sourceEvent);
}

// Creates no events: with this version in place, each award that has a reason logs the warning and
// reports nothing. An override receives the collapsed items and returns one entry for each event
// to be sent.
std::vector<EconomySourceEvent> EconomyAnalyticsObserver::CreateEconomySourceEvents(const std::optional<std::string>&,
                                                                                    const std::optional<std::string>&,
                                                                                    const std::optional<std::string>&,
                                                                                    const std::vector<Awardable>&)
{
    // typeid of the object gives its dynamic class, so the warning names the derived observer that
    // lacks the override.
    Runtime::Log::Warning("[" + Base::ClassName(typeid(*this)) +
                          "] CreateEconomySourceEvents has not been overriden. Economy source events will not be "
                          "generated.");
    return {};
}

void EconomyAnalyticsObserver::OnEconomySource(const EconomySourceEvent& sourceEvent)
{
    // Unlike in the sink event, quantities and new balances go out as the event holds them,
    // without ToInt32. An unset rarity becomes an empty text, whereas an unset reason or source
    // becomes the unknown text.
    SendCustomEvent(std::string(EVENT_ECONOMY_SOURCE),
                    Body({{std::string(PARAM_ECONOMY_ITEM_ID), sourceEvent.sourceItemID},
                          {std::string(PARAM_ECONOMY_ITEM_TYPE), sourceEvent.sourceItemType},
                          {std::string(PARAM_ECONOMY_ITEM_NEW_BALANCE_S), sourceEvent.sourceItemNewQuantities},
                          {std::string(PARAM_ECONOMY_ITEM_QUANTITY_S), sourceEvent.sourceItemQuantities},
                          {std::string(PARAM_ECONOMY_ITEM_RARITY), sourceEvent.sourceItemRarity.value_or("")},
                          {std::string(PARAM_ECONOMY_SOURCE_REASON), sourceEvent.reason.value_or(UNKNOWN)},
                          {std::string(PARAM_ECONOMY_SOURCE_REASON_ID), sourceEvent.source.value_or(UNKNOWN)},
                          {std::string(PARAM_ECONOMY_TRANSACTION_ID), sourceEvent.transactionID}}));
}

} // namespace Vantor
