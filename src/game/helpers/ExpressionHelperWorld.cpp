/*
 * Works on what hangs under a scene object: it switches, pauses and restarts animators, particle
 * systems and skeletons, and turns objects on or off by name. EachUnder and SetActiveWhere do the
 * walking and treat a null or dead object as nothing to do, so the result of a name lookup can be
 * passed on unchecked. The rest serves the whole game: a device number, a memory clean-up and the
 * object that carries SdkManager.
 */
#include "corvane/audio/SoundManager.h"
#include "corvane/core/Facade.h"
#include "corvane/core/LuaManager.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/helpers/SceneWalk.h"
#include "game/sdk/SdkManager.h"
#include "runtime/Application.h"
#include "runtime/animation/Animation.h"
#include "runtime/scene/World.h"

#include <limits>

namespace Game
{

namespace
{

Runtime::World& CurrentWorld()
{
    return Runtime::Application::Current().GetWorld();
}

// ComponentsUnder gathers shared pointers before the first action runs, so an action may change
// the hierarchy without upsetting the walk.
template <class T, class Action>
void EachUnder(Runtime::SceneObject* go, bool includeInactive, Action action)
{
    if (!go || !go->IsAlive())
        return;
    for (const auto& component : ComponentsUnder<T>(*go, includeInactive))
        action(*component);
}

// Collected first and switched afterwards, so that switching a parent off hides none of its descendants from the
// walk.
template <class Match>
void SetActiveWhere(Runtime::SceneObject* root, bool isActive, Match match)
{
    if (!root || !root->IsAlive())
        return;
    std::vector<std::shared_ptr<Runtime::SceneObject>> matching;
    // Inactive objects must be visited too, or one switched off could not be found again to switch
    // it on. The root itself is matched as well.
    ForEachUnder(*root, true, [&](Runtime::SceneObject& object) {
        if (match(object.Name()))
            matching.push_back(std::static_pointer_cast<Runtime::SceneObject>(object.shared_from_this()));
    });
    for (const auto& object : matching)
        object->SetActive(isActive);
}

} // namespace

void ExpressionHelper::SetAnimatorEnable(Runtime::SceneObject* go, bool enable)
{
    EachUnder<Runtime::Animator>(go, true, [&](Runtime::Animator& animator) { animator.SetEnabled(enable); });
}

void ExpressionHelper::PauseAnimator(Runtime::SceneObject* go, bool pause)
{
    // Resuming sets the speed to 1, whatever it was before the pause.
    EachUnder<Runtime::Animator>(go, true, [&](Runtime::Animator& animator) { animator.speed = pause ? 0.0f : 1.0f; });
}

// Unlike its neighbours, this leaves out inactive descendants; go itself is included even when
// inactive.
void ExpressionHelper::ObjectAllAnimatorPlay(Runtime::SceneObject* go)
{
    EachUnder<Runtime::Animator>(go, false, [](Runtime::Animator& animator) { animator.Play(0); });
}

void ExpressionHelper::SetParticleSystemEnable(Runtime::SceneObject* go, bool enable)
{
    EachUnder<Runtime::ParticleSystem>(go, true, [&](Runtime::ParticleSystem& system) {
        // Cleared in both cases: enabling starts from no particles, and disabling leaves none
        // behind to fade out.
        system.Clear(true);
        if (enable)
            system.Play();
        else
            system.Stop();
    });
}

// Resuming plays all systems found, including those that were not playing before the pause.
void ExpressionHelper::PauseParticleSystem(Runtime::SceneObject* go, bool pause)
{
    EachUnder<Runtime::ParticleSystem>(go, true, [&](Runtime::ParticleSystem& system) {
        if (pause)
            system.Pause();
        else
            system.Play();
    });
}

void ExpressionHelper::SetSkeletonAnim(Runtime::SceneObject* go, bool enable)
{
    EachUnder<Runtime::SkeletonAnimation>(go, true, [&](Runtime::SkeletonAnimation& skeleton) {
        if (enable)
            skeleton.Initialize(true);
        else
            skeleton.AnimationState().ClearTracks();
    });
}

void ExpressionHelper::PauseSkeletonAnim(Runtime::SceneObject* go, bool pause)
{
    EachUnder<Runtime::SkeletonAnimation>(go, true, [&](Runtime::SkeletonAnimation& skeleton) {
        skeleton.AnimationState().SetTimeScale(pause ? 0.0f : 1.0f);
    });
}

void ExpressionHelper::PauseSkillAnimatorAndPs(Runtime::SceneObject* go, bool pause)
{
    PauseAnimator(go, pause);
    PauseParticleSystem(go, pause);
    PauseSkeletonAnim(go, pause);
}

void ExpressionHelper::SetSkillAnimatorAndPs(Runtime::SceneObject* go, bool enable)
{
    SetSkeletonAnim(go, enable);
    SetAnimatorEnable(go, enable);
    SetParticleSystemEnable(go, enable);
    // Must follow SetAnimatorEnable, so that the animators are enabled when Play reaches them.
    if (enable)
        ObjectAllAnimatorPlay(go);
}

void ExpressionHelper::CloseMainCameraEffect(int /*type*/)
{
    for (const auto& cloth : CurrentWorld().FindObjectsOfType<Runtime::Cloth>())
        cloth->SetEnabled(false);
}

Runtime::SceneObject* ExpressionHelper::GetSceneRootObj()
{
    return GetObjByName(SCENE_ROOT_NAME);
}

Runtime::SceneObject* ExpressionHelper::GetObjByName(const std::string& rootname)
{
    return CurrentWorld().Find(rootname);
}

// Searches depth first, inactive objects included, starting at the root itself: if the root holds
// B and then C, and B holds another C, the one under B is returned. The walk cannot be stopped
// early, so later matches are just passed over.
Runtime::SceneObject* ExpressionHelper::GetChildObjByName(const std::string& rootname, const std::string& name)
{
    Runtime::SceneObject* root = GetObjByName(rootname);
    if (!root)
        return nullptr;
    Runtime::SceneObject* found = nullptr;
    ForEachUnder(*root, true, [&](Runtime::SceneObject& object) {
        if (!found && object.Name() == name)
            found = &object;
    });
    return found;
}

void ExpressionHelper::SetObjsActiveByFullName(const std::string& rootname, const std::string& name, bool isActive)
{
    SetActiveWhere(GetObjByName(rootname), isActive, [&](const std::string& each) { return each == name; });
}

void ExpressionHelper::SetObjsActiveByContainName(const std::string& rootname, const std::string& name, bool isActive)
{
    SetObjsActiveByContainName(GetObjByName(rootname), name, isActive);
}

// An empty name matches the root and everything under it. With "fx", both "boss_fx" and "fx_boss"
// match here, but just the second in SetObjsActiveByBeginName.
void ExpressionHelper::SetObjsActiveByContainName(Runtime::SceneObject* root, const std::string& name, bool isActive)
{
    SetActiveWhere(root, isActive, [&](const std::string& each) { return each.find(name) != std::string::npos; });
}

void ExpressionHelper::SetObjsActiveByBeginName(const std::string& rootname, const std::string& name, bool isActive)
{
    SetObjsActiveByBeginName(GetObjByName(rootname), name, isActive);
}

void ExpressionHelper::SetObjsActiveByBeginName(Runtime::SceneObject* root, const std::string& name, bool isActive)
{
    SetActiveWhere(root, isActive, [&](const std::string& each) { return each.starts_with(name); });
}

std::int32_t ExpressionHelper::GetUniID()
{
    // The first interface with an address, whichever it is.
    for (const auto& each : Runtime::Application::Current().Device().networkInterfaces)
        if (!each.hardwareAddress.empty())
        {
            // Made non-negative where possible: a hash of -5 becomes 5, so hashes 5 and -5 give
            // the same number.
            const std::int32_t hash = Runtime::Animator::StringToHash(each.hardwareAddress);
            // The most negative value has no positive counterpart and stays as it is.
            return hash == std::numeric_limits<std::int32_t>::min() || hash >= 0 ? hash : -hash;
        }
    return 0;
}

void ExpressionHelper::CleanUp()
{
    // Assets that nothing holds are freed as their last holder lets go, so there is no unused asset to ask the
    // engine to unload between the two collections.
    const auto facade = CorvaneEngine::Facade::SharedInstance();
    const auto lua = facade->LuaManager();
    if (lua)
        lua->Collect();
    if (const auto sound = facade->SoundManager())
        sound->CleanupAllClipCached();
    // Lua frees an object with a finaliser one collection after the finaliser ran, so a second
    // pass is needed to free what the first one finalised.
    if (lua)
        lua->Collect();
}

void ExpressionHelper::AddSdkTargetObj()
{
    auto& world = CurrentWorld();
    // A second call finds the object by its name and adds no second SdkManager.
    if (world.Find(SdkManager::SDK_CALL_BACK_OBJ_NAME))
        return;
    world.CreateObject(SdkManager::SDK_CALL_BACK_OBJ_NAME)->AddComponent<SdkManager>();
}

} // namespace Game
