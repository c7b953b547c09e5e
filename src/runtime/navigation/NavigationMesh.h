#pragma once

#include "base/Object.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Runtime
{

/// The agent that a navigation mesh is built for, and how finely the scene is sampled. Lengths in metres, the slope
/// in degrees.
struct NavigationBuildSettings
{
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.1f;
    /// Fine, so that the mesh lies within a few centimetres of the ground it was built from.
    float cellHeight = 0.02f;
};
BOOST_DESCRIBE_STRUCT(NavigationBuildSettings, (), (agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight))

/// Triangles of the scene in world space, each with the area it belongs to (0 to 15; 0 when `areas` is empty).
struct NavigationGeometry
{
    std::vector<glm::vec3> vertices;
    std::vector<int> indices; // three a triangle
    std::vector<int> areas;   // one a triangle, or none

    void Add(const std::vector<glm::vec3>& meshVertices, const std::vector<int>& meshIndices, int area = 0);
    bool Empty() const { return indices.empty(); }
};

enum class PathStatus
{
    PathComplete,
    /// The end cannot be reached; the path leads as near as it can.
    PathPartial,
    PathInvalid,
};
BOOST_DESCRIBE_ENUM(PathStatus, PathComplete, PathPartial, PathInvalid)

/// The answer of a path query: the corners from the start to the end, both included, and how it went.
class NavigationPath : public Base::Object
{
public:
    std::vector<glm::vec3> corners;
    PathStatus status = PathStatus::PathInvalid;

    void ClearCorners() { corners.clear(); }
};

/// A point found on the mesh.
struct NavigationHit
{
    glm::vec3 position{0.0f};
    float distance = 0;
    int area = 0;
};

/// An area mask in which every area counts.
inline constexpr int AllAreas = -1;

/// A navigation mesh built from scene triangles, and the queries on it. An area mask selects areas by bit (bit i for
/// area i). The walkable surface is what the agent of the build settings can stand on: the slope, the climb and the
/// headroom limit it, and it keeps the agent's radius away from walls and drops.
class NavigationMesh
{
public:
    /// Raises `ArgumentError` for geometry that is malformed (an index out of range, an area outside 0..15) or settings
    /// that are not positive. Geometry with nothing walkable gives a mesh without polygons, on which every query
    /// finds nothing.
    static std::shared_ptr<NavigationMesh> Build(const NavigationGeometry& geometry,
                                                 const NavigationBuildSettings& settings = {});

    ~NavigationMesh();
    NavigationMesh(const NavigationMesh&) = delete;
    NavigationMesh& operator=(const NavigationMesh&) = delete;

    const NavigationBuildSettings& Settings() const { return m_settings; }
    int PolygonCount() const;

    /// The path between two points near the mesh (within about the agent's height and twice its radius): its corners
    /// and status go to `path`. True for a complete or partial path; false, with no corners and an invalid status,
    /// when either end is off the mesh.
    bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavigationPath& path) const;

    /// The nearest point of the mesh within `maxDistance` of `point`, if any.
    std::optional<NavigationHit> SamplePosition(const glm::vec3& point, float maxDistance, int areaMask) const;

    /// Where an agent at `from`, which must be on the mesh, ends up when it slides toward `to` along the surface,
    /// stopped by its edges. None when `from` is off the mesh.
    std::optional<glm::vec3> MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, int areaMask) const;

private:
    struct Detour;
    explicit NavigationMesh(const NavigationBuildSettings& settings);

    NavigationBuildSettings m_settings;
    std::unique_ptr<Detour> m_detour;
};

} // namespace Runtime
