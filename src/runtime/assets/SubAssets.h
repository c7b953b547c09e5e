#pragma once

#include "runtime/assets/AssetBundle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Runtime
{

/// An asset with the assets that belong to it, as the sprites of an atlas: the files of the bundle in the folder named
/// after the asset's file without its suffix ("atlas.png" owns "atlas/star.png"). The asset comes first, then its
/// sub-assets in the bundle's order; nothing when the bundle has no such asset.
std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(AssetBundle& bundle, std::string_view name);

} // namespace Runtime
