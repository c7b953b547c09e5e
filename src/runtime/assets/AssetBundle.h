#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/routines/AsyncOperation.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Base
{
class ZipArchive;
}

namespace Runtime
{

class AssetBundle;

/// The load of a bundle file, whose bundle (or none, logged) is there once it is done.
class AssetBundleCreateRequest : public AsyncOperation
{
public:
    AssetBundleCreateRequest(const Clock& clock, std::shared_ptr<AssetBundle> bundle)
        : AsyncOperation(clock), m_bundle(std::move(bundle))
    {}
    std::shared_ptr<AssetBundle> Bundle() const { return IsDone() ? m_bundle : nullptr; }

private:
    std::shared_ptr<AssetBundle> m_bundle;
};

/// The load of an asset from a bundle, whose asset (or none) is there once it is done.
class AssetBundleRequest : public AsyncOperation
{
public:
    AssetBundleRequest(const Clock& clock, std::shared_ptr<Asset> asset)
        : AsyncOperation(clock), m_asset(std::move(asset))
    {}
    std::shared_ptr<Asset> GetAsset() const { return IsDone() ? m_asset : nullptr; }

private:
    std::shared_ptr<Asset> m_asset;
};

/// An asset bundle: a zip file of assets named by file name, the kind told by the suffix. Loaded from a file or from
/// bytes in memory; its assets are made when first asked for and shared afterwards. Unloading it makes it read as
/// none, and with `unloadAllLoadedObjects` also every asset that came from it.
class AssetBundle : public Asset
{
public:
    /// Nothing, with an error logged, for a missing or unreadable file, as the engine does.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    /// A bundle of the running application's package, named by a path in one of the platform's forms, read from
    /// the package whether it is a folder or a zip file. Nothing, with an error logged, when the package has none.
    static std::shared_ptr<AssetBundle> LoadFromPackage(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string name = "memory");
    /// The same load from memory for a caller that reports the failure itself: a `Base::Error` when the bytes are not
    /// a bundle, and nothing logged.
    static std::shared_ptr<AssetBundle> OpenFromMemory(std::string bytes, std::string name);
    /// The same load, handed over on the next frame of `clock`.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path, const Clock& clock);

    AssetBundle(std::string name, std::unique_ptr<Base::ZipArchive> archive);
    ~AssetBundle() override;

    /// The file names inside, lower case, as the engine lists them.
    std::vector<std::string> GetAllAssetNames() const;
    /// By file name ("login.lua") or by name without suffix ("login"), ignoring case.
    bool Contains(std::string_view name) const;
    /// The asset, or nothing when the bundle has none of that name. Raises once the bundle is unloaded.
    std::shared_ptr<Asset> LoadAsset(std::string_view name);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name)
    {
        return std::dynamic_pointer_cast<T>(LoadAsset(name));
    }
    /// The same load, handed over on the next frame of `clock`.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, const Clock& clock);
    /// Every asset inside, in the bundle's order.
    std::vector<std::shared_ptr<Asset>> LoadAllAssets();
    void Unload(bool unloadAllLoadedObjects);

    /// The bundles that are loaded now, in load order.
    static std::vector<std::shared_ptr<AssetBundle>> AllLoaded();

private:
    const std::string* FindEntry(std::string_view name) const;

    std::unique_ptr<Base::ZipArchive> m_archive;
    std::vector<std::string> m_entries;
    std::map<std::string, std::weak_ptr<Asset>> m_loaded;
};

/// The asset "AssetBundleManifest" of a manifest bundle, read from its "AssetBundleManifest.json":
/// {"a.assetpack":["b.assetpack"],"b.assetpack":[]}.
class AssetBundleManifest : public Asset
{
public:
    /// Raises `FormatError` for text of another form.
    AssetBundleManifest(std::string name, std::string_view json);

    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    /// Every bundle reachable from `bundle`, each once, nearest first.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_bundles;
};

} // namespace Runtime
