#pragma once

#include "runtime/graphics/Camera.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <boost/describe/enum.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace Runtime
{

class Graphic;

/// A surface that UI is laid out on. A root canvas (one with no canvas above it) covers the screen: its UI rect spans
/// the device's screen divided by `scaleFactor`, at that scale, so its world units are screen pixels from the lower
/// left corner. At the end of each frame it rebuilds the graphics beneath it that changed. A root canvas also turns
/// the pointer's press and release over the same click handler into a click (see `IPointerClickHandler`).
///
/// A canvas drawn by a camera in screen space covers the camera's view, so screen points map onto it as onto an
/// overlay; a canvas in world space takes a screen point through its camera, onto the plane it lies in.
class Canvas : public Component
{
public:
    enum class RenderMode
    {
        ScreenSpaceOverlay,
        ScreenSpaceCamera,
        WorldSpace,
    };
    BOOST_DESCRIBE_NESTED_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera that draws the canvas in the two camera modes.
    Ref<Camera> worldCamera;
    float scaleFactor = 1;
    /// Canvases with a higher order are drawn above those with a lower one.
    int sortingOrder = 0;

    bool isRootCanvas() const;
    /// The nearest canvas on the object or above it; none when there is none.
    static Canvas* FindInParents(const SceneObject& object);

    /// The live graphics beneath this canvas that take pointer input at the screen point, the front one (last drawn)
    /// first.
    std::vector<std::shared_ptr<Graphic>> Raycast(glm::vec2 screenPoint) const;
    /// The screen point in the world units of this canvas's objects. A canvas in world space needs a camera (the one
    /// given, else its root's `worldCamera`) whose view meets its plane; false otherwise.
    bool ScreenToWorld(glm::vec2 screenPoint, glm::vec2& world, const Camera* camera = nullptr) const;

    /// Sizes a root canvas to the screen and rebuilds the changed graphics; the end of each frame does it too.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    /// The click handler of the front graphic at the screen point, or none.
    Component* ClickHandlerAt(glm::vec2 screenPoint) const;

    std::weak_ptr<Component> m_pressed;
    glm::vec2 m_pressPosition{0.0f};
};

} // namespace Runtime
