// The effect root: a canvas above the UI on which effects rendered in the scene (particles, meshes) are placed in UI
// units, with their sorting orders raised by the canvas's own.

#include "game/managers/GameGuiManager.h"
#include "runtime/Application.h"
#include "runtime/animation/Animation.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "uikit/GRoot.h"
#include "uikit/Stage.h"

#include <glm/gtc/quaternion.hpp>

namespace Game
{

namespace
{

// The engine's built-in layer "UI".
constexpr int uiLayer = 5;

// Appends the object's own components first, then those of its children, depth first. An inactive
// child is skipped with everything below it, but the starting object's own active state isn't
// checked, so an effect handed over while hidden is still collected.
template <class T>
void CollectUnder(const Runtime::SceneObject& object, std::vector<std::shared_ptr<T>>& found)
{
    for (auto& component : object.GetComponents<T>())
        found.push_back(std::move(component));
    for (const auto& child : object.Children())
        if (child->IsAlive() && child->ActiveSelf())
            CollectUnder(*child, found);
}

} // namespace

std::shared_ptr<Runtime::SceneObject> GameGuiManager::CreateCanvasEffectRoot(int _layer)
{
    // An existing root also keeps its scale factors: s_x and s_y are computed only when a root is
    // made, so a changed screen size counts only after DestroyCanvasEffectRoot and a new call.
    if (auto existing = canvas_root.Lock())
        return existing;
    const auto& device = Runtime::Application::Current().Device();
    auto root = GetWorld().CreateObject("CANVAS_EFFECT_ROOT");
    auto canvas = root->AddComponent<Runtime::Canvas>();
    canvas->sortingOrder = _layer;
    Runtime::SceneLoading::DontDestroyOnLoad(*root);
    auto rect = root->GetComponent<Runtime::RectTransform>();
    if (!rect)
        rect = root->AddComponent<Runtime::RectTransform>();
    // Puts the root's origin at its top left corner, the point from which SetEeffectParent
    // measures positions.
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)});
    root->GetTransform().localPosition = glm::vec3(0);
    root->GetTransform().localScale = UiKit::Stage::inst()->scale();
    root->SetLayer(uiLayer);
    // The world keeps the order of its roots; under a parent the root goes first.
    if (root->Parent())
        root->SetSiblingIndex(0);
    const auto uiRoot = UiKit::GRoot::inst();
    // Screen pixels per UI unit: a screen 1920 pixels wide over a UI root 1280 units wide gives
    // 1.5. A UI root without width or height gives 0 instead of a division by zero.
    s_x = uiRoot->width() > 0 ? static_cast<float>(device.screenWidth) / uiRoot->width() : 0;
    s_y = uiRoot->height() > 0 ? static_cast<float>(device.screenHeight) / uiRoot->height() : 0;
    canvas_root = root;
    return root;
}

void GameGuiManager::DestroyCanvasEffectRoot()
{
    if (const auto root = canvas_root.Lock())
        GetWorld().Destroy(*root);
    // Let go of here, so that the next CreateCanvasEffectRoot makes a new root.
    canvas_root.Reset();
}

std::shared_ptr<Runtime::SceneObject>
GameGuiManager::SetEeffectParent(const std::shared_ptr<Runtime::SceneObject>& _effect, glm::vec3 pos, glm::vec3 rot,
                                 glm::vec3 scale)
{
    const auto root = canvas_root.Lock();
    if (!root || !_effect || !_effect->IsAlive())
        return _effect;
    // An effect with a rect of its own is anchored to the parent's top left corner, to match the
    // root's pivot.
    if (const auto rect = _effect->GetComponent<Runtime::RectTransform>())
    {
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
    }
    _effect->SetParent(root.get());
    auto& transform = _effect->GetTransform();
    // All three axes take s_x, so the effect keeps its proportions even where s_x and s_y differ.
    transform.localScale = scale * s_x;
    // Euler angles turn about z, then x, then y, as the engine's do.
    const glm::vec3 radians = glm::radians(rot);
    transform.localRotation = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                              glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                              glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    // Each axis has its own factor here and z stays unscaled: with s_x 1.5 and s_y 1.2, (100, -50,
    // 3) becomes (150, -60, 3). The sign of y is kept.
    transform.localPosition = glm::vec3(pos.x * s_x, pos.y * s_y, pos.z);
    const auto canvas = root->GetComponent<Runtime::Canvas>();
    // Added to the orders rather than replacing them, so the parts of an effect keep their order
    // among themselves: 1 and 3 under a canvas at 30000 become 30001 and 30003.
    const int raise = canvas ? canvas->sortingOrder : 0;
    std::vector<std::shared_ptr<Runtime::ParticleSystem>> particles;
    CollectUnder(*_effect, particles);
    for (const auto& particle : particles)
        if (const auto renderer = particle->Owner().GetComponent<Runtime::Renderer>())
            renderer->sortingOrder += raise;
    std::vector<std::shared_ptr<Runtime::MeshRenderer>> meshes;
    CollectUnder(*_effect, meshes);
    for (const auto& mesh : meshes)
        mesh->sortingOrder += raise;
    return _effect;
}

} // namespace Game
