#pragma once

#include "vantor/analytics/AnalyticsService.h"

#include <string>
#include <string_view>
#include <vector>

namespace AnalyticsTesting
{

/// "name key=Kind:value ...", one line an event heard; none shows as "key=None".
inline std::string Line(const std::string& name, const Vantor::EventProperties& properties)
{
    std::string line = name;
    for (const auto& [key, value] : properties)
        line +=
            " " + key + "=" +
            (value.IsNone() ? std::string("None") : std::string(Base::KindName(value.Kind())) + ":" + value.ToString());
    return line;
}

/// Keeps what it hears as lines, kinds shown.
class EventLog : public Base::Object, public Vantor::ICustomEventConsumer, public Vantor::IRevenueEventConsumer
{
public:
    void LogCustomEvent(const std::string& eventName, const Vantor::EventProperties& eventProperties) override
    {
        lines.push_back(Line(eventName, eventProperties));
    }
    void LogRevenueEvent(const Vantor::RevenueEvent& revenueEvent, const Vantor::EventProperties& properties) override
    {
        lines.push_back(Line("revenue:" + revenueEvent.purchaseItemID.ToString(), properties));
    }

    /// The lines so far with everything from the first common property on cut off, and forgets them.
    std::vector<std::string> Take(std::string_view firstCommonKey = " deviceType=")
    {
        std::vector<std::string> taken;
        for (auto& line : lines)
            taken.push_back(line.substr(0, line.find(firstCommonKey)));
        lines.clear();
        return taken;
    }

    std::vector<std::string> lines;
};

} // namespace AnalyticsTesting
