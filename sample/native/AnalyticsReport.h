#pragma once

#include "vantor/analytics/AnalyticsService.h"
#include "vantor/core/BaseBehaviour.h"

#include <string>

namespace Sample
{

/// Tells the player every analytics event as the outside services receive it: one plain line an event,
/// "analytics: NAME key=value ...", its own properties only (the properties that every event carries are left out),
/// and "analytics: revenue ..." for a store's record.
class AnalyticsReport : public Vantor::BaseBehaviour,
                        public Vantor::ICustomEventConsumer,
                        public Vantor::IRevenueEventConsumer
{
public:
    void LogCustomEvent(const std::string& eventName, const Vantor::EventProperties& eventProperties) override;
    void LogRevenueEvent(const Vantor::RevenueEvent& revenueEvent,
                         const Vantor::EventProperties& eventProperties) override;

protected:
    void Start() override;
};

} // namespace Sample
