#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/io/Log.h"
#include "vantor/serialization/JsonSerializer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vantor
{

/// Where the framework's packed data comes from: assets by id (a path inside the packaged resources, without suffix),
/// bundle files by id, and JSON assets read with the framework's facade.
class IAssetLoader
{
public:
    enum class AssetSource
    {
        /// A packaged resource.
        resource,
        /// A bundle file in the streaming-assets folder.
        bundleFile,
    };
    using AssetCallback = std::function<void(std::shared_ptr<Runtime::Asset>)>;

    virtual ~IAssetLoader() = default;

    /// The asset, or none. An id that is absolute or holds ".." names no asset.
    virtual std::shared_ptr<Runtime::Asset> LoadAsset(std::string_view id) = 0;
    /// Calls back on a later frame with the asset, or null.
    virtual void LoadAssetAsync(std::string_view id, AssetSource source, AssetCallback callback) = 0;

    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view id)
    {
        return std::dynamic_pointer_cast<T>(LoadAsset(id));
    }
    /// Bundles come from bundle files, everything else from the packaged resources; a result of another type is null.
    template <class T>
    void LoadAssetAsync(std::string_view id, std::function<void(std::shared_ptr<T>)> callback)
    {
        constexpr auto source =
            std::is_base_of_v<Runtime::AssetBundle, T> ? AssetSource::bundleFile : AssetSource::resource;
        LoadAssetAsync(id, source, [callback = std::move(callback)](std::shared_ptr<Runtime::Asset> asset) {
            if (callback)
                callback(std::dynamic_pointer_cast<T>(asset));
        });
    }

    /// The text asset read as T; none when it is missing, and none, with the error logged, when it does not read.
    template <class T>
    std::optional<T> LoadJson(std::string_view id)
    {
        const auto text = LoadAsset<Runtime::TextAsset>(id);
        if (!text)
            return std::nullopt;
        try
        {
            return JsonSerializer::DeserializeObject<T>(text->Text());
        }
        catch (const Base::FormatError& error)
        {
            Runtime::Log::Error(error.what());
            return std::nullopt;
        }
    }
};

/// Adds lists of records and the overlays that extend a base asset (an editor feature; none on devices).
class IAssetLoaderWithOverlays : public IAssetLoader
{
public:
    virtual std::vector<std::string> GetOverlayIDs(std::string_view baseID) = 0;

    template <class T>
    std::optional<std::vector<T>> LoadAllJson(std::string_view id)
    {
        return LoadJson<std::vector<T>>(id);
    }
};

} // namespace Vantor
