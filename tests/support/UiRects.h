#pragma once

#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace Testing
{

/// Where a UI rect sits in its parent: by default a 100 × 100 square at the parent's centre.
struct RectPlacement
{
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

/// A new object `name` under `parent`, with a rect transform placed so.
std::shared_ptr<Runtime::RectTransform> MakeRect(Runtime::World& world, const std::string& name,
                                                 Runtime::SceneObject& parent, const RectPlacement& placement = {});

} // namespace Testing
