#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/graphics/Geometry.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Runtime
{

/// Triangles over vertices, in the object's own space. Normals and bounds are whatever was set last, until they are
/// recalculated from the vertices and triangles.
class Mesh : public Asset
{
public:
    explicit Mesh(std::string name = "") : Asset(std::move(name)) {}

    /// The shapes that the engine builds in: a unit cube, a 10 by 10 plane facing up, a unit quad facing -z.
    enum class Primitive
    {
        Cube,
        Plane,
        Quad,
    };
    static std::shared_ptr<Mesh> Create(Primitive primitive);

    const std::vector<glm::vec3>& Vertices() const { return m_vertices; }
    /// Raises `ArgumentError`, keeping the vertices it has, when the triangles name a vertex past the new ones.
    void SetVertices(std::vector<glm::vec3> vertices);
    const std::vector<glm::vec2>& Uv() const { return m_uv; }
    void SetUv(std::vector<glm::vec2> uv) { m_uv = std::move(uv); }
    const std::vector<glm::vec3>& Normals() const { return m_normals; }
    void SetNormals(std::vector<glm::vec3> normals) { m_normals = std::move(normals); }
    /// Three vertex indices a triangle. Raises `ArgumentError` for a count that is no multiple of three or an index
    /// outside the vertices, and keeps the triangles it had.
    const std::vector<int>& Triangles() const { return m_triangles; }
    void SetTriangles(std::vector<int> triangles);
    const Bounds& GetBounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) { m_bounds = bounds; }

    /// Each vertex's normal is the normalised sum of its triangles' normals, weighted by their area; a vertex in no
    /// triangle gets (0, 0, 0).
    void RecalculateNormals();
    /// The smallest box around the vertices; an empty box at the origin without vertices.
    void RecalculateBounds();
    void Clear();

private:
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec2> m_uv;
    std::vector<glm::vec3> m_normals;
    std::vector<int> m_triangles;
    Bounds m_bounds;
};

} // namespace Runtime
