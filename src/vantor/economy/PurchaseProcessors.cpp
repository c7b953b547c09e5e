/*
 * Carries out purchases by kind of cost, each processor recognising its own by a dynamic cast.
 * `ProcessPurchase` wraps the request in a result, checks the cost again, sets an error if
 * something stands in the way and hands the result to the callback; a result without an error is a
 * success. Free, wallet and store purchases answer before the call returns, a rewarded video when
 * its response arrives. The cost models tell a buy button what to show and which message should
 * make it ask again. The store part also looks up products and discount groups.
 */
#include "vantor/economy/PurchaseProcessors.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/assets/IAssetLoader.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/systems/LoadableSystemTypes.h"
#include "vantor/text/LocalizationSystem.h"
#include "vantor/text/NumberReplacer.h"

#include <algorithm>

namespace Vantor
{

namespace
{

std::string LocalizedText(const std::string& key)
{
    return LocalizationSystem::localizer().Localize(HashedString(key));
}

// An empty callback is allowed: the purchase then runs its course and the outcome is dropped.
void Answer(const PurchaseCallback& callback, const std::shared_ptr<PurchaseResult>& result)
{
    if (callback)
        callback(result);
}

} // namespace

// --- free ---------------------------------------------------------------------------------------------------------

bool FreePurchaseProcessor::CanProcessPurchase(const ICost* cost) const
{
    // A dynamic cast of a null pointer gives null, so a missing cost is refused without a check of
    // its own. The other processors rely on the same rule.
    return dynamic_cast<const FreeCost*>(cost) != nullptr;
}

void FreePurchaseProcessor::ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback)
{
    auto result = std::make_shared<PurchaseResult>(request);
    // A missing request, purchasable or cost all end as null here and get the same error as a cost
    // of another kind.
    const auto* cost = request && request->purchasable ? request->purchasable->cost.get() : nullptr;
    if (!dynamic_cast<const FreeCost*>(cost))
        result->SetError(PurchaseErrors::UNEXPECTED_COST_TYPE);
    Answer(callback, result);
}

CostUIModel FreePurchaseProcessor::GetCostUIModel(const ICost*) const
{
    // The text is already localized, hence false for the key flag, and no message is named because
    // a free offer does not change.
    return {costIcon, LocalizedText(costLocalizationKey), true, false, std::nullopt};
}

// --- rewarded video -----------------------------------------------------------------------------------------------

bool RewardedVideoPurchaseProcessor::CanProcessPurchase(const ICost* cost) const
{
    return dynamic_cast<const RewardedVideoCost*>(cost) != nullptr;
}

void RewardedVideoPurchaseProcessor::ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request,
                                                     PurchaseCallback callback)
{
    auto result = std::make_shared<PurchaseResult>(request);
    const auto* cost = request && request->purchasable
                           ? dynamic_cast<const RewardedVideoCost*>(request->purchasable->cost.get())
                           : nullptr;
    if (!cost)
    {
        // Answered at once and without showing a video, so the caller still gets its one result.
        result->SetError(PurchaseErrors::UNEXPECTED_COST_TYPE);
        Answer(callback, result);
        return;
    }
    auto video = std::make_shared<RewardedVideoRequest>();
    // Identifiers that the cost leaves out are passed on as empty strings.
    video->placementID = cost->placementID.value_or("");
    video->analyticsOrigin = cost->analyticsOrigin.value_or("");
    video->analyticsReason = cost->analyticsReason.value_or("");
    // The pending purchase lives only in this handler.
    video->callback = [result, callback = std::move(callback)](const std::shared_ptr<RewardedVideoResponse>& response) {
        // A missing response counts as a failed video, so success needs an explicit report.
        if (!response || !response->wasSuccessful)
            result->SetError(PurchaseErrors::AD_FAILED);
        Answer(callback, result);
    };
    AdvertisementService::ShowRewardedVideo(video);
}

CostUIModel RewardedVideoPurchaseProcessor::GetCostUIModel(const ICost*) const
{
    // Availability is a snapshot of this moment; the message named last is what makes the view ask
    // again when it changes.
    return {costIcon, LocalizedText(costLocalizationKey), AdvertisementService::isRewardedVideoAvailable(), false,
            AdvertisementService::MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED.ToString()};
}

// --- virtual currency ---------------------------------------------------------------------------------------------

bool VirtualCurrencyPurchaseProcessor::CanProcessPurchase(const ICost* cost) const
{
    return dynamic_cast<const SingleCurrencyCost*>(cost) != nullptr;
}

void VirtualCurrencyPurchaseProcessor::ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request,
                                                       PurchaseCallback callback)
{
    auto result = std::make_shared<PurchaseResult>(request);
    const auto* cost = request && request->purchasable
                           ? dynamic_cast<const SingleCurrencyCost*>(request->purchasable->cost.get())
                           : nullptr;
    // The checks run from the cost's kind to the wallet to the balance, and the first that fails
    // names the error. The wallet is touched only after all have passed, and it is charged before
    // the callback, which therefore sees the new balance.
    if (!cost)
        result->SetError(PurchaseErrors::UNEXPECTED_COST_TYPE);
    else if (!wallet)
    {
        result->SetError(PurchaseErrors::PROCESSOR_NOT_INITIALIZED);
        Runtime::Log::Error("[VirtualCurrencyPurchaseProcessor] The player's wallet has not be assigned");
    }
    else if (cost->CanAfford(*wallet))
        cost->DeductCost(*wallet);
    else
        result->SetError(PurchaseErrors::NOT_ENOUGH_CURRENCY);
    Answer(callback, result);
}

CurrencyMetaDataEntry VirtualCurrencyPurchaseProcessor::GetCurrencyMetaData(const std::string& currencyID) const
{
    // Returned by value, so the caller's entry does not depend on the list staying unchanged. For
    // an unknown id the entry has no sprite and no key.
    const auto found = std::find_if(currencyMetaData.begin(), currencyMetaData.end(),
                                    [&](const auto& entry) { return entry.id == currencyID; });
    return found == currencyMetaData.end() ? CurrencyMetaDataEntry() : *found;
}

CostUIModel VirtualCurrencyPurchaseProcessor::GetCostUIModel(const ICost* cost) const
{
    const auto* single = dynamic_cast<const SingleCurrencyCost*>(cost);
    // A missing cost or one of another kind gives the default model, which has no text and is not
    // purchasable.
    if (!single)
        return {};
    const auto entry = GetCurrencyMetaData(single->currencyID.ToString());
    // The balance is not looked at here; a shortage shows only in `ProcessPurchase`, as
    // `NOT_ENOUGH_CURRENCY`.
    CostUIModel model{entry.sprite, std::nullopt, true, false, std::nullopt};
    auto& localizer = LocalizationSystem::localizer();
    // A currency without metadata also comes this way, so its price still appears as a bare
    // number.
    if (!entry.localizationKey || entry.localizationKey->empty())
        model.text = localizer.FormatNumber(Base::Value(single->currencyAmount()), "F0");
    else
    {
        NumberReplacer amount;
        amount["currencyAmount"] = single->currencyAmount();
        // The localizer takes a list of formatters; this one holds pointers to locals, which live
        // until the text is finished.
        ITextFormatter* const formatters[] = {&amount};
        model.text = localizer.Localize(HashedString(*entry.localizationKey), formatters);
    }
    return model;
}

// --- store --------------------------------------------------------------------------------------------------------

void StoreIapPurchaseProcessor::LogNotEnabled()
{
    Runtime::Log::Error("[StoreIapPurchaseProcessor] Store purchasing is not enabled in this build");
}

void StoreIapPurchaseProcessor::DeclareDependencies(DependencyAttributes& attributes) const
{
    // The base class adds its own dependencies first; the purchase system, the asset loader and
    // the awarder come on top of them.
    BehaviourSystem<StoreIapPurchaseProcessor>::DeclareDependencies(attributes);
    attributes.System<PurchaseSystem>();
    attributes.Service<IAssetLoader>();
    attributes.Service<IAwarder>();
}

void StoreIapPurchaseProcessor::InitializeSystem()
{
    LogNotEnabled();
    // The system reports failure right away instead of staying in a pending state. Purchases can
    // still be requested and are answered with an error.
    SetSystemStatus(SystemStatus::failed);
}

bool StoreIapPurchaseProcessor::CanProcessPurchase(const ICost* cost) const
{
    return dynamic_cast<const InAppPurchaseCost*>(cost) != nullptr;
}

void StoreIapPurchaseProcessor::ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request,
                                                PurchaseCallback callback)
{
    // Logged on every attempt, not just at the start. The request's cost is not examined, since
    // the answer is the same for any.
    LogNotEnabled();
    if (callback)
        callback(std::make_shared<PurchaseResult>(request, PurchaseErrors::NOT_CONNECTED_TO_STORE));
}

CostUIModel StoreIapPurchaseProcessor::GetCostUIModel(const ICost* cost) const
{
    // Unlike the other processors this one throws, for a null cost too, so callers should ask
    // `CanProcessPurchase` first.
    if (!dynamic_cast<const InAppPurchaseCost*>(cost))
        throw Base::ArgumentError("Only InAppPurchaseCost costs are accepted");
    // Without icon or text the view has only the message, which tells it when to ask again.
    return {nullptr, std::nullopt, false, false, std::string(MESSAGE_STORE_IAPS_INITIALIZED)};
}

const MasterInAppProductModel* StoreIapPurchaseProcessor::GetMasterIAPModel(const HashedString& masterIapID) const
{
    // The pointer leads into the map and holds until that entry is erased; null means an unknown
    // id.
    const auto found = iapModels.find(masterIapID);
    return found == iapModels.end() ? nullptr : &found->second;
}

const DiscountGroupModel* StoreIapPurchaseProcessor::GetDiscountGroupModel(const HashedString& discountGroupID) const
{
    // The pointer leads into the vector, so adding or removing groups can invalidate it. Of groups
    // with the same id the first is found.
    const auto found = std::find_if(discountGroupModels.begin(), discountGroupModels.end(),
                                    [&](const auto& group) { return group.id == discountGroupID; });
    return found == discountGroupModels.end() ? nullptr : &*found;
}

const DiscountGroupModel*
StoreIapPurchaseProcessor::GetDiscountGroupModelForCurrency(const HashedString& currencyCode) const
{
    // An override that names no known group is ignored and the search by currency goes on.
    if (!VantorInfo::isProductionBuild && overrideDiscountGroup && !overrideDiscountGroup->empty())
        if (const auto* group = GetDiscountGroupModel(HashedString(*overrideDiscountGroup)))
            return group;
    static const HashedString everyCurrency("*");
    // Searched from the back, so later groups take precedence. With a group for "*" first and one
    // for "EUR" second, EUR gets the second and USD the first; with the "*" group last, it would
    // match every currency before the others were reached.
    for (auto group = discountGroupModels.rbegin(); group != discountGroupModels.rend(); ++group)
        for (const auto& code : group->currencyCodes)
            if (code == currencyCode || code == everyCurrency)
                return &*group;
    return nullptr;
}

// Does nothing but log, so a scene that contains this source still loads and the log names the
// setting to change.
void PlayFabIapRestoreSource::Awake()
{
    Runtime::Log::Error("[PlayFabIapRestoreSource] The build switch for store purchasing is not defined. Enable "
                        "in-app purchasing in the project settings");
}

} // namespace Vantor
