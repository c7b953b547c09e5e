/*
 * Registers the core behaviours in the type registry and fills the function slots through which
 * the core reaches the analytics service.
 */
#include "vantor/VantorTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/core/AnalyticsLink.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/core/DontDestroyOnLoad.h"
#include "vantor/core/VantorResetter.h"
#include "vantor/systems/SystemLoader.h"

namespace Vantor
{

void RegisterTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // `BaseBehaviour` marks the whole step as done; it is also registered first, being the base
    // named by the three types after it.
    if (registry.Find<BaseBehaviour>())
        return;
    registry.Register<BaseBehaviour, Runtime::Component>("Vantor");
    registry.Register<DontDestroyOnLoad, BaseBehaviour>("Vantor");
    registry.Register<DestroyOnVantorReset, BaseBehaviour>("Vantor");
    registry.Register<VantorResetter, BaseBehaviour>("Vantor");
    SystemLoader::RegisterType();

    auto& analytics = AnalyticsLink::Get();
    analytics.removeConsumer = &AnalyticsService::RemoveConsumer;
    analytics.resetService = &AnalyticsService::ResetService;
    // Reads the setting at each call, so a later change is seen.
    analytics.canRequestAdvertisingIdentifier = [] { return AnalyticsService::canRequestAdvertisingIdentifier; };
}

} // namespace Vantor
