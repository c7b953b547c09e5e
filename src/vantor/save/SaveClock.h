#pragma once

#include "base/DateTime.h"

namespace Vantor
{

/// The device's local time for save headers and store limits, read from the engine's clock so that tests step it.
/// The headless device keeps its clock in UTC: local time is UTC with the local kind.
class SaveClock
{
public:
    static Base::DateTime Now();
};

} // namespace Vantor
