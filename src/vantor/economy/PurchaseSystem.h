#pragma once

#include "vantor/economy/AwardableService.h"
#include "vantor/economy/PurchaseInterfaces.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/IPersistentDataSource.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>
#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Vantor
{

/// Knows what can be bought and carries out one purchase at a time: it loads the purchasable table, answers look-ups
/// through an ordered chain of providers (itself at priority 0), hands each purchase to the first processor that
/// accepts its cost, awards the contents, counts purchases per purchasable and per tag, keeps the in-app transaction
/// records, and tells "purchaseStarted" and "purchaseFinished". Whatever goes wrong inside a purchase, even an error
/// that escapes a processor, a handler or a listener, leaves the system free for the next one.
class PurchaseSystem : public BehaviourSystem<PurchaseSystem>,
                       public IPurchasableProvider,
                       public IPersistentDataSource,
                       public IMessageObserver
{
public:
    static constexpr std::string_view MESSAGE_PURCHASE_STARTED = "purchaseStarted";
    static constexpr std::string_view MESSAGE_PURCHASE_FINISHED = "purchaseFinished";
    static constexpr std::string_view PARAM_REQUEST = "request";
    static constexpr std::string_view PARAM_RESULT = "result";
    static constexpr std::string_view AWARD_REASON = "Economy Purchase";
    static constexpr std::string_view SAVE_KEY_STATISTICS = "purchasableStatistics";
    static constexpr std::string_view SAVE_KEY_PURCHASES_PER_TAG = "purchasesPerTag";
    static constexpr std::string_view SAVE_KEY_IAP_TRANSACTIONS = "iapTransactionRecords";

    using StatisticsMap = tsl::ordered_map<HashedString, std::shared_ptr<PurchasableStatistics>, HashedString::Hasher>;
    using TagCounts = tsl::ordered_map<HashedString, std::int32_t, HashedString::Hasher>;

    static void RegisterType();

    // Set in scene data.
    bool onlyTrackBuyStatsForIaps = false;
    std::string purchasablesPath = "StaticData/Purchasables";
    std::string scalablePurchasablesPath = "StaticData/ScalablePurchasables";
    CostUIModel freeCostModel{nullptr, "cost_free", true, true, std::nullopt};

    TagCounts purchasesPerTag;
    std::shared_ptr<IAwarder> Awarder;

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    /// Runs a purchase; the result reaches the request's callback and "purchaseFinished".
    void StartPurchase(const std::shared_ptr<PurchaseRequest>& request);
    std::shared_ptr<PurchaseRequest> currentPurchaseRequest() const { return m_currentPurchaseRequest; }

    /// Sorted by ascending priority; among equal ones the provider registered last comes first.
    void RegisterProvider(std::shared_ptr<IPurchasableProvider> purchasableProvider);
    /// Refused with `NotSupportedError` while a purchase is in progress.
    void ReloadPurchasableData();

    std::int32_t providerPriority() const override { return 0; }
    /// The first answer of the chain.
    std::shared_ptr<Purchasable> GetPurchasable(const HashedString& purchasableID) const override;
    /// Every provider's, in chain order, each id once and no empty id.
    std::vector<std::shared_ptr<Purchasable>> GetPurchasables() const override;

    /// None for an empty id; made and kept when new and `createIfNew`.
    std::shared_ptr<PurchasableStatistics> GetPurchasableStatistics(const HashedString& purchasableID,
                                                                    bool createIfNew);
    std::shared_ptr<PurchasableStatistics> GetPurchasableStatistics(const Purchasable& purchasable, bool createIfNew);
    std::int32_t RemovePurchasableStatistics(
        const std::function<bool(const HashedString&, const PurchasableStatistics&)>& predicate);
    std::int32_t GetTimesTagPurchased(const HashedString& tag) const;
    const ScalablePurchasableTemplate* GetScalablePurchasableTemplate(const HashedString& id) const;
    /// The first accepting processor's model, else `freeCostModel`.
    CostUIModel GetCostUIModel(const ICost* cost) const;
    const std::vector<IapTransactionRecord>& IapTransactionRecords() const { return m_iapTransactionRecords; }
    const std::vector<std::shared_ptr<IPurchaseProcessor>>& purchaseProcessors() const { return m_purchaseProcessors; }

    virtual bool IsPurchaseForInAppPurchase(const PurchaseResult& purchaseResult) const;
    virtual void IncrementBuyStatistics(const PurchaseResult& purchaseResult);
    virtual bool ShouldRecordIapTransaction(const Purchasable* purchasable) const;
    virtual void RecordIapTransaction(const PurchaseResult& purchaseResult);
    virtual void RecordIapTransaction(const IapTransactionRecord& transactionRecord);
    virtual bool ShouldIncrementBuyStatistics(const PurchaseResult& purchaseResult) const;

    /// The counters, the tag counts and the transaction records.
    void SaveData(PersistentData& persistentData) override;
    /// Always successful; missing entries read as empty.
    PersistentLoadResolution LoadData(PersistentData& persistentData) override;

    /// The save entries as JSON trees, and back; a loaded list's null entries and entries without an id are passed
    /// over.
    boost::json::value StatisticsToJson() const;
    boost::json::value TagsToJson() const;
    boost::json::value TransactionsToJson() const;
    void LoadStatistics(const boost::json::value& json);
    void LoadTags(const boost::json::value& json);
    void LoadTransactions(const boost::json::value& json);

private:
    std::shared_ptr<IPurchaseProcessor> FindProcessor(const ICost* cost) const;
    void FinishWithError(const std::shared_ptr<PurchaseRequest>& request, const PurchaseError& error);
    void Complete(const std::shared_ptr<PurchaseRequest>& request, const std::shared_ptr<PurchaseResult>& result);
    void ReleaseIfCurrent(const std::shared_ptr<PurchaseRequest>& request);
    static void LogError(const PurchaseResult& result);

    std::shared_ptr<PurchaseRequest> m_currentPurchaseRequest;
    std::vector<std::shared_ptr<IPurchasableProvider>> m_purchasableProviders;
    std::vector<std::shared_ptr<IPurchaseProcessor>> m_purchaseProcessors;
    std::optional<tsl::ordered_map<HashedString, std::shared_ptr<Purchasable>, HashedString::Hasher>> m_purchasables;
    std::optional<tsl::ordered_map<HashedString, ScalablePurchasableTemplate, HashedString::Hasher>> m_templates;
    StatisticsMap m_statistics;
    std::vector<IapTransactionRecord> m_iapTransactionRecords;

    BOOST_DESCRIBE_CLASS(PurchaseSystem, (), (onlyTrackBuyStatsForIaps, purchasablesPath, scalablePurchasablesPath), (),
                         ())
};

} // namespace Vantor
