/*
 * Holds two fixed tables of type names, one for calls from Lua into the host and one for callbacks
 * from the host into Lua. Each accessor builds its table on the first call and then hands out the
 * same read-only vector. The two tables are independent, and neither accessor needs any set-up
 * before it.
 */
#include "game/lua/UiBindingGenConfig.h"

namespace Game
{

// The reference stays good until the program's static objects are destroyed, so a caller may keep
// it without copying the list. Initialisation of a local static is thread-safe, so first calls
// from several threads still build one table.
const std::vector<std::string>& UiBindingGenConfig::LuaCallHost()
{
    // The blocks hold 51, 29, 7, 63 and 5 entries, 155 together; less the three repeated names
    // that makes 152 types. Code that registers by name has to accept a repeat, and the counts in
    // the header must follow a change here. Keep the comma after each name: two neighbouring
    // literals without one join silently into a single wrong entry. The skeletal-animation names
    // share the "Runtime." prefix with the engine's, so the prefix alone does not tell the blocks
    // apart.
    static const std::vector<std::string> types{
        // The UI kit.
        "UiKit.EventContext", "UiKit.EventDispatcher", "UiKit.EventListener", "UiKit.InputEvent", "UiKit.DisplayObject",
        "UiKit.Container", "UiKit.Stage", "UiKit.Controller", "UiKit.GObject", "UiKit.GGraph", "UiKit.GGroup",
        "UiKit.GImage", "UiKit.GLoader", "UiKit.GMovieClip", "UiKit.TextFormat", "UiKit.GTextField",
        "UiKit.GRichTextField", "UiKit.GTextInput", "UiKit.GComponent", "UiKit.GList", "UiKit.GRoot", "UiKit.GLabel",
        "UiKit.GButton", "UiKit.GComboBox", "UiKit.GProgressBar", "UiKit.GSlider", "UiKit.PopupMenu",
        "UiKit.ScrollPane", "UiKit.Transition", "UiKit.UIPackage", "UiKit.Window", "UiKit.GObjectPool",
        "UiKit.Relations", "UiKit.RelationType", "UiKit.Timers", "UiKit.GTween", "UiKit.GTweener", "UiKit.EaseType",
        "UiKit.TweenValue", "UiKit.DynamicFont", "UiKit.FontManager", "UiKit.LuaUIHelper", "UiKit.GLuaComponent",
        "UiKit.GLuaLabel", "UiKit.GLuaButton", "UiKit.GLuaProgressBar", "UiKit.GLuaSlider", "UiKit.GLuaComboBox",
        "UiKit.LuaWindow", "UiKit.GoWrapper", "UiKit.GLoader3D",
        // The engine layer.
        "CorvaneEngine.Version", "CorvaneEngine.Debugger", "CorvaneEngine.Context", "CorvaneEngine.Resource",
        "CorvaneEngine.Session", "CorvaneEngine.Environment", "CorvaneEngine.Facade", "CorvaneEngine.Manager",
        "CorvaneEngine.DeviceManager", "CorvaneEngine.LogManager", "CorvaneEngine.LuaManager",
        "CorvaneEngine.GuiManager", "CorvaneEngine.SceneManager", "CorvaneEngine.ObjectManager",
        "CorvaneEngine.TouchManager", "CorvaneEngine.TimerManager", "CorvaneEngine.ThreadManager",
        "CorvaneEngine.TaskManager", "CorvaneEngine.NetworkManager", "CorvaneEngine.SoundManager",
        "CorvaneEngine.ResourceManager", "CorvaneEngine.DatastreamManager", "CorvaneEngine.DatabaseManager",
        "CorvaneEngine.Persistence", "CorvaneEngine.Archiver", "CorvaneEngine.Updater", "CorvaneEngine.FileUtil",
        "CorvaneEngine.Downloader", "CorvaneEngine.SdkManager",
        // The shell.
        "Game.__GuiManager", "Game.__ObjectManager", "Game.__ResourceManager", "Game.__SceneManager",
        "Game.__SDKManager", "Game.ExpressionHelper", "Game.Encoder",
        // The engine. The time, sleep time-out and input types are declared twice, as the game always has.
        "Runtime.Application", "Runtime.Time", "Runtime.Screen", "Runtime.SleepTimeout", "Runtime.Input",
        "Runtime.Time", "Runtime.SleepTimeout", "Runtime.Input", "Runtime.Resources", "Runtime.Physics",
        "Runtime.RenderSettings", "Runtime.LowLevelDrawing", "Runtime.Graphics", "Runtime.Cursor", "Runtime.FilterMode",
        "Runtime.RectTransform", "Runtime.RenderMode", "Runtime.RenderTextureFormat", "Runtime.Canvas",
        "Runtime.AnimatorStateInfo", "Runtime.AnimatorParameter", "Runtime.VideoPlayer", "Runtime.NavigationSurface",
        "Runtime.NavigationPath", "Runtime.PathAgent", "Runtime.NavigationMeshBuilder", "Runtime.NavigationMeshData",
        "Runtime.NavigationHit", "Runtime.SpriteRenderer", "Runtime.FlareLayer", "Runtime.Component",
        "Runtime.Transform", "Runtime.Material", "Runtime.RigidBody", "Runtime.Camera", "Runtime.Behaviour",
        "Runtime.ScriptComponent", "Runtime.SceneObject", "Runtime.TrackedReference", "Runtime.Collider",
        "Runtime.Shader", "Runtime.Renderer", "Runtime.WebRequest", "Runtime.CameraClearFlags", "Runtime.AudioClip",
        "Runtime.AssetBundle", "Runtime.Light", "Runtime.AsyncOperation", "Runtime.LightType", "Runtime.LayerMask",
        "Runtime.Animator", "Runtime.KeyCode", "Runtime.SkinnedMeshRenderer", "Runtime.Space", "Runtime.Vector3",
        "Runtime.Vector2", "Runtime.Vector4", "Runtime.Object", "Runtime.Quaternion", "Runtime.Color",
        "Runtime.SortingGroup", "Runtime.Animation", "Runtime.AnimationClip",
        // The skeletal-animation runtime.
        "Runtime.SkeletonAnimation", "Runtime.AnimationState", "Runtime.AnimationStateData", "Runtime.SkeletonData",
        "Runtime.TrackEntry"};
    return types;
}

// A callback type belongs here and not in the table above, which names classes whose members Lua
// calls.
const std::vector<std::string>& UiBindingGenConfig::HostCallLua()
{
    // Keep the single pair of braces: with a doubled pair the two literals could be taken as the
    // iterator range of one string.
    static const std::vector<std::string> types{"UiKit.EventCallback0", "UiKit.EventCallback1"};
    return types;
}

} // namespace Game
