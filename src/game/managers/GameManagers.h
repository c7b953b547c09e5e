#pragma once

// The game's class for each of the engine layer's managers. Most add nothing of their own; scripts and scenes know
// them by the names "__DeviceManager" and so on, which C++ keeps for itself.

#include "corvane/core/Managers.h"
#include "game/managers/GameGuiManager.h"
#include "game/sdk/GameSdkManager.h"
#include "script/Reference.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{
class AvoidanceAgent;
}

namespace Game
{

class GameDeviceManager : public CorvaneEngine::DeviceManager
{
public:
    bool OpenCamera() override { return false; }
    bool OpenAlbum() override { return false; }
};

class GameLogManager : public CorvaneEngine::LogManager
{};

class GameSceneManager : public CorvaneEngine::SceneManager
{};

/// Sets the main camera up for the game's world and adds camera, layer and sprite helpers. Camera operations do
/// nothing without a camera on the main camera object.
class GameObjectManager : public CorvaneEngine::ObjectManager
{
public:
    /// Far clip plane 150, a field of view of 35 degrees on screens narrower than 0.45 of their height and 40 on the
    /// others, the game's layers in the culling mask and an opaque black background.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    void SetCameraFieldView(int value);
    void SetCameraSize(float value, int far, int near);
    /// One critically damped step toward `targetPosition` over `smoothTime`, with this frame's game time and no
    /// speed limit; the velocity carries over to the next call.
    glm::vec3 CameraPositionSmoothDamp(const glm::vec3& position, const glm::vec3& targetPosition, float smoothTime);
    /// Puts the object of every renderer on `obj` and its active descendants on `layer`.
    void ChangeAllLayer(Runtime::SceneObject* obj, int layer);
    /// Sets the drawn size of the object's sprite renderer, when it differs.
    void ChangeSpriteSize(Runtime::SceneObject* obj, float width, float height);

    /// The agents of the active avoidance simulator nearest to (x, y) of `pos` on its plane (the ground's x and z),
    /// at a distance within `rangeMin`..`rangeMax`, at most `num` (-1 for the default count); the camp and type masks
    /// are the OR of the lists' numbers, 0 (every agent) for none. An empty list without a simulator.
    std::vector<std::shared_ptr<Runtime::AvoidanceAgent>>
    GetRVONearestList(const glm::vec3& pos, float rangeMin, float rangeMax, int num,
                      const std::optional<std::vector<int>>& objectCamp,
                      const std::optional<std::vector<int>>& objectType);

private:
    glm::vec3 m_cameraSmoothVelocity{0.0f};
};

class GameTouchManager : public CorvaneEngine::TouchManager
{
public:
    /// Where the pointer is now, in screen pixels from the lower left corner, with z 0.
    glm::vec3 GetMousePosition() const;
};

class GameTimerManager : public CorvaneEngine::TimerManager
{};

class GameThreadManager : public CorvaneEngine::ThreadManager
{};

/// Download tasks are registered with the download queue itself; these two stay empty, as scripts have always seen
/// them.
class GameTaskManager : public CorvaneEngine::TaskManager
{
public:
    void RegisterDownloadTask() {}
    void UnregisterDownloaderTask() {}
};

/// Adds the HTTP requests that answer Lua functions. Each function is called at most once and both are let go right
/// after the reply, also when the one called raises; a Lua error inside it is not caught here.
class GameNetworkManager : public CorvaneEngine::NetworkManager
{
public:
    /// A GET; `succCallback` receives the body when the reply carries no error text, `errorCallback` that text.
    void SendRequest(const std::string& url, Script::Function succCallback, Script::Function errorCallback);
    /// A form POST of "name|value|..." without bytes, answered as `SendRequest`.
    void SendPostRequest(const std::string& url, const std::string& fields, Script::Function succCallback,
                         Script::Function errorCallback);
    /// A JSON POST; `callback` receives the reply text, "{}" when it failed.
    void UploadPost(const std::string& url, const std::string& fields, Script::Function callback);
};

class GameSoundManager : public CorvaneEngine::SoundManager
{};

class GameDatabaseManager : public CorvaneEngine::DatabaseManager
{};

class GameDatastreamManager : public CorvaneEngine::DatastreamManager
{};

/// Adds the template loader that scripts call.
class GameResourceManager : public CorvaneEngine::ResourceManager
{
public:
    /// Loads the named assets of a bundle and calls `func` with their list; with `once` the bundle is unloaded after
    /// the call, the assets staying usable.
    void LoadTemplates(const std::string& abName, const std::vector<std::string>& assetNames, Script::Function func,
                       bool once);
};

} // namespace Game
