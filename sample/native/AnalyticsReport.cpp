/*
 * Turns each event it is handed into one plain log line. Start registers the component as a
 * consumer; from then on both Log methods build a prefix and pass it to Line, which appends the
 * properties that IsCommon does not recognise.
 */
#include "native/AnalyticsReport.h"

#include "runtime/io/Log.h"
#include "vantor/analytics/AnalyticsObserverManager.h"

#include <array>
#include <string_view>

namespace Sample
{

namespace
{

// Keys are compared whole and with case. A property added to every event must join this list too,
// or it shows up on each printed line.
bool IsCommon(std::string_view key)
{
    using Manager = Vantor::AnalyticsObserverManager;
    static constexpr std::array keys{
        Manager::COMMON_PARAM_DEVICE_TYPE,
        Manager::COMMON_PARAM_OPERATING_SYSTEM,
        Manager::COMMON_PARAM_PLATFORM,
        Manager::COMMON_PARAM_BUNDLE_ID,
        Manager::COMMON_PARAM_DAYS_SINCE_INSTALL,
        Manager::COMMON_PARAM_ENGINE_VERSION,
        Manager::COMMON_PARAM_GAME_ID,
        Manager::COMMON_PARAM_GAME_VERSION,
        Manager::COMMON_PARAM_RELEASE_SCHEME,
        Manager::COMMON_PARAM_TIME_PLAYED_MINUTES,
        Manager::COMMON_PARAM_EVENT_NAME,
    };
    for (const auto common : keys)
        if (key == common)
            return true;
    return false;
}

std::string Line(std::string line, const Vantor::EventProperties& properties)
{
    // A property "level" without a value adds " level=none"; an event with only common properties
    // leaves the prefix as it came.
    for (const auto& [key, value] : properties)
        if (!IsCommon(key))
            line += " " + key + "=" + (value.IsNone() ? std::string("none") : value.ToString());
    return line;
}

} // namespace

void AnalyticsReport::Start()
{
    Vantor::AnalyticsService::RegisterConsumer(*this);
}

void AnalyticsReport::LogCustomEvent(const std::string& eventName, const Vantor::EventProperties& eventProperties)
{
    Runtime::Log::Plain(Line("analytics: " + eventName, eventProperties));
}

void AnalyticsReport::LogRevenueEvent(const Vantor::RevenueEvent& revenueEvent,
                                      const Vantor::EventProperties& eventProperties)
{
    Runtime::Log::Plain(Line("analytics: revenue " + revenueEvent.purchaseItemID.ToString(), eventProperties));
}

} // namespace Sample
