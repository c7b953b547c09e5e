#include "vantor/assets/AssetBundleSystem.h"

#include "base/TextFormat.h"
#include "runtime/Application.h"
#include "runtime/assets/SubAssets.h"
#include "runtime/types/JsonFields.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/LoadableSystemTypes.h"

#include <boost/describe/enum_to_string.hpp>

namespace Vantor
{

std::shared_ptr<Runtime::Asset>
RefCountedAssetArray::GetAsset(std::string_view assetName,
                               const std::function<bool(const Runtime::Asset&)>& isWanted) const
{
    for (const auto& asset : value())
        if (asset && asset->IsAlive() && asset->Name() == assetName && isWanted(*asset))
            return asset;
    return nullptr;
}

bool RefCountedAssetArray::HasLiveObjects() const
{
    for (const auto& asset : value())
        if (asset && asset->IsAlive())
            return true;
    return false;
}

void RefCountedAssetArray::Unload()
{
    for (const auto& asset : value())
        if (asset)
            asset->Unload();
}

namespace
{

// Awaiters are named locals in these routines: the compiler we build with destroys a temporary that lives across a
// suspension twice, and a shared answer inside one would be freed while it is still waited for.

// What a bundle request answered, shared between the request's callback and the routine that waits for it.
struct BundleAnswer
{
    bool done = false;
    std::shared_ptr<Runtime::AssetBundle> bundle;
};

} // namespace

/// Keeps an id among the loading ones for as long as it lives: also when a callback raises, or the routine that
/// holds it is stopped.
class AssetBundleSystem::LoadingMark
{
public:
    LoadingMark(AssetBundleSystem& system, HashedString id)
        : m_system(std::static_pointer_cast<AssetBundleSystem>(system.shared_from_this())), m_id(std::move(id))
    {
        ++system.m_currentlyLoadingIDs[m_id];
    }
    ~LoadingMark()
    {
        const auto system = m_system.lock();
        if (!system)
            return;
        const auto found = system->m_currentlyLoadingIDs.find(m_id);
        if (found != system->m_currentlyLoadingIDs.end() && --found->second <= 0)
            system->m_currentlyLoadingIDs.erase(found);
    }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::weak_ptr<AssetBundleSystem> m_system;
    HashedString m_id;
};

void AssetBundleSystem::RegisterType()
{
    LoadableSystemTypes::Register<AssetBundleSystem, BaseBehaviour>();
}

std::string AssetBundleSystem::PlatformToBuildTargetName(Platform platform)
{
    if (platform == Platform::android)
        return "Android";
    const char* name = boost::describe::enum_to_string(platform, nullptr);
    return name ? Runtime::Detail::EnumeratorName(name) : std::to_string(static_cast<int>(platform));
}

HashedString AssetBundleSystem::AssetKey(const HashedString& bundleID, std::string_view assetID)
{
    return HashedString(Base::Format("{0}@{1}", std::string(assetID), bundleID.ToString()));
}

void AssetBundleSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystem<AssetBundleSystem>::DeclareDependencies(attributes);
    attributes.System<AssetLoader>();
}

void AssetBundleSystem::InitializeSystem()
{
    const bool editor =
        Runtime::Application::Exists() && Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
    if (useEditorAssets && editor)
    {
        SetSystemStatus(SystemStatus::ready);
        return;
    }
    LoadAsset<Runtime::AssetBundleManifest>(
        HashedString(PlatformToBuildTargetName(VantorInfo::GetCurrentPlatform(true))),
        std::string(ASSET_BUNDLE_MANIFEST_NAME), std::nullopt, HashedString("AssetBundleSystem"),
        Base::WhileAlive(*this, [this](std::shared_ptr<Runtime::AssetBundleManifest> manifest) {
            m_masterManifest = std::move(manifest);
            SetSystemStatus(m_masterManifest ? SystemStatus::ready : SystemStatus::failed);
        }));
}

bool AssetBundleSystem::IsLoading(const HashedString& id) const
{
    return m_currentlyLoadingIDs.contains(id);
}

bool AssetBundleSystem::IsAssetBundleLoaded(const HashedString& bundleID) const
{
    return assetBundles.contains(bundleID);
}

bool AssetBundleSystem::IsBundleLocked(const HashedString& bundleID) const
{
    const auto found = assetBundles.find(bundleID);
    return (found != assetBundles.end() && found->second->referenceCount() > 0) || IsLoading(bundleID);
}

bool AssetBundleSystem::IsAssetLocked(const HashedString& bundleID, std::string_view assetID) const
{
    const auto key = AssetKey(bundleID, assetID);
    const auto found = assets.find(key);
    return (found != assets.end() && found->second->referenceCount() > 0) || IsLoading(key);
}

void AssetBundleSystem::Info(bool enabled, const std::string& text) const
{
    if (enabled)
        Runtime::Log::Info(text);
}

void AssetBundleSystem::LoadAssetBundle(const HashedString& bundleID, const HashedString& referencer,
                                        BundleCallback callback)
{
    if (const auto found = assetBundles.find(bundleID); found != assetBundles.end())
    {
        const auto& bundle = found->second->value();
        if (bundle && bundle->IsAlive())
        {
            found->second->AddReference(referencer);
            if (callback)
                callback(bundle);
            return;
        }
        Runtime::Log::Warning(
            Base::Format("[AssetBundleSystem] The asset bundle \"{0}\" has been unloaded outside of this system",
                         bundleID.ToString()));
        assetBundles.erase(found);
    }
    StartRoutine(LoadBundle(bundleID, referencer, true, std::move(callback)));
}

Runtime::Routine AssetBundleSystem::LoadBundle(HashedString bundleID, HashedString referencer, bool loadDependencies,
                                               BundleCallback callback)
{
    auto& waiting = m_assetBundleLoadRequests[bundleID];
    const bool joined = !waiting.callbacks.empty();
    waiting.callbacks.push_back(std::move(callback));
    // Every request that joins a load is one of the bundle's referencers once it arrives.
    waiting.referencers.push_back(referencer);
    if (joined)
        co_return;
    const LoadingMark loading(*this, bundleID);
    Info(logLoadingRequests, Base::Format("[AssetBundleSystem] Loading bundle \"{0}\"", bundleID.ToString()));

    if (m_masterManifest)
    {
        const auto dependencies = m_masterManifest->GetAllDependencies(bundleID.ToString());
        for (const auto& dependency : dependencies)
        {
            const HashedString dependencyID(dependency);
            if (const auto found = assetBundles.find(dependencyID); found != assetBundles.end())
            {
                found->second->AddReference(referencer);
                continue;
            }
            if (!loadDependencies)
                continue;
            auto failed = std::make_shared<bool>(false);
            StartRoutine(
                LoadBundle(dependencyID, referencer, false, [failed](std::shared_ptr<Runtime::AssetBundle> bundle) {
                    if (!bundle)
                        *failed = true;
                }));
            auto arrived = Runtime::WaitUntil(
                [this, failed, dependencyID] { return *failed || assetBundles.contains(dependencyID); });
            co_await arrived;
            if (*failed)
            {
                FinishBundle(bundleID, nullptr);
                co_return;
            }
        }
    }

    const auto loader = AssetLoader::instance();
    if (!loader || !loader->IsAlive())
    {
        FinishBundle(bundleID, nullptr);
        co_return;
    }
    auto answer = std::make_shared<BundleAnswer>();
    loader->LoadAssetAsync<Runtime::AssetBundle>(bundleID.ToString(),
                                                 [answer](std::shared_ptr<Runtime::AssetBundle> bundle) {
                                                     answer->bundle = std::move(bundle);
                                                     answer->done = true;
                                                 });
    auto answered = Runtime::WaitUntil([answer] { return answer->done; });
    co_await answered;
    FinishBundle(bundleID, answer->bundle);
}

void AssetBundleSystem::FinishBundle(const HashedString& bundleID, std::shared_ptr<Runtime::AssetBundle> bundle)
{
    Waiting waiting;
    if (const auto found = m_assetBundleLoadRequests.find(bundleID); found != m_assetBundleLoadRequests.end())
    {
        waiting = std::move(found->second);
        m_assetBundleLoadRequests.erase(found);
    }
    if (bundle)
    {
        Info(logLoadedRequests, Base::Format("[AssetBundleSystem] Loaded bundle \"{0}\"", bundleID.ToString()));
        auto entry = std::make_shared<RefCountedAssetBundle>(bundle);
        for (const auto& referencer : waiting.referencers)
            entry->AddReference(referencer);
        assetBundles[bundleID] = entry;
    }
    else if (logFailedLoads)
        Runtime::Log::Warning(
            Base::Format("[AssetBundleSystem] Could not load the bundle \"{0}\"", bundleID.ToString()));
    for (const auto& callback : waiting.callbacks)
        if (callback)
            callback(bundle);
}

void AssetBundleSystem::LoadAsset(const HashedString& bundleID, const std::string& assetID,
                                  const std::optional<std::string>& subAssetID, const HashedString& referencer,
                                  AssetFilter isWanted, AssetCallback callback)
{
    const auto key = AssetKey(bundleID, assetID);
    const auto name = subAssetID.value_or(assetID);
    if (const auto found = assets.find(key); found != assets.end())
    {
        if (auto asset = found->second->GetAsset(name, isWanted))
        {
            found->second->AddReference(referencer);
            if (callback)
                callback(std::move(asset));
            return;
        }
        if (found->second->HasLiveObjects())
        {
            // Others still use the entry: a name that it lacks is a miss, not a reason to load it again.
            if (logFailedLoads)
                Runtime::Log::Warning(
                    Base::Format("[AssetBundleSystem] Could not load the asset \"{0}\"", key.ToString()));
            if (callback)
                callback(nullptr);
            return;
        }
        Runtime::Log::Warning(Base::Format(
            "[AssetBundleSystem] The asset \"{0}\" has been unloaded outside of this system", key.ToString()));
        assets.erase(found);
    }
    StartRoutine(
        LoadAssetFromBundle(bundleID, key, assetID, name, referencer, std::move(isWanted), std::move(callback)));
}

Runtime::Routine AssetBundleSystem::LoadAssetFromBundle(HashedString bundleID, HashedString key, std::string assetID,
                                                        std::string name, HashedString referencer, AssetFilter isWanted,
                                                        AssetCallback callback)
{
    const LoadingMark loading(*this, key);
    auto answer = std::make_shared<BundleAnswer>();
    // The bundle gets no referencer on behalf of its assets.
    LoadAssetBundle(bundleID, HashedString(), [answer](std::shared_ptr<Runtime::AssetBundle> bundle) {
        answer->bundle = std::move(bundle);
        answer->done = true;
    });
    auto answered = Runtime::WaitUntil([answer] { return answer->done; });
    co_await answered;
    if (!answer->bundle || !answer->bundle->IsAlive())
    {
        if (logFailedLoads)
            Runtime::Log::Warning(Base::Format("[AssetBundleSystem] Could not load the asset \"{0}\"", key.ToString()));
        if (callback)
            callback(nullptr);
        co_return;
    }
    auto objects = Runtime::LoadAssetWithSubAssets(*answer->bundle, assetID);
    // The engine hands loaded assets over on a later frame.
    co_await Runtime::NextFrame();
    std::shared_ptr<Runtime::Asset> wanted;
    for (const auto& object : objects)
        if (object->Name() == name && isWanted(*object))
        {
            wanted = object;
            break;
        }
    if (!wanted)
    {
        if (logFailedLoads)
            Runtime::Log::Warning(Base::Format("[AssetBundleSystem] Could not load the asset \"{0}\"", key.ToString()));
        if (callback)
            callback(nullptr);
        co_return;
    }
    Info(logLoadedRequests, Base::Format("[AssetBundleSystem] Loaded asset \"{0}\"", key.ToString()));
    // A second load of an asset that is live meanwhile adds to that entry, so that no referencer is lost.
    auto& entry = assets[key];
    if (!entry || !entry->HasLiveObjects())
        entry = std::make_shared<RefCountedAssetArray>(std::move(objects));
    entry->AddReference(referencer);
    if (callback)
        callback(wanted);
}

void AssetBundleSystem::ReleaseAsset(const HashedString& bundleID, std::string_view assetID,
                                     const HashedString& referencer)
{
    if (const auto found = assets.find(AssetKey(bundleID, assetID)); found != assets.end())
        found->second->RemoveReference(referencer);
}

void AssetBundleSystem::ReleaseAssetAndTryToUnload(const HashedString& bundleID, std::string_view assetID,
                                                   const HashedString& referencer)
{
    const auto found = assets.find(AssetKey(bundleID, assetID));
    if (found == assets.end())
        return;
    found->second->RemoveReference(referencer);
    if (!found->second->Unload(false))
        return;
    assets.erase(found);
    Info(logUnloadedRequests, Base::Format("[AssetBundleSystem] Unloading resource \"{0}\"", std::string(assetID)));
}

void AssetBundleSystem::ReleaseAssetBundle(const HashedString& bundleID, const HashedString& referencer)
{
    if (const auto found = assetBundles.find(bundleID); found != assetBundles.end())
        found->second->RemoveReference(referencer);
}

void AssetBundleSystem::ReleaseAll(const HashedString& referencer)
{
    for (const auto& [id, bundle] : assetBundles)
        bundle->RemoveReference(referencer);
    for (const auto& [key, asset] : assets)
        asset->RemoveReference(referencer);
}

void AssetBundleSystem::UnloadUnusedResources()
{
    auto sweep = [this](auto& map) {
        for (const auto& [id, entry] : std::vector(map.begin(), map.end()))
            if (entry->Unload(false))
            {
                map.erase(id);
                Info(logUnloadedRequests,
                     Base::Format("[AssetBundleSystem] Unloading resource \"{0}\"", id.ToString()));
            }
    };
    sweep(assetBundles);
    sweep(assets);
    Messenger::Dispatch(MESSAGE_UNUSED_ASSET_UNLOADED, std::make_shared<SmartDictionary>());
}

void AssetBundleSystem::OnDestroy()
{
    BehaviourSystem<AssetBundleSystem>::OnDestroy();
    auto unloadAll = [this](auto& map) {
        for (const auto& [id, entry] : map)
        {
            entry->Unload(true);
            Info(logUnloadedRequests, Base::Format("[AssetBundleSystem] Unloading resource \"{0}\"", id.ToString()));
        }
        map.clear();
    };
    unloadAll(assetBundles);
    unloadAll(assets);
}

} // namespace Vantor
