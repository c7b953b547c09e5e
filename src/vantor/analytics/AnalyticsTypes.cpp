/*
 * Brings the analytics classes into the type registry in one call, so that scene data can name
 * them. Classes with a static RegisterType register themselves; the two crash-report components
 * are registered here directly.
 */
#include "vantor/analytics/AnalyticsTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/analytics/AnalyticsObserverManager.h"
#include "vantor/analytics/AppCenterCrashReports.h"
#include "vantor/analytics/AudienceNetworkApi.h"
#include "vantor/analytics/ByteBrewApi.h"
#include "vantor/analytics/CloudAnalyticsObserver.h"
#include "vantor/analytics/EconomyAnalyticsObserver.h"
#include "vantor/analytics/FrontendAnalyticsObserver.h"
#include "vantor/analytics/GeneralAnalyticsObserver.h"
#include "vantor/analytics/PlayFabAnalyticsConsumer.h"
#include "vantor/analytics/SingularApi.h"
#include "vantor/analytics/TindlePlayFabAnalyticsDecorator.h"

namespace Vantor
{

void RegisterAnalyticsTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    ByteBrewApi::RegisterType();
    SingularApi::RegisterType();
    AudienceNetworkApi::RegisterType();
    // Neither component has a RegisterType of its own, so the base is named here and has to agree
    // with the class declaration: Runtime::Component for the first, BaseBehaviour for the second.
    registry.Register<AppCenterUnhandledExceptions, Runtime::Component>("Vantor");
    registry.Register<AppCenterLogAttacher, BaseBehaviour>("Vantor");
    AnalyticsObserverManager::RegisterType();
    GeneralAnalyticsObserver::RegisterType();
    FrontendAnalyticsObserver::RegisterType();
    CloudAnalyticsObserver::RegisterType();
    EconomyAnalyticsObserver::RegisterType();
    PlayFabAnalyticsConsumer::RegisterType();
    TindlePlayFabAnalyticsDecorator::RegisterType();
}

} // namespace Vantor
