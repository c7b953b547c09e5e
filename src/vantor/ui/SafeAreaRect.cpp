/*
 * Stretches a rect over its parent, then shifts and resizes it by the insets in use.
 */
#include "vantor/ui/SafeAreaRect.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"

namespace Vantor
{

void SafeAreaRect::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SafeAreaRect, SafeAreaComponent>("Vantor");
}

void SafeAreaRect::Recalculate()
{
    const auto* found = calculator();
    auto* rect = Runtime::RectTransform::Of(Owner());
    if (!found || !rect)
        return;
    // With the anchors on the parent's corners the size delta is the difference from the parent's
    // size, and with this pivot the anchored position moves the lower left corner.
    rect->SetPivot({0, 0});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    const auto& insets = found->safeArea;
    const float left = useLeft ? insets.left : 0;
    const float right = useRight ? insets.right : 0;
    const float top = useTop ? insets.top : 0;
    const float bottom = useBottom ? insets.bottom : 0;
    const float sign = isInverseRect ? -1.0f : 1.0f;
    // Left 40 and right 20 give x 40 and a width delta of -60; inverse, they give -40 and 60.
    rect->SetAnchoredPosition({sign * left, sign * bottom});
    rect->SetSizeDelta({-sign * (left + right), -sign * (top + bottom)});
}

} // namespace Vantor
