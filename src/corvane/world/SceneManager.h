#pragma once

#include "corvane/core/Constant.h"
#include "corvane/core/Manager.h"
#include "runtime/routines/Routine.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{
class AssetBundle;
class SceneLoadOperation;
} // namespace Runtime

namespace CorvaneEngine
{

/// The scene events that reach Lua through "CE.SceneHandler.OnSceneWasAwakened", as their decimal ids.
enum class SCENE_PROTOCOL : std::int32_t
{
    UNKNOWN = 0,
    LOADED = 1,
    UNLOADED = 2,
    EXCEPTION = 3,
    STARTUP = 11,
    PROGRESS = 12,
    SEPARATOR = 10000,
};
BOOST_DESCRIBE_ENUM(SCENE_PROTOCOL, UNKNOWN, LOADED, UNLOADED, EXCEPTION, STARTUP, PROGRESS, SEPARATOR)

/// One scene that is being loaded for Lua.
struct LoadSceneRequest
{
    std::string resourceID;
    std::string sceneName;
    std::string assetName;
    std::shared_ptr<Runtime::AssetBundle> assetBundle;
    bool isExpired = false;
    /// The bundle load has answered, with a bundle or a failure; a later answer of the same id is not this one's.
    bool isAnswered = false;
    std::shared_ptr<Runtime::SceneLoadOperation> asyncOperation;
};

/// Keeps the base scenes "MAIN" (the start-up scene) and "WORLD" (made here), loads further scenes additively for Lua
/// (first the scene's bundle through the resource manager, then the scene) and decides which scene is active: after
/// each completed load and each unload, the earliest-loaded scene that Lua loaded, or "MAIN".
///
/// A request goes: waiting for its bundle, its scene load started ("11"), progressing ("12" in every pass), loaded
/// ("1"), and later unloaded ("2"). A request that ends without a scene reports "3" and gives its bundle back: its
/// bundle failed, it was cancelled before its scene load started, its scene load could not start, or the loaded scene
/// cannot be found. A cancelled request whose scene had started loading unloads that scene when it arrives, silently.
/// Loading a scene whose request still waits revives it.
///
/// Bundle results share the event queue with the scene events, so a caller's resource id must differ from the six
/// scene event ids. Main thread only.
class SceneManager : public Manager
{
public:
    static constexpr bool ENABLED_VIEW_CONTENT = false;
    static constexpr bool ENABLED_WORLD_CONTENT = true;

    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    void Cleanup() override;
    /// The event drain, then the request pass.
    void Execute() override;
    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;

    void LoadScene(const std::string& resourceID, const std::string& sceneName, const std::string& assetName);
    void OnAssetBundleLoaded(const std::string& resourceID, const std::shared_ptr<Runtime::AssetBundle>& assetBundle);
    void UnloadScene(const std::string& sceneName);
    /// Unloads every scene that Lua loaded, then cancels every waiting request.
    void CleanupAllScenes();
    /// Whether a request for the scene waits; such a request is revived.
    bool CheckSceneWasOnLoading(const std::string& sceneName);
    /// The first waiting request of that id, in the order of scene names; none.
    LoadSceneRequest* GetLoadSceneRequestByResourceId(const std::string& resourceID);

    std::string GetActiveScene() const;
    /// Warns, changing nothing, for a scene that is not registered.
    void SetActiveScene(const std::string& sceneName);
    void FocusToWorld() { SetActiveScene(Constant::WORLD_SCENE); }
    /// "VIEW" is never made, so this always warns unless the active scene is named so.
    void FocusToView() { SetActiveScene(Constant::VIEW_SCENE); }
    /// Activates the earliest-loaded of Lua's scenes, or "MAIN".
    void ResetActivatedScene();
    void PushActivatedScene(const std::string& sceneName);
    void RemoveActivatedScene(const std::string& sceneName);
    std::optional<std::string> PopActivatedScene();
    void UnloadWorldScene();
    void LoadViewScene() {}
    void UnloadViewScene() {}

    /// The registered scenes, in the order of their registration.
    const std::vector<std::string>& RegisteredScenes() const { return m_activeSceneMapping; }
    const std::vector<std::string>& ActivatedScenes() const { return m_activatedSceneList; }
    /// The progress text of an event "12": {"sceneName":"...","progress":0.45}.
    static std::string ProgressText(const std::string& sceneName, float progress);

protected:
    void OnLoaded() override;
    void OnDestroy() override;

private:
    bool IsRegistered(const std::string& sceneName) const;
    Runtime::Routine CreateWorldScene();
    void StartSceneLoad(LoadSceneRequest& request);
    void ReleaseBundle(LoadSceneRequest& request);
    void EndWithoutScene(const std::string& sceneName);
    void RunRequests();

    std::vector<std::string> m_activeSceneMapping;
    // By scene name; the map's order is the order of the names.
    std::map<std::string, LoadSceneRequest> m_waittingLoadSceneMapping;
    std::vector<std::string> m_activatedSceneList;
};

} // namespace CorvaneEngine
