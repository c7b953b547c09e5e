#include "vantor/economy/EconomyClock.h"

#include "runtime/Application.h"

#include <chrono>
#include <ctime>

namespace Vantor::EconomyClock
{

Base::DateTime LocalNow()
{
    const auto now =
        Runtime::Application::Exists() ? Runtime::Application::Current().GetClock().Now() : Runtime::Clock().Now();
    const auto seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    return {Base::DateTime::UnixEpochTicks + ticks + local.tm_gmtoff * Base::TimeSpan::TicksPerSecond,
            Base::DateTimeKind::Local};
}

} // namespace Vantor::EconomyClock

namespace Vantor::EconomyClock
{

std::optional<Base::DateTime> TrustedNow()
{
    return std::nullopt;
}

} // namespace Vantor::EconomyClock
