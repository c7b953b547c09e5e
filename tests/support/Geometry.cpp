/*
 * Builds small triangle meshes for navigation tests by handing corner lists and triangle indices
 * to a NavigationGeometry. The helpers add to the geometry they are given, while Field starts one
 * of its own and combines them.
 */
#include "support/Geometry.h"

#include <cmath>

namespace Testing
{

void AddQuad(Runtime::NavigationGeometry& geometry, float x0, float z0, float x1, float z1, int area, float y)
{
    // The order 0, 2, 1 gives a normal toward +y as long as x0 < x1 and z0 < z1; swapping one pair
    // turns the face down.
    geometry.Add({{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {0, 2, 1, 0, 3, 2}, area);
}

void AddBox(Runtime::NavigationGeometry& geometry, glm::vec3 a, glm::vec3 b)
{
    // Corners 0 to 3 are the ring at a.y and 4 to 7 the same ring at b.y. The faces point outward
    // only if `a` is the lower corner on each axis.
    geometry.Add(
        {{a.x, a.y, a.z},
         {b.x, a.y, a.z},
         {b.x, a.y, b.z},
         {a.x, a.y, b.z},
         {a.x, b.y, a.z},
         {b.x, b.y, a.z},
         {b.x, b.y, b.z},
         {a.x, b.y, b.z}},
        {4, 6, 5, 4, 7, 6, 0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
}

void AddStrip(Runtime::NavigationGeometry& geometry, glm::vec3 from, float degrees, float length, float width)
{
    const float radians = degrees * 3.14159265f / 180;
    const glm::vec3 along(std::cos(radians), 0, std::sin(radians));
    // This is `along` turned by a quarter. At 0 degrees from the origin, length 10 and width 2
    // give the corners (0, 0, -1), (10, 0, -1), (10, 0, 1) and (0, 0, 1).
    const glm::vec3 across(-along.z, 0, along.x);
    const glm::vec3 half = across * (width / 2);
    const glm::vec3 end = from + along * length;
    // Wound so that the face points up whichever way the strip heads.
    geometry.Add({from - half, end - half, end + half, from + half}, {0, 2, 1, 0, 3, 2});
}

Runtime::NavigationGeometry Field(float size, bool block)
{
    Runtime::NavigationGeometry geometry;
    AddQuad(geometry, 0, 0, size, size);
    if (block)
        AddBox(geometry, {4, 0, 3}, {6, 2, 7});
    return geometry;
}

} // namespace Testing
