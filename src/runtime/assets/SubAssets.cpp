/*
 * Loads an asset from a bundle, then uses the bundle's list of names to find the folder named
 * after its file and loads what lies in it.
 */
#include "runtime/assets/SubAssets.h"

#include "base/Text.h"

namespace Runtime
{

std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(AssetBundle& bundle, std::string_view name)
{
    std::vector<std::shared_ptr<Asset>> assets;
    auto asset = bundle.LoadAsset(name);
    if (!asset)
        return assets;
    std::string folder;
    // The listed names are lower case, so the asset's name is lowered to compare. Only entries
    // outside folders count.
    for (const auto& entry : bundle.GetAllAssetNames())
        if (AssetName(entry) == Base::ToLowerAscii(asset->Name()) && entry.find('/') == std::string::npos)
        {
            folder = entry.substr(0, entry.rfind('.')) + "/";
            break;
        }
    assets.push_back(std::move(asset));
    // An empty prefix would match every entry, so without an owning file the asset is returned
    // alone.
    if (folder.empty())
        return assets;
    for (const auto& entry : bundle.GetAllAssetNames())
        if (entry.starts_with(folder))
            if (auto sub = bundle.LoadAsset(entry))
                assets.push_back(std::move(sub));
    return assets;
}

} // namespace Runtime
