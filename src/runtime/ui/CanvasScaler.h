#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/enum.hpp>
#include <glm/vec2.hpp>

namespace Runtime
{

/// Scales the root canvas on its object so that UI laid out for `referenceResolution` fits the screen. Each frame it
/// sets the canvas's `scaleFactor`, which the canvas applies at the end of the frame.
class CanvasScaler : public Component
{
public:
    enum class ScreenMatchMode
    {
        /// Between the width's and the height's ratio, by `matchWidthOrHeight`: 0 the width, 1 the height.
        MatchWidthOrHeight,
        /// The smaller ratio, so that the whole reference area shows.
        Expand,
        /// The larger ratio, so that the reference area fills the screen.
        Shrink,
    };
    BOOST_DESCRIBE_NESTED_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0;

    /// The canvas scale for a screen of that size in pixels; 1 while either size is not positive.
    float ScaleFor(glm::vec2 screen) const;

protected:
    void Update() override;
};

} // namespace Runtime
