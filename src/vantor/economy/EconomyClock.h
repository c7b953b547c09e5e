#pragma once

#include "base/DateTime.h"

namespace Vantor::EconomyClock
{

/// The device clock in local time, as the purchase counters and letters record it.
Base::DateTime LocalNow();

} // namespace Vantor::EconomyClock
