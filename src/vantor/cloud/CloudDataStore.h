#pragma once

#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"
#include "vantor/save/BaseDataStore.h"
#include "vantor/save/IPersistentDataResolver.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// The completion of a cloud operation.
using CloudDataCallback = std::function<void(bool isSuccessful)>;
/// The completion of a cloud read: the result, or none on failure.
template <class T>
using CloudDataResultCallback = std::function<void(bool isSuccessful, std::optional<T> response)>;

/// A save store on the back end. It keeps the last save it downloaded or was handed as its copy, so a load reads the
/// cloud copy without waiting for the network; `DownloadData` refreshes that copy. Cloud copies are never encrypted.
///
/// No upload replaces a cloud copy that this run has not read: until a download has succeeded for the account the
/// client is on, each save first downloads again, and is sent only when that download succeeds and the copy it
/// brings would not be loaded over the save (`resolver` decides, as the save system would; a copy that lacks a split
/// wins only when the game loaded no save). When the cloud copy would win, every later save of the run stays off the
/// back end, and the next start resolves the two copies; where the game loaded no save, the save system is told, so
/// that the next start loads the cloud copy over the local save that this run leaves.
///
/// A reply holds the store strongly: a store is a plain object, and an upload sent while the game ends (the save at
/// teardown) still completes after its system is gone. Main thread only.
class CloudDataStore : public BaseDataStore
{
public:
    /// Chooses between a save of this run and a downloaded cloud copy; the default resolver when none.
    std::shared_ptr<IPersistentDataResolver> resolver;

    /// The store's copy; none before the first download or save.
    std::shared_ptr<PersistentData> GetStoredData() override { return storedData; }
    /// The last download could read the main entry but not every split: its copy lacks their keys.
    bool isStoredDataPartial() const override { return m_partial; }
    /// The account of the copy that a download of this run has read, while the client is on it.
    std::optional<std::string> storedDataAccount() const override;
    /// The account that the client is on now.
    std::optional<std::string> uploadAccount() const override { return CurrentAccount(); }
    /// Whether a download in this run has read the cloud copy of the account that the client is on now.
    bool hasReadCloudCopy() const;

    /// As `StoreDataAndSettle`; true unless the save could not be sent.
    bool StoreData(const std::shared_ptr<PersistentData>& persistentData) override;
    /// `sent` once the save is on its way (or waits for the download that must come first), `heldBack` when the
    /// cloud copy of this account is known to be the one to keep, `failed` when the save could not be sent.
    StoreAnswer StoreDataAndSettle(const std::shared_ptr<PersistentData>& persistentData,
                                   std::function<void(bool stored)> settled) override;

    /// Fetches the cloud copy into the store and calls back true; on a back-end error the copy stays and the callback
    /// hears false.
    virtual void DownloadData(CloudDataCallback callback) = 0;
    virtual void HandlePlayFabError(const Services::PlayFabError& error, const CloudDataCallback& callback);

    /// The class name, for the log.
    std::string StoreName() const;

protected:
    /// Raise `NotSupportedError`: the store sends the save itself.
    void StoreEncodedData(const std::string& encodedData) override;
    std::optional<std::string> GetEncodedData() override;

    /// Makes the save the store's copy and sends it; `settled` hears whether the back end took it. `failed` when it
    /// could not be sent.
    virtual StoreAnswer SendData(const std::shared_ptr<PersistentData>& persistentData,
                                 std::function<void(bool stored)> settled) = 0;
    /// The entry that holds the save's header; the others are splits.
    virtual std::string MainEntryKey() const = 0;

    /// Merges the returned entries into the store's copy and calls back true. `account` is the one the download was
    /// asked for: when the client is on another one now, the entries are dropped and the callback hears false.
    virtual void OnCloudDataDownloaded(const std::vector<std::pair<std::string, std::string>>& entries,
                                       const CloudDataCallback& callback, const std::optional<std::string>& account);
    /// None when there is no entry, or when the main entry cannot be read: a copy without the header would pass
    /// for a whole save. A split that cannot be read is logged and left out, and the copy is marked partial.
    virtual std::shared_ptr<PersistentData>
    RecombineIntoPersistentData(const std::vector<std::pair<std::string, std::string>>& saveSplitSources);
    virtual void RecombinePersistentData(PersistentData& persistentData, const PersistentData& data);
    /// The downloaded records that hold a value, as (key, value) pairs.
    static std::vector<std::pair<std::string, std::string>>
    EntriesWithValues(const Services::GetUserDataResult& result);
    /// The client's account now.
    static std::optional<std::string> CurrentAccount();

    std::shared_ptr<PersistentData> storedData;

private:
    void OnHeldSaveDownloaded(bool successful);
    /// Whether the game of this run was loaded from a save that holds the player's data.
    static bool RunLoadedASave();
    void SettleHeld(bool stored);

    bool m_partial = false;
    /// The account whose cloud copy a download of this run has read.
    std::optional<std::string> m_readAccount;
    bool m_hasRead = false;
    /// The cloud copy of `m_readAccount` is to be kept over this run's saves.
    bool m_cloudCopyWins = false;
    /// The latest save that waits for the download, with every save's completion that it stands for.
    std::shared_ptr<PersistentData> m_heldSave;
    /// The account the client was on when `m_heldSave` was made.
    std::optional<std::string> m_heldAccount;
    std::vector<std::function<void(bool)>> m_heldSettled;
    bool m_downloadingForHeld = false;
};

} // namespace Vantor
