/*
 * Works out offsets between the lower-left corners of nested rects; a missing parent rect throws.
 */
#include "vantor/ui/UiRectTools.h"

#include "base/Errors.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/ui/RectTransform.h"

namespace Vantor
{

namespace
{

const Runtime::RectTransform& ParentOf(const Runtime::RectTransform& rect)
{
    const auto* parent = rect.ParentRect();
    if (!parent)
        throw Base::ArgumentError("The rect " + rect.Owner().Name() + " has no UI rect for a parent");
    return *parent;
}

} // namespace

glm::vec2 UiRectTools::GetDisplacementFromSelfOrigin(const Runtime::RectTransform& rect)
{
    const auto parent = ParentOf(rect).rect();
    const auto own = rect.rect();
    const auto min = rect.anchorMin();
    const auto max = rect.anchorMax();
    const auto pivot = rect.pivot();
    // Anchor point minus pivot offset: a 50 wide rect in a 200 wide parent, anchors and pivot at
    // 0.5, gives 100 - 25 = 75.
    return {parent.width * (min.x + (max.x - min.x) * pivot.x) - own.width * pivot.x,
            parent.height * (min.y + (max.y - min.y) * pivot.y) - own.height * pivot.y};
}

glm::vec2 UiRectTools::GetDisplacementFromSelfOriginToParentOrigin(const Runtime::RectTransform& rect)
{
    // Needs two levels of parents, item to content and content to viewport; negating the sum
    // cancels both offsets.
    return -(GetDisplacementFromSelfOrigin(rect) + rect.anchoredPosition() +
             GetDisplacementFromSelfOrigin(ParentOf(rect)));
}

} // namespace Vantor
