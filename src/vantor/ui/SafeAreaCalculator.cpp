/*
 * Converts the device's safe area into insets in the canvas's own units and raises an event with
 * every result. Start launches a routine that calculates at once and again later, while Update
 * compares the current screen area and own rect with the pair remembered by the last calculation.
 * Listeners get the calculator itself and read the finished `safeArea` from it.
 */
#include "vantor/ui/SafeAreaCalculator.h"

#include "runtime/Application.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{

namespace
{

bool InEditor()
{
    return Runtime::Application::Exists() &&
           Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
}

// The raw inset when it is a number above the least one, else the least one.
float AtLeast(float raw, float least)
{
    // With a least inset of 10, a raw 44 stays 44 and a raw 3 becomes 10.
    return !std::isnan(raw) && raw > least ? raw : least;
}

} // namespace

Bounds Bounds::Max(const Bounds& other) const
{
    return {std::max(left, other.left), std::max(right, other.right), std::max(top, other.top),
            std::max(bottom, other.bottom)};
}

void SafeAreaCalculator::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<SafeAreaCalculator, BaseBehaviour>("Vantor");
}

SafeAreaCalculator* SafeAreaCalculator::FindInParents(const Runtime::SceneObject& object)
{
    // The search starts at the object itself, so a nested calculator hides those further up.
    for (const Runtime::SceneObject* at = &object; at; at = at->Parent())
        if (const auto calculator = at->GetComponent<SafeAreaCalculator>())
            return calculator.get();
    return nullptr;
}

void SafeAreaCalculator::Awake()
{
    BaseBehaviour::Awake();
    // It measures the canvas it sits on.
    if (!Owner().GetComponent<Runtime::Canvas>())
        Owner().AddComponent<Runtime::Canvas>();
}

void SafeAreaCalculator::Start()
{
    StartRoutine(FirstFrames());
}

Runtime::Routine SafeAreaCalculator::FirstFrames()
{
    Recalculate();
    // The platform may report the final safe area only after the first frames.
    auto later = Runtime::WaitRealSeconds(1);
    co_await later;
    Recalculate();
}

void SafeAreaCalculator::Update()
{
    const bool watch = InEditor() ? recalculateOnUpdateEditor : recalculateOnUpdateDevice;
    // Recalculate stores both values compared here, so one change leads to one calculation and not
    // to one per frame.
    if (watch && (ScreenSafeArea() != _lastSafeArea || OwnRect() != _lastMyRect))
        Recalculate();
}

void SafeAreaCalculator::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    m_onSafeAreaChanged.Clear();
}

Runtime::UiRect SafeAreaCalculator::ScreenSafeArea() const
{
    const auto& device = Runtime::Application::Current().Device();
    const auto area = device.safeArea;
    // An area of all zeros counts as not reported, and the whole screen is used in its place.
    if (area == glm::vec4(0.0f))
        return {0, 0, static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
    return {area.x, area.y, area.z, area.w};
}

Runtime::UiRect SafeAreaCalculator::OwnRect() const
{
    const auto* rect = Runtime::RectTransform::Of(Owner());
    return rect ? rect->rect() : Runtime::UiRect{};
}

void SafeAreaCalculator::Recalculate()
{
    const auto screen = ScreenSafeArea();
    const auto own = OwnRect();
    // Remembered before the source of the insets is chosen, so that Update also settles when the
    // editor's override is in use.
    _lastSafeArea = screen;
    _lastMyRect = own;

    Bounds raw;
    if (InEditor() && useEditorOverride)
        raw = editorSafeArea; // the headless editor is always playing
    else
    {
        // The own rect is taken as the whole screen in scaled units.
        const auto scale = Owner().GetTransform().localScale;
        const float sx = scale.x;
        const float sy = scale.y;
        raw.left = screen.x / sx;
        // The own size is scaled up to screen units, reduced by the area and its offset, and
        // scaled back. With a width of 1000, a scale of 2 and an area 1840 wide starting at 100,
        // left is 100 / 2 = 50 and right is (2000 - 1840 - 100) / 2 = 30.
        raw.right = (own.width * sx - screen.width - screen.x) / sx;
        raw.bottom = screen.y / sy;
        raw.top = (own.height * sy - screen.height - screen.y) / sy;
    }
    safeArea = {AtLeast(raw.left, minSafeArea.left), AtLeast(raw.right, minSafeArea.right),
                AtLeast(raw.top, minSafeArea.top), AtLeast(raw.bottom, minSafeArea.bottom)};
    // Raised last, when `safeArea` is complete, and also when the insets came out the same as
    // before.
    m_onSafeAreaChanged.Raise(*this);
}

} // namespace Vantor
