/*
 * Turns anchors, pivot, anchored position and size delta into rects and pivot positions. Sizes and
 * positions are worked out afresh by walking up the parents, so a query sees the parents' current
 * values. The setters store a value and then write the resulting local pivot into the object's
 * transform, which the scene reads. Changing the parent goes through the same path, after the
 * anchored position and scale have been adjusted.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/scene/SceneObject.h"

namespace Runtime
{

RectTransform* RectTransform::Of(const SceneObject& object)
{
    return object.GetComponent<RectTransform>().get();
}

void RectTransform::Awake()
{
    // Must be set before the call below, since Apply returns at once while it is false.
    m_placed = true;
    Apply();
}

void RectTransform::SetAnchorMin(glm::vec2 value)
{
    m_anchorMin = value;
    Apply();
}

void RectTransform::SetAnchorMax(glm::vec2 value)
{
    m_anchorMax = value;
    Apply();
}

void RectTransform::SetPivot(glm::vec2 value)
{
    m_pivot = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value)
{
    m_anchoredPosition = value;
    Apply();
}

void RectTransform::SetSizeDelta(glm::vec2 value)
{
    m_sizeDelta = value;
    Apply();
}

RectTransform* RectTransform::ParentRect() const
{
    const auto* parent = Owner().Parent();
    return parent ? Of(*parent) : nullptr;
}

// The size delta is added to the span of the anchors. With a parent 200 wide, anchors 0 and 1 and
// a size delta of -20, the width is 180, and a pivot of 0.5 puts the left edge at -90.
UiRect RectTransform::rect() const
{
    glm::vec2 size = m_sizeDelta;
    if (const auto* parent = ParentRect())
        size += parent->rect().Size() * (m_anchorMax - m_anchorMin);
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// For a parent 200 wide with pivot 0.5 (-100 to 100), both anchors at 1 and an anchored position
// of -10 give 90.
glm::vec2 RectTransform::LocalPivotPosition() const
{
    const auto* parent = ParentRect();
    if (!parent)
        return m_anchoredPosition;
    const UiRect area = parent->rect();
    // The anchors' reference point: between the two anchors, as far as the pivot is through the rect.
    const glm::vec2 reference = area.Min() + area.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    return reference + m_anchoredPosition;
}

glm::vec2 RectTransform::WorldPivot() const
{
    const glm::vec2 local = LocalPivotPosition();
    const SceneObject* parent = Owner().Parent();
    if (!parent)
        return local;
    const auto scale = parent->LossyScale();
    const auto* parentRect = ParentRect();
    // A parent without a UI rect still moves and scales this one; its plain world position stands
    // in for the pivot.
    const glm::vec2 origin = parentRect ? parentRect->WorldPivot() : glm::vec2(parent->Position());
    return origin + local * glm::vec2(scale.x, scale.y);
}

UiRect RectTransform::WorldRect() const
{
    const auto scale = Owner().LossyScale();
    const UiRect own = rect();
    const glm::vec2 min = WorldPivot() + own.Min() * glm::vec2(scale.x, scale.y);
    const glm::vec2 size = own.Size() * glm::vec2(scale.x, scale.y);
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::SetParent(SceneObject* parent, bool worldPositionStays)
{
    // Both values depend on the parent, so they must be read before the owner is moved.
    const glm::vec2 world = WorldPivot();
    const auto lossyScale = Owner().LossyScale();
    Owner().SetParent(parent);
    if (worldPositionStays && parent)
    {
        const auto parentScale = parent->LossyScale();
        auto& scale = Owner().GetTransform().localScale;
        // Divides out the new parent's scale so that the product stays the old world scale; an
        // axis the parent scales to 0 gets 0 instead of a division by zero.
        for (int axis = 0; axis < 3; ++axis)
            scale[axis] = parentScale[axis] != 0 ? lossyScale[axis] / parentScale[axis] : 0.0f;
        const auto* parentRect = ParentRect();
        const glm::vec2 origin = parentRect ? parentRect->WorldPivot() : glm::vec2(parent->Position());
        const glm::vec2 divisor(parentScale.x != 0 ? parentScale.x : 1.0f, parentScale.y != 0 ? parentScale.y : 1.0f);
        // A world pivot of 150 under an origin of 100 and a parent scale of 2 becomes 25.
        const glm::vec2 local = (world - origin) / divisor;
        // Back from where the pivot must sit to the anchored position that puts it there.
        m_anchoredPosition += local - LocalPivotPosition();
    }
    else if (worldPositionStays)
    {
        Owner().GetTransform().localScale = lossyScale;
        // Without a parent the local pivot is the anchored position itself, so this sets it to the
        // old world pivot.
        m_anchoredPosition += world - LocalPivotPosition();
    }
    Apply();
}

void RectTransform::Apply()
{
    // Scene data and the configuring code set the placement before the rect is on its object.
    if (!m_placed || !IsAlive())
        return;
    const auto pivot = LocalPivotPosition();
    auto& transform = Owner().GetTransform();
    transform.localPosition.x = pivot.x;
    transform.localPosition.y = pivot.y;
}

} // namespace Runtime
