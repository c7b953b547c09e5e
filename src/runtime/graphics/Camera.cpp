/*
 * Converts between screen pixels and world space for the camera's owner. `HalfExtents` gives half
 * the visible width and height at a distance, and both point conversions scale by it, so they undo
 * each other. Pixel sizes come from the current device, or from the `DeviceInfo` defaults without
 * an application. The z of a screen point is the distance along the camera's forward axis, not a
 * pixel depth.
 */
#include "runtime/graphics/Camera.h"

#include "runtime/Application.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Runtime
{

std::shared_ptr<Camera> Camera::Main(const World& world)
{
    for (auto& camera : world.FindObjectsOfType<Camera>())
        if (camera->Enabled() && camera->Owner().Tag() == "MainCamera")
            return camera;
    return nullptr;
}

int Camera::PixelWidth() const
{
    return Application::Exists() ? Application::Current().Device().screenWidth : DeviceInfo{}.screenWidth;
}

int Camera::PixelHeight() const
{
    return Application::Exists() ? Application::Current().Device().screenHeight : DeviceInfo{}.screenHeight;
}

float Camera::Aspect() const
{
    const int height = PixelHeight();
    return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

bool Camera::SeesLayer(int layer) const
{
    // The range test keeps the shift below the 32 bits of the mask. A mask of 5, binary 101, sees
    // layers 0 and 2.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0;
}

glm::vec2 Camera::HalfExtents(float distance) const
{
    // The field of view is vertical. At 90 degrees and distance 10 the half height is 10, and on a
    // 1080 by 1920 screen the half width is 5.625. An orthographic camera ignores the distance.
    const float halfHeight = orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    // At least one pixel, so that the divisions below never meet a zero size.
    const float width = static_cast<float>(std::max(PixelWidth(), 1));
    const float height = static_cast<float>(std::max(PixelHeight(), 1));
    const glm::vec2 half = HalfExtents(screen.z);
    // Maps 0 to the full width onto -1 to 1: x = 540 of 1080 gives 0, the middle of the view.
    const glm::vec3 local((screen.x / width * 2.0f - 1.0f) * half.x, (screen.y / height * 2.0f - 1.0f) * half.y,
                          screen.z);
    const auto& owner = Owner();
    return owner.Position() + owner.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const auto& owner = Owner();
    const glm::vec3 local = glm::inverse(owner.Rotation()) * (world - owner.Position());
    const glm::vec2 half = HalfExtents(local.z);
    // A perspective camera sees no extent at its own depth, so a point with local z 0 would divide
    // by zero.
    if (half.x == 0.0f || half.y == 0.0f)
        return {0.0f, 0.0f, local.z};
    const float width = static_cast<float>(std::max(PixelWidth(), 1));
    const float height = static_cast<float>(std::max(PixelHeight(), 1));
    return {(local.x / half.x + 1.0f) * 0.5f * width, (local.y / half.y + 1.0f) * 0.5f * height, local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const
{
    const glm::vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const auto& owner = Owner();
    // Orthographic rays all run along the forward axis. Perspective rays lead from the camera
    // through the point on the near plane, which needs a `nearClipPlane` above 0 for the two
    // points to differ.
    const glm::vec3 direction =
        orthographic ? owner.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(origin - owner.Position());
    return {origin, direction};
}

} // namespace Runtime
