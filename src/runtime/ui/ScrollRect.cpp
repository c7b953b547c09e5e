/*
 * Converts between a content rect's place and a normalized scroll position, and moves flung
 * content frame by frame. Both bounds are taken in the view's own units, relative to its pivot,
 * and kept in mutable members so that const queries can refresh them. Reading or setting a
 * normalized position refreshes them first, while the content bounds accessor returns what was
 * last taken. Movement goes through the content's anchored position.
 */
#include "runtime/ui/ScrollRect.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

#include <cmath>

namespace Runtime
{

RectTransform& ScrollRect::viewRect() const
{
    if (const auto view = viewport.Lock())
        return *view;
    const auto own = Owner().GetComponent<RectTransform>();
    if (!own)
        throw Base::InvalidStateError("The scroll view on " + Owner().Name() + " has no UI rect");
    return *own;
}

void ScrollRect::UpdateBounds() const
{
    const auto& view = viewRect();
    m_viewBounds = view.rect();
    const auto target = content.Lock();
    if (!target)
    {
        m_contentBounds = {};
        return;
    }
    // The content's world rect in the view's own units, measured from the view's pivot.
    const auto scale = view.Owner().LossyScale();
    // A zero scale is replaced by 1 to keep the divisions below finite.
    const glm::vec2 viewScale(scale.x != 0 ? scale.x : 1.0f, scale.y != 0 ? scale.y : 1.0f);
    const UiRect world = target->WorldRect();
    const glm::vec2 min = (world.Min() - view.WorldPivot()) / viewScale;
    m_contentBounds = {min.x, min.y, world.width / viewScale.x, world.height / viewScale.y};
}

// With content 300 wide, a view 100 wide and the content's left edge 50 left of the view's, the
// result is 50 / 200 = 0.25.
float ScrollRect::NormalizedPosition(int axis) const
{
    UpdateBounds();
    const float contentSize = m_contentBounds.Size()[axis];
    const float viewSize = m_viewBounds.Size()[axis];
    const float contentMin = m_contentBounds.Min()[axis];
    const float viewMin = m_viewBounds.Min()[axis];
    // Content that fits has no range to divide by, so the answer is one of the two ends.
    if (contentSize <= viewSize || std::abs(contentSize - viewSize) < 1e-5f)
        return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    const auto target = content.Lock();
    if (!target)
        return;
    UpdateBounds();
    const float hidden = m_contentBounds.Size()[axis] - m_viewBounds.Size()[axis];
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's edge 50 below the
    // view's.
    const float wantedMin = m_viewBounds.Min()[axis] - value * hidden;
    const float shiftInView = wantedMin - m_contentBounds.Min()[axis];
    // Shifts of up to 0.01 view units count as already in place.
    if (std::abs(shiftInView) <= 0.01f)
        return;
    // From the view's units to those of the content's parent.
    const float viewScale = viewRect().Owner().LossyScale()[axis];
    const auto* parent = target->Owner().Parent();
    const float parentScale = parent ? parent->LossyScale()[axis] : 1.0f;
    auto position = target->anchoredPosition();
    // If the parent's scale is 0 on this axis, no shift could be expressed, and the position
    // stays.
    position[axis] += parentScale != 0 ? shiftInView * viewScale / parentScale : 0.0f;
    target->SetAnchoredPosition(position);
    velocity[axis] = 0;
    // Taken again so that contentBounds() shows the content after the move.
    UpdateBounds();
}

void ScrollRect::LateUpdate()
{
    const auto target = content.Lock();
    if (!target || velocity == glm::vec2(0.0f))
        return;
    // The fling slows as the engine's default deceleration rate has it: to 13.5% of its speed a second.
    const float delta = static_cast<float>(GetWorld().GetClock().UnscaledDeltaTime());
    auto position = target->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis)
    {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
            velocity[axis] = 0;
        position[axis] += velocity[axis] * delta;
        // The power makes the slowing independent of the frame rate: two steps of half a second
        // multiply to the same 0.135 as one of a second.
        velocity[axis] *= std::pow(0.135f, delta);
        // Decay alone only approaches 0; the cut-off ends the fling and lets the early return
        // above take effect.
        if (std::abs(velocity[axis]) < 1)
            velocity[axis] = 0;
    }
    target->SetAnchoredPosition(position);
}

} // namespace Runtime
