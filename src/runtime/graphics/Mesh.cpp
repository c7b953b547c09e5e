/*
 * Builds the basic shapes and keeps a mesh's triangle indices within its vertices. Both checked
 * setters test before they assign, so a rejected list leaves the mesh as it was. Normals, texture
 * coordinates and bounds are not tied to the vertices: after a change the caller sets or
 * recalculates them.
 */
#include "runtime/graphics/Mesh.h"

#include "base/Errors.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Runtime
{

namespace
{

struct Face
{
    glm::vec3 corners[4];
    glm::vec3 normal;
};

// Four corners a face, counter-clockwise seen from the front; each face becomes two triangles.
std::shared_ptr<Mesh> FromFaces(std::string name, const std::vector<Face>& faces)
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<int> triangles;
    static const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& face : faces)
    {
        // Faces share no vertices, so each keeps its own flat normal at an edge: a cube has 24
        // vertices, not 8. Its second face starts at first = 4 and adds the triangles 4, 5, 6 and
        // 4, 6, 7.
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i)
        {
            vertices.push_back(face.corners[i]);
            uv.push_back(corners[i]);
            normals.push_back(face.normal);
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetUv(std::move(uv));
    mesh->SetNormals(std::move(normals));
    // SetTriangles checks the indices against the vertices already set, so it must come after
    // SetVertices.
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> Mesh::Create(Primitive primitive)
{
    // Clockwise seen from the front, as the engine winds its triangles in its left-handed space.
    switch (primitive)
    {
    case Primitive::Quad:
        return FromFaces("Quad",
                         {{{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {0, 0, -1}}});
    case Primitive::Plane:
        return FromFaces("Plane", {{{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 0}}});
    case Primitive::Cube:
    {
        const float h = 0.5f;
        return FromFaces("Cube", {
                                     {{{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1}},
                                     {{{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, {0, 0, 1}},
                                     {{{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0}},
                                     {{{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0}},
                                     {{{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0}},
                                     {{{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, {0, -1, 0}},
                                 });
    }
    }
    throw Base::ArgumentError("No such primitive");
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices)
{
    const int count = static_cast<int>(vertices.size());
    // Only the upper limit needs a check, as SetTriangles lets no negative index in. With
    // triangles that use index 3, four vertices pass and three are refused; replace the triangles
    // or clear the mesh first to go lower.
    if (std::any_of(m_triangles.begin(), m_triangles.end(), [count](int index) { return index >= count; }))
        throw Base::ArgumentError("A mesh's triangles name more vertices than it would have");
    m_vertices = std::move(vertices);
}

void Mesh::SetTriangles(std::vector<int> triangles)
{
    if (triangles.size() % 3 != 0)
        throw Base::ArgumentError("A mesh's triangle list holds three indices a triangle");
    const int count = static_cast<int>(m_vertices.size());
    if (std::any_of(triangles.begin(), triangles.end(), [count](int index) { return index < 0 || index >= count; }))
        throw Base::ArgumentError("A mesh's triangle names a vertex that the mesh does not have");
    m_triangles = std::move(triangles);
}

void Mesh::RecalculateNormals()
{
    std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < m_triangles.size(); i += 3)
    {
        const int a = m_triangles[i];
        const int b = m_triangles[i + 1];
        const int c = m_triangles[i + 2];
        // The cross product of the two edges in winding order points to the triangle's front, and its length is
        // twice the area, which weights the sum.
        const glm::vec3 face = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        // For the built-in quad's first triangle the edges are (0, 1, 0) and (1, 1, 0), whose
        // cross product (0, 0, -1) is the normal in its table.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    // A sum of zero length, as from triangles without area, is left alone, because dividing by it
    // would give NaN.
    for (auto& normal : normals)
        if (const float length = glm::length(normal); length > 0.0f)
            normal /= length;
    m_normals = std::move(normals);
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty())
    {
        m_bounds = {};
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of the box when the mesh lies
    // away from it. The built-in plane gives low (-5, 0, -5) and high (5, 0, 5), so its size is
    // (10, 0, 10).
    glm::vec3 low = m_vertices.front();
    glm::vec3 high = m_vertices.front();
    for (const auto& vertex : m_vertices)
    {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    m_bounds = {(low + high) * 0.5f, high - low};
}

void Mesh::Clear()
{
    // Clearing the lists directly avoids SetVertices, which would refuse an empty list while
    // triangles remain.
    m_vertices.clear();
    m_uv.clear();
    m_normals.clear();
    m_triangles.clear();
    m_bounds = {};
}

} // namespace Runtime
