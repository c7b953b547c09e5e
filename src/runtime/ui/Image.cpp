/*
 * Swaps an image's sprite and marks it for rebuilding, unless the sprite is the same one.
 */
#include "runtime/ui/Image.h"

#include "runtime/ui/Sprite.h"

namespace Runtime
{

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    if (sprite == m_sprite)
        return;
    m_sprite = std::move(sprite);
    SetVerticesDirty();
    SetMaterialDirty();
}

} // namespace Runtime
