#include "native/SampleTypes.h"

#include "native/EconomySample.h"
#include "native/SampleMailbox.h"
#include "native/SaveReport.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/save/IPersistentDataSource.h"

namespace Sample
{

void RegisterTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    if (registry.Find<SaveReport>())
        return;
    registry.Register<SaveReport, Vantor::BaseBehaviour, Vantor::IPersistentDataSource>("Sample");
    RegisterEconomyTypes();
    registry.Register<SampleMailbox, Vantor::BaseBehaviour>("Sample");
}

} // namespace Sample
