#include "vantor/save/SaveSystem.h"

#include "base/ScopeExit.h"
#include "base/TextFormat.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/device/Identity.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/reflection/TypeImporter.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/AESKeychain.h"
#include "vantor/save/DefaultDataResolver.h"
#include "vantor/save/DiskDataStore.h"
#include "vantor/save/SaveSnapshot.h"
#include "vantor/systems/LoadableSystemTypes.h"
#include "vantor/time/DateTimeTools.h"

#include <boost/describe/enum_to_string.hpp>

namespace Vantor
{

namespace
{

bool RunsInEditor()
{
    return Runtime::Application::Exists() &&
           Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
}

const char* Bool(bool value)
{
    return value ? "True" : "False";
}

template <class T>
std::string TypeName(const T& object)
{
    return Base::ClassName(typeid(object));
}

bool HoldsEntries(const std::shared_ptr<PersistentData>& data)
{
    return data && !data->IsEmpty();
}

SaveBehaviour ReadBehaviour(const Base::Value& value)
{
    try
    {
        return SmartDictionary::Cast<SaveBehaviour>(value, SaveBehaviour::default_);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(error.what());
        return SaveBehaviour::default_;
    }
}

} // namespace

void SaveSystem::RegisterType()
{
    LoadableSystemTypes::Register<SaveSystem, BaseBehaviour>();
}

SaveSystem::SaveSystem() : dataResolver(std::make_shared<DefaultDataResolver>()) {}

std::shared_ptr<ISaveSupportProfile> SaveSystem::supportProfile() const
{
    const auto& current = SaveSupportLink::Get().currentProfile;
    return current ? current() : nullptr;
}

std::string SaveSystem::localSaveFileName() const
{
    return std::string(RunsInEditor() && useDifferentFileForEditor ? EDITOR_LOCAL_SAVE_FILENAME
                                                                   : DEVICE_LOCAL_SAVE_FILENAME);
}

void SaveSystem::RegisterDataSource(std::shared_ptr<IPersistentDataSource> dataSource)
{
    dataSources.push_back(std::move(dataSource));
}

void SaveSystem::Start()
{
    BehaviourSystemWithExplicitDependencies<SaveSystem>::Start();
    MakeLocalStore();
}

void SaveSystem::MakeLocalStore()
{
    auto store = std::make_shared<DiskDataStore>(localSaveFileName());
    store->compressData = shouldCompressSaveData;
    if (!localKeychain.empty())
    {
        // Without its key the file is neither written in the clear nor read: the system then has no local store.
        const auto keychain = AESKeychain::Load(localKeychain);
        if (!keychain)
            return;
        try
        {
            store->encryptor = std::make_shared<AESEncryptor>(keychain->key(), keychain->iv());
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error("[SaveSystem] The keychain " + localKeychain + " holds no usable key: " + error.what());
            return;
        }
    }
    localDataStore = std::move(store);
}

void SaveSystem::InitializeSystem()
{
    for (auto& source : ReflectionTools::typeImporter().ImportObjects<IPersistentDataSource>())
    {
        Runtime::Log::Info("[SaveSystem] Initializing with imported data source: " + TypeName(*source));
        dataSources.push_back(std::move(source));
    }
    const bool hasStore = localDataStore || cloudDataStore;
    const bool hasSource = !dataSources.empty();
    const bool hasResolver = dataResolver != nullptr;
    if (hasStore && hasSource && hasResolver)
        SetSystemStatus(SystemStatus::ready);
    else
    {
        Runtime::Log::Error(std::string("[SaveSystem] Failed. Has data store ") + Bool(hasStore) +
                            ". Has data source " + Bool(hasSource) + ". Has resolver " + Bool(hasResolver));
        SetSystemStatus(SystemStatus::failed);
    }
    if (shouldLoadOnStart)
    {
        m_loadOwed = true;
        Load();
    }
}

void SaveSystem::OnApplicationFocus(bool focused)
{
    if (!focused && shouldSaveOnUnfocus)
        Save(SAVE_REASON_ON_FOCUS_CHANGED);
}

void SaveSystem::OnDestroy()
{
    BehaviourSystemWithExplicitDependencies<SaveSystem>::OnDestroy();
    if (shouldSaveOnExit)
        Save(SAVE_REASON_ON_DESTROY);
}

bool SaveSystem::Save(const HashedString& reason)
{
    // While the load runs, the save lock's holder "Loading Save" turns the save away below.
    if (m_loadOwed && !m_loading && systemStatus() == SystemStatus::ready)
    {
        if (loadLock.isUnlocked())
            Load();
        if (m_loadOwed)
        {
            Runtime::Log::Warning("[SaveSystem] Skipping save because the save data has not been loaded yet");
            return false;
        }
    }
    const auto data = AggregatePersistentDataFromSources();
    if (!data)
        return false;
    if (!saveLock.isUnlocked())
    {
        std::string warning = "[SaveSystem] Skipping save because the save operation lock is set";
        for (const auto& holder : saveLock)
            warning += "\n" + holder.ToString();
        Runtime::Log::Warning(warning);
        return false;
    }

    // A store that sends the save on answers later, perhaps before its call here returns (a call made while the game
    // ends is answered at once).
    struct Pending
    {
        std::shared_ptr<PersistentData> data;
        int sent = 0;
        int settled = 0;
        bool taken = false;
        bool counted = false;
        bool done = false;

        void Decide()
        {
            if (done || !counted || (!taken && settled < sent))
                return;
            done = true;
            if (taken)
            {
                DispatchData(MESSAGE_GAME_SAVED, data);
                return;
            }
            Runtime::Log::Error("[SaveSystem] Save number " + std::to_string(data->saveNumber()) +
                                " was stored nowhere");
            DispatchData(MESSAGE_GAME_STORED_NOWHERE, data);
        }
    };
    const auto pending = std::make_shared<Pending>();
    pending->data = data;
    const auto settle = [pending](bool stored) {
        ++pending->settled;
        pending->taken = pending->taken || stored;
        pending->Decide();
    };
    const StoreOutcome outcomes[] = {StoreDataIfCan(localDataStore, reason, data, settle),
                                     StoreDataIfCan(cloudDataStore, reason, data, settle)};
    bool tried = false;
    bool stored = false;
    for (const auto outcome : outcomes)
    {
        tried = tried || outcome == StoreOutcome::stored || outcome == StoreOutcome::failed ||
                outcome == StoreOutcome::sent;
        stored = stored || outcome == StoreOutcome::stored;
        pending->sent += outcome == StoreOutcome::sent ? 1 : 0;
    }
    // Held back everywhere, or taken by a store: announced now. Only sent on: announced once the back end answers.
    pending->taken = pending->taken || stored || !tried;
    pending->counted = true;
    pending->Decide();
    return pending->taken || (pending->sent > 0 && !pending->done);
}

SaveSystem::StoreOutcome SaveSystem::StoreDataIfCan(const std::shared_ptr<IPersistentDataStore>& dataStore,
                                                    const HashedString& reason,
                                                    const std::shared_ptr<PersistentData>& data,
                                                    std::function<void(bool stored)> settled)
{
    if (!dataStore)
        return StoreOutcome::noStore;
    if (!dataStore->ShouldStoreData(reason, *data))
    {
        Runtime::Log::Info("[SaveSystem] Skipping saving to " + TypeName(*dataStore) + " for \"" + reason.ToString() +
                           "\"");
        return StoreOutcome::heldBack;
    }
    switch (dataStore->StoreDataAndSettle(data, std::move(settled)))
    {
    case IPersistentDataStore::StoreAnswer::stored:
        return StoreOutcome::stored;
    case IPersistentDataStore::StoreAnswer::sent:
        return StoreOutcome::sent;
    case IPersistentDataStore::StoreAnswer::heldBack:
        return StoreOutcome::heldBack;
    case IPersistentDataStore::StoreAnswer::failed:
        break;
    }
    return StoreOutcome::failed;
}

std::shared_ptr<PersistentData> SaveSystem::AggregatePersistentDataFromSources()
{
    if (systemStatus() != SystemStatus::ready)
    {
        Runtime::Log::Warning(std::string("[SaveSystem] Skipping save because the save system status is currently ") +
                              boost::describe::enum_to_string(systemStatus(), "unknown"));
        return nullptr;
    }
    auto data = CreateInitialSaveData();
    // A source that raises abandons the save: a partial save must not replace a whole one.
    for (const auto& source : dataSources)
        source->SaveData(*data);
    return data;
}

std::shared_ptr<PersistentData> SaveSystem::CreateNewSaveData()
{
    auto data = std::make_shared<PersistentData>();
    const auto now = DateTimeTools::LocalNow();
    data->SetFirstSaveTimestamp(now);
    data->SetLastSaveTimestamp(now);
    data->SetSaveFormat(m_saveFormat);
    data->SetSaveNumber(0);
    data->SetGameVersion(VantorInfo::gameVersion());
    data->SetDeviceGUID(Identity::deviceID());
    return data;
}

std::shared_ptr<PersistentData> SaveSystem::CreateInitialSaveData()
{
    auto data = CreateNewSaveData();
    if (lastLoadedData)
    {
        data->SetFirstSaveTimestamp(lastLoadedData->firstSaveTimestamp());
        data->SetSaveGUID(lastLoadedData->saveGUID());
        data->SetSaveNumber(lastLoadedData->saveNumber() + 1);
    }
    return data;
}

void SaveSystem::ClearLocalData()
{
    if (localDataStore)
        localDataStore->ClearStoredData();
}

void SaveSystem::Load()
{
    if (systemStatus() != SystemStatus::ready)
    {
        Runtime::Log::Warning(std::string("[SaveSystem] Skipping load because the save system status is currently ") +
                              boost::describe::enum_to_string(systemStatus(), "unknown"));
        return;
    }
    if (!loadLock.isUnlocked())
    {
        Runtime::Log::Warning("[SaveSystem] Skipping load because the load operation lock is set");
        return;
    }

    const auto data = GetPersistentDataToUse();
    saveLock.Add(LOADING_SAVE_HOLDER);
    m_loading = true;
    const Base::ScopeExit unlock([this] {
        saveLock.Remove(LOADING_SAVE_HOLDER);
        m_loading = false;
    });

    auto resolution = Load(data);
    if (resolution == PersistentLoadResolution::successful)
    {
        Runtime::Log::Info("[SaveSystem] Load successful");
        lastLoadedData = data;
        if (RunsInEditor() && createSaveSnapshotOnLoad)
            StoreLoadSnapshot();
    }
    else if (resolution == PersistentLoadResolution::useAlternate)
    {
        Runtime::Log::Info("[SaveSystem] Loading an alternate save");
        const auto alternate = GetAlternateDataToUse(data);
        resolution = Load(alternate);
        if (resolution == PersistentLoadResolution::successful)
            lastLoadedData = alternate;
    }
    m_loadedStoredSave = resolution == PersistentLoadResolution::successful;
    if (resolution != PersistentLoadResolution::successful)
    {
        Runtime::Log::Info("[SaveSystem] Loading an empty save");
        lastLoadedData = CreateNewSaveData();
        Load(lastLoadedData);
    }
    m_loadOwed = false;
    m_loading = false;
    saveLock.Remove(LOADING_SAVE_HOLDER);
    DispatchData(MESSAGE_GAME_LOADED, lastLoadedData);
}

PersistentLoadResolution SaveSystem::Load(const std::shared_ptr<PersistentData>& persistentData)
{
    if (!persistentData)
        return PersistentLoadResolution::useEmpty;
    for (const auto& source : dataSources)
    {
        Runtime::Log::Info("[SaveSystem] Giving persistent data to " + TypeName(*source));
        try
        {
            const auto resolution = source->LoadData(*persistentData);
            if (resolution != PersistentLoadResolution::successful)
            {
                Runtime::Log::Warning("[SaveSystem] Loading stopped because the source " + TypeName(*source) +
                                      " reported " + boost::describe::enum_to_string(resolution, "unknown"));
                return resolution;
            }
        }
        catch (const std::exception& error)
        {
            Runtime::Log::Error(error.what());
            Runtime::Log::Error("[SaveSystem] Loading stopped because the source " + TypeName(*source) +
                                " threw an exception");
            const std::string description = *error.what() ? error.what() : "An exception was thrown";
            Messenger::DispatchWithNamedParameters(CommonMessages::MESSAGE_NOTABLE_ERROR,
                                                   {CommonMessages::PARAM_ERROR_TYPE.ToString(),
                                                    std::string(NOTABLE_ERROR_TYPE),
                                                    CommonMessages::PARAM_ERROR_DESCRIPTION.ToString(), description});
            return PersistentLoadResolution::useAlternate;
        }
    }
    return PersistentLoadResolution::successful;
}

std::shared_ptr<PersistentData> SaveSystem::GetPersistentDataToUse()
{
    m_chosenLocal = localDataStore ? localDataStore->GetStoredData() : nullptr;
    m_chosenCloud = cloudDataStore ? cloudDataStore->GetStoredData() : nullptr;
    auto local = m_chosenLocal;
    auto cloud = m_chosenCloud;
    // A cloud copy that lacks a piece stands in only for a missing local save; it never wins over one.
    if (cloud && cloudDataStore->isStoredDataPartial() && HoldsEntries(local))
    {
        Runtime::Log::Info("[SaveSystem] The cloud copy lacks a part that could not be read, so the local save is "
                           "used");
        cloud = nullptr;
    }

    if (const auto profile = supportProfile(); profile && !saveBehaviourSupportProperty.empty())
    {
        const HashedString property(saveBehaviourSupportProperty);
        const auto behaviour = ReadBehaviour(profile->GetProperty(property));
        Runtime::Log::Info(std::string("[SaveSystem] The player's support profile has the save behaviour `") +
                           Detail::DescribedEnumeratorName(boost::describe::enum_to_string(behaviour, "default")) +
                           "`");
        if (behaviour == SaveBehaviour::clearSave)
        {
            profile->ConsumeProperty(property);
            return nullptr;
        }
        if ((behaviour == SaveBehaviour::preferCloudSource || behaviour == SaveBehaviour::preferLocalSource) &&
            HoldsEntries(local) && HoldsEntries(cloud))
        {
            profile->ConsumeProperty(property);
            return behaviour == SaveBehaviour::preferCloudSource ? cloud : local;
        }
    }
    if (RunsInEditor() && UseLocalSaveDataForEditor)
        return local;
    return dataResolver->PickDataToLoad(local, cloud);
}

std::shared_ptr<PersistentData> SaveSystem::GetAlternateDataToUse(const std::shared_ptr<PersistentData>& dataUsed)
{
    // The other store's copy: reading the refused copy again would only be refused again, and a good cloud copy
    // would then be overwritten by an empty save.
    if (dataUsed && dataUsed == m_chosenLocal)
        return cloudDataStore ? cloudDataStore->GetStoredData() : nullptr;
    if (dataUsed && dataUsed == m_chosenCloud)
        return localDataStore ? localDataStore->GetStoredData() : nullptr;
    return nullptr;
}

void SaveSystem::StoreLoadSnapshot()
{
    try
    {
        SaveSnapshot snapshot;
        snapshot.name = "AutoSave/Game Loaded/" + Base::FormatDate(DateTimeTools::LocalNow(), "MMM dd yyyy HH:mm:ss");
        snapshot.notes = "Automatically generated save snapshot when the save system loaded correctly";
        snapshot.persistentData = lastLoadedData;
        SaveSnapshotUtility::StoreAutomaticSaveSnapshot(snapshot, 336);
    }
    catch (const std::exception& error)
    {
        // A developer's copy; the load it records stands.
        Runtime::Log::Error("[SaveSystem] The snapshot of the loaded save could not be written: " +
                            std::string(error.what()));
    }
}

void SaveSystem::DispatchData(const HashedString& message, const std::shared_ptr<PersistentData>& data)
{
    Messenger::DispatchWithNamedParameters(message, {PARAM_DATA.ToString(), Base::Value(data)});
}

} // namespace Vantor
