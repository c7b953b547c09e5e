/*
 * Offers two clocks: the device's local time, which is there on each call, and the provider's
 * time, whose absence callers must handle.
 */
#include "vantor/economy/EconomyClock.h"

#include "vantor/time/DateTimeTools.h"
#include "vantor/time/TimeSystem.h"

namespace Vantor::EconomyClock
{

Base::DateTime LocalNow()
{
    return DateTimeTools::LocalNow();
}

std::optional<Base::DateTime> TrustedNow()
{
    const auto time = TimeSystem::instance();
    if (!time || !TimeSystem::exists())
        return std::nullopt;
    const auto provider = time->timeProvider();
    return provider ? provider->currentTime() : std::nullopt;
}

} // namespace Vantor::EconomyClock
