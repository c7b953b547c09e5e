// The one file that speaks to Recast (which builds the mesh) and Detour (which answers the queries).

#include "runtime/navigation/NavigationMesh.h"

#include "base/Errors.h"

#include <glm/geometric.hpp>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Runtime
{

namespace
{

// Recast keeps area 0 for "not walkable", so an area goes in as its number plus one; Detour's filter selects
// polygons by their flags, which carry the area as a bit.
constexpr int areaCount = 16;
// Bounds both the polygon corridor and the corners in `CalculatePath`. A corridor that would be
// longer is cut off, and the path then counts as partial.
constexpr int maxPathPolygons = 512;
// Size of the query's node pool. A search that uses it up ends at the best polygon found so far,
// which also gives a partial path.
constexpr int maxSearchNodes = 4096;

// Keeps the low 16 bits, one for each area: mask 5 selects areas 0 and 2, and `AllAreas` (-1)
// becomes 0xffff. A mask without any of these bits matches no polygon.
unsigned short FilterFlags(int areaMask)
{
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
}

// Area costs stay at Detour's default of 1, so a mask can shut an area out but no area is dearer
// to cross than another.
dtQueryFilter MakeFilter(int areaMask)
{
    dtQueryFilter filter;
    filter.setIncludeFlags(FilterFlags(areaMask));
    filter.setExcludeFlags(0);
    return filter;
}

// Recast's objects must go back through its own free functions; the overloads let one deleter
// serve every `RecastPtr`, also when `Require` throws halfway through a build.
struct RecastDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

void Require(bool done, const char* step)
{
    if (!done)
        throw Base::InvalidStateError(std::string("The navigation mesh could not be built: ") + step + " failed");
}

// Recast gets raw pointers and counts and does not check the indices against them, so everything
// it will read is checked here first.
void CheckGeometry(const NavigationGeometry& geometry, const NavigationBuildSettings& settings)
{
    if (geometry.indices.size() % 3 != 0)
        throw Base::ArgumentError("Navigation geometry needs three indices a triangle");
    const auto triangles = geometry.indices.size() / 3;
    if (!geometry.areas.empty() && geometry.areas.size() != triangles)
        throw Base::ArgumentError("Navigation geometry needs one area a triangle, or none");
    // This also proves that geometry with triangles has at least one vertex, which `Build` relies
    // on when it takes the front one.
    for (const int index : geometry.indices)
        if (index < 0 || static_cast<std::size_t>(index) >= geometry.vertices.size())
            throw Base::ArgumentError("Navigation geometry has the vertex index " + std::to_string(index) +
                                      " out of range");
    for (const int area : geometry.areas)
        if (area < 0 || area >= areaCount)
            throw Base::ArgumentError("Navigation geometry has the area " + std::to_string(area) + ", outside 0 to 15");
    for (const auto& vertex : geometry.vertices)
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z))
            throw Base::ArgumentError("Navigation geometry has a vertex that is not finite");
    // The conditions are stated positively and negated as a whole, so a NaN in any setting fails
    // them.
    if (!(settings.agentRadius >= 0 && settings.maxClimb >= 0 && settings.agentHeight > 0 && settings.cellSize > 0 &&
          settings.cellHeight > 0 && settings.maxSlope >= 0 && settings.maxSlope < 90))
        throw Base::ArgumentError("Navigation build settings need positive cells and height, a radius and a climb of "
                                  "0 or more, and a slope below 90 degrees");
}

} // namespace

// Owns the Detour mesh and the query that runs on it. While `polygons` is 0 neither has been
// initialised, so each query method must test the count before it touches them; `min` and `max`
// mean nothing until then either.
struct NavigationMesh::Detour
{
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    int polygons = 0;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // Detour turns a query box into tile numbers through casts to int, which a box far beyond the mesh overflows:
    // points that far away find nothing, and no box reaches further than the mesh does.
    static constexpr float farthest = 100000;

    bool Near(const glm::vec3& point) const
    {
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(point[axis]) || point[axis] < min[axis] - farthest || point[axis] > max[axis] + farthest)
                return false;
        return true;
    }

    glm::vec3 Within(const glm::vec3& point, glm::vec3 extents) const
    {
        // The distance to the farther side, plus 1, still covers the whole mesh along this axis.
        // With a mesh from 0 to 10 and a point at 3, an extent of 1000 shrinks to max(3, 7) + 1 =
        // 8; an extent of 2 stays.
        for (int axis = 0; axis < 3; ++axis)
            extents[axis] = std::min(extents[axis], std::max(point[axis] - min[axis], max[axis] - point[axis]) + 1);
        return extents;
    }

    ~Detour()
    {
        // The query keeps a pointer to the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

void NavigationGeometry::Add(const std::vector<glm::vec3>& meshVertices, const std::vector<int>& meshIndices, int area)
{
    // Taken before the new vertices go in, since the mesh's indices count from its own first
    // vertex: after 4 earlier vertices, index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    const auto before = indices.size() / 3;
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    for (const int index : meshIndices)
        indices.push_back(base + index);
    // `areas` stays empty as long as everything is area 0. The first other area fills in zeros for
    // the earlier triangles: two of area 0 followed by three of area 4 give 0, 0, 4, 4, 4.
    if (area != 0 || !areas.empty())
    {
        areas.resize(before, 0);
        areas.resize(indices.size() / 3, area);
    }
}

NavigationMesh::NavigationMesh(const NavigationBuildSettings& settings)
    : m_settings(settings), m_detour(std::make_unique<Detour>())
{}

// Defined here because the unique pointer needs the complete `Detour` to delete it.
NavigationMesh::~NavigationMesh() = default;

int NavigationMesh::PolygonCount() const
{
    return m_detour->polygons;
}

// Turns triangles into voxels, voxels into regions, and their outlines into polygons that Detour
// can search. Each step reads the result of the one before, so the order is fixed. A failing step
// throws and the half-built mesh is released; geometry that leaves nothing to walk on is no
// failure and returns early with a polygon count of 0.
std::shared_ptr<NavigationMesh> NavigationMesh::Build(const NavigationGeometry& geometry,
                                                      const NavigationBuildSettings& settings)
{
    CheckGeometry(geometry, settings);
    std::shared_ptr<NavigationMesh> built(new NavigationMesh(settings));
    if (geometry.Empty())
        return built;

    // Reads the vertices as one run of floats, which holds because a `glm::vec3` is three packed
    // floats.
    const auto* vertices = &geometry.vertices.front().x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    // Recast counts in cells, and the rounding goes against the agent: height and radius up, climb
    // down. With cells of 0.02, a height of 0.05 takes 3 cells but a climb of 0.05 only 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12 / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region sizes are in cells, so they shrink with `cellSize`: at 0.1 an isolated region below
    // 64 cells, or 0.64 square metres, is dropped. Regions under 400 cells are merged into a
    // neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    Require(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                         config.cs, config.ch),
            "the height field");

    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount));
    for (int at = 0; at < triangleCount; ++at)
        areas[at] = static_cast<unsigned char>((geometry.areas.empty() ? 0 : geometry.areas[at]) + 1);
    // Resets triangles that are too steep to area 0 and leaves the others as they are. Recast's
    // marking counterpart would overwrite the area numbers just filled in.
    rcClearUnwalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, geometry.indices.data(),
                               triangleCount, areas.data());
    Require(rcRasterizeTriangles(&context, vertices, vertexCount, geometry.indices.data(), areas.data(), triangleCount,
                                 *solid, config.walkableClimb),
            "rasterising");
    // The first filter makes low obstacles such as kerbs walkable again; the next two take away
    // ledges and places without headroom. They come after it so that what it restores is checked
    // as well.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    Require(compact &&
                rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact),
            "the compact height field");
    // The compact field replaces the solid one, whose memory is given back before the remaining
    // steps.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so the queries can treat the agent as a
    // point. It has to come before the regions, which are grown from the distance field of what is
    // left.
    Require(rcErodeWalkableArea(&context, config.walkableRadius, *compact), "eroding");
    Require(rcBuildDistanceField(&context, *compact), "the distance field");
    Require(rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea), "the regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    Require(contours &&
                rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours),
            "the contours");
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    Require(polygons && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons), "the polygons");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    Require(detail && rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                            config.detailSampleMaxError, *detail),
            "the detail mesh");
    // Detour refuses to create data without polygons, which `Require` would report as an error.
    if (polygons->npolys == 0)
        return built;

    // Recast leaves the flags to the caller, and a polygon with none passes no filter. Area 3 is
    // stored as 4 and gets the flag 1 << 3 = 8, the bit that its mask has.
    for (int at = 0; at < polygons->npolys; ++at)
        polygons->flags[at] = static_cast<unsigned short>(1u << (polygons->areas[at] - 1));

    // Only borrows the arrays, so `polygons` and `detail` must live until the data has been
    // created.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // In world units, unlike the cell counts in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&params, &data, &size), "the mesh data");
    auto& detour = *built->m_detour;
    // Owned by the mesh from here on (DT_TILE_FREE_DATA), also when `init` fails.
    if (dtStatusFailed(detour.mesh->init(data, size, DT_TILE_FREE_DATA)))
    {
        dtFree(data);
        Require(false, "the mesh");
    }
    Require(dtStatusSucceed(detour.query->init(detour.mesh, maxSearchNodes)), "the query");
    // A count above 0 opens the mesh to queries, so it is set only after the mesh and the query
    // have been initialised.
    detour.polygons = polygons->npolys;
    detour.min = {polygons->bmin[0], polygons->bmin[1], polygons->bmin[2]};
    detour.max = {polygons->bmax[0], polygons->bmax[1], polygons->bmax[2]};
    return built;
}

// Snaps both ends to the mesh, searches for a corridor of polygons between them and pulls a
// straight line through it to get the corners. The path is cleared first and its status set last,
// so any early return leaves it empty and invalid.
bool NavigationMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                   NavigationPath& path) const
{
    path.corners.clear();
    path.status = PathStatus::PathInvalid;
    if (m_detour->polygons == 0 || !m_detour->Near(source) || !m_detour->Near(target))
        return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    // Twice the radius, but at least four cells so that a thin agent still finds the mesh: 1 m by
    // default, 0.4 m for a radius of 0.1 at cells of 0.1.
    const float reach = std::max(2 * m_settings.agentRadius, 4 * m_settings.cellSize);
    const float extents[3] = {reach, m_settings.agentHeight, reach};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 start = source;
    glm::vec3 end = target;
    // Moves the end onto the mesh and sets the reference, which stays 0 when no polygon that the
    // filter admits lies in the box.
    m_detour->query->findNearestPoly(&source.x, extents, &filter, &startRef, &start.x);
    m_detour->query->findNearestPoly(&target.x, extents, &filter, &endRef, &end.x);
    if (!startRef || !endRef)
        return false;

    dtPolyRef corridor[maxPathPolygons];
    int corridorSize = 0;
    const dtStatus found = m_detour->query->findPath(startRef, endRef, &start.x, &end.x, &filter, corridor,
                                                     &corridorSize, maxPathPolygons);
    if (dtStatusFailed(found) || corridorSize == 0)
        return false;
    // A search that cannot reach the target still succeeds, with a corridor toward the polygon
    // nearest to it; only its last polygon and the status detail tell the difference.
    const bool partial = corridor[corridorSize - 1] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    // The path must then end inside the last polygon reached, at its point closest to the target.
    if (corridor[corridorSize - 1] != endRef)
        m_detour->query->closestPointOnPoly(corridor[corridorSize - 1], &target.x, &end.x, nullptr);

    float points[maxPathPolygons * 3];
    int pointCount = 0;
    if (dtStatusFailed(m_detour->query->findStraightPath(&start.x, &end.x, corridor, corridorSize, points, nullptr,
                                                         nullptr, &pointCount, maxPathPolygons)))
        return false;
    path.corners.reserve(static_cast<std::size_t>(pointCount));
    for (int at = 0; at < pointCount; ++at)
        path.corners.emplace_back(points[at * 3], points[at * 3 + 1], points[at * 3 + 2]);
    path.status = partial ? PathStatus::PathPartial : PathStatus::PathComplete;
    return true;
}

// Searches a box around the point, then measures the real distance to what was found. An infinite
// `maxDistance` works, since `Within` cuts the box down to the mesh.
std::optional<NavigationHit> NavigationMesh::SamplePosition(const glm::vec3& point, float maxDistance,
                                                            int areaMask) const
{
    if (m_detour->polygons == 0 || !(maxDistance >= 0) || !m_detour->Near(point))
        return std::nullopt;
    const dtQueryFilter filter = MakeFilter(areaMask);
    const glm::vec3 extents = m_detour->Within(point, glm::vec3(maxDistance));
    dtPolyRef ref = 0;
    glm::vec3 nearest = point;
    m_detour->query->findNearestPoly(&point.x, &extents.x, &filter, &ref, &nearest.x);
    if (!ref)
        return std::nullopt;
    // The corners of the box reach further than `maxDistance`: for 1, a point 0.9 away along both
    // x and z lies in the box but about 1.27 away.
    const float distance = glm::distance(point, nearest);
    if (distance > maxDistance)
        return std::nullopt;
    const dtMeshTile* tile = nullptr;
    const dtPoly* polygon = nullptr;
    // The unchecked lookup is enough, as the reference has just come from a query on this same
    // mesh.
    m_detour->mesh->getTileAndPolyByRefUnsafe(ref, &tile, &polygon);
    // Takes back the one that `Build` added to each area.
    return NavigationHit{nearest, distance, polygon->getArea() - 1};
}

std::optional<glm::vec3> NavigationMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to,
                                                          int areaMask) const
{
    if (m_detour->polygons == 0 || !m_detour->Near(from) || !m_detour->Near(to))
        return std::nullopt;
    const dtQueryFilter filter = MakeFilter(areaMask);
    // Only two cells sideways, much tighter than in `CalculatePath` by default: the start has to
    // be on the mesh, with just enough slack for rounding at its edges.
    const float extents[3] = {m_settings.cellSize * 2, m_settings.agentHeight, m_settings.cellSize * 2};
    dtPolyRef startRef = 0;
    glm::vec3 start = from;
    m_detour->query->findNearestPoly(&from.x, extents, &filter, &startRef, &start.x);
    if (!startRef)
        return std::nullopt;
    glm::vec3 result = start;
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(m_detour->query->moveAlongSurface(startRef, &start.x, &to.x, &filter, &result.x, visited,
                                                         &visitedCount, 16)))
        return std::nullopt;
    // The slide works in the ground plane and does not fit the result's height to the surface, so
    // the height is read from the last polygon visited. If that lookup fails, y stays as the slide
    // left it.
    if (visitedCount > 0)
        m_detour->query->getPolyHeight(visited[visitedCount - 1], &result.x, &result.y);
    return result;
}

} // namespace Runtime
