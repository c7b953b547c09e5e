/*
 * Finds the closest collider along a ray by testing those of the world one by one, and registers
 * the collider types.
 */
#include "runtime/physics/Physics.h"

#include "runtime/physics/Collider.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Runtime
{

std::optional<RaycastHit> Physics::Raycast(const World& world, Ray ray, float maxDistance, int layerMask)
{
    const float length = glm::length(ray.direction);
    // The negated test catches a NaN length as well as zero.
    if (!(length > 0.0f) || !std::isfinite(length))
        return std::nullopt;
    // Makes distances come out in world units, whatever length the caller's direction had; the
    // sphere test depends on it too.
    ray.direction /= length;
    std::optional<RaycastHit> nearest;
    for (auto& collider : world.FindObjectsOfType<Collider>())
    {
        const int layer = collider->Owner().Layer();
        // The range check comes before the shift, which is undefined for a negative count or one
        // above 31.
        if (!collider->Enabled() || layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) >> layer & 1u) == 0)
            continue;
        const auto distance = collider->Raycast(ray, maxDistance);
        // Strictly less, so the collider found earlier keeps a tie.
        if (distance && (!nearest || *distance < nearest->distance))
            nearest = RaycastHit{collider, ray.GetPoint(*distance), *distance};
    }
    return nearest;
}

void RegisterPhysicsTypes()
{
    auto& registry = TypeRegistry::Instance();
    registry.Register<Collider, Component>("Runtime");
    registry.Register<BoxCollider, Collider>("Runtime");
    registry.Register<SphereCollider, Collider>("Runtime");
    registry.Register<PlaneCollider, Collider>("Runtime");
}

} // namespace Runtime
