#pragma once

#include "runtime/navigation/NavigationMesh.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>

namespace Runtime
{

/// The navigation mesh of a scene, built with Recast from the triangles under its object the first time it is used,
/// and again after `Build`: the meshes of the mesh filters on its object and the active objects below, or, with
/// `fromColliders`, the shapes of their enabled colliders. Every triangle goes into `area`. A world's navigation mesh
/// is that of its earliest active surface.
class NavigationSurface final : public Component
{
public:
    /// None when the world has no active surface.
    static std::shared_ptr<NavigationMesh> ActiveMesh(World& world);

    /// The mesh, built first when it has not been.
    std::shared_ptr<NavigationMesh> Mesh();
    /// Builds the mesh again now, from the geometry as it stands. Raises what the build raises.
    void Build();
    /// Triangles to build from in place of the scene's, for geometry that the scene does not hold.
    void SetGeometry(NavigationGeometry geometry);

    NavigationBuildSettings settings;
    int area = 0;
    bool fromColliders = false;
    BOOST_DESCRIBE_CLASS(NavigationSurface, (Component), (settings, area, fromColliders), (), ())

private:
    NavigationGeometry Collect() const;

    std::optional<NavigationGeometry> m_given;
    std::shared_ptr<NavigationMesh> m_mesh;
};

} // namespace Runtime
