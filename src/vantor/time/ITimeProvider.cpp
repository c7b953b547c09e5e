/*
 * Answers time requests for the two providers that need not wait, so a callback that is set runs
 * before `RequestTime` returns, on the caller's thread.
 */
#include "vantor/time/ITimeProvider.h"

#include "vantor/time/DateTimeTools.h"

namespace Vantor
{

std::optional<Base::DateTime> DeviceTimeProvider::currentTime() const
{
    return DateTimeTools::UtcNow();
}

void DeviceTimeProvider::RequestTime(TimeRequestCallback callback)
{
    if (callback)
        callback(currentTime());
}

void FixedTimeProvider::RequestTime(TimeRequestCallback callback)
{
    if (callback)
        callback(currentTime());
}

} // namespace Vantor
