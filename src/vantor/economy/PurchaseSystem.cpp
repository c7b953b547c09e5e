/*
 * Runs purchases one at a time and keeps what they leave behind: counters per purchasable and per
 * tag, and records of store transactions. Initialization loads the purchasables from JSON, and
 * lookups walk a priority-ordered chain of providers in which the system has its own place.
 * StartPurchase checks a request, marks it current and hands it to the first processor that
 * accepts its cost; the answer returns through a callback to Complete, which awards, counts,
 * releases the request and then notifies. While a request is current, other purchases and reloads
 * are refused. SaveData and LoadData carry the counters and records as JSON.
 */
#include "vantor/economy/PurchaseSystem.h"

#include "base/Errors.h"
#include "base/ScopeExit.h"
#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/economy/EconomyClock.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/reflection/TypeImporter.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/serialization/JsonConvert.h"
#include "vantor/serialization/JsonSerializer.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <boost/json.hpp>

#include <unordered_set>
#include <utility>

namespace Vantor
{

void PurchaseSystem::RegisterType()
{
    ImportMarks::MarkImportable(LoadableSystemTypes::Register<PurchaseSystem, BaseBehaviour, IPersistentDataSource>(),
                                ImportableTypeMethod::findInScene);
}

// The loader and the awarder are declared because InitializeSystem relies on them: LoadRecords
// reads its texts through AssetLoader, and Awarder is looked up as a service.
void PurchaseSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystem<PurchaseSystem>::DeclareDependencies(attributes);
    attributes.System<AssetLoader>();
    attributes.System<SaveSystem>(true);
    attributes.Service<IAwarder>();
}

void PurchaseSystem::InitializeSystem()
{
    // The lookup may leave Awarder empty without stopping initialization; StartPurchase tests it
    // for every request and then answers NO_REWARD_SYSTEM.
    Awarder = ServiceProvider::DefaultProvider()->TryGetService<IAwarder>();
    // Its own place in the chain holds no share in it, or the system would keep itself alive.
    RegisterProvider(std::shared_ptr<IPurchasableProvider>(std::shared_ptr<void>(), this));
    // The order of this list matters, because FindProcessor returns the first processor that
    // accepts a cost.
    for (auto& processor : ReflectionTools::typeImporter().ImportObjects<IPurchaseProcessor>())
        m_purchaseProcessors.push_back(std::move(processor));
    Messenger::RegisterObserver(CommonMessages::MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED, *this, [this] {
        // Refused while a purchase is pending; the listeners behind this one (the language's reload) must still run.
        try
        {
            ReloadPurchasableData();
        }
        catch (const Base::NotSupportedError& error)
        {
            Runtime::Log::Error(std::string("[PurchaseSystem] The purchasables were not reloaded: ") + error.what());
        }
    });
    ReloadPurchasableData();
    // An absent map means the base file could not be read, whereas a file holding an empty array
    // gives an empty map and still leads to the ready status. Missing templates do not fail the
    // system.
    if (!m_purchasables)
    {
        Runtime::Log::Error("[PurchaseSystem] Failed to load because purchasables could not be found. Did you include "
                            "the JSON file in a resources folder?");
        SetSystemStatus(SystemStatus::failed);
        return;
    }
    SetSystemStatus(SystemStatus::ready);
}

namespace
{

/// The records of the JSON array under `path` followed by those of its overlays; none when the base is missing or
/// does not read as such an array, an entry that does not read included (the error is logged). Null entries are
/// passed over, and an overlay that does not read is left out with its error logged.
template <class Record, class Read>
std::optional<std::vector<Record>> LoadRecords(std::string_view path, Read read)
{
    const auto loader = AssetLoader::instance();
    if (!loader || !AssetLoader::exists())
        return std::nullopt;
    // Reads one text as a whole or not at all: if the third of ten entries raises FormatError, the
    // two already read are dropped as well. The caller decides what that means, since a failed
    // base ends the load and a failed overlay is skipped.
    const auto readOne = [&](std::string_view id) -> std::optional<std::vector<Record>> {
        const auto text = loader->LoadAsset<Runtime::TextAsset>(id);
        if (!text)
            return std::nullopt;
        try
        {
            const auto tree = JsonSerializer::Parse(text->Text());
            // Raising here sends a text of the wrong shape through the same catch as an unreadable
            // entry, so both are logged with the id of the asset.
            if (!tree.is_array())
                throw Base::FormatError("The text holds no JSON array");
            std::vector<Record> records;
            for (const auto& entry : tree.as_array())
                if (!entry.is_null())
                    records.push_back(read(entry));
            return records;
        }
        catch (const Base::FormatError& error)
        {
            Runtime::Log::Error(std::string(id) + ": " + error.what());
            return std::nullopt;
        }
    };
    auto records = readOne(path);
    if (!records)
        return std::nullopt;
    for (const auto& overlay : loader->GetOverlayIDs(path))
    {
        // Overlay records are appended after the base's, and that order is what lets them
        // override: ReloadPurchasableData assigns by id from front to back. An overlay that is
        // found but malformed logs two errors, the reason from readOne and then its name here.
        if (auto more = readOne(overlay))
            records->insert(records->end(), std::make_move_iterator(more->begin()),
                            std::make_move_iterator(more->end()));
        else
            Runtime::Log::Error("Could not load the overlay " + overlay);
    }
    return records;
}

} // namespace

// The check comes before any reset, so a refused reload leaves the loaded data untouched. Once
// past it, the old maps are gone even if the new files cannot be read.
void PurchaseSystem::ReloadPurchasableData()
{
    if (m_currentPurchaseRequest)
        throw Base::NotSupportedError("Cannot reload purchasable data while a purchase is in progress");
    // Keyed by id, a later entry replacing an earlier one; entries without an id are passed over.
    m_purchasables.reset();
    if (const auto records = LoadRecords<std::shared_ptr<Purchasable>>(purchasablesPath, &Purchasable::FromJson))
    {
        m_purchasables.emplace();
        // A later entry replaces the whole purchasable and is not merged with the earlier one. If
        // the base lists "gems" at a cost of 5 and an overlay lists "gems" at 3 without items, the
        // result costs 3 and has no items.
        for (const auto& purchasable : *records)
            if (!HashedString::IsNullOrEmpty(purchasable->id))
                (*m_purchasables)[purchasable->id] = purchasable;
    }
    m_templates.reset();
    if (const auto records =
            LoadRecords<ScalablePurchasableTemplate>(scalablePurchasablesPath, &ScalablePurchasableTemplate::FromJson))
    {
        m_templates.emplace();
        for (const auto& scalable : *records)
            if (!HashedString::IsNullOrEmpty(scalable.Id))
                (*m_templates)[scalable.Id] = scalable;
    }
}

// Keeps the chain sorted by ascending priority, with a newcomer placed before those of equal
// priority. Adding a second 20 to 10, 20, 30 gives 10, new 20, old 20, 30, so the newer one is
// asked first. The priority is read once, here; a later change of it does not move the provider.
void PurchaseSystem::RegisterProvider(std::shared_ptr<IPurchasableProvider> purchasableProvider)
{
    if (!purchasableProvider.get())
        throw Base::ArgumentError("A purchasable provider cannot be null");
    const auto priority = purchasableProvider->providerPriority();
    auto at = std::find_if(m_purchasableProviders.begin(), m_purchasableProviders.end(),
                           [&](const auto& provider) { return provider->providerPriority() >= priority; });
    m_purchasableProviders.insert(at, std::move(purchasableProvider));
}

std::shared_ptr<Purchasable> PurchaseSystem::GetPurchasable(const HashedString& purchasableID) const
{
    for (const auto& provider : m_purchasableProviders)
    {
        // The system's own entry is answered from its map, because calling GetPurchasable on it
        // would come back into this loop without end. A miss goes on to the next provider.
        if (provider.get() == this)
        {
            if (m_purchasables && !purchasableID.IsNull())
                if (const auto found = m_purchasables->find(purchasableID); found != m_purchasables->end())
                    return found->second;
            continue;
        }
        if (auto purchasable = provider->GetPurchasable(purchasableID))
            return purchasable;
    }
    return nullptr;
}

// Walks the chain in the same order as GetPurchasable and keeps the first purchasable seen for an
// id, so the list agrees with what a lookup by id would find when providers overlap. Null
// purchasables and those without an id are dropped.
std::vector<std::shared_ptr<Purchasable>> PurchaseSystem::GetPurchasables() const
{
    std::vector<std::shared_ptr<Purchasable>> all;
    std::unordered_set<HashedString, HashedString::Hasher> seen;
    for (const auto& provider : m_purchasableProviders)
    {
        std::vector<std::shared_ptr<Purchasable>> own;
        if (provider.get() == this)
        {
            if (m_purchasables)
                for (const auto& [id, purchasable] : *m_purchasables)
                    own.push_back(purchasable);
        }
        else
            own = provider->GetPurchasables();
        // insert reports whether the id was new, so the test both checks for and records a
        // duplicate. It stands last so that entries without an id do not get into the set.
        for (auto& purchasable : own)
            if (purchasable && !HashedString::IsNullOrEmpty(purchasable->id) && seen.insert(purchasable->id).second)
                all.push_back(std::move(purchasable));
    }
    return all;
}

// The cost may be null, for a purchasable without one or a request without a purchasable; it is
// passed on as it is, and each processor decides whether it accepts that.
std::shared_ptr<IPurchaseProcessor> PurchaseSystem::FindProcessor(const ICost* cost) const
{
    for (const auto& processor : m_purchaseProcessors)
        if (processor->CanProcessPurchase(cost))
            return processor;
    return nullptr;
}

// A cost that no processor accepts is shown with the free model, although StartPurchase would
// refuse it with NO_PROCESSOR.
CostUIModel PurchaseSystem::GetCostUIModel(const ICost* cost) const
{
    if (const auto processor = FindProcessor(cost))
        return processor->GetCostUIModel(cost);
    return freeCostModel;
}

void PurchaseSystem::StartPurchase(const std::shared_ptr<PurchaseRequest>& request)
{
    if (!request)
        throw Base::ArgumentError("A purchase request cannot be null");
    // Sent before the checks, so observers also hear of requests that are then refused; a finished
    // message follows those from FinishWithError.
    Messenger::DispatchWithNamedParameters(MESSAGE_PURCHASE_STARTED,
                                           {Base::Value(std::string(PARAM_REQUEST)), Base::Value(request)});
    const auto* purchasable = request->purchasable.get();
    Runtime::Log::Info(Base::Format("[PurchaseSystem] Starting purchase of \"{0}\"",
                                    purchasable ? purchasable->id.ToString() : std::string()));

    // Each failing check finishes the request on its own, so one that fails two is finished twice.
    bool failed = false;
    if (m_currentPurchaseRequest)
    {
        // The refusal concerns the new request alone. FinishWithError leaves
        // m_currentPurchaseRequest as it is, so the purchase already running goes on.
        FinishWithError(request, PurchaseErrors::TRANSACTION_IN_PROGRESS);
        failed = true;
    }
    if (!Awarder)
    {
        FinishWithError(request, PurchaseErrors::NO_REWARD_SYSTEM);
        failed = true;
    }
    const auto processor = FindProcessor(purchasable ? purchasable->cost.get() : nullptr);
    if (!processor)
    {
        FinishWithError(request, PurchaseErrors::NO_PROCESSOR);
        failed = true;
    }
    if (failed)
        return;

    // Set before the processor is called, because it may answer before ProcessPurchase returns.
    // Complete would then release the request during the call, and setting it afterwards would
    // leave the system occupied for good.
    m_currentPurchaseRequest = request;
    // A processor that raises instead of answering must not hold the system: the error goes on, the request is let go.
    const int pending = std::uncaught_exceptions();
    // Comparing with the count taken beforehand detects an exception from this call even when the
    // method runs during another unwinding: the count goes from 0 to 1, or from 1 to 2. On a
    // normal return nothing is released, since the answer may still be to come.
    const Base::ScopeExit release([&] {
        if (std::uncaught_exceptions() > pending)
            ReleaseIfCurrent(request);
    });
    // The processor may keep the callback longer than the system lives. Holding the system weakly
    // avoids prolonging its life, and an answer that arrives after its end is dropped.
    const auto weak = std::weak_ptr(std::static_pointer_cast<PurchaseSystem>(Base::Share<Runtime::Component>(*this)));
    // One answer a purchase: a processor or an ad network that reports the same outcome again grants nothing more.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared because copies of the callback must see the same answer. std::exchange
    // sets it before Complete runs, so an answer given again from inside Complete is refused too,
    // and so is one that follows an answer whose handling raised.
    processor->ProcessPurchase(request, [weak, request, answered](const std::shared_ptr<PurchaseResult>& result) {
        if (std::exchange(*answered, true))
        {
            Runtime::Log::Error(Base::Format("[PurchaseSystem] The purchase of \"{0}\" was answered again; the "
                                             "answer is ignored",
                                             request->purchasable ? request->purchasable->id.ToString() : ""));
            return;
        }
        if (const auto system = weak.lock())
            system->Complete(request, result);
    });
}

// Compares before clearing, because another request may have become current in the meantime.
// Without the test, the late cleanup of one purchase could release the next one.
void PurchaseSystem::ReleaseIfCurrent(const std::shared_ptr<PurchaseRequest>& request)
{
    if (m_currentPurchaseRequest == request)
        m_currentPurchaseRequest.reset();
}

void PurchaseSystem::LogError(const PurchaseResult& result)
{
    Runtime::Log::Error(Base::Format("[PurchaseSystem] Purchase failed with error ({0}) \"{1}\"", result.errorCode,
                                     result.errorMessage.value_or("")));
}

// Ends a request that never became current, so there is nothing to release. The request must not
// be null. The order matches Complete: the request's own callback first, then the message to
// observers.
void PurchaseSystem::FinishWithError(const std::shared_ptr<PurchaseRequest>& request, const PurchaseError& error)
{
    const auto result = std::make_shared<PurchaseResult>(request, error);
    LogError(*result);
    if (request->callback)
        request->callback(result);
    Messenger::DispatchWithNamedParameters(MESSAGE_PURCHASE_FINISHED,
                                           {Base::Value(std::string(PARAM_RESULT)), Base::Value(result)});
}

namespace
{

// The switch has no default, so compilers can warn when a new kind is left out; a value outside
// the enumeration still ends at "unknown".
const char* KindName(RevenueEvent::Kind kind)
{
    switch (kind)
    {
    case RevenueEvent::Kind::purchase:
        return "purchase";
    case RevenueEvent::Kind::restore:
        return "restore";
    case RevenueEvent::Kind::unknown:
        break;
    }
    return "unknown";
}

} // namespace

// On success the steps run in order: expand and award the items, count the purchase, record the
// store transaction. A failed result skips all of these and is only logged. Both kinds then
// release the request and reach the callback and the observers.
void PurchaseSystem::Complete(const std::shared_ptr<PurchaseRequest>& request,
                              const std::shared_ptr<PurchaseResult>& result)
{
    // An award handler that raises must not hold the system either.
    const int pending = std::uncaught_exceptions();
    // Also covers a callback or observer that raises after the normal release below. If the
    // callback has started another purchase by then, ReleaseIfCurrent finds a different request
    // and leaves it alone.
    const Base::ScopeExit release([&] {
        if (std::uncaught_exceptions() > pending)
            ReleaseIfCurrent(request);
    });
    if (!result)
        throw Base::ArgumentError("A purchase processor answered without a result");
    if (!result->isSuccessful())
        LogError(*result);
    else
    {
        const auto* purchasable = request->purchasable.get();
        if (const auto& revenue = result->revenueEvent)
            Runtime::Log::Info(Base::Format("[PurchaseSystem] Purchase processed successfully\nKind: {0}\nVantor "
                                            "Master IAP ID: {1}\nStore Master IAP ID: {2}\nStore ID: {3}\nDiscount "
                                            "Group: {4}\nPurchasable: {5}",
                                            KindName(revenue->kind), revenue->vantorMasterIapID.value_or(""),
                                            revenue->storeMasterIapID.value_or(""),
                                            revenue->storeSpecificIapID.value_or(""),
                                            revenue->discountGroupID.ToString(), revenue->purchaseItemID.ToString()));
        if (result->shouldAwardContents && purchasable && Awarder)
        {
            // The expanded list is stored in the result before awarding, so the callback and
            // observers see the items actually granted, not the purchasable's unexpanded ones. The
            // same list goes to Award, since expanding a second time need not give the same items.
            auto items = Awarder->Expand(purchasable->items);
            result->itemsAwarded = items;
            Awarder->Award(items, std::string(AWARD_REASON), purchasable->id.Text(), request->guid);
        }
        if (ShouldIncrementBuyStatistics(*result))
            IncrementBuyStatistics(*result);
        // The revenue event is tested here because RecordIapTransaction dereferences it. An in-app
        // purchase answered without one is still awarded and counted, but leaves no transaction
        // record.
        if (ShouldRecordIapTransaction(purchasable) && result->revenueEvent)
            RecordIapTransaction(*result);
    }
    // Released before anyone is told, so that the callback or an observer can start the next
    // purchase or reload the data; while the request is still current, both would be refused.
    ReleaseIfCurrent(request);
    if (request->callback)
        request->callback(result);
    Messenger::DispatchWithNamedParameters(MESSAGE_PURCHASE_FINISHED,
                                           {Base::Value(std::string(PARAM_RESULT)), Base::Value(result)});
}

bool PurchaseSystem::IsPurchaseForInAppPurchase(const PurchaseResult& purchaseResult) const
{
    return purchaseResult.request && ShouldRecordIapTransaction(purchaseResult.request->purchasable.get());
}

bool PurchaseSystem::ShouldRecordIapTransaction(const Purchasable* purchasable) const
{
    // A dynamic_cast of a null pointer gives null, so a purchasable without a cost counts as not
    // being an in-app purchase.
    return purchasable && dynamic_cast<const InAppPurchaseCost*>(purchasable->cost.get());
}

// With onlyTrackBuyStatsForIaps set, a purchase paid with in-game currency or an ad changes
// neither the purchasable's counters nor its tag counts; otherwise every successful purchase
// counts.
bool PurchaseSystem::ShouldIncrementBuyStatistics(const PurchaseResult& purchaseResult) const
{
    return onlyTrackBuyStatsForIaps ? IsPurchaseForInAppPurchase(purchaseResult) : true;
}

void PurchaseSystem::IncrementBuyStatistics(const PurchaseResult& purchaseResult)
{
    const auto* purchasable = purchaseResult.request ? purchaseResult.request->purchasable.get() : nullptr;
    if (!purchasable)
        return;
    // A purchasable without an id has no counters; its tags still count.
    if (const auto statistics = GetPurchasableStatistics(*purchasable, true))
    {
        statistics->lastTimePurchased = EconomyClock::LocalNow();
        statistics->timesPurchased += 1;
    }
    // A tag listed twice on a purchasable is counted twice for one purchase. The first use of a
    // tag creates its entry at 0 before adding 1.
    for (const auto& tag : purchasable->tags)
        if (!tag.IsNull())
            purchasesPerTag[tag] += 1;
}

// The result must carry a revenue event, which Complete checks first. Without a purchasable the
// record is still made, with a null purchasable id.
void PurchaseSystem::RecordIapTransaction(const PurchaseResult& purchaseResult)
{
    const auto* purchasable = purchaseResult.request ? purchaseResult.request->purchasable.get() : nullptr;
    RecordIapTransaction(
        purchaseResult.revenueEvent->CreateTransactionRecord(purchasable ? purchasable->id : HashedString()));
}

void PurchaseSystem::RecordIapTransaction(const IapTransactionRecord& transactionRecord)
{
    m_iapTransactionRecords.push_back(transactionRecord);
}

// The returned object is the one held in the map, so changes made through it are saved. Once
// LoadStatistics has replaced the map or the entry has been removed, a pointer kept from earlier
// no longer affects what is saved. An empty id gives null even with createIfNew.
std::shared_ptr<PurchasableStatistics> PurchaseSystem::GetPurchasableStatistics(const HashedString& purchasableID,
                                                                                bool createIfNew)
{
    if (HashedString::IsNullOrEmpty(purchasableID))
        return nullptr;
    if (const auto found = m_statistics.find(purchasableID); found != m_statistics.end())
        return found->second;
    if (!createIfNew)
        return nullptr;
    auto statistics = std::make_shared<PurchasableStatistics>(purchasableID);
    m_statistics[purchasableID] = statistics;
    return statistics;
}

std::shared_ptr<PurchasableStatistics> PurchaseSystem::GetPurchasableStatistics(const Purchasable& purchasable,
                                                                                bool createIfNew)
{
    return GetPurchasableStatistics(purchasable.id, createIfNew);
}

std::int32_t PurchaseSystem::RemovePurchasableStatistics(
    const std::function<bool(const HashedString&, const PurchasableStatistics&)>& predicate)
{
    // The ids are collected first because erasing inside the loop would invalidate its iterator.
    // It also means that a predicate that raises leaves every counter in place.
    std::vector<HashedString> doomed;
    for (const auto& [id, statistics] : m_statistics)
        if (predicate(id, *statistics))
            doomed.push_back(id);
    for (const auto& id : doomed)
        m_statistics.erase(id);
    return static_cast<std::int32_t>(doomed.size());
}

// Looks up with find, so asking for an unknown tag gives 0 without adding an entry that would then
// be saved.
std::int32_t PurchaseSystem::GetTimesTagPurchased(const HashedString& tag) const
{
    const auto found = purchasesPerTag.find(tag);
    return found == purchasesPerTag.end() ? 0 : found->second;
}

// The pointer leads into m_templates and becomes invalid when ReloadPurchasableData resets that
// map, so callers should not keep it across a reload.
const ScalablePurchasableTemplate* PurchaseSystem::GetScalablePurchasableTemplate(const HashedString& id) const
{
    if (!m_templates)
        return nullptr;
    const auto found = m_templates->find(id);
    return found == m_templates->end() ? nullptr : &found->second;
}

void PurchaseSystem::SaveData(PersistentData& persistentData)
{
    persistentData.SaveObject(SAVE_KEY_STATISTICS, Base::Value(StatisticsToJson()));
    persistentData.SaveObject(SAVE_KEY_PURCHASES_PER_TAG, Base::Value(TagsToJson()));
    persistentData.SaveObject(SAVE_KEY_IAP_TRANSACTIONS, Base::Value(TransactionsToJson()));
}

// A key missing from the save falls back to an empty list or object, so loading replaces the
// current state instead of adding to it. Malformed entries are dropped inside the three loaders,
// and the load still reports success.
PersistentLoadResolution PurchaseSystem::LoadData(PersistentData& persistentData)
{
    LoadStatistics(persistentData.LoadObject<boost::json::value>(SAVE_KEY_STATISTICS, boost::json::array()));
    LoadTags(persistentData.LoadObject<boost::json::value>(SAVE_KEY_PURCHASES_PER_TAG, boost::json::object()));
    LoadTransactions(persistentData.LoadObject<boost::json::value>(SAVE_KEY_IAP_TRANSACTIONS, boost::json::array()));
    return PersistentLoadResolution::successful;
}

// The map's keys are not written, because each record carries its own id, from which
// LoadStatistics rebuilds them.
boost::json::value PurchaseSystem::StatisticsToJson() const
{
    boost::json::array list;
    list.reserve(m_statistics.size());
    for (const auto& [id, statistics] : m_statistics)
        list.push_back(statistics->ToJson());
    return list;
}

boost::json::value PurchaseSystem::TagsToJson() const
{
    boost::json::object tags;
    tags.reserve(purchasesPerTag.size());
    for (const auto& [tag, count] : purchasesPerTag)
        tags[tag.ToString()] = count;
    return tags;
}

boost::json::value PurchaseSystem::TransactionsToJson() const
{
    boost::json::array list;
    list.reserve(m_iapTransactionRecords.size());
    for (const auto& record : m_iapTransactionRecords)
        list.push_back(record.ToJson());
    return list;
}

namespace
{

/// The entries of a saved list; a missing or malformed list is empty.
const boost::json::array& ListOf(const boost::json::value& json)
{
    static const boost::json::array empty;
    const auto* list = json.if_array();
    return list ? *list : empty;
}

} // namespace

void PurchaseSystem::LoadStatistics(const boost::json::value& json)
{
    // Filled apart and moved in at the end, so the current counters stay until the whole list has
    // been read. If an id occurs twice, the later record wins.
    StatisticsMap statistics;
    for (const auto& entry : ListOf(json))
    {
        if (entry.is_null())
            continue;
        // The catch stands inside the loop so that one malformed record costs only itself, unlike
        // LoadRecords, where it costs the whole text.
        try
        {
            auto record = std::make_shared<PurchasableStatistics>(PurchasableStatistics::FromJson(entry));
            if (!HashedString::IsNullOrEmpty(record->id))
                statistics[record->id] = std::move(record);
        }
        catch (const Base::FormatError& error)
        {
            Runtime::Log::Error(std::string("[PurchaseSystem] ") + error.what());
        }
    }
    m_statistics = std::move(statistics);
}

// Counts that are not integers or do not fit 32 bits are skipped without a log entry: 7 is kept,
// while "7", 7.5 and 3000000000 are dropped.
void PurchaseSystem::LoadTags(const boost::json::value& json)
{
    purchasesPerTag.clear();
    if (const auto* tags = json.if_object())
        for (const auto& [tag, count] : *tags)
            if (count.is_int64() && count.as_int64() >= INT32_MIN && count.as_int64() <= INT32_MAX)
                purchasesPerTag[HashedString(std::string_view(tag))] = static_cast<std::int32_t>(count.as_int64());
}

// Keeps the saved order and does not look for duplicates: two equal records stay two.
void PurchaseSystem::LoadTransactions(const boost::json::value& json)
{
    m_iapTransactionRecords.clear();
    for (const auto& entry : ListOf(json))
    {
        if (entry.is_null())
            continue;
        try
        {
            m_iapTransactionRecords.push_back(IapTransactionRecord::FromJson(entry));
        }
        catch (const Base::FormatError& error)
        {
            Runtime::Log::Error(std::string("[PurchaseSystem] ") + error.what());
        }
    }
}

boost::json::value ScalableAwardable::ToJson() const
{
    return boost::json::object{{"Awardable", awardable.ToJson()}, {"ScaleCoefficient", ScaleCoefficient}};
}

ScalableAwardable ScalableAwardable::FromJson(const boost::json::value& json)
{
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("A scalable awardable is not a JSON object");
    ScalableAwardable scalable;
    if (const auto* awardable = object->if_contains("Awardable"); awardable && !awardable->is_null())
        scalable.awardable = Awardable::FromJson(*awardable);
    // to_number also accepts integers, so 2 is read as 2.0. A missing coefficient or one that is
    // not a number keeps the initial value without an error.
    if (const auto* coefficient = object->if_contains("ScaleCoefficient"); coefficient && coefficient->is_number())
        scalable.ScaleCoefficient = coefficient->to_number<double>();
    return scalable;
}

// Ids are read leniently and items strictly. A malformed item raises out of here, and LoadRecords
// then drops the whole text it came from.
ScalablePurchasableTemplate ScalablePurchasableTemplate::FromJson(const boost::json::value& json)
{
    const auto* object = json.if_object();
    if (!object)
        throw Base::FormatError("A scalable purchasable is not a JSON object");
    // Unlike KeyFrom, a member that is not text gives a null key and no error. For "Id" this means
    // that ReloadPurchasableData passes the template over.
    const auto key = [&](std::string_view name) -> HashedString {
        const auto* member = object->if_contains(name);
        if (!member || !member->is_string())
            return {};
        return HashedString(std::string_view(member->as_string()));
    };
    ScalablePurchasableTemplate scalable{
        key("Id"), key("PriceListId"), key("BelowMinimumPriceFallbackId"), key("AboveMaximumPriceFallbackId"), {}, {}};
    for (const auto& tag : ListOf(object->contains("Tags") ? object->at("Tags") : boost::json::value()))
        if (tag.is_string())
            scalable.Tags.emplace_back(std::string_view(tag.as_string()));
    for (const auto& item : ListOf(object->contains("Items") ? object->at("Items") : boost::json::value()))
        if (!item.is_null())
            scalable.Items.push_back(ScalableAwardable::FromJson(item));
    return scalable;
}

} // namespace Vantor
