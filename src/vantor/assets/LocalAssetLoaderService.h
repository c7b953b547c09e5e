#pragma once

#include "runtime/scene/Component.h"
#include "vantor/assets/IAssetLoader.h"

namespace Vantor
{

struct LocalAssetLoaderConfiguration
{
    /// "{baseID}" stands for the base asset's id.
    std::string OverlayPrefix;
    /// Whose routines carry the asynchronous loads.
    Runtime::Ref<Runtime::Component> RoutineHost;
};

/// Reads the packaged resources, bundle files of the streaming-assets folder and JSON through the framework's facade.
class LocalAssetLoaderService : public Base::Object, public IAssetLoaderWithOverlays
{
public:
    explicit LocalAssetLoaderService(LocalAssetLoaderConfiguration configuration)
        : Configuration(std::move(configuration))
    {}

    std::shared_ptr<Runtime::Asset> LoadAsset(std::string_view id) override;
    void LoadAssetAsync(std::string_view id, AssetSource source, AssetCallback callback) override;
    /// Outside the editor: none, with a warning.
    std::vector<std::string> GetOverlayIDs(std::string_view baseID) override;

    /// The ids of the packaged resources, in the editor; none on a device.
    virtual std::vector<std::string> GetIDsForLocalAssets() const;
    virtual bool IsFileLoadableAsset(std::string_view file) const;
    virtual bool IsOverlayID(std::string_view baseID, std::string_view candidateID) const;
    virtual bool AreOverlaysSupported() const;

    /// Appends the records of the overlay `overlayID` to `list`; an overlay that does not read leaves the list as it
    /// was and logs an error. The editor's tools merge overlays with it; nothing on a device does.
    template <class T>
    void AddOverlay(std::vector<T>& list, std::string_view overlayID)
    {
        auto overlay = LoadAllJson<T>(overlayID);
        if (!overlay)
        {
            Runtime::Log::Error("[SideloaderAssetLoader] Could not load overlay data \"" + std::string(overlayID) +
                                "\"");
            return;
        }
        list.insert(list.end(), std::make_move_iterator(overlay->begin()), std::make_move_iterator(overlay->end()));
    }

    using IAssetLoader::LoadAsset;
    using IAssetLoader::LoadAssetAsync;

    LocalAssetLoaderConfiguration Configuration;

private:
    static std::shared_ptr<Runtime::Asset> LoadBundleFile(const std::string& id);
};

/// The editor's service: refuses every call outside the editor.
class EditorAssetLoaderService : public Base::Object, public IAssetLoader
{
public:
    std::shared_ptr<Runtime::Asset> LoadAsset(std::string_view id) override;
    void LoadAssetAsync(std::string_view id, AssetSource source, AssetCallback callback) override;
    using IAssetLoader::LoadAsset;
    using IAssetLoader::LoadAssetAsync;
};

} // namespace Vantor
