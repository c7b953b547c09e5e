#pragma once

#include <glm/vec2.hpp>

namespace Runtime
{
class RectTransform;
}

namespace Vantor
{

/// Rect arithmetic for scrolling. The rect's parent must be a UI rect.
class UiRectTools
{
public:
    /// Where the rect's lower-left corner sits from its parent's lower-left corner when its anchored position is 0.
    static glm::vec2 GetDisplacementFromSelfOrigin(const Runtime::RectTransform& rect);
    /// For an item inside a scroll content: the content position that puts the item's lower-left corner on the
    /// viewport's lower-left corner.
    static glm::vec2 GetDisplacementFromSelfOriginToParentOrigin(const Runtime::RectTransform& rect);
};

} // namespace Vantor
