// What scripts see of the helpers that work on scene objects, of the encoder and of the presentation components.

#include "bindings/Bindings.h"
#include "game/helpers/Encoder.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/presentation/HurtEffect.h"
#include "game/presentation/SkillRangeIndicator.h"
#include "game/presentation/UVmove_tile.h"
#include "runtime/graphics/Shader.h"
#include "runtime/scene/SceneObject.h"
#include "script/Class.h"

namespace Bindings
{

using Game::ExpressionHelper;

namespace
{

// The two forms that take the root by name or as the object itself have the same number of arguments, so one binding
// tells them apart by the root's kind.
Runtime::SceneObject* RootOf(const Base::Value& root)
{
    // Text is looked up by name, and any other kind is taken as a scene object: "Root" leads to
    // GetObjByName("Root"), while an object passes straight through.
    if (root.Is<std::string>())
        return ExpressionHelper::GetObjByName(root.As<std::string>());
    // The bare pointer owns nothing. It serves the two callers below because they use it at once,
    // while their own caller still holds the value in root.
    return root.AsObject<Runtime::SceneObject>().get();
}

// The wrapper has a single form, so its address can be a template argument, which the bare name of
// an overloaded function cannot. Inside, the call must stay qualified with ExpressionHelper, or
// name lookup would stop at this wrapper instead.
void SetObjsActiveByContainName(const Base::Value& root, const std::string& name, bool isActive)
{
    ExpressionHelper::SetObjsActiveByContainName(RootOf(root), name, isActive);
}

// Differs from the wrapper above only in the helper it calls; both leave it to RootOf to settle
// what kind of root was given.
void SetObjsActiveByBeginName(const Base::Value& root, const std::string& name, bool isActive)
{
    ExpressionHelper::SetObjsActiveByBeginName(RootOf(root), name, isActive);
}

// The matching setter needs no wrapper: BindWorldHelpers pairs this getter with
// ExpressionHelper::SetSceneRootObjName, so an assignment runs that function.
std::string SceneRootName()
{
    return ExpressionHelper::SCENE_ROOT_NAME;
}

std::string RimMaterialName()
{
    return ExpressionHelper::RIM_MAT_NAME;
}

// Writes straight to the static field, so C++ code that reads RIM_MAT_NAME afterwards gets the new
// text, as does RimMaterialName.
void SetRimMaterialName(const std::string& name)
{
    ExpressionHelper::RIM_MAT_NAME = name;
}

// Like the X-ray name below, this is bound without a setter, so scripts can read the shader's name
// but not assign it.
std::string MatCapShaderName()
{
    return ExpressionHelper::MAT_CAP_SHADER_NAME;
}

std::string MatCapXRayShaderName()
{
    return ExpressionHelper::MAT_CAP_XRAYEFFECT_SHADER_NAME;
}

// Hands out shared ownership, so the shader stays in memory as long as a script holds it, even if
// RIM_SHADER is changed meanwhile.
std::shared_ptr<Runtime::Shader> RimShader()
{
    return ExpressionHelper::RIM_SHADER;
}

// Turns the bare pointer of an indicator's part into a shared one that scripts can hold. The null
// test has to come first, since shared_from_this must not be called through a null pointer; a part
// that is not there reaches scripts as null. The part must already be owned by a shared_ptr, or
// shared_from_this throws std::bad_weak_ptr. The cast brings the result to the SceneObject type.
std::shared_ptr<Runtime::SceneObject> IndicatorPart(Runtime::SceneObject* part)
{
    return part ? std::static_pointer_cast<Runtime::SceneObject>(part->shared_from_this()) : nullptr;
}

std::shared_ptr<Runtime::SceneObject> IndicatorRoot(Game::SkillRangeIndicator& indicator)
{
    return IndicatorPart(indicator.RootObj());
}

std::shared_ptr<Runtime::SceneObject> IndicatorLeft(Game::SkillRangeIndicator& indicator)
{
    return IndicatorPart(indicator.LeftPivot());
}

std::shared_ptr<Runtime::SceneObject> IndicatorRight(Game::SkillRangeIndicator& indicator)
{
    return IndicatorPart(indicator.RightPivot());
}

} // namespace

// Adds to the same ExpressionHelper binder as BindHelpers and BindNavigationHelpers. Assigning
// SCENE_ROOT_NAME and calling SetSceneRootObjName run the same C++ function. For the contain-name
// and begin-name calls the unqualified names pick the wrappers above, not the helper's own
// overloads.
void BindWorldHelpers(Script::ClassBinder<ExpressionHelper>& helper)
{
    helper.StaticProperty<&RimShader>("RIM_SHADER")
        .StaticProperty<&RimMaterialName, &SetRimMaterialName>("RIM_MAT_NAME")
        .StaticProperty<&MatCapShaderName>("MAT_CAP_SHADER_NAME")
        .StaticProperty<&MatCapXRayShaderName>("MAT_CAP_XRAYEFFECT_SHADER_NAME")
        .StaticProperty<&SceneRootName, &ExpressionHelper::SetSceneRootObjName>("SCENE_ROOT_NAME")
        .Static<&ExpressionHelper::SetPlayerXRayShaderName>("SetPlayerXRayShaderName")
        .Static<&ExpressionHelper::AddRimMaterials>("AddRimMaterials")
        .Static<&ExpressionHelper::RemoveRimMaterials>("RemoveRimMaterials")
        .Static<&ExpressionHelper::ReplaceMatCapXRayEffectShader>("ReplaceMatCapXRayEffectShader")
        .Static<&ExpressionHelper::RestoreMatCapShader>("RestoreMatCapShader")
        .Static<&ExpressionHelper::SetAnimatorEnable>("SetAnimatorEnable")
        .Static<&ExpressionHelper::PauseAnimator>("PauseAnimator")
        .Static<&ExpressionHelper::ObjectAllAnimatorPlay>("ObjectAllAnimatorPlay")
        .Static<&ExpressionHelper::SetParticleSystemEnable>("SetParticleSystemEnable")
        .Static<&ExpressionHelper::PauseParticleSystem>("PauseParticleSystem")
        .Static<&ExpressionHelper::SetSkeletonAnim>("SetSkeletonAnim")
        .Static<&ExpressionHelper::PauseSkeletonAnim>("PauseSkeletonAnim")
        .Static<&ExpressionHelper::PauseSkillAnimatorAndPs>("PauseSkillAnimatorAndPs")
        .Static<&ExpressionHelper::SetSkillAnimatorAndPs>("SetSkillAnimatorAndPs")
        .Static<&ExpressionHelper::CloseMainCameraEffect>("CloseMainCameraEffect")
        .Static<&ExpressionHelper::SetSceneRootObjName>("SetSceneRootObjName")
        .Static<&ExpressionHelper::GetSceneRootObj>("GetSceneRootObj")
        .Static<&ExpressionHelper::GetObjByName>("GetObjByName")
        .Static<&ExpressionHelper::GetChildObjByName>("GetChildObjByName")
        .Static<&ExpressionHelper::SetObjsActiveByFullName>("SetObjsActiveByFullName")
        .Static<&SetObjsActiveByContainName>("SetObjsActiveByContainName")
        .Static<&SetObjsActiveByBeginName>("SetObjsActiveByBeginName")
        .Static<&ExpressionHelper::SetLightMapDataValue>("SetLightMapDataValue")
        .Static<&ExpressionHelper::GetUniID>("GetUniID")
        .Static<&ExpressionHelper::CleanUp>("CleanUp")
        .Static<&ExpressionHelper::AddSdkTargetObj>("AddSdkTargetObj");
}

void BindPresentation(Script::State& state)
{
    Script::Namespace lua(state, "Game");
    // The one class here with a constructor, so scripts can make an encoder themselves; the three
    // components below are bound without one.
    lua.Class<Game::Encoder>("Encoder")
        .Constructor<void()>()
        .Method<&Game::Encoder::ConvertToInt32>("ConvertToInt32")
        .Method<&Game::Encoder::ConvertFromUtf32>("ConvertFromUtf32");

    lua.Class<Game::HurtEffect, Runtime::Component>("HurtEffect")
        .Field<&Game::HurtEffect::obj_scale>("obj_scale")
        .Field<&Game::HurtEffect::flash_color>("flash_color")
        .Field<&Game::HurtEffect::duration>("duration")
        .Field<&Game::HurtEffect::time>("time")
        .Field<&Game::HurtEffect::isDo>("isDo")
        .Method<&Game::HurtEffect::InitEffect>("InitEffect")
        .Method<&Game::HurtEffect::StartEffect>("StartEffect")
        .Method<&Game::HurtEffect::Cleanup>("Cleanup");
    // The three parts go through the adapters above because the indicator returns bare pointers.
    // They have no setters, while arc and radius are plain fields, so a change to either runs no
    // method of the indicator.
    lua.Class<Game::SkillRangeIndicator, Runtime::Component>("SkillRangeIndicator")
        .Property<&IndicatorRoot>("rootObj")
        .Property<&IndicatorLeft>("leftPivot")
        .Property<&IndicatorRight>("rightPivot")
        .Field<&Game::SkillRangeIndicator::arc>("arc")
        .Field<&Game::SkillRangeIndicator::radius>("radius")
        .Method<&Game::SkillRangeIndicator::Show>("Show")
        .Method<&Game::SkillRangeIndicator::ShowTest>("ShowTest");
    // The member material is shown to scripts as _Material; the other three keep their C++ names.
    // Scripts depend on the strings, so these must stay as they are if a member is renamed.
    lua.Class<Game::UVmove_tile, Runtime::Component>("UVmove_tile")
        .Field<&Game::UVmove_tile::material>("_Material")
        .Field<&Game::UVmove_tile::m_SpeedU>("m_SpeedU")
        .Field<&Game::UVmove_tile::m_SpeedV>("m_SpeedV")
        .Field<&Game::UVmove_tile::Tile>("Tile");
}

} // namespace Bindings
