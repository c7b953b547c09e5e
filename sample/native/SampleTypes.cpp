/*
 * Enters the sample's components in the shared type registry, each with the base types it is
 * registered under.
 */
#include "native/SampleTypes.h"

#include "native/AnalyticsReport.h"
#include "native/ConsentReport.h"
#include "native/EconomySample.h"
#include "native/ExtractionReport.h"
#include "native/SampleMailbox.h"
#include "native/SaveReport.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/save/IPersistentDataSource.h"

namespace Sample
{

void RegisterTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // SaveReport stands for the whole set: it is the first type registered below, so finding it
    // means that an earlier call came this far.
    if (registry.Find<SaveReport>())
        return;
    registry.Register<SaveReport, Vantor::BaseBehaviour, Vantor::IPersistentDataSource>("Sample");
    // Has no check of its own against a second call and relies on the one above.
    RegisterEconomyTypes();
    registry.Register<AnalyticsReport, Vantor::BaseBehaviour>("Sample");
    registry.Register<ConsentReport, Vantor::BaseBehaviour>("Sample");
    registry.Register<SampleMailbox, Vantor::BaseBehaviour>("Sample");
    registry.Register<ExtractionReport, Runtime::Component>("Sample");
}

} // namespace Sample
