#pragma once

#include "runtime/graphics/Geometry.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Runtime
{

/// A shape on an object that rays can hit. It moves, turns and scales with its object; a disabled collider, or one
/// on an inactive object, is hit by nothing.
class Collider : public Component
{
public:
    /// The distance along `ray` (whose direction is normalised) at which it enters the shape, when that is within
    /// `maxDistance`. A ray that starts inside a box or a sphere hits nothing there, as the engine has it.
    virtual std::optional<float> Raycast(const Ray& ray, float maxDistance) const = 0;
};

/// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider
{
public:
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    BOOST_DESCRIBE_CLASS(BoxCollider, (Collider), (center, size), (), ())
};

/// A ball of `radius` around `center`, in the object's space; the largest axis of the object's scale scales it.
class SphereCollider : public Collider
{
public:
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    BOOST_DESCRIBE_CLASS(SphereCollider, (Collider), (center, radius), (), ())
};

/// A flat rectangle of `size` through the object's origin, facing the object's up axis (+y), as the built-in plane
/// is: 10 by 10 units before the object's scale. Rays hit it from its front only.
class PlaneCollider : public Collider
{
public:
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;

    glm::vec2 size{10.0f, 10.0f};
    BOOST_DESCRIBE_CLASS(PlaneCollider, (Collider), (size), (), ())
};

} // namespace Runtime
