/*
 * Builds a placed UI rect for a test: it creates the object in the world, puts it under its
 * parent, then adds the rect transform, copies the placement into it and returns that component.
 */
#include "support/UiRects.h"

namespace Testing
{

std::shared_ptr<Runtime::RectTransform> MakeRect(Runtime::World& world, const std::string& name,
                                                 Runtime::SceneObject& parent, const RectPlacement& placement)
{
    auto object = world.CreateObject(name);
    object->SetParent(&parent);
    auto rect = object->AddComponent<Runtime::RectTransform>();
    rect->SetAnchorMin(placement.anchorMin);
    rect->SetAnchorMax(placement.anchorMax);
    rect->SetPivot(placement.pivot);
    rect->SetSizeDelta(placement.sizeDelta);
    rect->SetAnchoredPosition(placement.anchoredPosition);
    return rect;
}

} // namespace Testing
