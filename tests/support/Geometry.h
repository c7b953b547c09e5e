#pragma once

#include "runtime/navigation/NavigationMesh.h"

#include <glm/vec3.hpp>

namespace Testing
{

/// A flat quad from (x0, z0) to (x1, z1) at height `y`, facing up.
void AddQuad(Runtime::NavigationGeometry& geometry, float x0, float z0, float x1, float z1, int area = 0, float y = 0);

/// A closed box between two corners, its faces wound outward.
void AddBox(Runtime::NavigationGeometry& geometry, glm::vec3 a, glm::vec3 b);

/// A flat strip on the ground from `from`, `length` long and `width` wide, heading `degrees` from +x toward +z.
void AddStrip(Runtime::NavigationGeometry& geometry, glm::vec3 from, float degrees, float length, float width);

/// Ground from (0, 0) to (size, size), with a block from (4, 0, 3) to (6, 2, 7) on it when asked.
Runtime::NavigationGeometry Field(float size, bool block);

} // namespace Testing
