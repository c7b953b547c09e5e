#include "game/helpers/ExpressionHelper.h"
#include "game/helpers/SceneWalk.h"
#include "game/managers/GameGuiManager.h"
#include "runtime/graphics/Renderer.h"

namespace Game
{

namespace
{

// The enabled renderers on the object and its active descendants.
std::vector<std::shared_ptr<Runtime::Renderer>> EnabledRenderers(Runtime::SceneObject* obj)
{
    std::vector<std::shared_ptr<Runtime::Renderer>> renderers;
    if (!obj || !obj->IsAlive())
        return renderers;
    for (auto& renderer : ComponentsUnder<Runtime::Renderer>(*obj, false))
        if (renderer->Enabled())
            renderers.push_back(std::move(renderer));
    return renderers;
}

// Each of the renderers' own copies whose shader is named `from` is given the shader named `to`. A shader that cannot
// be found changes nothing, so that no material is left without one.
void SwapShaders(Runtime::SceneObject* obj, const std::string& from, const std::string& to)
{
    if (!obj || !obj->IsAlive())
        return;
    for (const auto& renderer : ComponentsUnder<Runtime::Renderer>(*obj, false))
        for (const auto& material : renderer->Materials())
        {
            if (!material || !material->GetShader() || material->GetShader()->Name() != from)
                continue;
            if (auto shader = GameGuiManager::GetShader(to))
                material->SetShader(std::move(shader));
        }
}

} // namespace

void ExpressionHelper::SetPlayerXRayShaderName(const std::string& name, const std::string& xrayname)
{
    MAT_CAP_SHADER_NAME = name;
    MAT_CAP_XRAYEFFECT_SHADER_NAME = xrayname;
}

void ExpressionHelper::AddRimMaterials(Runtime::SceneObject* obj)
{
    if (!RIM_SHADER)
        RIM_SHADER = GameGuiManager::GetShader(RIM_SHADER_NAME);
    if (!RIM_SHADER)
        return;
    for (const auto& renderer : EnabledRenderers(obj))
    {
        auto materials = renderer->SharedMaterials();
        materials.push_back(std::make_shared<Runtime::Material>(RIM_SHADER, RIM_MAT_NAME));
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void ExpressionHelper::RemoveRimMaterials(Runtime::SceneObject* obj)
{
    for (const auto& renderer : EnabledRenderers(obj))
    {
        // Only the last entry is looked at; an empty list or an empty last slot has nothing to remove.
        auto materials = renderer->SharedMaterials();
        if (!materials.empty() && materials.back() && materials.back()->Name() == RIM_MAT_NAME)
            materials.pop_back();
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void ExpressionHelper::ReplaceMatCapXRayEffectShader(Runtime::SceneObject* obj)
{
    SwapShaders(obj, MAT_CAP_SHADER_NAME, MAT_CAP_XRAYEFFECT_SHADER_NAME);
}

void ExpressionHelper::RestoreMatCapShader(Runtime::SceneObject* obj)
{
    SwapShaders(obj, MAT_CAP_XRAYEFFECT_SHADER_NAME, MAT_CAP_SHADER_NAME);
}

} // namespace Game
