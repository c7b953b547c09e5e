/*
 * Turns advertisement, in-app purchase and currency activity into analytics events. Message
 * handlers take a loose dictionary, while the handlers behind them take typed requests, results
 * and costs, and two plain records carry currency spent and items granted. The steps are virtual,
 * so a game's subclass can change what one event holds or replace its handling without touching
 * the rest. The services are followed through a stored connection, because the awarder may only
 * turn up after the observer has started.
 */
#pragma once

#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/analytics/AnalyticsObserverBase.h"
#include "vantor/economy/AwardableService.h"
#include "vantor/economy/PurchaseRecords.h"
#include "vantor/economy/Wallet.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// A currency spent, as "economySink" reports it.
struct EconomySinkEvent
{
    // An empty optional means the text was not given, which stays distinct from a given but empty
    // string.
    std::optional<std::string> sinkItemID;
    std::optional<std::string> sinkItemType;
    // Amounts are floats here and become 32-bit integers when reported: 3,000,000,000 would go out
    // as 2,147,483,647. A float also holds whole numbers exactly only up to 16,777,216, so
    // 16,777,217 is already stored as its neighbour.
    float sinkItemQuantity = 0;
    float sinkItemNewQuantity = 0;
    std::optional<std::string> reason;
    std::optional<std::string> source;
    std::optional<std::string> transactionID;
};

/// Items granted, as "economySource" reports them; the quantities are texts.
struct EconomySourceEvent
{
    // With this constructor the record has no default one: whoever makes it must state the reason,
    // source and transaction first and then assign the item fields, which start out empty. In the
    // initialiser list the inner name is the parameter, which is taken by value so that it can be
    // moved into the field.
    EconomySourceEvent(std::optional<std::string> reason, std::optional<std::string> source,
                       std::optional<std::string> transactionID)
        : reason(std::move(reason)), source(std::move(source)), transactionID(std::move(transactionID))
    {}

    std::optional<std::string> sourceItemID;
    std::optional<std::string> sourceItemType;
    std::optional<std::string> sourceItemRarity;
    std::optional<std::string> reason;
    std::optional<std::string> source;
    std::optional<std::string> transactionID;
    // Being text, one field can describe the amounts of several items at once. The layout is up to
    // the code that fills it, and both fields should follow the same one.
    std::optional<std::string> sourceItemQuantities;
    std::optional<std::string> sourceItemNewQuantities;
};

/// Reports advertisements and the economy: ad starts and closes, in-app purchases attempted, made and failed (with the
/// store's revenue record handed straight to the analytics service), currency spent and currency purchases that
/// failed. Award batches are offered to `CreateEconomySourceEvents`, which a game's subclass fills; on its own it
/// yields nothing.
///
/// Amounts travel as 32-bit integers: a value beyond their range saturates, and NaN gives 0.
class EconomyAnalyticsObserver : public AnalyticsObserverBase<EconomyAnalyticsObserver>
{
public:
    // These values are the names under which events are sent, so changing one changes the reported
    // data, not just the code. A string_view does not turn into a std::string by itself; a call
    // that needs one must convert explicitly.
    static constexpr std::string_view EVENT_AD_CLOSE = "adClose";
    static constexpr std::string_view EVENT_AD_STARTED = "adStarted";
    static constexpr std::string_view EVENT_IAP_ATTEMPTED = "iapAttempted";
    static constexpr std::string_view EVENT_IAP_FAILED = "iapFailed";
    static constexpr std::string_view EVENT_IAP_SUCCESSFUL = "iapSuccessful";
    static constexpr std::string_view EVENY_ECONOMY_SINK = "economySink";
    static constexpr std::string_view EVENT_ECONOMY_SOURCE = "economySource";
    static constexpr std::string_view EVENT_ECONOMY_TRANSACTION_FAILED = "economyTransactionFailed";
    static constexpr std::string_view PARAM_AD_ADAPTER = "ad_adapter";
    static constexpr std::string_view PARAM_AD_CLICKED = "ad_clicked";
    static constexpr std::string_view PARAM_AD_PLACEMENT_TYPE = "ad_placement_type";
    static constexpr std::string_view PARAM_AD_SDK = "ad_sdk";
    static constexpr std::string_view PARAM_AD_SDK_VERSION = "ad_sdk_version";
    static constexpr std::string_view PARAM_AD_TYPE = "ad_type";
    static constexpr std::string_view PARAM_AD_WATCH_COMPLETED = "ad_watch_completed";
    static constexpr std::string_view PARAM_AD_WATCH_REASON = "ad_watch_reason";
    static constexpr std::string_view PARAM_IAP_ID = "iap_id";
    static constexpr std::string_view PARAM_PURCHASE_ITEM_ID = "purchase_item_id";
    static constexpr std::string_view PARAM_IAP_ANALYTIC_CONTEXT = "iap_analytic_context";
    static constexpr std::string_view PARAM_IAP_PLACEMENT_CATEGORY = "iap_placement_category";
    static constexpr std::string_view PARAM_IAP_PLACEMENT_ID = "iap_placement_id";
    static constexpr std::string_view PARAM_IAP_FAILED_REASON = "iap_failed_reason";
    static constexpr std::string_view PARAM_ECONOMY_ITEM_ID = "economy_item_id";
    static constexpr std::string_view PARAM_ECONOMY_ITEM_TYPE = "economy_item_type";
    static constexpr std::string_view PARAM_ECONOMY_ITEM_NEW_BALANCE = "economy_item_new_balance";
    static constexpr std::string_view PARAM_ECONOMY_ITEM_QUANTITY = "economy_item_quantity";
    // The keys ending in "_s" are separate from the two above, so one body can hold both forms
    // without either overwriting the other.
    static constexpr std::string_view PARAM_ECONOMY_ITEM_NEW_BALANCE_S = "economy_item_new_balance_s";
    static constexpr std::string_view PARAM_ECONOMY_ITEM_QUANTITY_S = "economy_item_quantity_s";
    static constexpr std::string_view PARAM_ECONOMY_SINK_REASON = "economy_sink_reason";
    // Sink, source and failure each have their own reason and reason id keys, so a reason always
    // shows which kind of event it belongs to.
    static constexpr std::string_view PARAM_ECONOMY_SINK_REASON_ID = "economy_sink_reason_id";
    static constexpr std::string_view PARAM_ECONOMY_TRANSACTION_ID = "economy_transaction_id";
    static constexpr std::string_view PARAM_ECONOMY_ITEM_RARITY = "economy_item_rarity";
    static constexpr std::string_view PARAM_ECONOMY_SOURCE_REASON = "economy_source_reason";
    static constexpr std::string_view PARAM_ECONOMY_SOURCE_REASON_ID = "economy_source_reason_id";
    static constexpr std::string_view PARAM_ECONOMY_FAIL_REASON = "economy_fail_reason";
    static constexpr std::string_view PARAM_ECONOMY_FAIL_REASON_ID = "economy_fail_reason_id";

    static void RegisterType();

    /// The wallet of the virtual-currency processor, when there is one.
    virtual std::shared_ptr<IWallet<HashedString>> wallet() const;

    // The returned properties are not const, so a caller can add fields of its own before sending
    // them.
    std::shared_ptr<EventProperties> ConstructIapEventBody(const PurchaseRequest& request,
                                                           const InAppPurchaseCost& cost);
    /// For game code as well.
    virtual void OnEconomySource(const EconomySourceEvent& sourceEvent);
    // Spending has one overload, whereas OnEconomySource has two. In C++ a subclass that overrides
    // just one of those hides the other when called through the subclass, unless it also has a
    // using declaration for the name.
    virtual void OnEconomySink(const EconomySinkEvent& sinkEvent);
    /// The awarder's batches; a batch without a reason is ignored.
    virtual void OnEconomySource(const std::vector<Awardable>& items, const std::optional<std::string>& reason,
                                 const std::optional<std::string>& source,
                                 const std::optional<std::string>& transactionID);

    /// The awarder found at the first change of the services that offered one.
    std::shared_ptr<IAwarder> Awarder;

protected:
    // A subclass that overrides Start or OnDestroy has to call this version too, or the set-up and
    // tear-down done here are skipped.
    void Start() override;
    void OnDestroy() override;

    // May run many times, as services come and go. Awarder is null until a change offers one, so
    // code that reads it has to check first.
    virtual void OnServicesChanged();
    // The dictionary comes by non-const reference: a change made in an override is seen by
    // whatever reads the same dictionary afterwards.
    virtual void OnRewardedVideoCompleted(SmartDictionary& parameters);
    virtual void OnRewardedVideoStarted(SmartDictionary& parameters);
    virtual void OnInterstitialStarted(SmartDictionary& parameters);
    virtual void OnInterstitialCompleted(SmartDictionary& parameters);
    virtual void OnPurchaseStarted(SmartDictionary& parameters);
    virtual void OnPurchaseFinished(SmartDictionary& parameters);
    // The type of the cost divides purchases into two families: InAppPurchaseCost leads to the
    // in-app purchase handlers, SingleCurrencyCost to the economy ones. Only the first family has
    // a handler for the attempt.
    virtual void OnIapAttempted(const PurchaseRequest& request, const InAppPurchaseCost& cost);
    virtual void OnIapFailed(const PurchaseResult& result, const InAppPurchaseCost& cost);
    virtual void OnIapSuccessful(const PurchaseResult& result, const InAppPurchaseCost& cost);
    virtual void OnEconomyTransactionFailed(const PurchaseResult& result, const SingleCurrencyCost& cost);
    virtual void OnEconomyTransactionSuccessful(const PurchaseResult& result, const SingleCurrencyCost& cost);
    // An empty result stands for no sink event, which lets an override hold one back. The new
    // quantity may be absent, but the record's field is a plain float, so an implementation must
    // choose a number for that case; the field's own default is 0.
    virtual std::optional<EconomySinkEvent>
    CreateEconomySinkEvent(const std::optional<std::string>& reason, const std::optional<std::string>& source,
                           const std::optional<std::string>& transactionID, const SingleCurrencyCost& cost,
                           const std::optional<std::string>& itemType, std::optional<float> newQuantity);
    /// A game's subclass turns a collapsed batch into source events; this one logs that it was not and yields none.
    virtual std::vector<EconomySourceEvent> CreateEconomySourceEvents(const std::optional<std::string>& reason,
                                                                      const std::optional<std::string>& source,
                                                                      const std::optional<std::string>& transactionID,
                                                                      const std::vector<Awardable>& items);

private:
    void SendAdStarted(SmartDictionary& parameters, const std::string& origin, const std::string& reason,
                       std::string_view type);
    // Origin and reason are pointers because a closing ad may lack them, and null means missing;
    // SendAdStarted takes references and so needs both. They share a type, so swapping them at a
    // call still compiles.
    void SendAdClose(const std::optional<std::string>& network, bool didInteract, const std::string* origin,
                     const SdkInfo& sdkInfo, std::string_view type, bool wasSuccessful, const std::string* reason);

    // Members rather than locals of the code that connects, so that OnDestroy can still reach
    // them.
    Base::Connection m_servicesChanged;
    Base::Connection m_awarded;
};

} // namespace Vantor
