#pragma once

#include "runtime/assets/Asset.h"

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

/// An asset bundle: a zip file of assets named by file name, the kind told by the suffix. Loaded from a file or from
/// bytes in memory; its assets are made when first asked for and shared afterwards. Unloading it makes it read as
/// none, and with `unloadAllLoadedObjects` also every asset that came from it.
class AssetBundle : public Asset
{
public:
    /// Nothing, with an error logged, for a missing or unreadable file, as the engine does.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string name = "memory");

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
