#pragma once

#include <memory>
#include <string_view>

namespace Runtime
{
class Sprite;
}

namespace Vantor
{

class IAssetLoader;

/// Sprites by id through the asset loader: "coin@ui_atlas" is the sprite "coin" of the atlas "ui_atlas"; an id with
/// no at sign, or more than one, names a sprite (or an image) itself.
class AssetLoaderUIExtensions
{
public:
    static std::shared_ptr<Runtime::Sprite> LoadSprite(IAssetLoader& assetLoader, std::string_view id);
};

} // namespace Vantor
