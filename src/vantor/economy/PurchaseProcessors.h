#pragma once

// The processors that the purchase system finds in the scene: free purchases, purchases paid by watching a rewarded
// video, purchases paid from the player's wallet, and the store processor, which in this build sells nothing.

#include "vantor/core/BehaviourSingleton.h"
#include "vantor/economy/PurchaseInterfaces.h"
#include "vantor/economy/Wallet.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor
{

class FreePurchaseProcessor : public BehaviourSingleton<FreePurchaseProcessor>, public IPurchaseProcessor
{
public:
    bool CanProcessPurchase(const ICost* cost) const override;
    /// Answers before it returns.
    void ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback) override;
    CostUIModel GetCostUIModel(const ICost* cost) const override;

    std::string costLocalizationKey = "cost_free";
    std::shared_ptr<Runtime::Sprite> costIcon;

private:
    BOOST_DESCRIBE_CLASS(FreePurchaseProcessor, (), (costLocalizationKey), (), ())
};

class RewardedVideoPurchaseProcessor : public BehaviourSingleton<RewardedVideoPurchaseProcessor>,
                                       public IPurchaseProcessor,
                                       public IMessageObserver
{
public:
    bool CanProcessPurchase(const ICost* cost) const override;
    /// Answers when the advertisement service reports how the video went.
    void ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback) override;
    /// Purchasable while a rewarded video is available; refreshes when that changes.
    CostUIModel GetCostUIModel(const ICost* cost) const override;

    std::string costLocalizationKey = "cost_rewarded_video";
    std::shared_ptr<Runtime::Sprite> costIcon;

private:
    BOOST_DESCRIBE_CLASS(RewardedVideoPurchaseProcessor, (), (costLocalizationKey), (), ())
};

struct CurrencyMetaDataEntry
{
    std::string id;
    std::shared_ptr<Runtime::Sprite> sprite;
    std::optional<std::string> localizationKey;
};
BOOST_DESCRIBE_STRUCT(CurrencyMetaDataEntry, (), (id, localizationKey))

/// Pays single-currency costs from `wallet`, which the game assigns before the first such purchase.
class VirtualCurrencyPurchaseProcessor : public BehaviourSingleton<VirtualCurrencyPurchaseProcessor>,
                                         public IPurchaseProcessor
{
public:
    bool CanProcessPurchase(const ICost* cost) const override;
    void ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback) override;
    /// Purchasable whatever the wallet holds; the text places the amount through "currencyAmount".
    CostUIModel GetCostUIModel(const ICost* cost) const override;
    /// The first entry of that id, or an empty one.
    virtual CurrencyMetaDataEntry GetCurrencyMetaData(const std::string& currencyID) const;

    std::shared_ptr<IWallet<HashedString>> wallet;
    std::vector<CurrencyMetaDataEntry> currencyMetaData;

private:
    BOOST_DESCRIBE_CLASS(VirtualCurrencyPurchaseProcessor, (), (currencyMetaData), (), ())
};

enum class IapType
{
    consumable = 0,
    nonconsumable = 1,
    subscription = 2,
};

struct DiscountGroupInAppProducts
{
    HashedString discountGroupID;
    std::map<std::string, std::string> storeSpecificIDs;
};

struct MasterInAppProductModel
{
    HashedString masterIapID;
    IapType iapType = IapType::consumable;
    double referencePrice = 0;
    std::optional<std::string> referenceName;
    std::vector<DiscountGroupInAppProducts> discountGroups;
};

struct DiscountGroupModel
{
    HashedString id;
    /// "*" matches every currency.
    std::vector<HashedString> currencyCodes;
};

/// Where the store's owned products would be restored from; nothing implements it in this build.
class IIAPRestoreSource
{
public:
    using RestoredIAPCallback = std::function<void(const std::vector<std::string>& storeSpecificIDs)>;
    virtual ~IIAPRestoreSource() = default;
    virtual void RequestOwnedIAPs(RestoredIAPCallback callback) = 0;
    virtual void ConsumeIAP(const std::string& storeSpecificID) = 0;
};

/// In-app purchases. This build has no store connection: the system fails at its start and answers every purchase
/// with `NOT_CONNECTED_TO_STORE`.
class StoreIapPurchaseProcessor : public BehaviourSystem<StoreIapPurchaseProcessor>,
                                  public IPurchaseProcessor,
                                  public IMessageObserver
{
public:
    static constexpr std::string_view MESSAGE_STORE_IAPS_INITIALIZED = "storeIapsInitialized";
    static constexpr std::string_view SAVE_REASON_IAPS_RESTORED = "iapsRestored";

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    bool CanProcessPurchase(const ICost* cost) const override;
    void ProcessPurchase(const std::shared_ptr<PurchaseRequest>& request, PurchaseCallback callback) override;
    /// Never purchasable; a cost that is no in-app cost is an `ArgumentError`.
    CostUIModel GetCostUIModel(const ICost* cost) const override;

    const MasterInAppProductModel* GetMasterIAPModel(const HashedString& masterIapID) const;
    const DiscountGroupModel* GetDiscountGroupModel(const HashedString& discountGroupID) const;
    /// Outside production builds the override wins when it names a group; otherwise the last group that lists the
    /// code or "*".
    const DiscountGroupModel* GetDiscountGroupModelForCurrency(const HashedString& currencyCode) const;

    std::string iapResourcePath = "StaticData/IAPs";
    std::string discountGroupResourcePath = "StaticData/DiscountGroups";
    std::optional<std::string> overrideDiscountGroup;
    float editorPurchaseDelay = 2;

    std::unordered_map<HashedString, MasterInAppProductModel, HashedString::Hasher> iapModels;
    std::vector<DiscountGroupModel> discountGroupModels;

private:
    static void LogNotEnabled();

    BOOST_DESCRIBE_CLASS(StoreIapPurchaseProcessor, (),
                         (iapResourcePath, discountGroupResourcePath, overrideDiscountGroup, editorPurchaseDelay), (),
                         ())
};

/// The store's restore source for the back end; without store purchasing it only says so.
class PlayFabIapRestoreSource : public BaseBehaviour
{
protected:
    void Awake() override;
};

} // namespace Vantor
