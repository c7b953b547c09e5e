#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>

namespace Runtime
{

/// An area of a UI rect in its own units: the corner with the least coordinates and the size.
struct UiRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    bool Contains(glm::vec2 point) const
    {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// The placement of a UI object inside its parent's rect, as UI layouts describe it: anchors (min and max, fractions
/// of the parent's rect), a pivot (a fraction of the object's own rect), the anchored position (from the anchors'
/// reference point to the pivot) and the size delta (what the size adds to the anchors' span). The object's rect, and
/// where its pivot sits, follow from these and the parent's rect whenever they are asked for; the object's transform
/// is kept at that pivot, so that its world position is the UI's. An object without a UI rect parent (a root canvas)
/// takes its size from the size delta alone.
class RectTransform : public Component
{
public:
    glm::vec2 anchorMin() const { return m_anchorMin; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec2 anchoredPosition() const { return m_anchoredPosition; }
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);

    /// The rect in this object's own units, relative to its pivot.
    UiRect rect() const;
    /// The parent's UI rect, or none for a root.
    RectTransform* ParentRect() const;
    /// Where the pivot sits in the parent's own units (relative to the parent's pivot).
    glm::vec2 LocalPivotPosition() const;
    /// Where the pivot sits in world units.
    glm::vec2 WorldPivot() const;
    /// The rect in world units (scales applied, rotations ignored, as flat UI has none).
    UiRect WorldRect() const;

    /// Moves the object under `parent` (none for a root); with `worldPositionStays` its anchored position changes so
    /// that its pivot stays where it was in the world.
    void SetParent(SceneObject* parent, bool worldPositionStays);

    /// The UI rect on the object; none when it has none.
    static RectTransform* Of(const SceneObject& object);

protected:
    void Awake() override;

private:
    void Apply();

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};
    bool m_placed = false;
};

} // namespace Runtime
