/*
 * Reads the application's clock, or a fresh runtime clock when no application exists, and counts
 * ten ticks per microsecond from the Unix epoch.
 */
#include "vantor/save/SaveClock.h"

#include "runtime/Application.h"

#include <chrono>

namespace Vantor
{

Base::DateTime SaveClock::Now()
{
    const auto now =
        Runtime::Application::Exists() ? Runtime::Application::Current().GetClock().Now() : Runtime::Clock().Now();
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() * 10;
    return {Base::DateTime::UnixEpochTicks + ticks, Base::DateTimeKind::Local};
}

} // namespace Vantor
