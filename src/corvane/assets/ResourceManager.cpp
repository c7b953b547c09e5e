/*
 * Loads asset bundles with their dependencies, counts the requests that need each one, and passes
 * the results to managers as events. A request enters a waiting list through `Queue`; `Execute`
 * starts one at a time; `LoadRoutine` opens what is not yet open, dependencies first, and
 * `Complete` runs the callback. Two maps are shared by these steps: `m_referencedMapping` holds
 * the counts and `m_loadAssetMapping` the open bundles. `Startup` must have read the manifest
 * before a request can be queued, as it names the dependencies. In the development mode the asset
 * loads bypass queue, counts and manifest and read built-in resources instead.
 */
#include "corvane/assets/ResourceManager.h"

#include "base/Text.h"
#include "corvane/commands/EventCommands.h"
#include "corvane/commands/MessageBodies.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/core/LuaManager.h"
#include "corvane/core/Resource.h"
#include "corvane/network/Downloader.h"
#include "corvane/network/HttpUploader.h"
#include "corvane/timing/ThreadManager.h"
#include "runtime/Application.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/assets/Package.h"
#include "runtime/assets/Resources.h"
#include "runtime/scene/World.h"

#include <algorithm>
#include <filesystem>

namespace CorvaneEngine
{

namespace
{

// Serves twice: as the file that `Startup` reads, and as the one name that `GetRealAssetPath`
// returns without lowering its case or adding the suffix.
constexpr const char* MANIFEST_BUNDLE = "StreamingAssets";

bool OnAndroid()
{
    return Runtime::Application::Current().Platform() == Runtime::PlatformKind::Android;
}

// The filter for requests that take assets of whatever type. It is passed instead of a null
// filter, because `Complete` reads a null `kind` as a request for the bundle itself.
bool IsAnything(const Runtime::Asset&)
{
    return true;
}

// The path of a built-in resource in the development mode: the bundle name with "_" as folder separators.
std::string ResourcePath(const std::string& assetBundle)
{
    std::string path = assetBundle;
    std::replace(path.begin(), path.end(), '_', '/');
    return path;
}

Base::Value FirstOf(const ResourceManager::Assets& assets)
{
    return assets.empty() ? Base::Value() : Base::Value(assets.front());
}

// Null entries are passed on rather than dropped, so the list keeps the places that `Complete`
// gave its assets.
Base::Value ListOf(const ResourceManager::Assets& assets)
{
    Base::ValueList list;
    for (const auto& asset : assets)
        list.emplace_back(asset);
    return list;
}

} // namespace

void ResourceManager::OnLoaded()
{
    Debugger::LogDebug("ResourceManager OnLoaded");
}

void ResourceManager::OnDestroy()
{
    Debugger::LogDebug("ResourceManager OnDestroy");
    Manager::OnDestroy();
}

bool ResourceManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    Manager::Initialize(facade);
    m_waitingRequestList.clear();
    m_doingRequestList.clear();
    m_referencedMapping.clear();
    m_loadAssetMapping.clear();
    RegisterCommand<ResourceLoadedCommand>(Constant::LUA_FUNCTION_RESOURCE);
    // The handler is registered under `this`, the same key by which `Cleanup` removes it.
    Downloader::Instance()->AddLoadedResourceHandler(
        this, Base::WhileAlive(
                  *this, [this](Downloader::LOADED_TYPE type, int resourceID, const std::optional<std::string>& text) {
                      DownloadRecourceLoadedHandler(static_cast<int>(type), resourceID, text);
                  }));
    return true;
}

void ResourceManager::Cleanup()
{
    Downloader::Instance()->RemoveLoadedResourceHandler(this);
    RemoveCommand(Constant::LUA_FUNCTION_RESOURCE);
    // Loaded bundles are forgotten here, not unloaded.
    m_referencedMapping.clear();
    m_loadAssetMapping.clear();
    m_waitingRequestList.clear();
    m_doingRequestList.clear();
    Manager::Cleanup();
}

// Without a manifest file this returns quietly; the lack shows later, when `Manifest` throws at
// the first call that needs it. The manifest is taken out of its bundle before the bundle is
// unloaded, and the bundle enters neither map.
void ResourceManager::Startup()
{
    const auto file = FindBundleFile(MANIFEST_BUNDLE);
    const auto bundle = file.Exists() ? file.Load() : nullptr;
    if (!bundle)
        return;
    m_assetBundleManifest = bundle->LoadAsset<Runtime::AssetBundleManifest>("AssetBundleManifest");
    bundle->Unload(false);
}

// From here until the next `Startup`, queueing and unloading throw, since both walk the manifest.
void ResourceManager::Shutdown()
{
    m_assetBundleManifest.reset();
}

// Starts at most one request per call, and none while another is under way, so two requests never
// open the same bundle side by side. Requests are served in the order they were queued.
void ResourceManager::Execute()
{
    Manager::Execute();
    if (!m_doingRequestList.empty() || m_waitingRequestList.empty())
        return;
    auto request = m_waitingRequestList.front();
    m_waitingRequestList.erase(m_waitingRequestList.begin());
    // Listed before its routine starts, because the routine's end removes it. Added afterwards, a
    // request that finished at once would stay in the list and hold up all that wait.
    m_doingRequestList.push_back(request);
    StartRoutine(LoadRoutine(std::move(request)));
}

// Sent under the name for which `Initialize` registers `ResourceLoadedCommand`, so it belongs
// between `Initialize` and `Cleanup`.
void ResourceManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    SendMessageCommand(Constant::LUA_FUNCTION_RESOURCE, EventPair::Create(eventID, data));
}

std::string ResourceManager::GetRealAssetPath(const std::string& assetBundle)
{
    if (assetBundle == MANIFEST_BUNDLE)
        return assetBundle;
    // Lowered before the suffix is compared, so a suffix typed in capitals is compared in lower
    // case too. The result is the key for both maps and must match the manifest's own spelling, as
    // dependencies are entered under the names that the manifest gives.
    std::string name = Base::ToLowerAscii(assetBundle);
    if (!name.ends_with(Resource::SUFFIX_NAME::ASSETPACK))
        name += Resource::SUFFIX_NAME::ASSETPACK;
    return name;
}

const Runtime::AssetBundleManifest& ResourceManager::Manifest() const
{
    if (!m_assetBundleManifest)
        throw Base::InvalidStateError("The bundle manifest has not been read");
    return *m_assetBundleManifest;
}

std::vector<std::string> ResourceManager::Dependencies(const std::string& name) const
{
    return Manifest().GetDirectDependencies(name);
}

bool ResourceManager::BundleFile::Exists() const
{
    // Taking the error code makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code error;
    return packaged ? Runtime::Application::Current().GetPackage().HasFile(path)
                    : std::filesystem::is_regular_file(path, error);
}

std::shared_ptr<Runtime::AssetBundle> ResourceManager::BundleFile::Load() const
{
    return packaged ? Runtime::AssetBundle::LoadFromPackage(path) : Runtime::AssetBundle::LoadFromFile(path);
}

// A file in the data folder wins over the packaged one of the same name, so updated content
// replaces what was shipped. On Android there is no fallback to the package. The result may name a
// file that does not exist, so callers ask `Exists` before `Load`.
ResourceManager::BundleFile ResourceManager::FindBundleFile(const std::string& fileName)
{
    BundleFile file{Resource::DATA_PATH() + "/" + fileName};
    if (!file.Exists() && !OnAndroid())
        file = {Resource::APPLICATION_CONTENT_PATH() + "/" + fileName, true};
    return file;
}

int ResourceManager::ReferenceCount(const std::string& assetBundle) const
{
    const auto found = m_referencedMapping.find(GetRealAssetPath(assetBundle));
    return found == m_referencedMapping.end() ? 0 : found->second;
}

// Every walk of the manifest skips a name that is already on its own path, so that a cycle ends where it closes.
void ResourceManager::Record(const std::string& name, std::vector<std::string>& path)
{
    if (std::find(path.begin(), path.end(), name) != path.end())
        return;
    // Counts once for each path that leads to the bundle, not once per request. If A needs B and
    // C, and both need D, recording A gives A, B and C 1 each and D 2. `Unload` walks the same
    // paths and so takes the same 2 off D.
    ++m_referencedMapping[name];
    path.push_back(name);
    for (const auto& dependency : Dependencies(name))
        Record(dependency, path);
    path.pop_back();
}

void ResourceManager::AssetBundleReferencedRecord(const std::string& assetBundle)
{
    // Called for its exception alone: `Record` raises the first count before it asks for
    // dependencies, so a missing manifest would otherwise leave that count behind.
    Manifest();
    std::vector<std::string> path;
    Record(assetBundle, path);
}

void ResourceManager::AssetBundleReferencedUnRecord(const std::string& assetBundle)
{
    const auto lower = [this](const std::string& name) {
        const auto found = m_referencedMapping.find(name);
        if (found == m_referencedMapping.end())
            return;
        // An entry is erased when it reaches zero, so the map holds positive counts only and a
        // name that is not in it counts as 0. No bundle is unloaded here.
        if (--found->second <= 0)
            m_referencedMapping.erase(found);
    };
    lower(assetBundle);
    for (const auto& dependency : Manifest().GetAllDependencies(assetBundle))
        lower(dependency);
}

// Open is not enough: a bundle counts as loaded only when each of its direct and indirect
// dependencies is open too. The name is looked up as given, so it must already have the form that
// `GetRealAssetPath` returns.
std::shared_ptr<Runtime::AssetBundle> ResourceManager::GetLoadedAssetBundle(const std::string& assetBundle)
{
    const auto found = m_loadAssetMapping.find(assetBundle);
    if (found == m_loadAssetMapping.end())
        return nullptr;
    for (const auto& dependency : Manifest().GetAllDependencies(assetBundle))
        if (!m_loadAssetMapping.contains(dependency))
            return nullptr;
    return found->second;
}

// Gives back what one queued request counted, on the bundle and along every dependency path, and
// unloads those whose last count goes. With A over B and C, both over D, D falls from 2 to 1 by
// way of B, and is unloaded by way of C. `isThrough` is handed to each bundle's own `Unload`.
void ResourceManager::UnloadAssetBundle(const std::string& assetBundle, bool isThrough)
{
    const std::string name = GetRealAssetPath(assetBundle);
    // Which bundles count as loaded is decided once, before the walk unloads any: a bundle that the walk unloads
    // first must not make another on the same walk, or on a cycle, look unloaded and keep its count.
    std::map<std::string, std::shared_ptr<Runtime::AssetBundle>> loaded;
    for (const auto& each : Manifest().GetAllDependencies(name))
        loaded[each] = GetLoadedAssetBundle(each);
    loaded[name] = GetLoadedAssetBundle(name);
    std::vector<std::string> path;
    Unload(name, isThrough, path, loaded);
}

void ResourceManager::Unload(const std::string& name, bool isThrough, std::vector<std::string>& path,
                             const std::map<std::string, std::shared_ptr<Runtime::AssetBundle>>& loaded)
{
    if (std::find(path.begin(), path.end(), name) != path.end())
        return;
    const auto found = loaded.find(name);
    // The snapshot can still hold a bundle that this walk has already unloaded by another path,
    // hence the question whether it is alive. A bundle that was not loaded keeps its count, but
    // its dependencies are walked all the same.
    if (const auto bundle = found == loaded.end() ? nullptr : found->second; bundle && bundle->IsAlive())
    {
        // A bundle without a record is reported and then unloaded like one at its last count,
        // since nothing is known to need it.
        bool stillCounted = false;
        if (const auto found = m_referencedMapping.find(name); found == m_referencedMapping.end())
            Debugger::LogError("AssetBundle {0} not be recorded!!!", {name});
        else if (found->second <= 1)
            m_referencedMapping.erase(found);
        else
            stillCounted = --found->second > 0;
        if (!stillCounted)
        {
            bundle->Unload(isThrough);
            m_loadAssetMapping.erase(name);
        }
    }
    path.push_back(name);
    for (const auto& dependency : Dependencies(name))
        Unload(dependency, isThrough, path, loaded);
    path.pop_back();
}

// A null manager means that this manager receives the result itself.
std::shared_ptr<Manager> ResourceManager::Receiver(const std::shared_ptr<Manager>& manager)
{
    return manager ? manager : std::static_pointer_cast<Manager>(Base::Share(*this));
}

void ResourceManager::Queue(LoadRequest request)
{
    // Nothing changes unless the whole request can be taken: the manifest first.
    Manifest();
    // Copied first, as the request is moved away on the next line. The counts go up now rather
    // than when loading starts, so a release made while this request waits cannot unload an open
    // bundle that it shares.
    const std::string name = request.assetBundle;
    m_waitingRequestList.push_back(std::make_shared<LoadRequest>(std::move(request)));
    AssetBundleReferencedRecord(name);
}

void ResourceManager::LoadAsset(const std::string& assetBundle, const std::vector<std::string>& assetNames,
                                AssetKind kind, AssetsCallback action)
{
    LoadRequest request;
    request.assetBundle = GetRealAssetPath(assetBundle);
    // A filter must be set here: a request without one would be taken by `Complete` for a bundle
    // request, whose `onBundle` is empty in this case.
    request.kind = kind ? kind : &IsAnything;
    request.assetNames = assetNames;
    request.onAssets = std::move(action);
    Queue(std::move(request));
}

void ResourceManager::LoadBundleAsync(const std::string& resourceID, const std::string& assetBundle,
                                      const std::shared_ptr<Manager>& manager)
{
    Debugger::Assert(manager != nullptr, "LoadBundleAsync needs the manager that receives its result");
    LoadRequest request;
    request.assetBundle = GetRealAssetPath(assetBundle);
    // `kind` stays null, which marks the request as one for the bundle itself. The callback holds
    // the manager, so the receiver lives at least until its result is handed over. After a success
    // nothing is released here: the receiver has to call `UnloadAssetBundle` when it is done.
    request.onBundle = [this, resourceID, manager, name = request.assetBundle](const auto& bundle) {
        manager->AddEvent(resourceID, bundle ? Base::Value(bundle) : Base::Value());
        if (!bundle)
            UnloadAssetBundle(name, false);
    };
    Queue(std::move(request));
}

void ResourceManager::LoadAssetsAsync(const std::string& resourceID, const std::string& assetBundle,
                                      const std::string& assetName, const std::shared_ptr<Manager>& manager,
                                      bool retain)
{
    if (Environment::DEBUG_MODE)
        return DevelopmentLoad(resourceID, assetBundle, {assetName}, manager, true, false,
                               &IsKind<Runtime::TemplateAsset>);
    const auto receiver = Receiver(manager);
    // The event is added before the counts are released. With `retain` the counts stay up, and the
    // caller owes one `UnloadAssetBundle` for this request. If the bundle could not be opened, the
    // list is empty and the event carries an empty value, so the receiver still hears of it.
    LoadAsset<Runtime::TemplateAsset>(assetBundle, {assetName}, [=, this](const Assets& assets) {
        receiver->AddEvent(resourceID, FirstOf(assets));
        if (!retain)
            UnloadAssetBundle(assetBundle, false);
    });
}

void ResourceManager::LoadObjectsAsync(const std::string& resourceID, const std::string& assetBundle,
                                       const std::string& assetName, const std::shared_ptr<Manager>& manager,
                                       bool retain)
{
    if (Environment::DEBUG_MODE)
        return DevelopmentLoad(resourceID, assetBundle, {assetName}, manager, true, false, &IsAnything);
    const auto receiver = Receiver(manager);
    // Same course as `LoadAssetsAsync`, but an asset of any type is accepted.
    LoadAsset(assetBundle, {assetName}, &IsAnything, [=, this](const Assets& assets) {
        receiver->AddEvent(resourceID, FirstOf(assets));
        if (!retain)
            UnloadAssetBundle(assetBundle, false);
    });
}

void ResourceManager::LoadTextureAsync(const std::string& resourceID, const std::string& assetBundle,
                                       const std::vector<std::string>& assetNames,
                                       const std::shared_ptr<Manager>& manager, bool retain)
{
    if (Environment::DEBUG_MODE)
        return DevelopmentLoad(resourceID, assetBundle, assetNames, manager, false, true, &IsKind<Runtime::Texture>);
    const auto receiver = Receiver(manager);
    // The event carries the whole list, with one place per requested name; a texture that is
    // missing or of another type leaves a null in its place. The list is empty only when no names
    // were given or the bundle could not be opened.
    LoadAsset<Runtime::Texture>(assetBundle, assetNames, [=, this](const Assets& assets) {
        receiver->AddEvent(resourceID, ListOf(assets));
        if (!retain)
            UnloadAssetBundle(assetBundle, false);
    });
}

void ResourceManager::LoadTextAssetAsync(const std::string& resourceID, const std::string& assetBundle,
                                         const std::vector<std::string>& assetNames,
                                         const std::shared_ptr<Manager>& manager, bool retain)
{
    if (Environment::DEBUG_MODE)
        return DevelopmentLoad(resourceID, assetBundle, assetNames, manager, false, true, &IsKind<Runtime::TextAsset>);
    const auto receiver = Receiver(manager);
    LoadAsset<Runtime::TextAsset>(assetBundle, assetNames, [=, this](const Assets& assets) {
        receiver->AddEvent(resourceID, ListOf(assets));
        if (!retain)
            UnloadAssetBundle(assetBundle, false);
    });
}

void ResourceManager::LoadAudioClipAsync(const std::string& resourceID, const std::string& assetBundle,
                                         const std::string& assetName, const std::shared_ptr<Manager>& manager,
                                         bool retain)
{
    Debugger::Assert(manager != nullptr, "LoadAudioClipAsync needs the manager that receives its result");
    if (Environment::DEBUG_MODE)
    {
        // Here the bundle name alone gives the clip's path and `assetName` is not used, unlike in
        // `LoadAudioClip`.
        const auto clip = Runtime::Resources::Load<Runtime::AudioClip>(ResourcePath(assetBundle));
        if (clip)
            manager->AddEvent(resourceID, clip);
        else
            Debugger::LogWarn(Base::Value("找不到本地资源 " + resourceID));
        return;
    }
    LoadAsset<Runtime::AudioClip>(assetBundle, {assetName}, [=, this](const Assets& assets) {
        manager->AddEvent(resourceID, FirstOf(assets));
        if (!retain)
            UnloadAssetBundle(assetBundle, false);
    });
}

// Delivers inside the call, without waiting for a frame, and counts nothing, so there is nothing
// to release afterwards. When nothing is found, only a warning is logged and no event is added,
// whereas a bundle request reports an empty result.
void ResourceManager::DevelopmentLoad(const std::string& resourceID, const std::string& assetBundle,
                                      const std::vector<std::string>& assetNames,
                                      const std::shared_ptr<Manager>& manager, bool firstOnly, bool wholeList,
                                      AssetKind kind)
{
    const auto receiver = Receiver(manager);
    Assets loaded;
    for (const auto& name : assetNames)
    {
        auto asset = Runtime::Resources::Load(ResourcePath(assetBundle) + "/" + name);
        // The first name that is missing or of the wrong type ends the list: of a, b and c with b
        // missing, only a is delivered. The bundle path would give a, null and c.
        if (!asset || !kind(*asset))
            break;
        loaded.push_back(std::move(asset));
    }
    if (firstOnly)
    {
        if (loaded.empty())
            return Debugger::LogWarn(
                Base::Value("找不到本地资源 " + resourceID + "  资源名字" + (assetNames.empty() ? "" : assetNames[0])));
        return receiver->AddEvent(resourceID, loaded.front());
    }
    if (loaded.empty())
        return Debugger::LogWarn(Base::Value("找不到本地资源 " + resourceID));
    if (wholeList)
        receiver->AddEvent(resourceID, ListOf(loaded));
}

// The request is taken by value, as a reference might no longer be valid once the routine resumes
// on a later frame.
Runtime::Routine ResourceManager::LoadRoutine(std::shared_ptr<LoadRequest> request)
{
    // A load or a completion that fails is logged and its request removed, so that the queue goes on.
    const auto finish = [this, request] { std::erase(m_doingRequestList, request); };
    try
    {
        auto bundle = GetLoadedAssetBundle(request->assetBundle);
        if (!bundle)
        {
            auto loading = LoadBundle(request->assetBundle, std::make_shared<std::vector<std::string>>());
            co_await loading;
            // Asked again rather than assumed: if the file or one of its dependencies could not be
            // opened, this is null, and `Complete` then reports the failure.
            bundle = GetLoadedAssetBundle(request->assetBundle);
        }
        auto completing = Complete(request, bundle);
        co_await completing;
    }
    catch (const std::exception& error)
    {
        Debugger::LogError(Base::Value(std::string("A bundle request failed: ") + error.what()));
    }
    // Placed after the `try` block so that it runs on success and on failure alike; while the
    // request stays listed, `Execute` starts no other.
    finish();
}

// Opens the dependencies depth first, then the bundle. `path` is shared by the nested routines and
// holds the names from the requested bundle down to the current one; a dependency already on it is
// skipped, which ends a cycle such as A to B to A.
Runtime::Routine ResourceManager::LoadBundle(std::string name, std::shared_ptr<std::vector<std::string>> path)
{
    path->push_back(name);
    for (const auto& dependency : Dependencies(name))
        if (!m_loadAssetMapping.contains(dependency) &&
            std::find(path->begin(), path->end(), dependency) == path->end())
        {
            auto loading = LoadBundle(dependency, path);
            co_await loading;
        }
    path->pop_back();
    // A bundle that is open already, though a dependency of it is missing, is not opened a second time.
    if (m_loadAssetMapping.contains(name))
        co_return;
    const auto file = FindBundleFile(name);
    if (!file.Exists())
        co_return;
    // Local files load at once; the engine hands the result over on the next frame, and so do we.
    const auto load = std::make_shared<Runtime::AssetBundleCreateRequest>(GetWorld().GetClock(), file.Load());
    auto loaded = Runtime::WaitFor(load);
    co_await loaded;
    // A failed load leaves no entry, so the bundle goes on counting as not loaded and a later
    // request tries it again.
    if (auto bundle = load->Bundle())
        m_loadAssetMapping[name] = std::move(bundle);
}

Runtime::Routine ResourceManager::Complete(std::shared_ptr<LoadRequest> request,
                                           std::shared_ptr<Runtime::AssetBundle> bundle)
{
    // Only logged, without returning: the callback still has to run so that the receiver learns of
    // the failure.
    if (!bundle)
        Debugger::LogError("获取目标资源包‘{0}’失败，请检查相关的资源路径是否合法！", {request->assetBundle});
    if (!request->kind)
    {
        // Moved out of the request before the call, so it runs once and the request no longer
        // holds what the callback captured, such as the receiving manager.
        auto callback = std::exchange(request->onBundle, nullptr);
        callback(bundle);
        // The request stays in the doing list over this wait, so the next one cannot start before
        // the following frame.
        co_await Runtime::NextFrame();
        co_return;
    }
    Assets assets;
    if (bundle)
        for (const auto& name : request->assetNames)
        {
            const auto load = bundle->LoadAssetAsync(name, GetWorld().GetClock());
            auto loaded = Runtime::WaitFor(load);
            co_await loaded;
            auto asset = load->GetAsset();
            // A null is added for a missing asset or one the filter refuses, which keeps each
            // asset at the index of its name.
            assets.push_back(asset && request->kind(*asset) ? std::move(asset) : nullptr);
        }
    auto callback = std::exchange(request->onAssets, nullptr);
    callback(assets);
}

// Reads the file directly, past both maps: the bundle is neither counted nor remembered, and
// whoever calls this must unload it. Only the suffix is added; the case of the name is kept, so on
// a case-sensitive file system it must match the file's.
std::shared_ptr<Runtime::AssetBundle> ResourceManager::LoadBundleFromFile(const std::string& assetBundle)
{
    std::string name = assetBundle;
    if (!name.ends_with(Resource::SUFFIX_NAME::ASSETPACK))
        name += Resource::SUFFIX_NAME::ASSETPACK;
    const auto file = FindBundleFile(name);
    return file.Exists() ? file.Load() : nullptr;
}

std::optional<ResourceManager::Assets> ResourceManager::LoadBundleAssets(const std::string& assetBundle)
{
    if (Environment::DEBUG_MODE)
        return Runtime::Resources::LoadAll(ResourcePath(assetBundle));
    const auto bundle = LoadBundleFromFile(assetBundle);
    if (!bundle)
        return std::nullopt;
    // The assets are taken out before the bundle is unloaded. An absent result means that the
    // bundle could not be opened, an empty list that it held no assets.
    auto assets = bundle->LoadAllAssets();
    bundle->Unload(false);
    return assets;
}

std::shared_ptr<Runtime::AudioClip> ResourceManager::LoadAudioClip(const std::string& assetBundle,
                                                                   const std::string& assetName)
{
    if (Environment::DEBUG_MODE)
    {
        std::string bundle = assetBundle;
        // The asset name is cut from the bundle name before "_" becomes "/", so underscores within
        // it survive. For the bundle "sound_bgm_boss_1" and the asset "boss_1", "sound_bgm_"
        // remains, which turns into "sound/bgm/" and gives the path "sound/bgm/boss_1".
        if (const auto at = bundle.find(assetName); at != std::string::npos)
            bundle.erase(at, assetName.size());
        const std::string path = ResourcePath(bundle) + assetName;
        auto clip = Runtime::Resources::Load<Runtime::AudioClip>(path);
        if (!clip)
            Debugger::LogWarn(Base::Value("找不到本地资源 " + assetBundle + " path:" + path));
        return clip;
    }
    const auto bundle = LoadBundleFromFile(assetBundle);
    if (!bundle)
        return nullptr;
    auto clip = bundle->LoadAsset<Runtime::AudioClip>(assetName);
    bundle->Unload(false);
    return clip;
}

void ResourceManager::UploadFile(const std::string& resourceID, const std::string& filePath, const std::string& url,
                                 const std::string& saveName, const std::string& postParams)
{
    auto uploader = std::make_shared<HttpUploader>();
    uploader->fileNamePath = filePath;
    uploader->url = url;
    uploader->saveName = saveName;
    uploader->postParams = postParams;
    const auto threads = ThreadManager();
    Debugger::Assert(threads != nullptr, "An upload needs the thread manager");
    // The outcome comes back to the main thread; the manager may be gone by then.
    const auto answer =
        [weak = std::weak_ptr<ResourceManager>(std::static_pointer_cast<ResourceManager>(Base::Share(*this))), threads,
         resourceID](int type, std::string msg) {
            // The weak pointer is locked on the main thread, inside the queued call, so a pending
            // upload does not keep this manager alive. A manager that is gone or no longer alive
            // by then drops the answer.
            threads->QueueOnMainThread([weak, resourceID, type, msg = std::move(msg)] {
                if (const auto manager = weak.lock(); manager && manager->IsAlive())
                    manager->UploadResourceHandler(type, resourceID, msg);
            });
        };
    ThreadManager::RunAsync([uploader, answer] {
        // Type 1 tells the script that the server replied and type 2 that the upload failed; the
        // message is the reply or the error text.
        uploader->Upload([&](const std::string& reply) { answer(1, reply); },
                         [&](const std::string& error) { answer(2, error); });
    });
}

void ResourceManager::UploadResourceHandler(int type, const std::string& resourceID, const std::string& msg)
{
    // Without a Lua manager the outcome is dropped.
    if (const auto lua = LuaManager())
        lua->CallFunction(Constant::LUA_FUNCTION_UPLOAD, {type, resourceID, msg});
}

void ResourceManager::DownloadRecourceLoadedHandler(int type, int resourceID, const std::optional<std::string>& msg)
{
    if (const auto lua = LuaManager())
        lua->CallFunction(Constant::LUA_FUNCTION_DOWNLOAD, {type, resourceID, msg});
}

} // namespace CorvaneEngine
