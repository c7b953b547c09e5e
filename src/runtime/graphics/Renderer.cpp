/*
 * Fills the material slots and the mesh of drawn objects, from code or from scene data on waking.
 * Shared materials and own copies live in the same list: Materials swaps each shared one for a
 * copy in place, so SharedMaterials returns the copies from then on.
 */
#include "runtime/graphics/Renderer.h"

#include "base/Errors.h"
#include "runtime/Application.h"
#include "runtime/assets/Resources.h"

#include <algorithm>

namespace Runtime
{

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_sharedMaterials = std::move(materials);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const
{
    return m_sharedMaterials.empty() ? nullptr : m_sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    m_sharedMaterials = {std::move(material)};
}

// An expired entry locks to null and would match a null material, so Materials skips empty slots
// before asking.
bool Renderer::IsOwnCopy(const std::shared_ptr<Material>& material) const
{
    return std::any_of(m_ownCopies.begin(), m_ownCopies.end(),
                       [&](const auto& weak) { return weak.lock() == material; });
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials()
{
    std::erase_if(m_ownCopies, [](const auto& weak) { return weak.expired(); });
    for (auto& slot : m_sharedMaterials)
    {
        if (!slot || IsOwnCopy(slot))
            continue;
        // A material that fills two slots gets two separate copies.
        auto copy = std::make_shared<Material>(*slot);
        copy->SetName(slot->Name() + " (Instance)");
        // Held weakly, so a copy that is later replaced can die.
        m_ownCopies.push_back(copy);
        slot = std::move(copy);
    }
    return m_sharedMaterials;
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    const auto& materials = Materials();
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::Awake()
{
    // Without paths, materials set from code before waking are kept.
    if (materialPaths.empty())
        return;
    std::vector<std::shared_ptr<Material>> materials;
    // One entry a path, even when nothing loads, keeps each slot at its path's position.
    for (const auto& path : materialPaths)
        materials.push_back(Application::Exists() ? Resources::Load<Material>(path) : nullptr);
    m_sharedMaterials = std::move(materials);
}

void MeshFilter::Awake()
{
    if (primitive.empty())
        return;
    if (primitive == "Cube")
        m_mesh = Mesh::Create(Mesh::Primitive::Cube);
    else if (primitive == "Plane")
        m_mesh = Mesh::Create(Mesh::Primitive::Plane);
    else if (primitive == "Quad")
        m_mesh = Mesh::Create(Mesh::Primitive::Quad);
    else
        throw Base::FormatError("\"" + primitive + "\" is no built-in shape");
}

} // namespace Runtime
