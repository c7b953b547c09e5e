#include "runtime/navigation/NavigationSurface.h"

#include "runtime/scene/World.h"

namespace Runtime
{

std::shared_ptr<NavigationMesh> NavigationSurface::ActiveMesh(World& world)
{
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
    auto geometry = m_given ? *m_given : Collect();
    if (area != 0)
        geometry.areas.assign(geometry.indices.size() / 3, area);
    m_mesh = NavigationMesh::Build(geometry, settings);
}

void NavigationSurface::SetGeometry(NavigationGeometry geometry)
{
    m_given = std::move(geometry);
    m_mesh.reset();
}

NavigationGeometry NavigationSurface::Collect() const
{
    return {};
}

} // namespace Runtime
