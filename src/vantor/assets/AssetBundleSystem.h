#pragma once

#include "runtime/assets/AssetBundle.h"
#include "vantor/assets/RefCountedObject.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vantor
{

/// Loads the framework's bundles (files named by their ids, through the asset loader) and the assets inside them, and
/// keeps each with the set of its referencers. Nothing unloads on release: unreferenced entries go with the sweep
/// `UnloadUnusedResources`, a release that tries to unload, or the system's destruction. Dependencies come from the
/// manifest of the platform's manifest bundle ("Android"). Answers come at once when the data is loaded, otherwise
/// on a later frame, possibly with null.
class AssetBundleSystem : public BehaviourSystem<AssetBundleSystem>
{
public:
    static inline const HashedString MESSAGE_UNUSED_ASSET_UNLOADED{"unusedBundledAssetsUnloaded"};
    static constexpr std::string_view ASSET_BUNDLE_MANIFEST_NAME = "AssetBundleManifest";

    using BundleCallback = std::function<void(std::shared_ptr<Runtime::AssetBundle>)>;
    using AssetCallback = std::function<void(std::shared_ptr<Runtime::Asset>)>;
    using AssetFilter = std::function<bool(const Runtime::Asset&)>;

    static void RegisterType();
    static std::string PlatformToBuildTargetName(Platform platform);
    /// "{asset}@{bundle}"
    static HashedString AssetKey(const HashedString& bundleID, std::string_view assetID);

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    bool IsAssetBundleLoaded(const HashedString& bundleID) const;
    bool IsBundleLocked(const HashedString& bundleID) const;
    bool IsAssetLocked(const HashedString& bundleID, std::string_view assetID) const;

    void LoadAssetBundle(const HashedString& bundleID, const HashedString& referencer, BundleCallback callback);
    /// Answers with the object named `subAssetID` (or `assetID` without one) among the asset and its sub-assets.
    void LoadAsset(const HashedString& bundleID, const std::string& assetID,
                   const std::optional<std::string>& subAssetID, const HashedString& referencer, AssetFilter isWanted,
                   AssetCallback callback);
    template <class T>
    void LoadAsset(const HashedString& bundleID, const std::string& assetID,
                   const std::optional<std::string>& subAssetID, const HashedString& referencer,
                   std::function<void(std::shared_ptr<T>)> callback)
    {
        LoadAsset(
            bundleID, assetID, subAssetID, referencer,
            [](const Runtime::Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; },
            [callback = std::move(callback)](std::shared_ptr<Runtime::Asset> asset) {
                if (callback)
                    callback(std::dynamic_pointer_cast<T>(asset));
            });
    }
    template <class T>
    void LoadAsset(const HashedString& bundleID, const std::string& assetID, const HashedString& referencer,
                   std::function<void(std::shared_ptr<T>)> callback)
    {
        LoadAsset<T>(bundleID, assetID, std::nullopt, referencer, std::move(callback));
    }

    void ReleaseAsset(const HashedString& bundleID, std::string_view assetID, const HashedString& referencer);
    void ReleaseAssetAndTryToUnload(const HashedString& bundleID, std::string_view assetID,
                                    const HashedString& referencer);
    void ReleaseAssetBundle(const HashedString& bundleID, const HashedString& referencer);
    void ReleaseAll(const HashedString& referencer);
    void UnloadUnusedResources();

    const std::shared_ptr<Runtime::AssetBundleManifest>& masterManifest() const { return m_masterManifest; }

    bool useEditorAssets = true;
    bool logLoadingRequests = false;
    bool logLoadedRequests = false;
    bool logUnloadedRequests = false;
    bool logFailedLoads = true;

    std::unordered_map<HashedString, std::shared_ptr<RefCountedAssetBundle>, HashedString::Hasher> assetBundles;
    std::unordered_map<HashedString, std::shared_ptr<RefCountedAssetArray>, HashedString::Hasher> assets;

protected:
    void OnDestroy() override;

private:
    struct Waiting
    {
        std::vector<BundleCallback> callbacks;
        std::vector<HashedString> referencers;
    };
    /// Counts the loads under way of an id; an id is loading while its count is above 0.
    class LoadingMark;

    Runtime::Routine LoadBundle(HashedString bundleID, HashedString referencer, bool loadDependencies,
                                BundleCallback callback);
    Runtime::Routine LoadAssetFromBundle(HashedString bundleID, HashedString key, std::string assetID, std::string name,
                                         HashedString referencer, AssetFilter isWanted, AssetCallback callback);
    void FinishBundle(const HashedString& bundleID, std::shared_ptr<Runtime::AssetBundle> bundle);
    bool IsLoading(const HashedString& id) const;
    void Info(bool enabled, const std::string& text) const;

    std::unordered_map<HashedString, Waiting, HashedString::Hasher> m_assetBundleLoadRequests;
    std::unordered_map<HashedString, int, HashedString::Hasher> m_currentlyLoadingIDs;
    std::shared_ptr<Runtime::AssetBundleManifest> m_masterManifest;

    BOOST_DESCRIBE_CLASS(AssetBundleSystem, (),
                         (useEditorAssets, logLoadingRequests, logLoadedRequests, logUnloadedRequests, logFailedLoads),
                         (), ())
};

} // namespace Vantor
