/*
 * Sets up and removes the main camera, creates objects in a chosen scene and measures ground
 * height with a downward ray. A new object lands in the scene that is active, so the creators
 * first move the focus through the scene manager, then create, and usually hand the focus back.
 * Templates loaded from bundles return as events, which `OnEventNotify` passes to the command
 * registered in `Initialize`.
 */
#include "corvane/world/ObjectManager.h"

#include "corvane/assets/ResourceManager.h"
#include "corvane/commands/EventCommands.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/world/SceneManager.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/assets/Resources.h"
#include "runtime/graphics/Camera.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

namespace CorvaneEngine
{

bool ObjectManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    Manager::Initialize(facade);
    // The camera is meant for "WORLD", so the scene manager must have registered that scene by
    // now; otherwise the focus change only warns and the camera lands in whatever scene is active.
    CreateMainCamera();
    m_surfaceVecticalPosition = {0.0f, 100.0f, 0.0f};
    m_surfaceVerticalRay = {m_surfaceVecticalPosition, {0.0f, -1.0f, 0.0f}};
    RegisterCommand<ObjectLoadedCommand>(Constant::LUA_FUNCTION_OBJECT);
    return true;
}

void ObjectManager::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_OBJECT);
    DestroyMainCamera();
    Manager::Cleanup();
}

void ObjectManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    SendMessageCommand(Constant::LUA_FUNCTION_OBJECT, EventPair::Create(eventID, data));
}

std::shared_ptr<Runtime::SceneObject> ObjectManager::CreateMainCamera()
{
    if (auto existing = m_mainCamera.Lock())
    {
        Debugger::LogWarn("当前场景的主相机对象实例已被创建，不可重复构建主相机对象！");
        return existing;
    }
    // Passing true for `first` skips the reset, so "WORLD" is still the active scene when this
    // method returns.
    const auto parent = CreateWorldSceneObject("MainCameraParent", true);
    auto camera = CreateWorldSceneObject("MainCamera", true);
    camera->SetParent(parent.get());
    camera->SetTag("MainCamera");
    camera->SetLayer(1);
    camera->GetTransform().localPosition = glm::vec3(0.0f);
    camera->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const auto component = camera->AddComponent<Runtime::Camera>([](Runtime::Camera& c) {
        c.clearFlags = Runtime::CameraClearFlags::SolidColor;
        c.orthographic = true;
        c.farClipPlane = 10.0f;
        c.orthographicSize = 11.0f;
    });
    m_mainCameraParent = parent;
    m_mainCamera = camera;
    m_mainCameraComponent = component;
    return camera;
}

void ObjectManager::DestroyMainCamera()
{
    // Once the camera is gone the lock gives nothing, so the call from `Cleanup` does no harm
    // after an earlier explicit one.
    const auto camera = m_mainCamera.Lock();
    if (!camera)
        return;
    m_mainCameraComponent.Reset();
    camera->GetWorld().Destroy(*camera);
    m_mainCamera.Reset();
}

void ObjectManager::LoadObjectAsync(std::int32_t objectID, const std::string& assetBundle, const std::string& assetName,
                                    bool retain)
{
    // The id travels as text, 42 as "42", and comes back as the event id, which ties the answer to
    // its request.
    ResourceManager()->LoadAssetsAsync(std::to_string(objectID), assetBundle, assetName, Base::Share(*this), retain);
}

std::shared_ptr<Runtime::SceneObject> ObjectManager::CreateWorldSceneObject(const std::string& name, bool first)
{
    const auto scenes = SceneManager();
    scenes->FocusToWorld();
    auto object = GetWorld().CreateObject(name);
    if (!first)
        scenes->ResetActivatedScene();
    return object;
}

std::shared_ptr<Runtime::SceneObject> ObjectManager::CreateWorldSceneObject_Monster(const std::string& /*name*/,
                                                                                    bool first)
{
    // The template is checked before the focus moves, so a failure leaves the active scene as it
    // was.
    const auto root = Runtime::Resources::Load<Runtime::TemplateAsset>("RootObject/root_monster");
    if (!root || root->Template().IsNone())
        throw Base::FileError("The built-in template RootObject/root_monster does not exist");
    const auto scenes = SceneManager();
    scenes->FocusToWorld();
    auto object = root->Template().Instantiate(GetWorld());
    if (!first)
        scenes->ResetActivatedScene();
    return object;
}

std::shared_ptr<Runtime::SceneObject> ObjectManager::CreateViewSceneObject(const std::string& name)
{
    const auto scenes = SceneManager();
    scenes->FocusToView();
    auto object = GetWorld().CreateObject(name);
    scenes->ResetActivatedScene();
    return object;
}

float ObjectManager::GetGroundHeightOnTargetPosition(const glm::vec3& position)
{
    // Only x and z of the position count: (3, 7, 5) starts the ray at (3, 100, 5), and with a
    // length of 200 it ends at y = -100. The direction was set once in `Initialize`. If the first
    // hit is ground at 2.5 the result is 2.5, but an untagged crate above that ground gives 0,
    // which a caller cannot tell from ground at height 0.
    m_surfaceVecticalPosition = {position.x, 100.0f, position.z};
    m_surfaceVerticalRay.origin = m_surfaceVecticalPosition;
    const auto hit = Runtime::Physics::Raycast(GetWorld(), m_surfaceVerticalRay, 200.0f);
    if (hit && hit->collider->Owner().Tag() == "Ground")
        return hit->point.y;
    return 0.0f;
}

} // namespace CorvaneEngine
