#pragma once

#include "base/DateTime.h"
#include "base/Object.h"
#include "vantor/save/IPersistentDataStore.h"

#include <optional>
#include <vector>

namespace Vantor
{

/// Lets a store write a save when its reason passes the filter, or whatever the reason once more than
/// `maximumSaveDelaySeconds` have passed since the store's last write. The last write is kept in memory only, so the
/// first save of every run passes.
class DataStoreReasonLimiter : public Base::Object, public IDataStoreLimiter
{
public:
    /// The filter lists the reasons that may store (true) or those that may not (false).
    bool isReasonFilterAllowList = false;
    /// None or empty lets every reason through.
    std::optional<std::vector<HashedString>> saveReasonFilter;
    double maximumSaveDelaySeconds = 300;

    bool ShouldStoreData(const HashedString& reason, const PersistentData& persistentData) override;
    void OnDataStored(const PersistentData& persistentData) override;

    /// Strictly more than `maximumSaveDelaySeconds` since the last write, in device local time.
    virtual bool HasReachedMaximumSaveDelay() const;
    virtual bool IsReasonSatisfied(const HashedString& reason) const;

protected:
    Base::DateTime lastSaveTime;
};

} // namespace Vantor
