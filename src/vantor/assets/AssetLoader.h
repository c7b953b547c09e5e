#pragma once

#include "vantor/assets/LocalAssetLoaderService.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// The framework's asset-loader system: the one scene singleton, whatever its subclass, that offers the loader
/// service. Consumers reach it as `AssetLoader::instance()` or as the service `IAssetLoader`.
class AssetLoader : public BehaviourSystem<AssetLoader>, public IAssetLoaderWithOverlays
{
public:
    using IAssetLoader::LoadAsset;
    using IAssetLoader::LoadAssetAsync;
};

/// The loader of devices: creates a `LocalAssetLoaderService`, registers it as `IAssetLoaderWithOverlays` in the
/// default provider and forwards every call to it. A call before its start raises `InvalidStateError`.
class LocalAssetLoader : public AssetLoader
{
public:
    static void RegisterType();

    void InitializeSystem() override;
    std::shared_ptr<Runtime::Asset> LoadAsset(std::string_view id) override;
    void LoadAssetAsync(std::string_view id, AssetSource source, AssetCallback callback) override;
    std::vector<std::string> GetOverlayIDs(std::string_view baseID) override;
    using AssetLoader::LoadAsset;
    using AssetLoader::LoadAssetAsync;

    std::string overlayPrefix = "{baseID}_overlay";
    std::shared_ptr<IAssetLoaderWithOverlays> assetLoader;

private:
    IAssetLoaderWithOverlays& Service() const;

    BOOST_DESCRIBE_CLASS(LocalAssetLoader, (), (overlayPrefix), (), ())
};

} // namespace Vantor
