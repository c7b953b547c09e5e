#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace Runtime
{
class RectTransform;
class ScrollRect;
} // namespace Runtime

namespace Vantor
{

enum class HorizontalJustification : std::int32_t
{
    left = 0,
    center = 1,
    right = 2,
};

enum class VerticalJustification : std::int32_t
{
    top = 0,
    middle = 1,
    bottom = 2,
};

/// Scrolls a scroll view so that an item of its content sits at a chosen place of the viewport. An index names the
/// content's child at that position; a child that is no UI rect, or none at the index, counts as missing and
/// snapping to it does nothing.
class ScrollViewTools
{
public:
    /// The fractions of the viewport's and the item's size that coincide after a snap.
    struct ScrollAlignment
    {
        float viewportAnchor = 0;
        float itemAnchor = 0;

        static ScrollAlignment From(HorizontalJustification justification);
        static ScrollAlignment From(VerticalJustification justification);
        static const ScrollAlignment Top;
        static const ScrollAlignment Right;
        static const ScrollAlignment Middle;
        static const ScrollAlignment Center;
        static const ScrollAlignment Bottom;
        static const ScrollAlignment Left;
    };

    static void SnapElement(Runtime::ScrollRect& scrollView, int index, HorizontalJustification justification);
    static void SnapElement(Runtime::ScrollRect& scrollView, int index, VerticalJustification justification);
    static void SnapHorizontalElement(Runtime::ScrollRect& scrollView, int index, ScrollAlignment alignment);
    static void SnapHorizontalElement(Runtime::ScrollRect& scrollView, const Runtime::RectTransform& item,
                                      ScrollAlignment alignment);
    static void SnapVerticalElement(Runtime::ScrollRect& scrollView, int index, ScrollAlignment alignment);
    static void SnapVerticalElement(Runtime::ScrollRect& scrollView, const Runtime::RectTransform& item,
                                    ScrollAlignment alignment);
    static glm::vec2 GetPositionForHorizontalSnap(const Runtime::ScrollRect& scrollView,
                                                  const Runtime::RectTransform& item, ScrollAlignment alignment);
    static glm::vec2 GetPositionForVerticalSnap(const Runtime::ScrollRect& scrollView,
                                                const Runtime::RectTransform& item, ScrollAlignment alignment);

    /// The content's child at the index when it is a UI rect; none otherwise.
    static const Runtime::RectTransform* ItemAt(const Runtime::ScrollRect& scrollView, int index);
};

} // namespace Vantor
