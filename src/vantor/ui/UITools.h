#pragma once

#include "runtime/routines/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace Runtime
{
class Asset;
class Sprite;
class Texture;
} // namespace Runtime

namespace Vantor
{

/// Sprites from ids that data carry. "asset://" and a path loads a sprite of the packaged resources through the asset
/// loader; an http or https address downloads an image. Nothing else is fetched: a path that would leave the
/// resources, and an address of any other scheme, call back with none after the error is logged.
class UITools
{
public:
    using SpriteCallback = std::function<void(std::shared_ptr<Runtime::Sprite>)>;

    static constexpr std::string_view AssetScheme = "asset://";

    /// Calls back on a later frame, with none when nothing came; a refused id calls back at once.
    static void DownloadSprite(const std::string& url, SpriteCallback callback);
    /// Downloads the image: its error text, when there is one, goes to the error log; a body that is an image becomes
    /// the sprite, anything else none.
    static Runtime::Routine DownloadSpriteFromWeb(std::string url, SpriteCallback callback);
    /// A sprite over the whole texture, pivot at its centre, 100 pixels a unit, no extrusion, a full-rect mesh.
    static std::shared_ptr<Runtime::Sprite> CreateSpriteFromTexture(std::shared_ptr<Runtime::Texture> texture);
    /// The asset as a sprite: a sprite as it is, a texture through `CreateSpriteFromTexture`, anything else none.
    static std::shared_ptr<Runtime::Sprite> AsSprite(const std::shared_ptr<Runtime::Asset>& asset);
};

} // namespace Vantor
