#include "vantor/cloud/DefaultCloudConflictResolver.h"

#include "base/Object.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneLoading.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/save/SaveSystem.h"

namespace Vantor
{

std::string DefaultCloudConflictResolver::ClassTag() const
{
    return "[" + Base::ClassName(typeid(*this)) + "]";
}

void DefaultCloudConflictResolver::Start()
{
    const auto system = CloudAuthenticationSystem::instance();
    if (!system || !system->IsAlive())
    {
        Runtime::Log::Error(ClassTag() + " Could not find CloudAuthenticationSystem in the scene to attach to");
        return;
    }
    system->cloudConflictResolver =
        std::shared_ptr<ICloudConflictResolver>(shared_from_this(), static_cast<ICloudConflictResolver*>(this));
}

void DefaultCloudConflictResolver::ResolveCloudConflict(CloudConflictResolutionCallback callback)
{
    cloudConflictResolutionCallback = std::move(callback);
    const auto refresher = ICloudDataStoreRefresher::Current();
    if (!refresher)
    {
        // Nothing can download the other account's save: as a download that failed.
        OnRefreshedCloudDataStore(false);
        return;
    }
    std::weak_ptr<Base::Object> weak = shared_from_this();
    refresher->RefreshCloudDataStore([weak, this, pending = cloudConflictResolutionCallback](bool isSuccessful) {
        if (const auto self = weak.lock(); self && IsAlive())
            OnRefreshedCloudDataStore(isSuccessful);
        else if (pending)
            // Nobody is left to decide: back to the player's own account, with nothing written anywhere.
            pending(CloudConflictResolution::abort, false);
    });
}

void DefaultCloudConflictResolver::OnRefreshedCloudDataStore(bool isSuccessful)
{
    const auto local = GetPersistentLocalData();
    const auto cloud = GetPersistentCloudData();
    if (!isSuccessful)
    {
        // Unseen, the other account's save would be overwritten by this one: the link is left undone.
        Runtime::Log::Error(ClassTag() + " The other account's save could not be downloaded, so the conflict is "
                                         "aborted and the client stays on its own account");
        ResolveConflictWithResolution(CloudConflictResolution::abort, false);
    }
    else if (IsPersistentDataEmpty(cloud))
    {
        Runtime::Log::Info(ClassTag() + " Silently choosing to use the local save because the remote save is empty (or "
                                        "couldn't be downloaded)");
        ResolveConflictWithResolution(CloudConflictResolution::useLocal, false);
    }
    else if (IsPersistentDataEmpty(local))
    {
        Runtime::Log::Info(ClassTag() + " Silently choosing to use the remote save because the local save is empty");
        ResolveConflictWithResolution(CloudConflictResolution::useRemote, false);
    }
    else
    {
        Runtime::Log::Info(ClassTag() + " Prompting the user to pick between the local and remote save");
        PromptUserToPickSave(local, cloud);
    }
}

void DefaultCloudConflictResolver::ResolveConflictWithResolution(CloudConflictResolution resolution, bool isUserInvoked)
{
    if (!cloudConflictResolutionCallback)
    {
        Runtime::Log::Error(ClassTag() + " ResolveConflictWithResolution: There is no conflict to resolve");
        return;
    }
    const auto callback = std::exchange(cloudConflictResolutionCallback, {});
    callback(resolution, isUserInvoked);
}

std::shared_ptr<PersistentData> DefaultCloudConflictResolver::GetPersistentLocalData() const
{
    const auto saveSystem = SaveSystem::instance();
    if (!saveSystem)
        return nullptr;
    if (saveSystem->localDataStore)
        try
        {
            if (auto stored = saveSystem->localDataStore->GetStoredData())
                return stored;
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error(ClassTag() + " The local save cannot be read: " + error.what());
        }
    return saveSystem->lastLoadedData;
}

std::shared_ptr<PersistentData> DefaultCloudConflictResolver::GetPersistentCloudData() const
{
    const auto saveSystem = SaveSystem::instance();
    if (!saveSystem || !saveSystem->cloudDataStore)
        return nullptr;
    return saveSystem->cloudDataStore->GetStoredData();
}

bool DefaultCloudConflictResolver::IsPersistentDataEmpty(const std::shared_ptr<PersistentData>& persistentData) const
{
    return !persistentData || persistentData->IsEmpty();
}

void DefaultCloudConflictResolver::ResetGame()
{
    Runtime::SceneLoading::LoadSingle(GetWorld(), resetScene);
}

} // namespace Vantor
