#include "vantor/analytics/AnalyticsService.h"

#include "base/Errors.h"

#include <algorithm>

namespace Vantor
{

namespace
{

struct State
{
    std::vector<Listed<ICustomEventConsumer>> customEventConsumers;
    std::vector<Listed<IRevenueEventConsumer>> revenueEventConsumers;
    Base::Event<const std::string&, SmartDictionary&> preprocessCustomEvent;
    Base::Event<SmartDictionary&> commonEventProperties;
    std::vector<AnalyticsService::RecordedEvent> recordedEvents;
};

State& Service()
{
    static State state;
    return state;
}

template <class T>
bool RemoveFirst(std::vector<Listed<T>>& list, const T* target)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](auto& listed) { return listed.target == target; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

void AnalyticsService::AddConsumer(Base::Object& consumer)
{
    auto* custom = dynamic_cast<ICustomEventConsumer*>(&consumer);
    auto* revenue = dynamic_cast<IRevenueEventConsumer*>(&consumer);
    if (!custom && !revenue)
        throw Base::ArgumentError("The " + Base::ClassName(typeid(consumer)) + " consumes no analytics events");
    if (custom)
        Service().customEventConsumers.push_back(Listed<ICustomEventConsumer>::Of(*custom));
    if (revenue)
        Service().revenueEventConsumers.push_back(Listed<IRevenueEventConsumer>::Of(*revenue));
}

bool AnalyticsService::RemoveConsumer(Base::Object& consumer)
{
    const bool custom = RemoveFirst(Service().customEventConsumers, dynamic_cast<ICustomEventConsumer*>(&consumer));
    const bool revenue = RemoveFirst(Service().revenueEventConsumers, dynamic_cast<IRevenueEventConsumer*>(&consumer));
    return custom || revenue;
}

void AnalyticsService::ResetService(bool clearConsumers, bool clearPreprocessors)
{
    auto& state = Service();
    if (clearConsumers)
    {
        state.customEventConsumers.clear();
        state.revenueEventConsumers.clear();
    }
    if (clearPreprocessors)
    {
        state.preprocessCustomEvent.Clear();
        state.commonEventProperties.Clear();
    }
    state.recordedEvents.clear();
}

Base::Event<const std::string&, SmartDictionary&>& AnalyticsService::onPreprocessCustomEvent()
{
    return Service().preprocessCustomEvent;
}

Base::Event<SmartDictionary&>& AnalyticsService::onCommonEventProperties()
{
    return Service().commonEventProperties;
}

const std::vector<Listed<ICustomEventConsumer>>& AnalyticsService::customEventConsumers()
{
    return Service().customEventConsumers;
}

const std::vector<Listed<IRevenueEventConsumer>>& AnalyticsService::revenueEventConsumers()
{
    return Service().revenueEventConsumers;
}

std::vector<AnalyticsService::RecordedEvent>& AnalyticsService::recordedEvents()
{
    return Service().recordedEvents;
}

} // namespace Vantor
