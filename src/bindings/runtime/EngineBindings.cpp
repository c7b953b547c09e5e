// The engine's types that the game declares to scripts beyond those of their own areas: the clocks, the screen, the
// pointer, the built-in resources, asynchronous operations, canvases and their rects. The declared engine types
// that nothing in the game works with are named, and raise when used.

#include "bindings/Bindings.h"
#include "runtime/Application.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Input.h"
#include "runtime/navigation/NavigationSurface.h"
#include "runtime/routines/AsyncOperation.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/video/VideoPlayer.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{

using namespace Runtime;

// The clocks, as the engine's time class shows them.
class TimeBinding : public Base::Object
{
public:
    static double time() { return Clock().Time(); }
    static double deltaTime() { return Clock().DeltaTime(); }
    static double unscaledDeltaTime() { return Clock().UnscaledDeltaTime(); }
    static double realtimeSinceStartup() { return Clock().RealtimeSinceStartup(); }
    static double fixedTime() { return Clock().FixedTime(); }
    // A whole number, unlike the clock's other values, which are doubles.
    static std::int64_t frameCount() { return Clock().FrameCount(); }
    static double timeScale() { return Clock().TimeScale(); }
    // The only setter among the clock's entries. BindEngine pairs it with timeScale, so
    // Time.timeScale = 0.5 in a script ends in SetTimeScale(0.5) on the current clock.
    static void SetTimeScale(double scale) { Clock().SetTimeScale(scale); }

private:
    // Fetched at each call and not kept, so the getters follow whichever application is current.
    // Inside this class the function's name hides the type Clock, which is why the return type is
    // written as Runtime::Clock.
    static Runtime::Clock& Clock() { return Application::Current().GetClock(); }
};

// Reads from the current application at each access, so a change to the device's size shows at the
// next read. Width and height have no setter; the sleep timeout does, and it is held by the
// application and not by the device.
class ScreenBinding : public Base::Object
{
public:
    static int width() { return Application::Current().Device().screenWidth; }
    static int height() { return Application::Current().Device().screenHeight; }
    static int sleepTimeout() { return Application::Current().ScreenSleepTimeout(); }
    static void SetSleepTimeout(int timeout) { Application::Current().SetScreenSleepTimeout(timeout); }
};

// Names values for Screen.sleepTimeout: assigning SleepTimeout.NeverSleep to it ends in
// SetScreenSleepTimeout(SleepTimeout::NeverSleep). The constants are wrapped in functions because
// a function's address can be a template argument of StaticProperty.
class SleepTimeoutBinding : public Base::Object
{
public:
    static int NeverSleep() { return SleepTimeout::NeverSleep; }
    static int SystemSetting() { return SleepTimeout::SystemSetting; }
};

// Adapts the position alone, widening two coordinates to three: (320, 200) becomes (320, 200, 0).
// The button queries and the multi-touch switch are bound straight from the engine's Input.
class InputBinding : public Base::Object
{
public:
    /// The pointer in screen pixels from the lower left corner, with z 0.
    static glm::vec3 mousePosition() { return glm::vec3(Input::MousePosition(), 0.0f); }
};

// The result is typed as the base class Asset, whatever kind of resource the path leads to.
class ResourcesBinding : public Base::Object
{
public:
    static std::shared_ptr<Asset> Load(const std::string& path) { return Resources::Load(path); }
};

} // namespace

// Adds to the Runtime namespace, which BindMotion, BindRuntime, BindScene and BindWorld open as
// well, so a new name here must not clash with theirs. StaticClass entries offer members on the
// class itself, while Class entries describe objects that scripts hold.
void BindEngine(Script::State& state)
{
    Script::Namespace lua(state, "Runtime");
    lua.StaticClass<TimeBinding>("Time")
        .StaticProperty<&TimeBinding::time>("time")
        .StaticProperty<&TimeBinding::deltaTime>("deltaTime")
        .StaticProperty<&TimeBinding::unscaledDeltaTime>("unscaledDeltaTime")
        .StaticProperty<&TimeBinding::realtimeSinceStartup>("realtimeSinceStartup")
        .StaticProperty<&TimeBinding::fixedTime>("fixedTime")
        .StaticProperty<&TimeBinding::frameCount>("frameCount")
        .StaticProperty<&TimeBinding::timeScale, &TimeBinding::SetTimeScale>("timeScale");
    lua.StaticClass<ScreenBinding>("Screen")
        .StaticProperty<&ScreenBinding::width>("width")
        .StaticProperty<&ScreenBinding::height>("height")
        .StaticProperty<&ScreenBinding::sleepTimeout, &ScreenBinding::SetSleepTimeout>("sleepTimeout");
    lua.StaticClass<SleepTimeoutBinding>("SleepTimeout")
        .StaticProperty<&SleepTimeoutBinding::NeverSleep>("NeverSleep")
        .StaticProperty<&SleepTimeoutBinding::SystemSetting>("SystemSetting");
    // Two C++ classes feed this one script class: mousePosition comes from the adapter above, the
    // rest from Runtime::Input.
    lua.StaticClass<InputBinding>("Input")
        .Static<&Input::GetMouseButtonDown>("GetMouseButtonDown")
        .Static<&Input::GetMouseButton>("GetMouseButton")
        .Static<&Input::GetMouseButtonUp>("GetMouseButtonUp")
        .StaticProperty<&InputBinding::mousePosition>("mousePosition")
        .StaticProperty<&Input::MultiTouchEnabled, &Input::SetMultiTouchEnabled>("multiTouchEnabled");
    lua.StaticClass<ResourcesBinding>("Resources").Static<&ResourcesBinding::Load>("Load");
    // Neither entry has a setter, so a script can follow an operation by reading them but cannot
    // mark it as done.
    lua.Class<AsyncOperation>("AsyncOperation")
        .Property<&AsyncOperation::IsDone>("isDone")
        .Property<&AsyncOperation::Progress>("progress");
    // sortingOrder and scaleFactor are plain fields; isRootCanvas has no setter, so scripts can
    // ask for it but not decide it.
    lua.Class<Canvas, Component>("Canvas")
        .Field<&Canvas::sortingOrder>("sortingOrder")
        .Field<&Canvas::scaleFactor>("scaleFactor")
        .Property<&Canvas::isRootCanvas>("isRootCanvas");
    // All five entries pair a getter with a setter, so an assignment from a script runs the rect's
    // own code and does not write a member behind its back.
    lua.Class<RectTransform, Component>("RectTransform")
        .Property<&RectTransform::anchorMin, &RectTransform::SetAnchorMin>("anchorMin")
        .Property<&RectTransform::anchorMax, &RectTransform::SetAnchorMax>("anchorMax")
        .Property<&RectTransform::pivot, &RectTransform::SetPivot>("pivot")
        .Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition")
        .Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>("sizeDelta");
    // area and fromColliders are bare members, so changing one does not start a build; Build is a
    // separate call.
    lua.Class<NavigationSurface, Component>("NavigationSurface")
        .Method<&NavigationSurface::Build>("Build")
        .Field<&NavigationSurface::area>("area")
        .Field<&NavigationSurface::fromColliders>("fromColliders");
    // time is PlayedSeconds and has no setter, so a script cannot move the playback by assigning
    // it. clip and length are plain fields. Prepare and Play are separate calls, and isPrepared
    // lets a script ask about the first before it makes the second.
    lua.Class<VideoPlayer, Component>("VideoPlayer")
        .Method<&VideoPlayer::Prepare>("Prepare")
        .Method<&VideoPlayer::Play>("Play")
        .Method<&VideoPlayer::Stop>("Stop")
        .Property<&VideoPlayer::IsPrepared>("isPrepared")
        .Property<&VideoPlayer::IsPlaying>("isPlaying")
        .Property<&VideoPlayer::PlayedSeconds>("time")
        .Field<&VideoPlayer::clip>("clip")
        .Field<&VideoPlayer::length>("length");

    // The engine's types that the game declares and that no part of it works with.
    for (const char* type : {"RenderSettings",
                             "LowLevelDrawing",
                             "Graphics",
                             "Cursor",
                             "FilterMode",
                             "RenderMode",
                             "RenderTextureFormat",
                             "AnimatorStateInfo",
                             "AnimatorParameter",
                             "NavigationMeshBuilder",
                             "NavigationMeshData",
                             "NavigationHit",
                             "FlareLayer",
                             "RigidBody",
                             "Behaviour",
                             "ScriptComponent",
                             "TrackedReference",
                             "Light",
                             "LightType",
                             "LayerMask",
                             "KeyCode",
                             "SkinnedMeshRenderer",
                             "Space",
                             "Vector3",
                             "Vector2",
                             "Vector4",
                             "Object",
                             "Quaternion",
                             "Color",
                             "SortingGroup",
                             "Animation",
                             "AnimationClip",
                             "AnimationStateData",
                             "SkeletonData"})
        lua.Unsupported(type);
}

} // namespace Bindings
