#pragma once

#include "corvane/core/Manager.h"
#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Geometry.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaneEngine
{

/// Makes the main camera in the "WORLD" scene, creates named objects in the world or view scene, answers the height
/// of the ground under a point, and loads scene-object templates from bundles for Lua, whose results reach
/// "CE.ObjectHandler.OnObjectWasAwakened". Main thread only; needs the scene manager beside it.
class ObjectManager : public Manager
{
public:
    /// Makes the main camera: orthographic, size 11, far clip plane 10, cleared with a solid colour.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    void Cleanup() override;
    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;

    /// "MainCamera" under "MainCameraParent" in "WORLD", tagged "MainCamera", on layer 1; a second call warns and
    /// gives the existing object.
    std::shared_ptr<Runtime::SceneObject> CreateMainCamera();
    /// Destroys the camera object; its parent stays.
    void DestroyMainCamera();

    std::shared_ptr<Runtime::SceneObject> MainCamera() const { return m_mainCamera.Lock(); }
    std::shared_ptr<Runtime::SceneObject> MainCameraParent() const { return m_mainCameraParent.Lock(); }
    std::shared_ptr<Runtime::Camera> MainCameraComponent() const { return m_mainCameraComponent.Lock(); }

    /// The template arrives as the event (objectID, template or none).
    void LoadObjectAsync(std::int32_t objectID, const std::string& assetBundle, const std::string& assetName,
                         bool retain);
    void LoadObject(std::int32_t /*objectID*/, const std::string& /*assetBundle*/, const std::string& /*assetName*/) {}
    void UnloadObject(std::int32_t /*objectID*/) {}

    /// An empty object in "WORLD"; unless `first`, the activated scene is chosen again afterwards.
    std::shared_ptr<Runtime::SceneObject> CreateWorldSceneObject(const std::string& name, bool first);
    /// A copy of the built-in template "RootObject/root_monster" in "WORLD" (`name` is not used). Raises
    /// `FileError`, changing nothing, when the package has no such template.
    std::shared_ptr<Runtime::SceneObject> CreateWorldSceneObject_Monster(const std::string& name, bool first);
    /// An empty object in the view scene, which is never made: it lands in the active scene, with a warning.
    std::shared_ptr<Runtime::SceneObject> CreateViewSceneObject(const std::string& name);

    /// The height of the nearest collider tagged "Ground" straight below (x, 100, z), within 200; 0 when the nearest
    /// hit is not ground or nothing is hit.
    float GetGroundHeightOnTargetPosition(const glm::vec3& position);

protected:
    Runtime::Ref<Runtime::SceneObject> m_mainCameraParent;
    Runtime::Ref<Runtime::SceneObject> m_mainCamera;
    Runtime::Ref<Runtime::Camera> m_mainCameraComponent;
    Runtime::Ray m_surfaceVerticalRay;
    glm::vec3 m_surfaceVecticalPosition{0.0f, 100.0f, 0.0f};
};

} // namespace CorvaneEngine
