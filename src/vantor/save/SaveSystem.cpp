#include "vantor/save/SaveSystem.h"

#include "base/Files.h"
#include "base/Json.h"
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
#include <boost/json.hpp>

#include <filesystem>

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

/// Removes the note that the local save stands in for the cloud copy; true when there was one.
bool DeleteStandInNote(const std::string& path)
{
    try
    {
        return Base::DeleteFile(path);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[SaveSystem] The note beside the local save could not be removed: " +
                            std::string(error.what()));
        return false;
    }
}

std::optional<std::string> TextMember(const boost::json::value& note, std::string_view name)
{
    const auto* object = note.if_object();
    const auto* member = object ? object->if_contains(name) : nullptr;
    if (!member || !member->is_string())
        return std::nullopt;
    return std::string(member->get_string());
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

    // A run that loaded no save of the player's makes a local save that holds nothing of its account's cloud copy.
    // Until a download of this run has read that copy, the save stands in for it: noted before the save reaches the
    // disk, so that a kill before the download answers leaves the note with the save.
    if (!m_loadedStoredSave && !m_standInAccount && cloudDataStore && !cloudDataStore->storedDataAccount())
        if (const auto account = cloudDataStore->uploadAccount(); account && data->saveGUID())
            if (NoteStandIn(*account, *data->saveGUID()))
                Runtime::Log::Info("[SaveSystem] The local save stands on an empty start until the cloud copy is read");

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
    // Once a save has reached the back end of the noted account, its cloud copy is this run's, and the local save
    // stands in for nothing. A save that reached another account's back end tells nothing of that copy.
    std::function<void(bool)> settleCloud = settle;
    if (const auto note = standInNotePath();
        note && m_standInAccount && cloudDataStore && cloudDataStore->uploadAccount() == m_standInAccount)
        settleCloud = [settle, note = *note](bool stored) {
            if (stored && DeleteStandInNote(note))
                Runtime::Log::Info("[SaveSystem] The save reached the back end, so the local save is used as usual");
            settle(stored);
        };
    const StoreOutcome outcomes[] = {StoreDataIfCan(localDataStore, reason, data, settle),
                                     StoreDataIfCan(cloudDataStore, reason, data, std::move(settleCloud))};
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
    ForgetStandInNote();
}

std::optional<std::string> SaveSystem::standInNotePath() const
{
    if (const auto disk = std::dynamic_pointer_cast<DiskDataStore>(localDataStore))
        return disk->path() + ".standin";
    return std::nullopt;
}

void SaveSystem::KeepCloudCopyOverLocalSave(const std::string& account)
{
    // A run that loaded a save of the player's has the resolver choose at the next start, as usual.
    const auto lineage = lastLoadedData ? lastLoadedData->saveGUID() : std::nullopt;
    if (m_loadedStoredSave || !lineage)
        return;
    if (NoteStandIn(account, *lineage))
        Runtime::Log::Info("[SaveSystem] The local save stands on an empty start: the next start loads the cloud copy "
                           "over it");
}

void SaveSystem::KeepLocalSaveOverCloudCopy(const std::string& account)
{
    if (m_standInAccount != account)
        return;
    Runtime::Log::Info("[SaveSystem] The cloud copy was read and this run's save goes up over it, so the local save "
                       "is used as usual");
    ForgetStandInNote();
}

bool SaveSystem::NoteStandIn(const std::string& account, const std::string& saveGUID)
{
    const auto path = standInNotePath();
    if (!path)
        return false;
    const boost::json::object note{{"account", account}, {"saveGUID", saveGUID}};
    try
    {
        Base::WriteFileAtomically(*path, Base::WriteJson(note));
        m_standInAccount = account;
        return true;
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[SaveSystem] The note that the local save stands on an empty start could not be "
                            "written: " +
                            std::string(error.what()));
        return false;
    }
}

void SaveSystem::ForgetStandInNote()
{
    if (const auto path = standInNotePath())
        DeleteStandInNote(*path);
    m_standInAccount.reset();
}

std::optional<std::string> SaveSystem::StandInAccount(const std::shared_ptr<PersistentData>& local)
{
    m_standInAccount.reset();
    const auto path = standInNotePath();
    std::error_code missing;
    if (!path || !std::filesystem::exists(*path, missing))
        return std::nullopt;
    std::optional<std::string> account;
    std::optional<std::string> lineage;
    try
    {
        const auto note = Base::ParseJson(Base::ReadFile(*path));
        account = TextMember(note, "account");
        lineage = TextMember(note, "saveGUID");
        if (!account || !lineage)
            Runtime::Log::Error("[SaveSystem] The note beside the local save cannot be read: it names no account or "
                                "no save");
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[SaveSystem] The note beside the local save cannot be read: " + std::string(error.what()));
    }
    // A note that names another save is left over from one that later saves have replaced.
    if (!account || !lineage || !local || local->saveGUID() != lineage)
    {
        ForgetStandInNote();
        return std::nullopt;
    }
    m_standInAccount = account;
    return account;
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
    bool fromLocal = data && data == m_chosenLocal;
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
        fromLocal = alternate && data == m_chosenCloud;
        resolution = Load(alternate);
        if (resolution == PersistentLoadResolution::successful)
            lastLoadedData = alternate;
    }
    m_loadedStoredSave = resolution == PersistentLoadResolution::successful && !(fromLocal && m_localIsStandIn);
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
    m_localIsStandIn = false;
    if (!(RunsInEditor() && UseLocalSaveDataForEditor))
    {
        // A local save made on an empty start, by a run that found the cloud copy to be the one to keep, is no
        // player's save against that copy: it would replace the progress that the run never loaded.
        auto account = StandInAccount(local);
        // A cloud copy of the local save's own lineage means that one of its saves reached the back end though no
        // answer said so (the app was killed first): the local save is the player's again, and may be the newer.
        if (account && cloud && cloud->saveGUID() == local->saveGUID())
        {
            Runtime::Log::Info("[SaveSystem] The cloud copy is of the local save, so the local save is used as usual");
            ForgetStandInNote();
            account.reset();
        }
        // A whole copy of an older save format loses to a save of this game, as it did to the run's save once read:
        // a note left by a run that ended before the copy was read does not make it win.
        else if (account && HoldsEntries(cloud) && HoldsEntries(local) && !cloudDataStore->isStoredDataPartial() &&
                 cloudDataStore->storedDataAccount() == account && cloud->saveFormat() < local->saveFormat())
        {
            Runtime::Log::Info("[SaveSystem] The cloud copy is of an older save format than the local save, so the "
                               "local save is used as usual");
            ForgetStandInNote();
            account.reset();
        }
        m_localIsStandIn = account.has_value();
        if (account && HoldsEntries(cloud) && cloudDataStore->storedDataAccount() == account)
        {
            Runtime::Log::Warning("[SaveSystem] The local save was made on an empty start while the cloud copy was "
                                  "kept over it, so the cloud copy is loaded");
            local = nullptr;
        }
    }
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
