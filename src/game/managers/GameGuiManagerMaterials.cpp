// The shader bundle that shaders are resolved from before the engine's own lookup, and the material operations on
// the renderers of a scene object: rebinding shaders by name, appending, removing and replacing materials, and the
// textured quad.

#include "game/managers/GameGuiManager.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/Resources.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/graphics/Shader.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

namespace Game
{

namespace
{

// The object's own renderers, then those of its active descendants, depth first.
void CollectRenderers(const Runtime::SceneObject& object, std::vector<std::shared_ptr<Runtime::Renderer>>& found)
{
    for (auto& renderer : object.GetComponents<Runtime::Renderer>())
        found.push_back(std::move(renderer));
    for (const auto& child : object.Children())
        if (child->IsAlive() && child->ActiveSelf())
            CollectRenderers(*child, found);
}

std::vector<std::shared_ptr<Runtime::Renderer>> RenderersUnder(const Runtime::SceneObject& object)
{
    std::vector<std::shared_ptr<Runtime::Renderer>> found;
    CollectRenderers(object, found);
    return found;
}

std::shared_ptr<Runtime::Material> NewMaterial(const std::string& shaderName, const std::string& materialName)
{
    return std::make_shared<Runtime::Material>(GameGuiManager::GetShader(shaderName), materialName);
}

} // namespace

std::shared_ptr<Runtime::Shader> GameGuiManager::GetShader(const std::string& shaderName)
{
    // Every call reads the bundle afresh: nothing is cached, so a bundle loaded later is seen at once.
    if (shader_assetBundle && shader_assetBundle->IsAlive())
        for (const auto& asset : shader_assetBundle->LoadAllAssets())
            if (auto shader = std::dynamic_pointer_cast<Runtime::Shader>(asset); shader && shader->Name() == shaderName)
                return shader;
    return Runtime::Shader::Find(shaderName);
}

void GameGuiManager::ResetShader(const std::shared_ptr<Base::Object>& obj)
{
    std::vector<std::shared_ptr<Runtime::Material>> materials;
    if (auto material = std::dynamic_pointer_cast<Runtime::Material>(obj))
        materials.push_back(std::move(material));
    else if (const auto object = std::dynamic_pointer_cast<Runtime::SceneObject>(obj); object && object->IsAlive())
        for (const auto& renderer : RenderersUnder(*object))
            for (const auto& each : renderer->SharedMaterials())
                materials.push_back(each);
    for (const auto& material : materials)
    {
        if (!material || !material->GetShader())
            continue;
        if (auto shader = GetShader(material->GetShader()->Name()))
            material->SetShader(std::move(shader));
    }
}

void GameGuiManager::AddMaterials(const std::shared_ptr<Runtime::SceneObject>& obj, const std::string& material_name,
                                  const std::string& shader_name)
{
    if (!obj || !obj->IsAlive())
        return;
    for (const auto& renderer : RenderersUnder(*obj))
    {
        if (!renderer->Enabled())
            continue;
        auto materials = renderer->SharedMaterials();
        materials.push_back(NewMaterial(shader_name, material_name));
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void GameGuiManager::RemoveMaterials(const std::shared_ptr<Runtime::SceneObject>& obj, const std::string& material_name)
{
    if (!obj || !obj->IsAlive())
        return;
    for (const auto& renderer : RenderersUnder(*obj))
    {
        if (!renderer->Enabled())
            continue;
        auto materials = renderer->SharedMaterials();
        // Only the last entry is looked at; an empty list or an empty last slot has nothing to remove.
        if (!materials.empty() && materials.back() && materials.back()->Name() == material_name)
            materials.pop_back();
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void GameGuiManager::ChangeMaterials(const std::shared_ptr<Runtime::SceneObject>& obj,
                                     const std::string& materials_name)
{
    if (!obj || !obj->IsAlive())
        return;
    for (const auto& renderer : RenderersUnder(*obj))
        // Looked up for each renderer, as each is given a material of its own; a missing one changes nothing.
        if (auto material = Runtime::Resources::Load<Runtime::Material>(materials_name))
            renderer->SetSharedMaterial(std::move(material));
}

void GameGuiManager::SetMaterial(const std::shared_ptr<Runtime::SceneObject>& obj,
                                 const std::shared_ptr<Runtime::Material>& ab_data)
{
    if (!obj || !obj->IsAlive() || !ab_data)
        return;
    for (const auto& renderer : RenderersUnder(*obj))
        renderer->SetSharedMaterial(ab_data);
}

std::shared_ptr<Runtime::SceneObject> GameGuiManager::CreatePanel(const std::string& /*panel_name*/,
                                                                  const std::string& material_name,
                                                                  const std::string& shader_name)
{
    auto mesh = std::make_shared<Runtime::Mesh>("ScriptedMesh");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    auto panel = GetWorld().CreateObject("panel");
    panel->AddComponent<Runtime::MeshFilter>()->SetSharedMesh(mesh);
    panel->AddComponent<Runtime::MeshRenderer>()->SetSharedMaterial(NewMaterial(shader_name, material_name));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return panel;
}

} // namespace Game
