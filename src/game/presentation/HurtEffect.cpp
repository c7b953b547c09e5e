/*
 * Plays a hit reaction by sampling curves each frame. Starting finds and keeps the renderer, then
 * rewinds the clock; the late update advances that clock and writes scale and flash until the
 * duration is reached, and cleanup restores the resting look.
 */
#include "game/presentation/HurtEffect.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

#include <algorithm>

namespace Game
{

void HurtEffect::StartEffect()
{
    if (!obj_renderer)
    {
        if (auto renderer = Owner().GetComponentInChildren<Runtime::Renderer>())
        {
            obj_renderer = renderer;
            // Starts from the renderer's present block, so values already in it are kept when the
            // block is written back.
            renderer->GetPropertyBlock(m_block);
            // A property counts wherever the shader has it, its first place included.
            const auto material = renderer->SharedMaterial();
            const auto shader = material ? material->GetShader() : nullptr;
            if (shader && shader->FindPropertyIndex("_FlashAmount") >= 0)
            {
                flash_att = "_FlashAmount";
                flash_color_att = "_FlashColor";
            }
            else if (shader && shader->FindPropertyIndex("_FillPhase") >= 0)
            {
                flash_att = "_FillPhase";
                flash_color_att = "_FillColor";
            }
        }
    }
    if (!obj_renderer)
        return;
    // A hit during a running effect restarts it from the first frame.
    time = 0.0f;
    isDo = true;
}

void HurtEffect::ApplyFlash(float amount, bool withColor)
{
    const auto renderer = obj_renderer.Lock();
    if (!renderer || flash_att.empty())
        return;
    m_block.SetFloat(flash_att, amount);
    if (withColor)
        m_block.SetColor(flash_color_att, flash_color);
    renderer->SetPropertyBlock(m_block);
}

void HurtEffect::LateUpdate()
{
    if (!isDo)
        return;
    // Checked before the clock advances, so the last sample may lie past the end: with duration
    // 0.3, time 0.29 and a frame of 0.02, the curves are read at 0.31 and the next frame stops.
    if (time >= duration)
    {
        isDo = false; // the last scale and flash stay
        return;
    }
    time += static_cast<float>(GetWorld().GetClock().DeltaTime());
    Owner().GetTransform().localScale = obj_scale * glm::vec3(curve_x.Evaluate(time), curve_y.Evaluate(time), 1.0f);
    ApplyFlash(std::clamp(curve_flash.Evaluate(time), 0.0f, 1.0f), true);
}

void HurtEffect::Cleanup()
{
    if (!obj_renderer)
        return;
    Owner().GetTransform().localScale = glm::vec3(obj_scale);
    ApplyFlash(0.0f, false);
    time = 0.0f;
    isDo = false;
}

} // namespace Game
