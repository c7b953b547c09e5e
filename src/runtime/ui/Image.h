#pragma once

#include "runtime/ui/Graphic.h"

#include <memory>

namespace Runtime
{

class Sprite;

/// The UI's picture: it shows a sprite over its rect, or a plain quad of its colour without one.
class Image : public Graphic
{
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

private:
    std::shared_ptr<Sprite> m_sprite;
};

} // namespace Runtime
