#pragma once

#include "runtime/animation/AnimationCurve.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Game
{

/// The squash and flash of a unit that is hit: after each frame while it runs, the object's scale follows `curve_x`
/// and `curve_y` (times `obj_scale`), and the flash amount `curve_flash`, through a property block of the first
/// renderer under the object. The effect lasts as long as `curve_x`'s last key says, read when the component wakes.
///
/// The flash goes to "_FlashAmount" and "_FlashColor", or to "_FillPhase" and "_FillColor", whichever the renderer's
/// shader has; without either, or without a material or a shader, the object still squashes and nothing flashes.
class HurtEffect : public Runtime::Component
{
public:
    void InitEffect(float scale) { obj_scale = scale; }
    /// Finds the renderer and the flash properties the first time, then starts again from the beginning; nothing
    /// without a renderer.
    void StartEffect();
    /// Back to the base scale with a flash amount of 0 (its colour stays as it was), and stopped.
    void Cleanup();

    float obj_scale = 1.0f;
    Runtime::AnimationCurve curve_x;
    Runtime::AnimationCurve curve_y;
    Runtime::AnimationCurve curve_flash;
    Runtime::Color flash_color{1.0f, 1.0f, 1.0f, 1.0f};
    BOOST_DESCRIBE_CLASS(HurtEffect, (Runtime::Component), (obj_scale, curve_x, curve_y, curve_flash, flash_color), (),
                         ())

    float duration = 0.0f;
    float time = 0.0f;
    bool isDo = false;
    std::string flash_att;
    std::string flash_color_att;
    Runtime::Ref<Runtime::Renderer> obj_renderer;

protected:
    void Awake() override { duration = curve_x.Duration(); }
    void LateUpdate() override;

private:
    /// Sets the flash amount, and the flash colour with it when asked, through the property block.
    void ApplyFlash(float amount, bool withColor);

    Runtime::MaterialPropertyBlock m_block;
};

} // namespace Game
