#pragma once

#include "vantor/messaging/HashedString.h"
#include "vantor/save/PersistentData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vantor
{

/// Where a save goes and where a load finds a copy: the local file, or a cloud store.
class IPersistentDataStore
{
public:
    virtual ~IPersistentDataStore() = default;

    /// Whether this store writes a save made for `reason` now.
    virtual bool ShouldStoreData(const HashedString& reason, const PersistentData& persistentData) = 0;
    /// What became of a save handed to a store.
    enum class StoreAnswer
    {
        /// Written.
        stored,
        /// Handed on to a back end, whose answer comes later.
        sent,
        /// Not written, on purpose.
        heldBack,
        /// The write failed (logged).
        failed,
    };

    /// Writes the save; false when the write failed (the failure is logged). A store that hands the save on to a
    /// back end answers true once it has sent it.
    virtual bool StoreData(const std::shared_ptr<PersistentData>& persistentData) = 0;
    /// Writes the save and says what became of it. A store that answers `sent` calls `settled` once, later, with
    /// whether the back end took the save; the other answers never call it.
    virtual StoreAnswer StoreDataAndSettle(const std::shared_ptr<PersistentData>& persistentData,
                                           std::function<void(bool stored)> /*settled*/)
    {
        return StoreData(persistentData) ? StoreAnswer::stored : StoreAnswer::failed;
    }
    /// The stored copy, or none when there is none or it cannot be read.
    virtual std::shared_ptr<PersistentData> GetStoredData() = 0;
    /// Whether the stored copy lacks part of the save (a piece of it could not be read): such a copy stands in only
    /// where there is no other.
    virtual bool isStoredDataPartial() const { return false; }
    /// The account whose copy the store holds, for a store that keeps one copy an account; none otherwise.
    virtual std::optional<std::string> storedDataAccount() const { return std::nullopt; }
    /// The account that a save stored now goes to, for a store that keeps one copy an account; none otherwise.
    virtual std::optional<std::string> uploadAccount() const { return std::nullopt; }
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
