/*
 * Resolves the size a layout should use for an object by polling the layout elements among its
 * components. Each public getter passes one ILayoutElement accessor to a shared search. The search
 * never calls the CalculateLayoutInput methods, so elements that compute their sizes must have
 * done so beforehand.
 */
#include "runtime/ui/LayoutElement.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace Runtime
{

namespace
{

// Two elements of priority 1 offering 100 and 140 give 140. One of priority 2 offering 50 then
// overrides both, but with -1 it changes nothing.
template <class Property>
float GetLayoutProperty(const RectTransform& rect, Property property, float fallback)
{
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (const auto& component : rect.Owner().Components())
    {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element || !component->IsActiveAndEnabled())
            continue;
        const int own = element->layoutPriority();
        if (own < priority)
            continue;
        const float size = (element->*property)();
        // Tested before the priority is raised, so an element without an opinion does not shut out
        // those of lower priority.
        if (size < 0)
            continue;
        if (own > priority)
        {
            value = size;
            priority = own;
        }
        else
            value = std::max(value, size);
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinWidth(const RectTransform& rect)
{
    return GetLayoutProperty(rect, &ILayoutElement::minWidth, 0);
}

float LayoutUtility::GetPreferredWidth(const RectTransform& rect)
{
    // A minimum of 120 with a preferred width of 80 gives 120.
    return std::max(GetMinWidth(rect), GetLayoutProperty(rect, &ILayoutElement::preferredWidth, 0));
}

float LayoutUtility::GetFlexibleWidth(const RectTransform& rect)
{
    return GetLayoutProperty(rect, &ILayoutElement::flexibleWidth, 0);
}

float LayoutUtility::GetMinHeight(const RectTransform& rect)
{
    return GetLayoutProperty(rect, &ILayoutElement::minHeight, 0);
}

float LayoutUtility::GetPreferredHeight(const RectTransform& rect)
{
    return std::max(GetMinHeight(rect), GetLayoutProperty(rect, &ILayoutElement::preferredHeight, 0));
}

float LayoutUtility::GetFlexibleHeight(const RectTransform& rect)
{
    return GetLayoutProperty(rect, &ILayoutElement::flexibleHeight, 0);
}

} // namespace Runtime
