#pragma once

#include "runtime/graphics/Geometry.h"

#include <limits>
#include <memory>
#include <optional>

namespace Runtime
{

class Collider;
class World;

/// Where a ray met a collider.
struct RaycastHit
{
    std::shared_ptr<Collider> collider;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

/// Queries against the colliders of a world.
class Physics
{
public:
    /// Every layer but "Ignore Raycast" (2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    /// The nearest hit of an enabled collider on an active object whose layer is in `layerMask`, within
    /// `maxDistance`; none for a ray without direction. Ties go to the collider made first.
    static std::optional<RaycastHit> Raycast(const World& world, Ray ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = DefaultRaycastLayers);
};

/// Registers the colliders for scene data. The runtime's type registration calls it.
void RegisterPhysicsTypes();

} // namespace Runtime
