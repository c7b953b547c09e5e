#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace Vantor
{

enum class CloudConflictResolution : std::int32_t
{
    useLocal = 0,
    useRemote = 1,
    abort = 2,
};
BOOST_DESCRIBE_ENUM(CloudConflictResolution, useLocal, useRemote, abort)

/// `isUserInvoked`: the player chose, rather than the resolver on its own.
using CloudConflictResolutionCallback = std::function<void(CloudConflictResolution resolution, bool isUserInvoked)>;

/// Decides which save an account that a link revealed keeps: the local one, that account's cloud save, or neither
/// (back to the player's own account).
class ICloudConflictResolver
{
public:
    virtual ~ICloudConflictResolver() = default;

    /// Decides, possibly asking the player, and calls back once.
    virtual void ResolveCloudConflict(CloudConflictResolutionCallback callback) = 0;
    /// Restarts the game after the local save was dropped.
    virtual void ResetGame() = 0;
};

/// What the conflict choice needs of the player's cloud data: downloading the account's cloud save into the save
/// system's cloud store. Its implementer attaches itself; without one a refresh counts as failed.
class ICloudDataStoreRefresher
{
public:
    virtual ~ICloudDataStoreRefresher() = default;

    virtual void RefreshCloudDataStore(std::function<void(bool isSuccessful)> callback) = 0;

    static std::shared_ptr<ICloudDataStoreRefresher> Current() { return s_current.lock(); }
    static void Attach(std::weak_ptr<ICloudDataStoreRefresher> refresher) { s_current = std::move(refresher); }

private:
    static inline std::weak_ptr<ICloudDataStoreRefresher> s_current;
};

} // namespace Vantor
