#pragma once

#include "services/playfab/PlayFabModels.h"
#include "vantor/cloud/CloudDataStore.h"
#include "vantor/messaging/HashedString.h"

#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// Takes some keys of a save out into an entry of their own.
class ICloudSaveSplitter
{
public:
    virtual ~ICloudSaveSplitter() = default;

    virtual const std::string& splitId() const = 0;
    /// Moves the keys it takes out of `persistentData` into `data`; false when it took none.
    virtual bool TrySplit(PersistentData& persistentData, std::string& splitId,
                          std::shared_ptr<PersistentData>& data) = 0;
};

/// Takes the listed keys, in order, that hold a value.
class SimpleKeySplitter : public ICloudSaveSplitter
{
public:
    SimpleKeySplitter(std::string splitId, std::vector<HashedString> keysToInclude)
        : m_splitId(std::move(splitId)), m_keysToInclude(std::move(keysToInclude))
    {}

    const std::string& splitId() const override { return m_splitId; }
    const std::vector<HashedString>& keysToInclude() const { return m_keysToInclude; }
    bool TrySplit(PersistentData& persistentData, std::string& splitId, std::shared_ptr<PersistentData>& data) override;

private:
    std::string m_splitId;
    std::vector<HashedString> m_keysToInclude;
};

/// What the back end answers when asked whether the player may save.
struct OnCanCheckCloudSaveResult
{
    bool result = false;
    std::optional<std::string> reason;
};

/// Writes the save straight into the player's data, each configured split under its own key and the rest under
/// `defaultSaveKey`, after asking a cloud script whether it may; reads all those keys back and merges them. A split
/// that took nothing from a save is not written, so its earlier entry stays and is merged again.
class PlayerDataDataStore : public CloudDataStore
{
public:
    std::string defaultSaveKey = "save_data";
    /// None or empty: upload without asking.
    std::optional<std::string> validateCloudScript = std::string("CanSaveCloudData");
    std::vector<std::shared_ptr<ICloudSaveSplitter>> saveSplitters;

    void DownloadData(CloudDataCallback callback) override;

    /// Player-data key to package, in the order of the splits and then the default entry. Raises `ArgumentError`
    /// when two entries would share a key.
    virtual std::vector<std::pair<std::string, std::string>> FormatDataForUpload(const PersistentData& persistentData);
    /// The entries of the save, on a copy of it.
    virtual std::vector<std::pair<std::string, std::shared_ptr<PersistentData>>>
    SplitPersistentData(const PersistentData& persistentData);
    /// `defaultSaveKey`, then each split's id.
    virtual std::vector<std::string> GetKeysToDownload() const;
    static OnCanCheckCloudSaveResult DeserializeCheckCloudSaveResult(const Services::ExecuteCloudScriptResult& result);

protected:
    /// Keeps the save as the store's copy, asks, and uploads when allowed. The back end took it when the upload
    /// succeeded.
    StoreAnswer SendData(const std::shared_ptr<PersistentData>& persistentData,
                         std::function<void(bool stored)> settled) override;
    std::string MainEntryKey() const override { return defaultSaveKey; }
    virtual void UploadData(const std::shared_ptr<PersistentData>& persistentData,
                            std::function<void(bool stored)> settled);
    virtual void CheckIfCanUploadData(CloudDataCallback callback);
    virtual void OnCanCheckCloudSave(const OnCanCheckCloudSaveResult& result, const CloudDataCallback& callback);
};

} // namespace Vantor
