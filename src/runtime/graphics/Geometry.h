#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Runtime
{

/// A colour as red, green, blue and alpha, each from 0 to 1.
using Color = glm::vec4;

/// A half-line: where it starts and, normalised, where it goes.
struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// An axis-aligned box by its centre and its full size.
struct Bounds
{
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    glm::vec3 Extents() const { return size * 0.5f; }
};

} // namespace Runtime
