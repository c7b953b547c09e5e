#include "vantor/cloud/CloudDataStore.h"

#include "base/Errors.h"
#include "runtime/io/Log.h"
#include "services/playfab/PlayFabSettings.h"
#include "vantor/save/DefaultDataResolver.h"
#include "vantor/save/SaveSystem.h"

namespace Vantor
{

std::string CloudDataStore::StoreName() const
{
    return Base::ClassName(typeid(*this));
}

std::optional<std::string> CloudDataStore::CurrentAccount()
{
    return Services::PlayFabSettings::staticPlayer.PlayFabId();
}

std::optional<std::string> CloudDataStore::storedDataAccount() const
{
    return hasReadCloudCopy() ? m_readAccount : std::nullopt;
}

bool CloudDataStore::hasReadCloudCopy() const
{
    return m_hasRead && m_readAccount == CurrentAccount();
}

bool CloudDataStore::StoreData(const std::shared_ptr<PersistentData>& persistentData)
{
    return StoreDataAndSettle(persistentData, {}) != StoreAnswer::failed;
}

IPersistentDataStore::StoreAnswer
CloudDataStore::StoreDataAndSettle(const std::shared_ptr<PersistentData>& persistentData,
                                   std::function<void(bool stored)> settled)
{
    if (hasReadCloudCopy())
    {
        if (m_cloudCopyWins)
            return StoreAnswer::heldBack;
        return SendData(persistentData, std::move(settled));
    }
    // The cloud copy of this account has not been read in this run: an upload now could replace progress that this
    // run never saw. The save waits for a download; a later save takes its place and answers for it too.
    m_heldSave = persistentData;
    m_heldAccount = CurrentAccount();
    m_heldSettled.push_back(std::move(settled));
    if (!m_downloadingForHeld)
    {
        m_downloadingForHeld = true;
        auto self = std::static_pointer_cast<CloudDataStore>(shared_from_this());
        DownloadData([self](bool successful) { self->OnHeldSaveDownloaded(successful); });
    }
    return StoreAnswer::sent;
}

void CloudDataStore::OnHeldSaveDownloaded(bool successful)
{
    m_downloadingForHeld = false;
    if (!m_heldSave)
        return;
    // The client has moved to another account since the save was made: it is not that account's save.
    if (CurrentAccount() != m_heldAccount)
    {
        Runtime::Log::Error("[" + StoreName() + "] The save was made for another account and is not uploaded");
        SettleHeld(false);
        return;
    }
    if (!successful || !hasReadCloudCopy())
    {
        Runtime::Log::Warning("[" + StoreName() +
                              "] The save stays off the back end: the cloud copy has not been read in this run");
        SettleHeld(false);
        return;
    }
    if (storedData)
    {
        // A copy that lacks a split is never loaded over a save the game loaded, and is where the game loaded none:
        // this run's save then stands on an empty start, and must not replace the entries that could be read.
        const auto choose = resolver ? resolver : std::make_shared<DefaultDataResolver>();
        const bool cloudWins =
            m_partial ? !RunLoadedASave() : choose->PickDataToLoad(m_heldSave, storedData) == storedData;
        if (cloudWins)
        {
            m_cloudCopyWins = true;
            Runtime::Log::Error("[" + StoreName() +
                                "] The cloud copy would be loaded over this run's save, so this run's saves stay off "
                                "the back end; the next start chooses between the two");
            // The local save of a run that stood on an empty start holds nothing the cloud copy lacks, yet at the
            // next start it would be a local save, which a copy that lacks a split never beats.
            const auto save = SaveSystem::instance();
            if (m_readAccount && save && SaveSystem::exists() && !save->hasLoadedStoredSave())
                save->KeepCloudCopyOverLocalSave(*m_readAccount);
            SettleHeld(false);
            return;
        }
    }
    // The copy is read and the save goes up over it (or there is none): the local save stands in for nothing.
    if (const auto save = SaveSystem::instance(); m_readAccount && save && SaveSystem::exists())
        save->KeepLocalSaveOverCloudCopy(*m_readAccount);
    const auto save = std::exchange(m_heldSave, nullptr);
    auto waiting = std::exchange(m_heldSettled, {});
    SendData(save, [waiting = std::move(waiting)](bool stored) {
        for (const auto& each : waiting)
            if (each)
                each(stored);
    });
}

bool CloudDataStore::RunLoadedASave()
{
    // Without the save system (a save sent at teardown) nothing tells: the cloud copy is kept.
    const auto save = SaveSystem::instance();
    return save && SaveSystem::exists() && save->hasLoadedStoredSave();
}

void CloudDataStore::SettleHeld(bool stored)
{
    m_heldSave.reset();
    for (const auto& each : std::exchange(m_heldSettled, {}))
        if (each)
            each(stored);
}

void CloudDataStore::HandlePlayFabError(const Services::PlayFabError& error, const CloudDataCallback& callback)
{
    // The text names the system that asked, as the support staff's log readers know it.
    Runtime::Log::Error("[PlayerCloudDataSystem] Encountered PlayFab error.\n" + error.GenerateErrorReport());
    if (callback)
        callback(false);
}

void CloudDataStore::StoreEncodedData(const std::string& /*encodedData*/)
{
    throw Base::NotSupportedError(StoreName() + " does not store encoded data");
}

std::optional<std::string> CloudDataStore::GetEncodedData()
{
    throw Base::NotSupportedError(StoreName() + " does not keep encoded data");
}

void CloudDataStore::OnCloudDataDownloaded(const std::vector<std::pair<std::string, std::string>>& entries,
                                           const CloudDataCallback& callback, const std::optional<std::string>& account)
{
    // A reply for an account that the client has left since reads nothing of the one it is on, and its copy would
    // stand for that account's save.
    if (account != CurrentAccount())
    {
        Runtime::Log::Warning("[" + StoreName() +
                              "] The cloud data came for an account that the client has left, and is not kept");
        if (callback)
            callback(false);
        return;
    }
    m_partial = false;
    storedData = RecombineIntoPersistentData(entries);
    if (m_readAccount != account)
        m_cloudCopyWins = false;
    m_readAccount = account;
    m_hasRead = true;
    Runtime::Log::Info("[" + StoreName() + "] Successfully downloaded cloud data");
    if (callback)
        callback(true);
}

std::shared_ptr<PersistentData>
CloudDataStore::RecombineIntoPersistentData(const std::vector<std::pair<std::string, std::string>>& saveSplitSources)
{
    const auto main = MainEntryKey();
    std::vector<std::shared_ptr<PersistentData>> read;
    for (const auto& [key, text] : saveSplitSources)
    {
        auto data = UnpackageAndDeserialize(text);
        if (data)
        {
            read.push_back(std::move(data));
            continue;
        }
        if (key == main)
        {
            Runtime::Log::Error("[" + StoreName() + "] The cloud entry \"" + key +
                                "\" cannot be read, so there is no usable cloud copy");
            m_partial = false;
            return nullptr;
        }
        Runtime::Log::Error("[" + StoreName() + "] The cloud entry \"" + key +
                            "\" cannot be read; the cloud copy lacks its keys and stands in only where there is no "
                            "local save");
        m_partial = true;
    }
    std::shared_ptr<PersistentData> result;
    for (const auto& data : read)
    {
        if (!result)
            result = std::make_shared<PersistentData>();
        RecombinePersistentData(*result, *data);
    }
    return result;
}

void CloudDataStore::RecombinePersistentData(PersistentData& persistentData, const PersistentData& data)
{
    for (const auto& [key, value] : data)
    {
        if (persistentData.Contains(key) && key != PersistentData::COMMON_KEY_SAVE_GUID)
            Runtime::Log::Error("[" + StoreName() + "] The loaded data already has the key \"" + key.ToString() +
                                "\". Possible data loss.");
        persistentData.Set(key, value);
    }
}

std::vector<std::pair<std::string, std::string>>
CloudDataStore::EntriesWithValues(const Services::GetUserDataResult& result)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, record] : result.Data)
        if (record.Value)
            entries.emplace_back(key, *record.Value);
    return entries;
}

} // namespace Vantor
