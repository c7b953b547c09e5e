/*
 * Sets up the main camera and gives scripts small camera, layer and sprite operations. Each camera
 * setter fetches the camera component anew and writes straight to its fields, so the latest call
 * wins over the values from initialization. The smoothing step works on positions alone and leaves
 * moving the camera to its caller; its velocity is the one state kept between calls, shared by
 * whoever calls it.
 */
#include "game/helpers/SceneWalk.h"
#include "game/managers/GameManagers.h"
#include "runtime/Application.h"
#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/scene/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Game
{

namespace
{

// The layers that the game's world camera draws.
constexpr int WorldLayers[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 13, 21, 23, 24};

} // namespace

bool GameObjectManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    // The base class goes first, and its failure leaves the camera untouched.
    if (!ObjectManager::Initialize(facade))
        return false;
    if (const auto camera = MainCameraComponent())
    {
        const auto& device = Runtime::Application::Current().Device();
        // A screen of 1080 by 2520 gives 0.43 and so 35 degrees, 1080 by 1920 gives 0.56 and 40. A
        // height of 0 counts as ratio 1, which avoids the division and also gives 40.
        const float ratio = device.screenHeight > 0
                                ? static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight)
                                : 1.0f;
        camera->farClipPlane = 150.0f;
        camera->fieldOfView = ratio < 0.45f ? 35.0f : 40.0f;
        // One bit per layer: layers 0 to 4 give 31, and layer 6 adds 64 for 95. Bit 5 stays clear,
        // so layer 5 is not drawn.
        int mask = 0;
        for (const int layer : WorldLayers)
            mask |= 1 << layer;
        camera->cullingMask = mask;
        camera->backgroundColor = Runtime::Color(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return true;
}

void GameObjectManager::SetCameraFieldView(int value)
{
    if (const auto camera = MainCameraComponent())
        camera->fieldOfView = static_cast<float>(value);
}

void GameObjectManager::SetCameraSize(float value, int far, int near)
{
    if (const auto camera = MainCameraComponent())
    {
        camera->orthographicSize = value;
        camera->farClipPlane = static_cast<float>(far);
        camera->nearClipPlane = static_cast<float>(near);
    }
}

glm::vec3 GameObjectManager::CameraPositionSmoothDamp(const glm::vec3& position, const glm::vec3& targetPosition,
                                                      float smoothTime)
{
    // The critically damped spring, stepped with a cubic approximation of its exponential decay.
    const float deltaTime = static_cast<float>(GetWorld().GetClock().DeltaTime());
    // The floor keeps `omega` finite when the smoothing time is 0 or negative.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = position - targetPosition;
    // From 0 toward 10 at rest, with a smoothing time of 0.2 and a frame of 0.02: omega is 10,
    // decay about 0.819 and temp -2, so the velocity becomes about 16.4 and the result about 0.17.
    const glm::vec3 temp = (m_cameraSmoothVelocity + omega * change) * deltaTime;
    m_cameraSmoothVelocity = (m_cameraSmoothVelocity - omega * temp) * decay;
    glm::vec3 result = targetPosition + (change + temp) * decay;
    // Never past the target.
    if (glm::dot(targetPosition - position, result - targetPosition) > 0.0f)
    {
        // A positive dot product means the step ended beyond the target as seen from the start.
        // The velocity is cleared too, or the next call would carry on past it.
        result = targetPosition;
        m_cameraSmoothVelocity = glm::vec3(0.0f);
    }
    return result;
}

void GameObjectManager::ChangeAllLayer(Runtime::SceneObject* obj, int layer)
{
    if (!obj || !obj->IsAlive())
        return;
    // Objects without a renderer keep their layer.
    for (const auto& renderer : ComponentsUnder<Runtime::Renderer>(*obj, false))
        renderer->Owner().SetLayer(layer);
}

void GameObjectManager::ChangeSpriteSize(Runtime::SceneObject* obj, float width, float height)
{
    if (!obj || !obj->IsAlive())
        return;
    if (const auto sprite = obj->GetComponent<Runtime::SpriteRenderer>();
        sprite && sprite->size != glm::vec2(width, height))
        sprite->size = {width, height};
}

} // namespace Game
