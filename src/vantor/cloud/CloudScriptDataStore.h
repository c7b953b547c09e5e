#pragma once

#include "vantor/cloud/CloudDataStore.h"

#include <string>

namespace Vantor
{

/// Hands the whole packaged save to a cloud script, which keeps it under the player's read-only data, and reads it
/// back from there.
class CloudScriptDataStore : public CloudDataStore
{
public:
    std::string cloudScriptMethod = "SaveCloudData";
    std::string readonlyDataKey = "save_data";

    void DownloadData(CloudDataCallback callback) override;

protected:
    /// Keeps the save as the store's copy and sends it; the limiter hears of it at sending time. The back end took
    /// it when the script ran without an error.
    StoreAnswer SendData(const std::shared_ptr<PersistentData>& persistentData,
                         std::function<void(bool stored)> settled) override;
    std::string MainEntryKey() const override { return readonlyDataKey; }
};

} // namespace Vantor
