/*
 * Weighs the reason filter against a timer that OnDataStored restarts, so the owner must report
 * each write for the delay to count.
 */
#include "vantor/save/DataStoreReasonLimiter.h"

#include "vantor/time/DateTimeTools.h"

#include <algorithm>

namespace Vantor
{

bool DataStoreReasonLimiter::ShouldStoreData(const HashedString& reason, const PersistentData& /*persistentData*/)
{
    return HasReachedMaximumSaveDelay() || IsReasonSatisfied(reason);
}

void DataStoreReasonLimiter::OnDataStored(const PersistentData& /*persistentData*/)
{
    lastSaveTime = DateTimeTools::LocalNow();
}

bool DataStoreReasonLimiter::HasReachedMaximumSaveDelay() const
{
    return (DateTimeTools::LocalNow() - lastSaveTime).TotalSeconds() > maximumSaveDelaySeconds;
}

bool DataStoreReasonLimiter::IsReasonSatisfied(const HashedString& reason) const
{
    if (!saveReasonFilter || saveReasonFilter->empty())
        return true;
    const bool contained =
        std::find(saveReasonFilter->begin(), saveReasonFilter->end(), reason) != saveReasonFilter->end();
    // One comparison serves both modes: a listed reason gives true, which passes an allow list and
    // fails a deny list; an unlisted one does the opposite.
    return contained == isReasonFilterAllowList;
}

} // namespace Vantor
