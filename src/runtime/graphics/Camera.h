#pragma once

#include "runtime/graphics/Geometry.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Runtime
{

class World;

BOOST_DEFINE_ENUM_CLASS(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

/// Looks from its object along the object's forward axis (+z), with +y up. Screen points are in pixels from the
/// bottom left of the screen, whose size is the device's; their z is the distance from the camera along its forward
/// axis. Nothing is drawn: the camera is its projection.
///
/// A perspective camera sees `fieldOfView` degrees from the bottom to the top of the screen, an orthographic one
/// `orthographicSize` world units from the centre to the top. The culling mask is a bit a layer.
class Camera : public Component
{
public:
    /// The first enabled camera on an active object tagged "MainCamera", or none.
    static std::shared_ptr<Camera> Main(const World& world);

    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height.
    float Aspect() const;

    /// The world point at the screen point's x and y, `screen.z` in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The inverse: x and y in pixels, z the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The ray from the near clip plane through the screen point: from the camera's eye outward in perspective,
    /// straight along the forward axis when orthographic.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    /// Whether the camera draws objects of that layer (0 to 31).
    bool SeesLayer(int layer) const;

    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;
    BOOST_DESCRIBE_CLASS(Camera, (Component),
                         (fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, cullingMask,
                          clearFlags, backgroundColor, depth),
                         (), ())

private:
    // Half the width and height of the view, in world units, at distance `distance`.
    glm::vec2 HalfExtents(float distance) const;
};

} // namespace Runtime
