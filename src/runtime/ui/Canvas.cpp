/*
 * Keeps a canvas fitted to the screen, rebuilds its changed graphics and turns pointer input into
 * clicks. Update handles the pointer on root canvases only: a screen point goes through
 * ScreenToWorld, then Raycast lists the graphics hit, and ClickHandlerAt climbs from the front one
 * to a handler. LateUpdate calls Refresh, which applies the size and scale before it rebuilds.
 * Raycast and Refresh both gather graphics with CollectGraphics, whose drawing order decides which
 * graphic is in front.
 */
#include "runtime/ui/Canvas.h"

#include "runtime/Application.h"
#include "runtime/io/Input.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/PointerEvents.h"
#include "runtime/ui/RectTransform.h"

namespace Runtime
{

namespace
{

// Every live graphic beneath `object` in drawing order: parents before children, siblings in order.
void CollectGraphics(const SceneObject& object, std::vector<std::shared_ptr<Graphic>>& graphics)
{
    // Returning here drops the whole branch, whereas a disabled graphic below drops only itself
    // and its children are still visited.
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    for (auto& graphic : object.GetComponents<Graphic>())
        if (graphic->Enabled())
            graphics.push_back(std::move(graphic));
    for (const auto& child : object.Children())
        CollectGraphics(*child, graphics);
}

} // namespace

Canvas* Canvas::FindInParents(const SceneObject& object)
{
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (const auto canvas = at->GetComponent<Canvas>())
            return canvas.get();
    return nullptr;
}

// The search starts at the parent, because starting at the owner would find this very canvas.
bool Canvas::isRootCanvas() const
{
    const auto* parent = Owner().Parent();
    return !parent || !FindInParents(*parent);
}

void Canvas::Awake()
{
    // Refresh dereferences the UI rect, so it must exist before the call below.
    if (!Owner().GetComponent<RectTransform>())
        Owner().AddComponent<RectTransform>();
    Refresh();
}

void Canvas::Update()
{
    // Graphics under a nested canvas are also collected by the root, so letting both handle the
    // pointer would deliver one click twice.
    if (!isRootCanvas())
        return;
    const glm::vec2 position = Input::MousePosition();
    if (Input::GetMouseButtonDown())
    {
        auto* handler = ClickHandlerAt(position);
        // Held weakly, so a handler destroyed between press and release is not kept alive. A press
        // over nothing clears the earlier one.
        m_pressed = handler ? std::static_pointer_cast<Component>(Base::Share(*handler)) : nullptr;
        m_pressPosition = position;
    }
    if (Input::GetMouseButtonUp())
    {
        const auto pressed = m_pressed.lock();
        // Cleared before the handler runs, so each press gives at most one click, wherever the
        // release lands.
        m_pressed.reset();
        if (pressed && pressed->IsAlive() && ClickHandlerAt(position) == pressed.get())
            dynamic_cast<IPointerClickHandler&>(*pressed).OnPointerClick({position, m_pressPosition});
    }
}

Component* Canvas::ClickHandlerAt(glm::vec2 screenPoint) const
{
    const auto hits = Raycast(screenPoint);
    if (hits.empty())
        return nullptr;
    // Only the front graphic counts, but its ancestors may handle the click, so a label inside a
    // button passes it on to the button. If no ancestor has a handler, the graphics behind are not
    // tried.
    for (const SceneObject* at = &hits.front()->Owner(); at; at = at->Parent())
        for (const auto& component : at->Components())
            if (component->IsAlive() && component->IsActiveAndEnabled() &&
                dynamic_cast<IPointerClickHandler*>(component.get()))
                return component.get();
    return nullptr;
}

void Canvas::LateUpdate()
{
    Refresh();
}

void Canvas::Refresh()
{
    if (isRootCanvas() && renderMode != RenderMode::WorldSpace && Application::Exists())
    {
        const auto& device = Application::Current().Device();
        const float scale = scaleFactor > 0 ? scaleFactor : 1.0f;
        // Anchors, pivot and position all at zero put the rect's origin at the lower left corner,
        // and the size delta alone then gives its size. A 1920 by 1080 screen at scale 2 gets a
        // rect of 960 by 540, which the local scale brings back to 1920 by 1080 pixels.
        auto& rect = *RectTransform::Of(Owner());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({0, 0});
        rect.SetSizeDelta(glm::vec2(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)) /
                          scale);
        Owner().GetTransform().localScale = {scale, scale, 1.0f};
    }
    // This part runs for nested canvases too. Whichever canvas refreshes first clears the dirty
    // marks, so the other does not rebuild the same graphic again.
    std::vector<std::shared_ptr<Graphic>> graphics;
    CollectGraphics(Owner(), graphics);
    for (const auto& graphic : graphics)
        if (graphic->IsDirty())
            graphic->Rebuild();
}

bool Canvas::ScreenToWorld(glm::vec2 screenPoint, glm::vec2& world, const Camera* camera) const
{
    const Canvas* root = this;
    // Runs to the top without stopping, so `root` ends as the outermost canvas, whose render mode
    // and camera govern those nested in it.
    for (const SceneObject* at = Owner().Parent(); at; at = at->Parent())
        if (const auto canvas = at->GetComponent<Canvas>())
            root = canvas.get();
    if (root->renderMode != RenderMode::WorldSpace)
    {
        // A root canvas's world units are the screen's pixels.
        world = screenPoint;
        return true;
    }
    // The local keeps the camera alive while the raw pointer is in use.
    const auto held = root->worldCamera.Lock();
    if (!camera)
        camera = held.get();
    if (!camera)
        return false;
    // Flat UI lies in the plane of its canvas, facing the camera's forward axis.
    const Ray ray = camera->ScreenPointToRay({screenPoint, 0.0f});
    const float planeZ = root->Owner().Position().z;
    // A ray parallel to the plane never meets it, and the division below would have a zero
    // divisor.
    if (ray.direction.z == 0.0f)
        return false;
    // With the plane at z 0, a ray from z -10 whose direction has z 0.5 meets it at distance 20. A
    // negative distance means the plane lies behind the ray's origin.
    const float distance = (planeZ - ray.origin.z) / ray.direction.z;
    if (distance < 0)
        return false;
    const auto point = ray.GetPoint(distance);
    world = {point.x, point.y};
    return true;
}

std::vector<std::shared_ptr<Graphic>> Canvas::Raycast(glm::vec2 screenPoint) const
{
    std::vector<std::shared_ptr<Graphic>> hits;
    glm::vec2 world;
    if (!ScreenToWorld(screenPoint, world))
        return hits;
    std::vector<std::shared_ptr<Graphic>> graphics;
    CollectGraphics(Owner(), graphics);
    // Walks backwards because the last graphic drawn is on top.
    for (auto at = graphics.rbegin(); at != graphics.rend(); ++at)
        if ((*at)->raycastTarget && (*at)->Raycast(world))
            hits.push_back(*at);
    return hits;
}

} // namespace Runtime
