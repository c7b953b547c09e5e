/*
 * Works out a scale from the ratio of the screen to the reference resolution and writes it to the
 * canvas on the same object each Update. The canvas reads it in its LateUpdate, so a changed
 * screen size takes effect in the same frame.
 */
#include "runtime/ui/CanvasScaler.h"

#include "runtime/Application.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Runtime
{

float CanvasScaler::ScaleFor(glm::vec2 screen) const
{
    // Keeps zero out of the divisions and non-positive ratios out of the logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    const float width = screen.x / referenceResolution.x;
    const float height = screen.y / referenceResolution.y;
    switch (screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(width, height);
    case ScreenMatchMode::Shrink:
        return std::max(width, height);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Weighed in powers of two, so that halfway between a ratio of 2 and one of 0.5 is 1.
    const float weight = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a 1600 by 600 screen and an 800 by 600 reference the ratios are 2 and 1, so a weight of
    // 0.5 gives about 1.41, while Expand gives 1 and Shrink 2.
    return std::exp2(std::lerp(std::log2(width), std::log2(height), weight));
}

void CanvasScaler::Update()
{
    const auto canvas = Owner().GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || !Application::Exists())
        return;
    const auto& device = Application::Current().Device();
    canvas->scaleFactor = ScaleFor({static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)});
}

} // namespace Runtime
