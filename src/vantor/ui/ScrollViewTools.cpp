/*
 * Works out the content position that brings an item to a chosen place of the viewport, and moves
 * the content there. Calls by justification become calls by index with an alignment, and those
 * look the item up and go on to the overloads that take an item. There the position is set first,
 * then clamped to the scroll range, and movement is stopped last. The position computed for one
 * axis keeps the content's present coordinate on the other.
 */
#include "vantor/ui/ScrollViewTools.h"

#include "base/Errors.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/ui/ScrollRect.h"
#include "vantor/ui/UiRectTools.h"

#include <algorithm>

namespace Vantor
{

using Alignment = ScrollViewTools::ScrollAlignment;

// One fraction serves either axis, so the names come in pairs: 1 is the top or right edge, 0 the
// bottom or left.
const Alignment Alignment::Top{1, 1};
const Alignment Alignment::Right{1, 1};
const Alignment Alignment::Middle{0.5f, 0.5f};
const Alignment Alignment::Center{0.5f, 0.5f};
const Alignment Alignment::Bottom{0, 0};
const Alignment Alignment::Left{0, 0};

namespace
{

// Throws when the scroll view has no content. ItemAt goes through here too, so a missing content
// is an error even where a missing item is not.
Runtime::RectTransform& ContentOf(const Runtime::ScrollRect& scrollView)
{
    const auto content = scrollView.content.Lock();
    if (!content)
        throw Base::InvalidStateError("The scroll view on " + scrollView.Owner().Name() + " has no content");
    return *content;
}

} // namespace

Alignment Alignment::From(HorizontalJustification justification)
{
    // `right`, and a value outside the enumeration, gives 1.
    const float anchor = justification == HorizontalJustification::left     ? 0.0f
                         : justification == HorizontalJustification::center ? 0.5f
                                                                            : 1.0f;
    return {anchor, anchor};
}

Alignment Alignment::From(VerticalJustification justification)
{
    // The enumeration counts from the top while the fraction grows upwards, so `top`, which is 0,
    // maps to 1.
    const float anchor = justification == VerticalJustification::top      ? 1.0f
                         : justification == VerticalJustification::middle ? 0.5f
                                                                          : 0.0f;
    return {anchor, anchor};
}

const Runtime::RectTransform* ScrollViewTools::ItemAt(const Runtime::ScrollRect& scrollView, int index)
{
    const auto& children = ContentOf(scrollView).Owner().Children();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number, and both bounds before the element is read. A destroyed child counts as missing
    // though it is still in the list.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size() || !children[index]->IsAlive())
        return nullptr;
    return Runtime::RectTransform::Of(*children[static_cast<std::size_t>(index)]);
}

glm::vec2 ScrollViewTools::GetPositionForHorizontalSnap(const Runtime::ScrollRect& scrollView,
                                                        const Runtime::RectTransform& item, ScrollAlignment alignment)
{
    const auto view = scrollView.viewRect().rect();
    // Adds the aligned point of the viewport and takes away the aligned point of the item. With a
    // displacement of -300, a viewport 400 wide, an item 100 wide and both anchors at 0.5, x is
    // -300 + 200 - 50 = -150.
    const float x = UiRectTools::GetDisplacementFromSelfOriginToParentOrigin(item).x +
                    alignment.viewportAnchor * view.width - alignment.itemAnchor * item.rect().width;
    return {x, ContentOf(scrollView).anchoredPosition().y};
}

glm::vec2 ScrollViewTools::GetPositionForVerticalSnap(const Runtime::ScrollRect& scrollView,
                                                      const Runtime::RectTransform& item, ScrollAlignment alignment)
{
    const auto view = scrollView.viewRect().rect();
    // The same sum with heights: a displacement of 200, a viewport of 600, an item of 80 and both
    // anchors at 1 give 200 + 600 - 80 = 720.
    const float y = UiRectTools::GetDisplacementFromSelfOriginToParentOrigin(item).y +
                    alignment.viewportAnchor * view.height - alignment.itemAnchor * item.rect().height;
    return {ContentOf(scrollView).anchoredPosition().x, y};
}

void ScrollViewTools::SnapHorizontalElement(Runtime::ScrollRect& scrollView, const Runtime::RectTransform& item,
                                            ScrollAlignment alignment)
{
    ContentOf(scrollView).SetAnchoredPosition(GetPositionForHorizontalSnap(scrollView, item, alignment));
    scrollView.CalculateLayoutInputHorizontal();
    // An item near an end of the content may ask for a position beyond the range; a normalized 1.2
    // is brought back to 1, and the item then stops short of its aligned place.
    scrollView.SetHorizontalNormalizedPosition(std::clamp(scrollView.horizontalNormalizedPosition(), 0.0f, 1.0f));
    // Ends any scrolling still under way, which would otherwise carry the content off the snapped
    // position.
    scrollView.StopMovement();
}

void ScrollViewTools::SnapVerticalElement(Runtime::ScrollRect& scrollView, const Runtime::RectTransform& item,
                                          ScrollAlignment alignment)
{
    ContentOf(scrollView).SetAnchoredPosition(GetPositionForVerticalSnap(scrollView, item, alignment));
    scrollView.CalculateLayoutInputVertical();
    // Read after the new position is set, so the clamp works on the snapped place and not on the
    // one before it.
    scrollView.SetVerticalNormalizedPosition(std::clamp(scrollView.verticalNormalizedPosition(), 0.0f, 1.0f));
    scrollView.StopMovement();
}

void ScrollViewTools::SnapHorizontalElement(Runtime::ScrollRect& scrollView, int index, ScrollAlignment alignment)
{
    // For a missing item the view is left wholly alone, and movement under way goes on.
    if (const auto* item = ItemAt(scrollView, index))
        SnapHorizontalElement(scrollView, *item, alignment);
}

void ScrollViewTools::SnapVerticalElement(Runtime::ScrollRect& scrollView, int index, ScrollAlignment alignment)
{
    if (const auto* item = ItemAt(scrollView, index))
        SnapVerticalElement(scrollView, *item, alignment);
}

void ScrollViewTools::SnapElement(Runtime::ScrollRect& scrollView, int index, HorizontalJustification justification)
{
    // The same fraction is used for viewport and item, so `center` puts the item's middle on the
    // viewport's middle.
    SnapHorizontalElement(scrollView, index, ScrollAlignment::From(justification));
}

void ScrollViewTools::SnapElement(Runtime::ScrollRect& scrollView, int index, VerticalJustification justification)
{
    SnapVerticalElement(scrollView, index, ScrollAlignment::From(justification));
}

} // namespace Vantor
