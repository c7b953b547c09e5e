#include "vantor/analytics/TindlePlayFabAnalyticsDecorator.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/analytics/PlayFabAnalyticsConsumer.h"
#include "vantor/buildinfo/VantorInfo.h"

#include <algorithm>

namespace Vantor
{

void TindlePlayFabAnalyticsDecorator::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<TindlePlayFabAnalyticsDecorator, Runtime::Component>("Vantor");
}

bool TindlePlayFabAnalyticsDecorator::IsDevelopmentBuild()
{
    return !VantorInfo::isProductionBuild;
}

bool TindlePlayFabAnalyticsDecorator::Allows(ICustomEventConsumer* consumer, const std::string& eventName) const
{
    if (!consumer || !dynamic_cast<PlayFabAnalyticsConsumer*>(consumer))
        return true;
    return IsDevelopmentBuild() ||
           std::find(customEventAllowList.begin(), customEventAllowList.end(), eventName) != customEventAllowList.end();
}

void TindlePlayFabAnalyticsDecorator::Start()
{
    m_preprocessor = AnalyticsService::AddCustomEventPreprocessor(
        [this](ICustomEventConsumer* consumer, const std::string& eventName, EventProperties&) {
            return Allows(consumer, eventName);
        });
}

void TindlePlayFabAnalyticsDecorator::OnDestroy()
{
    m_preprocessor.Disconnect();
}

} // namespace Vantor
