#pragma once

#include <glm/vec2.hpp>

namespace Runtime
{

/// What a pointer event tells its handler.
struct PointerEventData
{
    /// Where the pointer is now, in screen pixels from the lower left.
    glm::vec2 position{0.0f};
    /// Where it went down.
    glm::vec2 pressPosition{0.0f};
};

/// A component that takes clicks: a press and a release over the same handler. The handler of a graphic hit by the
/// pointer is the first component that takes clicks on the graphic's object or above it.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace Runtime
