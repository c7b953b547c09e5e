/*
 * Builds navigation meshes from small hand-made geometry and queries them for paths, nearest
 * points and slides along the surface. Expected positions follow from the geometry and the agent's
 * radius, since the walkable surface ends that radius short of obstacles. Failure is part of what
 * is checked: a query that finds nothing reports so in its result, whereas malformed geometry or
 * settings throw from Build.
 */
#include "runtime/navigation/NavigationMesh.h"

#include "base/Errors.h"
#include "support/Geometry.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <limits>

namespace
{

// A 10 m square of ground with a 2 m by 4 m block in its middle.
std::shared_ptr<Runtime::NavigationMesh> GroundWithBlock()
{
    return Runtime::NavigationMesh::Build(Testing::Field(10, true));
}

// Height is ignored and the bounds are strict, so a point on the block's face counts as outside.
bool InsideBlock(const glm::vec3& p)
{
    return p.x > 4 && p.x < 6 && p.z > 3 && p.z < 7;
}

} // namespace

TEST(NavigationMesh, APathGoesAroundAnObstacleKeepingTheAgentsRadiusAway)
{
    const auto mesh = GroundWithBlock();
    ASSERT_GT(mesh->PolygonCount(), 0);
    Runtime::NavigationPath path;
    ASSERT_TRUE(mesh->CalculatePath({2, 0, 5}, {8, 0, 5}, Runtime::AllAreas, path));
    EXPECT_EQ(path.status, Runtime::PathStatus::PathComplete);
    // Start, end and at least one bend between them.
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the block";
    EXPECT_NEAR(glm::distance(path.corners.front(), glm::vec3(2, 0, 5)), 0, 0.05);
    EXPECT_NEAR(glm::distance(path.corners.back(), glm::vec3(8, 0, 5)), 0, 0.05);
    // Checks the legs as well as the corners, because two corners outside the block can still have
    // a line between them that cuts through it.
    for (std::size_t at = 0; at + 1 < path.corners.size(); ++at)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InsideBlock(glm::mix(path.corners[at], path.corners[at + 1], t))) << "leg " << at;
    for (const auto& corner : path.corners)
    {
        // Gives, by axis, how far the corner lies beyond the nearer face, negative when it is
        // between the faces. Clamping at zero and taking the length yields the distance to the
        // block: (3.5, 5) gives (0.5, -2), then (0.5, 0), so 0.5.
        const glm::vec2 outside =
            glm::max(glm::vec2(4 - corner.x, 3 - corner.z), glm::vec2(corner.x - 6, corner.z - 7));
        EXPECT_GT(glm::length(glm::max(outside, glm::vec2(0))), 0.4f) << corner.x << ", " << corner.z;
    }
}

TEST(NavigationMesh, FindsTheNearestPointWithinADistanceAndNothingBeyondIt)
{
    const auto mesh = GroundWithBlock();
    // The ground is 1 m straight below, so a reach of 1.5 finds it and the reach of 0.5 further
    // down does not.
    const auto above = mesh->SamplePosition({2, 1, 2}, 1.5f, Runtime::AllAreas);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->position.y, 0, 0.05);
    EXPECT_NEAR(above->distance, 1, 0.05);
    EXPECT_TRUE(mesh->SamplePosition({2, 0, 2}, 0.1f, Runtime::AllAreas));
    EXPECT_FALSE(mesh->SamplePosition({2, 1, 2}, 0.5f, Runtime::AllAreas));
    EXPECT_FALSE(mesh->SamplePosition({5, 0, 5}, 0.1f, Runtime::AllAreas)) << "inside the block";
    EXPECT_FALSE(mesh->SamplePosition({20, 0, 20}, 1, Runtime::AllAreas));

    Runtime::NavigationPath path;
    // An end that is off the mesh makes the path invalid. It is not shortened to a partial one, as
    // happens when both ends lie on the mesh but are not connected.
    EXPECT_FALSE(mesh->CalculatePath({2, 0, 5}, {30, 0, 5}, Runtime::AllAreas, path)) << "the end is off the mesh";
    EXPECT_EQ(path.status, Runtime::PathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavigationMesh, AnAreaMaskKeepsQueriesToItsAreas)
{
    Runtime::NavigationGeometry geometry;
    Testing::AddQuad(geometry, 0, 0, 5, 10, 0);
    // The last argument is the area, and a mask selects area n by bit n. The right half is area 3,
    // so 1 << 3 finds it and 1 << 0 does not.
    Testing::AddQuad(geometry, 5, 0, 10, 10, 3);
    const auto mesh = Runtime::NavigationMesh::Build(geometry);

    const auto hit = mesh->SamplePosition({8, 0, 5}, 0.5f, Runtime::AllAreas);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->area, 3);
    EXPECT_FALSE(mesh->SamplePosition({8, 0, 5}, 0.5f, 1 << 0));
    EXPECT_TRUE(mesh->SamplePosition({8, 0, 5}, 0.5f, 1 << 3));

    Runtime::NavigationPath path;
    EXPECT_TRUE(mesh->CalculatePath({2, 0, 5}, {8, 0, 5}, Runtime::AllAreas, path));
    EXPECT_EQ(path.status, Runtime::PathStatus::PathComplete);
    EXPECT_FALSE(mesh->CalculatePath({2, 0, 5}, {8, 0, 5}, 1 << 0, path));
}

TEST(NavigationMesh, AnUnreachableEndGivesAPartialPathToTheNearestPoint)
{
    Runtime::NavigationGeometry geometry;
    Testing::AddQuad(geometry, 0, 0, 4, 4);
    Testing::AddQuad(geometry, 6, 0, 10, 4);
    const auto mesh = Runtime::NavigationMesh::Build(geometry);
    Runtime::NavigationPath path;
    // True does not mean that the end was reached: a partial path also counts as found, so callers
    // have to look at the status. The 2 m gap between the quads cannot be crossed.
    EXPECT_TRUE(mesh->CalculatePath({1, 0, 2}, {9, 0, 2}, Runtime::AllAreas, path));
    EXPECT_EQ(path.status, Runtime::PathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 4);
}

TEST(NavigationMesh, SlidesAlongTheSurfaceAndStopsAtItsEdge)
{
    const auto mesh = GroundWithBlock();
    const auto moved = mesh->MoveAlongSurface({2, 0, 5}, {5, 0, 5}, Runtime::AllAreas);
    ASSERT_TRUE(moved);
    // The block's face is at x = 4 and the radius is 0.5, so the slide stops near 3.5.
    EXPECT_NEAR(moved->x, 3.5f, 0.15f) << "held the agent's radius before the block";
    EXPECT_FALSE(mesh->MoveAlongSurface({20, 0, 5}, {25, 0, 5}, Runtime::AllAreas));
}

TEST(NavigationMesh, RefusesMalformedGeometryAndFindsNothingWithoutAny)
{
    Runtime::NavigationGeometry bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 is one past the two vertices.
    bad.indices = {0, 1, 2};
    EXPECT_THROW(Runtime::NavigationMesh::Build(bad), Base::ArgumentError);
    Runtime::NavigationGeometry badArea;
    Testing::AddQuad(badArea, 0, 0, 1, 1, 16);
    EXPECT_THROW(Runtime::NavigationMesh::Build(badArea), Base::ArgumentError);
    Runtime::NavigationGeometry ground;
    Testing::AddQuad(ground, 0, 0, 1, 1);
    EXPECT_THROW(Runtime::NavigationMesh::Build(ground, {.cellSize = 0}), Base::ArgumentError);

    // No geometry at all is valid input: it gives a mesh without polygons, whose queries find
    // nothing.
    const auto empty = Runtime::NavigationMesh::Build({});
    EXPECT_EQ(empty->PolygonCount(), 0);
    Runtime::NavigationPath path;
    EXPECT_FALSE(empty->CalculatePath({0, 0, 0}, {1, 0, 1}, Runtime::AllAreas, path));
    EXPECT_FALSE(empty->SamplePosition({0, 0, 0}, 10, Runtime::AllAreas));
}

TEST(NavigationMesh, QueriesFromFarAwayOrWithoutBoundsEndAndFindOnlyWhatIsThere)
{
    const auto mesh = GroundWithBlock();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto anywhere = mesh->SamplePosition({2, 1, 2}, inf, Runtime::AllAreas);
    ASSERT_TRUE(anywhere);
    EXPECT_NEAR(anywhere->position.y, 0, 0.05);
    // The mesh is nominally within 1e38 of this point, but squaring 1e30 overflows a float, so a
    // squared distance would be infinite. The query has to end with nothing found.
    EXPECT_FALSE(mesh->SamplePosition({1e30f, 0, 0}, 1e38f, Runtime::AllAreas));
    // NaN compares false with everything, so a check written as "too far away" would not catch it.
    EXPECT_FALSE(mesh->SamplePosition({nan, 0, 0}, 1, Runtime::AllAreas));
    Runtime::NavigationPath path;
    EXPECT_FALSE(mesh->CalculatePath({nan, 0, 5}, {8, 0, 5}, Runtime::AllAreas, path));
    EXPECT_FALSE(mesh->CalculatePath({2, 0, 5}, {-1e30f, 0, 5}, Runtime::AllAreas, path));
    EXPECT_FALSE(mesh->MoveAlongSurface({2, 0, 5}, {inf, 0, 5}, Runtime::AllAreas));
}
