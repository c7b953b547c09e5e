/*
 * Turns a sprite id into a sprite, either by picking it out of an atlas or by converting the asset
 * loaded under the id.
 */
#include "vantor/ui/AssetLoaderUIExtensions.h"

#include "runtime/ui/Sprite.h"
#include "vantor/assets/IAssetLoader.h"
#include "vantor/ui/UITools.h"

#include <algorithm>

namespace Vantor
{

std::shared_ptr<Runtime::Sprite> AssetLoaderUIExtensions::LoadSprite(IAssetLoader& assetLoader, std::string_view id)
{
    if (std::count(id.begin(), id.end(), '@') == 1)
    {
        // In "coin@ui_atlas" `at` is 4, so the atlas id starts at 5 and the sprite name is the
        // first four characters.
        const auto at = id.find('@');
        const auto atlas = assetLoader.LoadAsset<Runtime::SpriteAtlas>(id.substr(at + 1));
        return atlas ? atlas->GetSprite(id.substr(0, at)) : nullptr;
    }
    return UITools::AsSprite(assetLoader.LoadAsset(id));
}

} // namespace Vantor
