#pragma once

#include "base/DateTime.h"

#include <optional>

namespace Vantor::EconomyClock
{

/// The device clock in local time, as the purchase counters and letters record it.
Base::DateTime LocalNow();

/// The active time provider's trusted UTC time; none without a time system, a provider or a known time.
std::optional<Base::DateTime> TrustedNow();

} // namespace Vantor::EconomyClock
