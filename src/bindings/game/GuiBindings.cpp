// What scripts see of the game's GUI manager and of the UI callback adapters.

#include "bindings/Bindings.h"
#include "bindings/uikit/EventCallbacks.h"
#include "game/managers/GameGuiManager.h"
#include "game/ui/UiLuaDelegate.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Shader.h"
#include "runtime/scene/SceneObject.h"
#include "script/Class.h"
#include "uikit/GList.h"
#include "uikit/GTween.h"
#include "uikit/NTexture.h"

namespace Bindings
{

using namespace Game;

namespace
{

constexpr auto CreateRoot =
    static_cast<std::shared_ptr<Runtime::SceneObject> (GameGuiManager::*)()>(&GameGuiManager::CreateCanvasEffectRoot);
constexpr auto CreateRootAt = static_cast<std::shared_ptr<Runtime::SceneObject> (GameGuiManager::*)(int)>(
    &GameGuiManager::CreateCanvasEffectRoot);

// An adapter class, and its factory on the helper.
template <class Kind, class Binder>
void Adapter(Binder& helper, Script::Namespace& lua, const std::string& name)
{
    lua.Class<Kind, UiLuaDelegate>(name)
        .template Property<&Kind::callback>("callback")
        .template Method<&Kind::Call>("Call");
    helper.template Static<&LuaUiDelegateHelper::Create<Kind>>("Create" + name);
}

} // namespace

void BindGui(Script::State& state)
{
    Script::Namespace lua(state, "Game");

    lua.Class<TextureAbRef>("TextureAbRef")
        .Field<&TextureAbRef::mRefCount>("mRefCount")
        .Field<&TextureAbRef::mLoading>("mLoading")
        .Field<&TextureAbRef::mUrl>("mUrl")
        .Field<&TextureAbRef::mAb>("mAb")
        .Method<&TextureAbRef::ChangeStatus>("ChangeStatus")
        .Method<&TextureAbRef::RefAdd>("RefAdd")
        .Method<&TextureAbRef::RefDel>("RefDel");
    // A routine of the GUI manager, which `StartRoutine` starts on it, as on any component.
    lua.Class<GuiRoutine, CorvaneEngine::ScriptRoutine>("GuiRoutine");

    lua.Class<GameGuiManager, CorvaneEngine::GuiManager>("__GuiManager")
        .Method<&GameGuiManager::AddPackage>("AddPackage")
        .Method<&GameGuiManager::RemovePackage>("RemovePackage")
        .Method<&GameGuiManager::RemoveAllPackage>("RemoveAllPackage")
        .Method<&GameGuiManager::CreateObject>("CreateObject")
        .Method<&GameGuiManager::CreateObjectAsync>("CreateObjectAsync")
        .Method<&GameGuiManager::CreateMask>("CreateMask")
        .Method<&GameGuiManager::LoadTexture2DSync>("LoadTexture2DSync")
        .Method<&GameGuiManager::LoadTexture2DsSync>("LoadTexture2DsSync")
        .Method<&GameGuiManager::LoadUiTextureSync>("LoadUiTextureSync")
        .Method<&GameGuiManager::LoadUiTexturesSync>("LoadUiTexturesSync")
        .Method<CreateRoot, CreateRootAt>("CreateCanvasEffectRoot")
        .Method<&GameGuiManager::DestroyCanvasEffectRoot>("DestroyCanvasEffectRoot")
        .Method<&GameGuiManager::SetEeffectParent>("SetEeffectParent")
        .Property<&GameGuiManager::ScreenPixelsPerUnitX>("s_x")
        .Property<&GameGuiManager::ScreenPixelsPerUnitY>("s_y")
        .Method<&GameGuiManager::GetDeviceModel>("GetDeviceModel")
        .Method<&GameGuiManager::GetDeviceName>("GetDeviceName")
        .Method<&GameGuiManager::GetDeviceUniqueIdentifier>("GetDeviceUniqueIdentifier")
        .Method<&GameGuiManager::GetMac>("GetMac")
        .Method<&GameGuiManager::LoadIcon>("LoadIcon")
        .Method<&GameGuiManager::LuaDoLoadTextureAsync>("DoLoadTextureAsync")
        .Method<&GameGuiManager::LuaDoLoadTextureAsyncByAbRef>("DoLoadTextureAsyncByAbRef")
        .Method<&GameGuiManager::cleanAllIcon>("cleanAllIcon")
        .Method<&GameGuiManager::LoadBundleShader>("LoadBundleShader")
        .Method<&GameGuiManager::UnloadAssetBundleShader>("UnloadAssetBundleShader")
        .Method<&GameGuiManager::LoadBundleMaterial>("LoadBundleMaterial")
        .Method<&GameGuiManager::UnloadAssetBundleMaterial>("UnloadAssetBundleMaterial")
        .Static<&GameGuiManager::GetShader>("GetShader")
        .Method<&GameGuiManager::ResetShader>("ResetShader")
        .Method<&GameGuiManager::AddMaterials>("AddMaterials")
        .Method<&GameGuiManager::RemoveMaterials>("RemoveMaterials")
        .Static<&GameGuiManager::ChangeMaterials>("ChangeMaterials")
        .Method<&GameGuiManager::SetMaterial>("SetMaterial")
        .Method<&GameGuiManager::CreatePanel>("CreatePanel")
        .Property<&GameGuiManager::ShaderResourceId>("shader_resourceid")
        .Property<&GameGuiManager::MaterialResourceId>("material_resourceid")
        .StaticProperty<&GameGuiManager::ShaderBundle>("shader_assetBundle")
        .StaticProperty<&GameGuiManager::MaterialBundle>("material_assetBundle");

    lua.Class<UiLuaDelegate>("UiLuaDelegate")
        .Property<&UiLuaDelegate::func>("func")
        .Method<&UiLuaDelegate::Dispose>("Dispose");
    auto helper = lua.StaticClass<LuaUiDelegateHelper>("LuaUiDelegateHelper");
    helper.Static<&LuaUiDelegateHelper::DisposeDelegate>("DisposeDelegate");
    Adapter<UiLuaDelegateEventCallback1>(helper, lua, "UiLuaDelegateEventCallback1");
    Adapter<UiLuaDelegateListItemRenderer>(helper, lua, "UiLuaDelegateListItemRenderer");
    Adapter<UiLuaDelegateListItemProvider>(helper, lua, "UiLuaDelegateListItemProvider");
    Adapter<UiLuaDelegateTransitionPlayCompleteCallBack>(helper, lua, "UiLuaDelegateTransitionPlayCompleteCallBack");
    Adapter<UiLuaDelegateTransitionHook>(helper, lua, "UiLuaDelegateTransitionHook");
    Adapter<UiLuaDelegateTreeNodeCreateCellDelegate>(helper, lua, "UiLuaDelegateTreeNodeCreateCellDelegate");
    Adapter<UiLuaDelegateTreeNodeRenderDelegate>(helper, lua, "UiLuaDelegateTreeNodeRenderDelegate");
    Adapter<UiLuaDelegateTreeNodeWillExpandDelegate>(helper, lua, "UiLuaDelegateTreeNodeWillExpandDelegate");
    Adapter<UiLuaDelegateGTweenCallback>(helper, lua, "UiLuaDelegateGTweenCallback");
    Adapter<UiLuaDelegateGTweenCallback1>(helper, lua, "UiLuaDelegateGTweenCallback1");
}

} // namespace Bindings
