#include "vantor/economy/EconomyClock.h"

#include "runtime/Application.h"

#include <chrono>
#include <ctime>

namespace Vantor::EconomyClock
{

namespace
{

std::chrono::system_clock::time_point DeviceNow()
{
    return Runtime::Application::Exists() ? Runtime::Application::Current().GetClock().Now() : Runtime::Clock().Now();
}

} // namespace

Base::TimeSpan LocalOffset()
{
    const auto seconds = std::chrono::system_clock::to_time_t(DeviceNow());
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_gmtoff * Base::TimeSpan::TicksPerSecond};
}

Base::DateTime LocalNow()
{
    const auto now = DeviceNow();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    return {Base::DateTime::UnixEpochTicks + ticks + LocalOffset().ticks, Base::DateTimeKind::Local};
}

} // namespace Vantor::EconomyClock

namespace Vantor::EconomyClock
{

std::optional<Base::DateTime> TrustedNow()
{
    return std::nullopt;
}

} // namespace Vantor::EconomyClock
