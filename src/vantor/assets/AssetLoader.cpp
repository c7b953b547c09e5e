/*
 * Registers the loader types and, at system start, builds the service that does the loading. The
 * load calls then only forward to that service, so they work once `InitializeSystem` has run.
 */
#include "vantor/assets/AssetLoader.h"

#include "vantor/core/ServiceProvider.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void LocalAssetLoader::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    registry.Register<IAssetLoader>("Vantor");
    registry.Register<IAssetLoaderWithOverlays, IAssetLoader>("Vantor");
    LoadableSystemTypes::Register<AssetLoader, BaseBehaviour, IAssetLoaderWithOverlays>();
    LoadableSystemTypes::Register<LocalAssetLoader, AssetLoader>();
}

void LocalAssetLoader::InitializeSystem()
{
    // The system passes itself as routine host, so asynchronous loads run as routines of this
    // component.
    auto service = std::make_shared<LocalAssetLoaderService>(
        LocalAssetLoaderConfiguration{overlayPrefix, Runtime::Ref<Runtime::Component>(this)});
    // The member and the provider share one service, and both are set before the status turns
    // ready, so code that waits for ready finds it.
    assetLoader = service;
    ServiceProvider::DefaultProvider()->AddService<IAssetLoaderWithOverlays>(service);
    SetSystemStatus(SystemStatus::ready);
}

IAssetLoaderWithOverlays& LocalAssetLoader::Service() const
{
    // Raises an error instead of dereferencing a null pointer when a call comes before
    // `InitializeSystem`.
    if (!assetLoader)
        throw Base::InvalidStateError("The asset loader has not started yet");
    return *assetLoader;
}

std::shared_ptr<Runtime::Asset> LocalAssetLoader::LoadAsset(std::string_view id)
{
    return Service().LoadAsset(id);
}

void LocalAssetLoader::LoadAssetAsync(std::string_view id, AssetSource source, AssetCallback callback)
{
    Service().LoadAssetAsync(id, source, std::move(callback));
}

std::vector<std::string> LocalAssetLoader::GetOverlayIDs(std::string_view baseID)
{
    return Service().GetOverlayIDs(baseID);
}

} // namespace Vantor
