#pragma once

#include "vantor/messaging/HashedString.h"
#include "vantor/save/PersistentData.h"

#include <memory>

namespace Vantor
{

/// Where a save goes and where a load finds a copy: the local file, or a cloud store.
class IPersistentDataStore
{
public:
    virtual ~IPersistentDataStore() = default;

    /// Whether this store writes a save made for `reason` now.
    virtual bool ShouldStoreData(const HashedString& reason, const PersistentData& persistentData) = 0;
    /// Writes the save; false when the write failed (the failure is logged). A store that hands the save on to a
    /// back end answers true once it has sent it.
    virtual bool StoreData(const std::shared_ptr<PersistentData>& persistentData) = 0;
    /// The stored copy, or none when there is none or it cannot be read.
    virtual std::shared_ptr<PersistentData> GetStoredData() = 0;
    virtual void ClearStoredData() = 0;
};

/// Holds a store's writes back by the save's reason and the time since its last write.
class IDataStoreLimiter
{
public:
    virtual ~IDataStoreLimiter() = default;

    virtual bool ShouldStoreData(const HashedString& reason, const PersistentData& persistentData) = 0;
    /// The store has just written this save.
    virtual void OnDataStored(const PersistentData& persistentData) = 0;
};

} // namespace Vantor
