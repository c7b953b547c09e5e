/*
 * Intersects rays with boxes, spheres and flat rectangles that follow their object's transform.
 * The box and the plane bring the ray into the object's space through ToLocal(), while the sphere
 * is tested in world space. Each test yields the distance to the entry point, and Within() has the
 * last word on whether it lies between 0 and the maximum.
 */
#include "runtime/physics/Collider.h"

#include "runtime/scene/SceneObject.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Runtime
{

namespace
{

// The ray in the object's own space, where the shape is simple; distances along it stay those of the world when the
// direction is not normalised again, since the map from object to world space is linear.
Ray ToLocal(const SceneObject& object, const Ray& ray, glm::vec3 scale)
{
    // Undoes the transform in reverse: translation, rotation, scale. At scale 2, a ray from z =
    // -10 along +z becomes origin -5 and direction 0.5; it meets a unit box's face at -0.5 after
    // 4.5 / 0.5 = 9, the distance in the world.
    const glm::quat inverse = glm::inverse(object.Rotation());
    const auto divide = [](glm::vec3 v, glm::vec3 s) {
        return glm::vec3(s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f);
    };
    return {divide(inverse * (ray.origin - object.Position()), scale), divide(inverse * ray.direction, scale)};
}

std::optional<float> Within(float distance, float maxDistance)
{
    // A NaN distance fails both comparisons and counts as a miss.
    if (distance >= 0.0f && distance <= maxDistance)
        return distance;
    return std::nullopt;
}

} // namespace

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const
{
    const SceneObject& object = Owner();
    const glm::vec3 scale = object.LossyScale();
    if (scale.x == 0 || scale.y == 0 || scale.z == 0)
        return std::nullopt;
    const Ray local = ToLocal(object, ray, scale);
    const glm::vec3 low = center - size * 0.5f;
    const glm::vec3 high = center + size * 0.5f;
    // The ray is inside the box where its stretches between the three pairs of faces overlap;
    // enter is the latest entry so far and leave the earliest exit.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to these faces never crosses them, and dividing by zero could give NaN.
        // It misses unless it already runs between them.
        if (local.direction[axis] == 0.0f)
        {
            if (local.origin[axis] < low[axis] || local.origin[axis] > high[axis])
                return std::nullopt;
            continue;
        }
        float near = (low[axis] - local.origin[axis]) / local.direction[axis];
        float far = (high[axis] - local.origin[axis]) / local.direction[axis];
        // A ray running toward the negative side meets the high face first; a negative scale turns
        // the local direction in the same way.
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return std::nullopt;
    }
    if (enter < 0.0f)
        return std::nullopt; // starts inside, or the box is behind
    return Within(enter, maxDistance);
}

std::optional<float> SphereCollider::Raycast(const Ray& ray, float maxDistance) const
{
    const SceneObject& object = Owner();
    const glm::vec3 scale = glm::abs(object.LossyScale());
    // The radius grows with the largest axis, while the centre below is scaled axis by axis, signs
    // included.
    const float worldRadius = radius * std::max({scale.x, scale.y, scale.z});
    const glm::vec3 worldCenter = object.Position() + object.Rotation() * (object.LossyScale() * center);
    const glm::vec3 toCenter = worldCenter - ray.origin;
    const float along = glm::dot(toCenter, ray.direction);
    // Squared distance from the centre to the ray's line, by Pythagoras; this relies on a
    // normalised direction. With the centre 10 ahead and 3 aside, the gap is 9; a radius of 5
    // gives 10 - sqrt(25 - 9) = 6.
    const float squaredGap = glm::dot(toCenter, toCenter) - along * along;
    const float squaredRadius = worldRadius * worldRadius;
    // The second test rejects a start inside the ball. A ball behind the ray gives a negative
    // distance, which Within() drops.
    if (squaredGap > squaredRadius || glm::dot(toCenter, toCenter) < squaredRadius)
        return std::nullopt;
    return Within(along - std::sqrt(squaredRadius - squaredGap), maxDistance);
}

std::optional<float> PlaneCollider::Raycast(const Ray& ray, float maxDistance) const
{
    const SceneObject& object = Owner();
    const glm::vec3 scale = object.LossyScale();
    if (scale.x == 0 || scale.z == 0)
        return std::nullopt;
    // A flat shape has no thickness to scale, so a y scale of 0 is replaced by 1 to keep the ray's
    // height.
    const Ray local = ToLocal(object, ray, {scale.x, scale.y != 0 ? scale.y : 1.0f, scale.z});
    // Coming down onto the front means the local height falls.
    if (local.direction.y >= 0.0f || local.origin.y < 0.0f)
        return std::nullopt;
    // The direction falls here, so the divisor is not zero: from height 4 at -0.5 per unit the
    // plane is 8 away.
    const float distance = -local.origin.y / local.direction.y;
    const glm::vec3 point = local.origin + local.direction * distance;
    if (std::abs(point.x) > size.x * 0.5f || std::abs(point.z) > size.y * 0.5f)
        return std::nullopt;
    return Within(distance, maxDistance);
}

} // namespace Runtime
