/*
 * Turns the scene below an object into a navigation mesh and keeps the result. Mesh() builds on
 * first use; Build() starts either from the geometry handed to SetGeometry() or from what
 * Collect() gathers by walking the object's hierarchy. The Add helpers append world-space
 * triangles to one shared NavigationGeometry, so shapes of different objects end up in the same
 * bake. Later changes in the scene do not reach the kept mesh until Build() runs again.
 */
#include "runtime/navigation/NavigationSurface.h"

#include "runtime/graphics/Renderer.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/World.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Runtime
{

std::shared_ptr<NavigationMesh> NavigationSurface::ActiveMesh(World& world)
{
    // Only the first surface found is asked. Its Mesh() may run a whole build inside this call, so
    // the first query can take far longer than later ones.
    const auto found = world.FindObjectsOfType<NavigationSurface>();
    return found.empty() ? nullptr : found.front()->Mesh();
}

std::shared_ptr<NavigationMesh> NavigationSurface::Mesh()
{
    if (!m_mesh)
        Build();
    return m_mesh;
}

void NavigationSurface::Build()
{
    // The given geometry is copied, not moved, so the area fill below leaves m_given as it was and
    // a later Build() can start from it again.
    auto geometry = m_given ? *m_given : Collect();
    // One entry per triangle, hence the division: the 36 indices of a box make 12 entries. With
    // area 0 the geometry keeps the areas it came with.
    if (area != 0)
        geometry.areas.assign(geometry.indices.size() / 3, area);
    // Assigned only once the build has returned, so a build that throws leaves the previous mesh
    // in place.
    m_mesh = NavigationMesh::Build(geometry, settings);
}

void NavigationSurface::SetGeometry(NavigationGeometry geometry)
{
    m_given = std::move(geometry);
    // Without this Mesh() would go on returning the mesh of the old triangles. Holders of that
    // mesh keep it alive through their shared pointers.
    m_mesh.reset();
}

namespace
{

// Puts a shape given in an object's own space into the world.
void AddShape(NavigationGeometry& geometry, const SceneObject& object, std::vector<glm::vec3> vertices,
              const std::vector<int>& indices)
{
    const glm::vec3 position = object.Position();
    const glm::quat rotation = object.Rotation();
    const glm::vec3 scale = object.LossyScale();
    // Scale, then rotation, then translation: with scale 2, no rotation and position 5, a local x
    // of 1 lands on 7.
    for (auto& vertex : vertices)
        vertex = position + rotation * (scale * vertex);
    geometry.Add(vertices, indices);
}

void AddBox(NavigationGeometry& geometry, const SceneObject& object, glm::vec3 center, glm::vec3 size)
{
    const glm::vec3 a = center - size * 0.5f;
    const glm::vec3 b = center + size * 0.5f;
    // Corners 0 to 3 form the bottom and 4 to 7 the top. For a positive size, each triangle is
    // wound so that (second - first) × (third - first) points out of the box; keep that order when
    // editing the indices.
    AddShape(
        geometry, object,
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

void AddSphere(NavigationGeometry& geometry, const SceneObject& object, glm::vec3 center, float radius)
{
    // Coarse: the mesh is built in cells a tenth of a metre wide anyway.
    constexpr int rings = 8;
    constexpr int segments = 12;
    std::vector<glm::vec3> vertices;
    for (int ring = 0; ring <= rings; ++ring)
    {
        // Ring 0 puts its 12 points on the top pole, ring 4 is the equator and ring 8 the bottom
        // pole, 108 points in all.
        const float polar = glm::pi<float>() * static_cast<float>(ring) / rings;
        for (int segment = 0; segment < segments; ++segment)
        {
            const float around = glm::two_pi<float>() * static_cast<float>(segment) / segments;
            vertices.push_back(center + radius * glm::vec3(std::sin(polar) * std::cos(around), std::cos(polar),
                                                           std::sin(polar) * std::sin(around)));
        }
    }
    std::vector<int> indices;
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment)
        {
            const int a = ring * segments + segment;
            // The modulo closes the ring: segment 11 of ring 0 joins point 11 to point 0, where 12
            // would already belong to ring 1.
            const int b = ring * segments + (segment + 1) % segments;
            const int c = a + segments;
            const int d = b + segments;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    // The largest axis of the object's scale scales a sphere, as it does for rays.
    const glm::vec3 scale = glm::abs(object.LossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    const glm::vec3 position = object.Position();
    const glm::quat rotation = object.Rotation();
    for (auto& vertex : vertices)
        vertex = position + rotation * (largest * vertex);
    geometry.Add(vertices, indices);
}

void AddColliders(NavigationGeometry& geometry, const SceneObject& object)
{
    for (const auto& collider : object.GetComponents<Collider>())
    {
        if (!collider->IsActiveAndEnabled())
            continue;
        // A collider of a type outside these three casts adds no triangles.
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider.get()))
            AddBox(geometry, object, box->center, box->size);
        else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider.get()))
            AddSphere(geometry, object, sphere->center, sphere->radius);
        else if (const auto* plane = dynamic_cast<const PlaneCollider*>(collider.get()))
        {
            // The second component of the size runs along z, since the rectangle lies flat; the
            // winding below makes it face +y.
            const glm::vec2 half = plane->size * 0.5f;
            AddShape(geometry, object,
                     {{-half.x, 0, -half.y}, {half.x, 0, -half.y}, {half.x, 0, half.y}, {-half.x, 0, half.y}},
                     {0, 2, 1, 0, 3, 2});
        }
    }
}

void AddMeshes(NavigationGeometry& geometry, const SceneObject& object)
{
    for (const auto& filter : object.GetComponents<MeshFilter>())
        if (const auto& mesh = filter->SharedMesh(); mesh && mesh->IsAlive())
            AddShape(geometry, object, mesh->Vertices(), mesh->Triangles());
}

} // namespace

NavigationGeometry NavigationSurface::Collect() const
{
    NavigationGeometry geometry;
    std::vector<const SceneObject*> pending{&Owner()};
    while (!pending.empty())
    {
        const SceneObject* object = pending.back();
        pending.pop_back();
        // Children are pushed only further down, so skipping an object drops its whole subtree. An
        // inactive owner therefore yields empty geometry.
        if (!object->IsAlive() || !object->ActiveInHierarchy())
            continue;
        if (fromColliders)
            AddColliders(geometry, *object);
        else
            AddMeshes(geometry, *object);
        for (const auto& child : object->Children())
            pending.push_back(child.get());
    }
    return geometry;
}

} // namespace Runtime
