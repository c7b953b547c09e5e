#pragma once

#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"
#include "vantor/save/BaseDataStore.h"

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
/// A reply holds the store strongly: a store is a plain object, and an upload sent while the game ends (the save at
/// teardown) still completes after its system is gone. Main thread only.
class CloudDataStore : public BaseDataStore
{
public:
    /// The store's copy; none before the first download or save.
    std::shared_ptr<PersistentData> GetStoredData() override { return storedData; }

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

    /// Merges the returned entries into the store's copy and calls back true. When any of them cannot be read there
    /// is no cloud copy: a copy without the keys of that entry would pass for a whole save, and could replace the
    /// local one.
    virtual void OnCloudDataDownloaded(const std::vector<std::pair<std::string, std::string>>& entries,
                                       const CloudDataCallback& callback);
    /// None when there is no entry, or when one of them cannot be read.
    virtual std::shared_ptr<PersistentData>
    RecombineIntoPersistentData(const std::vector<std::pair<std::string, std::string>>& saveSplitSources);
    virtual void RecombinePersistentData(PersistentData& persistentData, const PersistentData& data);
    /// The downloaded records that hold a value, as (key, value) pairs.
    static std::vector<std::pair<std::string, std::string>>
    EntriesWithValues(const Services::GetUserDataResult& result);

    std::shared_ptr<PersistentData> storedData;
};

} // namespace Vantor
