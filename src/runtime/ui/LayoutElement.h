#pragma once

#include "runtime/scene/Component.h"

namespace Runtime
{

class RectTransform;

/// What a layout asks of an element: its sizes, -1 for "no opinion", after it has had the chance to work them out.
/// Of several elements on one object, the one with the highest priority that has an opinion wins.
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;

    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

/// An object that its parent's layout leaves where it is.
class ILayoutIgnorer
{
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

/// Sizes set by hand for the layout of the object.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer
{
public:
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }
    bool ignoreLayout() const override { return m_ignoreLayout; }

    void SetMinWidth(float value) { m_minWidth = value; }
    void SetPreferredWidth(float value) { m_preferredWidth = value; }
    void SetFlexibleWidth(float value) { m_flexibleWidth = value; }
    void SetMinHeight(float value) { m_minHeight = value; }
    void SetPreferredHeight(float value) { m_preferredHeight = value; }
    void SetFlexibleHeight(float value) { m_flexibleHeight = value; }
    void SetLayoutPriority(int value) { m_layoutPriority = value; }
    void SetIgnoreLayout(bool value) { m_ignoreLayout = value; }

private:
    float m_minWidth = -1;
    float m_preferredWidth = -1;
    float m_flexibleWidth = -1;
    float m_minHeight = -1;
    float m_preferredHeight = -1;
    float m_flexibleHeight = -1;
    int m_layoutPriority = 1;
    bool m_ignoreLayout = false;
};

/// The sizes that a layout takes for an object, from all its layout elements: the enabled ones, by priority; 0 when
/// none has an opinion. A preferred size is never below the minimum.
class LayoutUtility
{
public:
    static float GetMinWidth(const RectTransform& rect);
    static float GetPreferredWidth(const RectTransform& rect);
    static float GetFlexibleWidth(const RectTransform& rect);
    static float GetMinHeight(const RectTransform& rect);
    static float GetPreferredHeight(const RectTransform& rect);
    static float GetFlexibleHeight(const RectTransform& rect);
};

} // namespace Runtime
