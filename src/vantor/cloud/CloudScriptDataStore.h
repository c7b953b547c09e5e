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

    /// Keeps the save as the store's copy and sends it; answers true once sent. The limiter hears of it at sending
    /// time.
    bool StoreData(const std::shared_ptr<PersistentData>& persistentData) override;
    void DownloadData(CloudDataCallback callback) override;
};

} // namespace Vantor
