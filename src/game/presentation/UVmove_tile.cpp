/*
 * Slides a material's main texture by an offset computed from the world clock, with the material
 * settled once at the start.
 */
#include "game/presentation/UVmove_tile.h"

#include "runtime/graphics/Renderer.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

namespace Game
{

void UVmove_tile::Start()
{
    if (material)
        return;
    if (const auto renderer = Owner().GetComponent<Runtime::Renderer>())
        material = renderer->GetMaterial();
}

void UVmove_tile::Update()
{
    if (!Owner().GetComponent<Runtime::Renderer>() || !material)
        return;
    if (const auto texture = material->MainTexture())
        texture->SetWrapMode(Tile ? Runtime::TextureWrapMode::Repeat : Runtime::TextureWrapMode::Clamp);
    // Taken from the total time, not added up frame by frame: at 3 seconds a speed of 0.5 gives
    // 1.5.
    const auto seconds = static_cast<float>(GetWorld().GetClock().Time());
    material->SetMainTextureOffset({seconds * m_SpeedU, seconds * m_SpeedV});
}

} // namespace Game
