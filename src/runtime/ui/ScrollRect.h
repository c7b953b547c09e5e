#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RectTransform.h"

namespace Runtime
{

/// A view that scrolls its content rect inside a viewport (its own rect when it has none). The normalized positions
/// run from 0 (the content's left or bottom edge at the view's) to 1 (its right or top edge at the view's); setting
/// one moves the content. A flung content keeps its velocity until it stops or is stopped.
class ScrollRect : public Component, public ILayoutElement
{
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    glm::vec2 velocity{0.0f};

    /// The viewport, or the scroll view's own rect.
    RectTransform& viewRect() const;
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    void StopMovement() { velocity = {0.0f, 0.0f}; }

    /// Takes the content's and the view's bounds as they stand now.
    void CalculateLayoutInputHorizontal() override { UpdateBounds(); }
    void CalculateLayoutInputVertical() override { UpdateBounds(); }
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return -1; }

    /// The content's rect in the view's own units, as last taken.
    UiRect contentBounds() const { return m_contentBounds; }

protected:
    void LateUpdate() override;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds() const;

    mutable UiRect m_viewBounds;
    mutable UiRect m_contentBounds;
};

} // namespace Runtime
