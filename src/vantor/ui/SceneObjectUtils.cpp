/*
 * Destroys the living children of a scene object through its world.
 */
#include "vantor/ui/SceneObjectUtils.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

#include <vector>

namespace Vantor
{

void SceneObjectUtils::DestroyAllChildren(Runtime::SceneObject* container)
{
    if (!container || !container->IsAlive())
        return;
    // Walks a copy, so the container's own list may change during the loop.
    for (const auto& child : std::vector(container->Children()))
        if (child->IsAlive())
            container->GetWorld().Destroy(*child);
}

} // namespace Vantor
