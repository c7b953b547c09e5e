#pragma once

#include "runtime/graphics/Material.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Runtime
{

/// What draws an object: its list of shared materials, its own copies of them, and a property block. The component's
/// enabled switch is the renderer's.
///
/// Shared materials may be drawn by other renderers too. `Materials` gives this renderer's own copies, made on the
/// first access for every slot that still holds a material it did not copy, and put in the slot's place; later
/// accesses give the same copies. In scene data, `materialPaths` names built-in resources (".mat" files) that become
/// the shared materials when the renderer wakes; a path that finds no material leaves its slot empty.
class Renderer : public Component
{
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_sharedMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first shared material, or none.
    std::shared_ptr<Material> SharedMaterial() const;
    /// Makes `material` the only shared material.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    /// This renderer's own copies (see above); an empty slot stays empty.
    const std::vector<std::shared_ptr<Material>>& Materials();
    /// The first own copy, made as `Materials` makes it; none without materials.
    std::shared_ptr<Material> GetMaterial();
    /// As `SetSharedMaterials`: what is set is drawn, copied or not.
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }

    /// Copies the renderer's property block into `block`; an empty block when none was set.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block.SetProperties(m_block); }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block.Properties(); }
    const MaterialProperties& PropertyBlock() const { return m_block; }

    std::vector<std::string> materialPaths;
    /// Renderers with a higher order are drawn above those with a lower one in the same sorting layer.
    int sortingOrder = 0;
    BOOST_DESCRIBE_CLASS(Renderer, (Component), (materialPaths, sortingOrder), (), ())

protected:
    void Awake() override;

private:
    bool IsOwnCopy(const std::shared_ptr<Material>& material) const;

    std::vector<std::shared_ptr<Material>> m_sharedMaterials;
    std::vector<std::weak_ptr<Material>> m_ownCopies;
    MaterialProperties m_block;
};

/// Draws the mesh of the object's `MeshFilter`.
class MeshRenderer : public Renderer
{
    BOOST_DESCRIBE_CLASS(MeshRenderer, (Renderer), (), (), ())
};

/// Draws a sprite at a size of its own, in world units.
class SpriteRenderer : public Renderer
{
public:
    glm::vec2 size{1.0f, 1.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    BOOST_DESCRIBE_CLASS(SpriteRenderer, (Renderer), (size, color), (), ())
};

/// Holds the mesh that the object's mesh renderer draws. In scene data, `primitive` names a built-in shape ("Cube",
/// "Plane", "Quad"), made when the filter wakes; empty means none.
class MeshFilter : public Component
{
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    std::string primitive;
    BOOST_DESCRIBE_CLASS(MeshFilter, (Component), (primitive), (), ())

protected:
    void Awake() override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace Runtime
