#pragma once

namespace CorvaneEngine
{

/// The engine layer's fixed names: scene objects, manager keys, scene names, the two Lua start files, and the Lua
/// functions that the host calls. Each Lua function's name is also the message name under which its command is
/// registered.
struct Constant
{
    static constexpr const char* FACADE_GONAME = "MAIN_CONTROLLER";
    /// Receives the publisher SDK's replies.
    static constexpr const char* SETTING_GONAME = "MAIN_SETTING";

    static constexpr const char* DEVICE_MANAGER = "DEVICE_MANAGER";
    static constexpr const char* LOG_MANAGER = "LOG_MANAGER";
    static constexpr const char* LUA_MANAGER = "LUA_MANAGER";
    static constexpr const char* GUI_MANAGER = "GUI_MANAGER";
    static constexpr const char* SCENE_MANAGER = "SCENE_MANAGER";
    static constexpr const char* OBJECT_MANAGER = "OBJECT_MANAGER";
    static constexpr const char* TOUCH_MANAGER = "TOUCH_MANAGER";
    static constexpr const char* TIMER_MANAGER = "TIMER_MANAGER";
    static constexpr const char* THREAD_MANAGER = "THREAD_MANAGER";
    static constexpr const char* TASK_MANAGER = "TASK_MANAGER";
    static constexpr const char* NETWORK_MANAGER = "NETWORK_MANAGER";
    static constexpr const char* SOUND_MANAGER = "SOUND_MANAGER";
    static constexpr const char* RESOURCE_MANAGER = "RESOURCE_MANAGER";
    static constexpr const char* DATASTREAM_MANAGER = "DATASTREAM_MANAGER";
    static constexpr const char* DATABASE_MANAGER = "DATABASE_MANAGER";
    static constexpr const char* SDK_MANAGER = "SDK_MANAGER";

    static constexpr const char* MAIN_SCENE = "MAIN";
    static constexpr const char* VIEW_SCENE = "VIEW";
    static constexpr const char* WORLD_SCENE = "WORLD";

    static constexpr const char* LUA_FILE_CORVANE = "corvane.corvane";
    static constexpr const char* LUA_FILE_MAIN = "game.main";

    static constexpr const char* LUA_FUNCTION_STARTUP = "CE.Director.OnStartup";
    static constexpr const char* LUA_FUNCTION_SHUTDOWN = "CE.Director.OnShutdown";
    static constexpr const char* LUA_FUNCTION_FINISH_LAUNCHING = "CE.Director.OnApplicationDidFinishLaunching";
    static constexpr const char* LUA_FUNCTION_ENTER_BACKGROUND = "CE.Director.OnApplicationDidEnterBackground";
    static constexpr const char* LUA_FUNCTION_ENTER_FOREGROUND = "CE.Director.OnApplicationWillEnterForeground";
    static constexpr const char* LUA_FUNCTION_UPDATE = "CE.Director.OnUpdate";
    static constexpr const char* LUA_FUNCTION_LATE_UPDATE = "CE.Director.OnLateUpdate";

    static constexpr const char* LUA_FUNCTION_SCHEDULE = "CE.TimerHandler.OnSchedule";
    /// Only a name: nothing sends, registers or calls it.
    static constexpr const char* LUA_FUNCTION_HTTP = "CE.MsgHandler.OnHttp";
    static constexpr const char* LUA_FUNCTION_SOCKET = "CE.MsgHandler.OnSocket";
    static constexpr const char* LUA_FUNCTION_DEVICE = "CE.DeviceHandler.OnDeviceLinked";

    static constexpr const char* LUA_FUNCTION_RESOURCE = "CE.ResourceHandler.OnResourceWasAwakened";
    static constexpr const char* LUA_FUNCTION_SCENE = "CE.SceneHandler.OnSceneWasAwakened";
    static constexpr const char* LUA_FUNCTION_OBJECT = "CE.ObjectHandler.OnObjectWasAwakened";
    static constexpr const char* LUA_FUNCTION_UPLOAD = "CE.UploadHandler.OnUploadWasAwakened";
    static constexpr const char* LUA_FUNCTION_DOWNLOAD = "CE.DownloadHandler.OnDownloadWasAwakened";

    /// The session counters start here; the first number handed out is one above.
    static constexpr int INIT_SESSION_VALUE = 10000;
    /// The repeat count of a timer that never ends.
    static constexpr int SCHEDULE_REPEAT_FOREVER = -1;
};

} // namespace CorvaneEngine
