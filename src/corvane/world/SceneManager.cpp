/*
 * Takes each requested scene from its bundle load through its scene load to registration, and
 * reports the stages as events. `LoadScene` files a request under the scene's name,
 * `OnAssetBundleLoaded` answers it, and `RunRequests` finishes it during a later `Execute`.
 * Cancelling only marks a request; the request pass does the releasing and reporting. Two lists
 * serve different ends: the registered scenes, base scenes included, say what may be activated,
 * while the front of the activated list says what should be.
 */
#include "corvane/world/SceneManager.h"

#include "base/Json.h"
#include "base/TextFormat.h"
#include "corvane/assets/ResourceManager.h"
#include "corvane/commands/EventCommands.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/scene/Scenes.h"
#include "runtime/scene/World.h"

#include <algorithm>

namespace CorvaneEngine
{

namespace
{

// Separates this manager's own events from bundle answers, whose event id is the caller's resource
// id. A value added to `SCENE_PROTOCOL` and sent as an event must be added here too, or
// `OnEventNotify` would take it for a bundle answer.
bool IsSceneEvent(const std::string& eventID)
{
    return eventID == "0" || eventID == "1" || eventID == "2" || eventID == "3" || eventID == "11" || eventID == "12";
}

std::string Id(SCENE_PROTOCOL protocol)
{
    return std::to_string(static_cast<std::int32_t>(protocol));
}

} // namespace

std::string SceneManager::ProgressText(const std::string& sceneName, float progress)
{
    // The name is written as a JSON string, so that a quote or a backslash in it keeps the text readable.
    return "{\"sceneName\":" + Base::WriteJson(boost::json::value(sceneName)) +
           ",\"progress\":" + Base::ToText(progress) + "}";
}

void SceneManager::OnLoaded()
{
    auto& scenes = GetWorld().GetScenes();
    Debugger::Assert(scenes.IsLoaded(Constant::MAIN_SCENE), "项目初始启动场景必须以‘{0}’作为场景命名！",
                     {Constant::MAIN_SCENE});
    // The assignment starts the registration afresh with the start-up scene in front; the world
    // scene is appended by the routine below.
    m_activeSceneMapping = {Constant::MAIN_SCENE};
    if (ENABLED_WORLD_CONTENT)
        StartRoutine(CreateWorldScene());
}

Runtime::Routine SceneManager::CreateWorldScene()
{
    // The scene is created inside the argument of the assertion, so this statement does real work
    // and cannot be dropped as a mere check.
    Debugger::Assert(GetWorld().GetScenes().Create(Constant::WORLD_SCENE),
                     "创建世界基础场景‘{0}’失败，请检查场景容器中是否已存在该场景！", {Constant::WORLD_SCENE});
    m_activeSceneMapping.push_back(Constant::WORLD_SCENE);
    co_await Runtime::EndOfFrame();
}

bool SceneManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    Manager::Initialize(facade);
    m_waittingLoadSceneMapping.clear();
    m_activatedSceneList.clear();
    RegisterCommand<SceneLoadedCommand>(Constant::LUA_FUNCTION_SCENE);
    return true;
}

void SceneManager::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_SCENE);
    CleanupAllScenes();
    m_waittingLoadSceneMapping.clear();
    m_activatedSceneList.clear();
    Manager::Cleanup();
}

void SceneManager::OnDestroy()
{
    UnloadWorldScene();
    GetWorld().GetScenes().Unload(Constant::MAIN_SCENE);
    m_activeSceneMapping.clear();
}

void SceneManager::Execute()
{
    Manager::Execute();
    // Running after the drain lets the pass act on bundle answers delivered in the same `Execute`:
    // a request just marked expired by a failed bundle is ended at once.
    RunRequests();
}

void SceneManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    if (IsSceneEvent(eventID))
        SendMessageCommand(Constant::LUA_FUNCTION_SCENE, EventPair::Create(eventID, data));
    else
        OnAssetBundleLoaded(eventID, data.AsObject<Runtime::AssetBundle>());
}

bool SceneManager::IsRegistered(const std::string& sceneName) const
{
    return std::find(m_activeSceneMapping.begin(), m_activeSceneMapping.end(), sceneName) != m_activeSceneMapping.end();
}

void SceneManager::LoadScene(const std::string& resourceID, const std::string& sceneName, const std::string& assetName)
{
    // A registered scene, base scenes included, is left alone and no event is sent.
    if (IsRegistered(sceneName))
        return;
    if (CheckSceneWasOnLoading(sceneName))
        return; // revived, with its first resource id
    auto& request = m_waittingLoadSceneMapping[sceneName];
    request = LoadSceneRequest{resourceID, sceneName, assetName, nullptr, false, false, nullptr};
    if (Environment::DEBUG_MODE)
    {
        // Development builds hold their scenes without bundles.
        request.isAnswered = true;
        StartSceneLoad(request);
        return;
    }
    ResourceManager()->LoadBundleAsync(resourceID, assetName, Base::Share(*this));
}

void SceneManager::StartSceneLoad(LoadSceneRequest& request)
{
    request.asyncOperation = GetWorld().GetScenes().LoadAdditiveAsync(request.sceneName);
    if (request.asyncOperation)
        AddEvent(Id(SCENE_PROTOCOL::STARTUP), request.sceneName);
    else
        request.isExpired = true; // the request pass ends it with "3" and gives its bundle back
}

void SceneManager::OnAssetBundleLoaded(const std::string& resourceID,
                                       const std::shared_ptr<Runtime::AssetBundle>& assetBundle)
{
    // The answer belongs to the oldest request of this id that has none yet: a request that was cancelled, ended and
    // asked for again has a bundle load of its own in flight, and the first one's answer must not start it twice.
    LoadSceneRequest* request = nullptr;
    for (auto& [_, waiting] : m_waittingLoadSceneMapping)
        if (waiting.resourceID == resourceID && !waiting.isAnswered)
        {
            request = &waiting;
            break;
        }
    if (!request)
    {
        // This happens when a request was cancelled and ended by the pass while its bundle was
        // still loading. Nobody else will take the bundle, so it is given back here.
        if (assetBundle)
            ResourceManager()->UnloadAssetBundle(assetBundle->Name(), false);
        return;
    }
    request->isAnswered = true;
    if (!assetBundle)
    {
        request->isExpired = true;
        return;
    }
    // The bundle is stored even for a cancelled request, so that the pass can give it back, or use
    // it if the request is revived first.
    request->assetBundle = assetBundle;
    if (!request->isExpired)
        StartSceneLoad(*request);
}

void SceneManager::ReleaseBundle(LoadSceneRequest& request)
{
    if (!request.assetBundle)
        return;
    // The name is copied because the request lets go of the bundle before asking for the unload.
    // The null pointer also makes a second release do nothing.
    const std::string name = request.assetBundle->Name();
    request.assetBundle = nullptr;
    ResourceManager()->UnloadAssetBundle(name, false);
}

// The request must exist, as `at` throws otherwise. The name must not be a reference into that
// request, since it is read again after the erase; `RunRequests` passes its own copy.
void SceneManager::EndWithoutScene(const std::string& sceneName)
{
    ReleaseBundle(m_waittingLoadSceneMapping.at(sceneName));
    m_waittingLoadSceneMapping.erase(sceneName);
    AddEvent(Id(SCENE_PROTOCOL::EXCEPTION), sceneName);
}

void SceneManager::RunRequests()
{
    if (m_waittingLoadSceneMapping.empty())
        return;
    // The names are copied because the loop erases requests as it goes; looking each one up again
    // avoids holding an iterator to an erased entry.
    std::vector<std::string> names;
    names.reserve(m_waittingLoadSceneMapping.size());
    for (const auto& [name, _] : m_waittingLoadSceneMapping)
        names.push_back(name);
    auto& scenes = GetWorld().GetScenes();
    for (const auto& name : names)
    {
        const auto found = m_waittingLoadSceneMapping.find(name);
        if (found == m_waittingLoadSceneMapping.end())
            continue;
        LoadSceneRequest& request = found->second;
        if (request.asyncOperation && request.asyncOperation->IsDone())
        {
            ReleaseBundle(request);
            // A scene load that has started is left to finish, and the scene is removed
            // afterwards. It was never registered, so `UnloadScene` would not find it and the
            // engine is called directly.
            if (request.isExpired)
            {
                m_waittingLoadSceneMapping.erase(found);
                scenes.Unload(name);
                continue;
            }
            if (!scenes.IsLoaded(name))
            {
                Debugger::LogError(
                    "检测到当前世界容器中不存在指定名称为‘{0}’的场景实例，异步加载场景成功后的回调查询操作失败！",
                    {name});
                EndWithoutScene(name);
                continue;
            }
            // Registration comes first because `SetActiveScene` refuses unregistered names. With
            // "A" already activated, loading "B" gives the list A, B and "A" is active after the
            // reset; with an empty list "B" becomes active.
            m_activeSceneMapping.push_back(name);
            PushActivatedScene(name);
            ResetActivatedScene();
            AddEvent(Id(SCENE_PROTOCOL::LOADED), name);
            m_waittingLoadSceneMapping.erase(found);
        }
        else if (request.asyncOperation)
        {
            AddEvent(Id(SCENE_PROTOCOL::PROGRESS), ProgressText(name, request.asyncOperation->Progress()));
        }
        else if (request.isExpired)
        {
            EndWithoutScene(name);
        }
        else if (request.assetBundle)
        {
            // Revived after its bundle had arrived while it was cancelled: it goes on.
            StartSceneLoad(request);
        }
    }
}

void SceneManager::UnloadScene(const std::string& sceneName)
{
    if (IsRegistered(sceneName))
    {
        GetWorld().GetScenes().Unload(sceneName);
        std::erase(m_activeSceneMapping, sceneName);
        // The name must leave the activated list before the reset, which would otherwise pick a
        // scene that is no longer registered. Unloading "A" from A, B activates "B"; unloading "B"
        // as well falls back to the start-up scene.
        if (const auto found = std::find(m_activatedSceneList.begin(), m_activatedSceneList.end(), sceneName);
            found != m_activatedSceneList.end())
            m_activatedSceneList.erase(found);
        ResetActivatedScene();
        AddEvent(Id(SCENE_PROTOCOL::UNLOADED), sceneName);
        return;
    }
    // The mark takes effect in the next request pass, and until then a new `LoadScene` can still
    // undo it.
    if (const auto found = m_waittingLoadSceneMapping.find(sceneName); found != m_waittingLoadSceneMapping.end())
        found->second.isExpired = true;
}

void SceneManager::CleanupAllScenes()
{
    // A copy is walked because `UnloadScene` erases from the registered list, and the name handed
    // to it must outlive that erase.
    for (const auto& name : std::vector(m_activeSceneMapping))
        if (name != Constant::VIEW_SCENE && name != Constant::WORLD_SCENE && name != Constant::MAIN_SCENE)
            UnloadScene(name);
    for (auto& [_, request] : m_waittingLoadSceneMapping)
        request.isExpired = true;
}

bool SceneManager::CheckSceneWasOnLoading(const std::string& sceneName)
{
    const auto found = m_waittingLoadSceneMapping.find(sceneName);
    if (found == m_waittingLoadSceneMapping.end())
        return false;
    // The request keeps the stage it had reached: a running scene load is registered when done,
    // and a bundle already held lets the next pass start the scene.
    found->second.isExpired = false;
    return true;
}

// The pointer leads into the map and is valid only until that request is erased, so it must not be
// kept across a request pass.
LoadSceneRequest* SceneManager::GetLoadSceneRequestByResourceId(const std::string& resourceID)
{
    for (auto& [_, request] : m_waittingLoadSceneMapping)
        if (request.resourceID == resourceID)
            return &request;
    return nullptr;
}

std::string SceneManager::GetActiveScene() const
{
    return GetWorld().GetScenes().Active();
}

void SceneManager::SetActiveScene(const std::string& sceneName)
{
    auto& scenes = GetWorld().GetScenes();
    // This test precedes the registration check, so focusing the scene that is already active
    // never warns.
    if (scenes.Active() == sceneName)
        return;
    if (!IsRegistered(sceneName))
    {
        Debugger::LogWarn("检测到当前场景容器中不存在名称为‘{0}’的场景实例，激活该场景对象失败！", {sceneName});
        return;
    }
    // The engine refuses a scene that it no longer holds; that refusal changes nothing and is not reported.
    scenes.SetActive(sceneName);
}

void SceneManager::ResetActivatedScene()
{
    SetActiveScene(m_activatedSceneList.empty() ? std::string(Constant::MAIN_SCENE) : m_activatedSceneList.front());
}

void SceneManager::PushActivatedScene(const std::string& sceneName)
{
    // A repeated name keeps its old place, because position decides which scene is activated.
    if (std::find(m_activatedSceneList.begin(), m_activatedSceneList.end(), sceneName) != m_activatedSceneList.end())
    {
        Debugger::LogWarn("检测到当前激活场景列表中已存在名称为‘{0}’的场景实例，重复插入相同场景名称失败！",
                          {sceneName});
        return;
    }
    m_activatedSceneList.push_back(sceneName);
}

void SceneManager::RemoveActivatedScene(const std::string& sceneName)
{
    const auto found = std::find(m_activatedSceneList.begin(), m_activatedSceneList.end(), sceneName);
    if (found == m_activatedSceneList.end())
        return;
    // The scene itself stays loaded and registered; it only stops being a candidate for
    // activation.
    m_activatedSceneList.erase(found);
    ResetActivatedScene();
}

std::optional<std::string> SceneManager::PopActivatedScene()
{
    if (m_activatedSceneList.empty())
        return std::nullopt;
    // Unlike `RemoveActivatedScene`, this does not choose the active scene again. Popping from A,
    // B returns "A" and leaves B, while "A" stays active until something calls
    // `ResetActivatedScene`.
    std::string first = m_activatedSceneList.front();
    m_activatedSceneList.erase(m_activatedSceneList.begin());
    return first;
}

void SceneManager::UnloadWorldScene()
{
    // The name stays in the registered list; `OnDestroy` clears that list itself after this call.
    GetWorld().GetScenes().Unload(Constant::WORLD_SCENE);
}

} // namespace CorvaneEngine
