/*
 * Enters the second group of framework types in the shared type registry, partly directly and
 * partly by calling the registration function of each class or area. It is one straight pass
 * behind a guard, with the module mark set before the first type is registered.
 */
#include "vantor/VantorMoreTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/advertisement/EditorAdvertisementProvider.h"
#include "vantor/analytics/AnalyticsTypes.h"
#include "vantor/assets/AssetBundleSystem.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/cloud/CloudTypes.h"
#include "vantor/collections/OrphanVariablesBootstrap.h"
#include "vantor/consent/ConsentTypes.h"
#include "vantor/device/KnownDeviceSystem.h"
#include "vantor/device/NativeDevice.h"
#include "vantor/economy/AwardableServiceBootstrap.h"
#include "vantor/economy/EconomyTypes.h"
#include "vantor/io/LogWriter.h"
#include "vantor/pooling/ObjectPool.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/reflection/TypeImporter.h"
#include "vantor/save/SaveTypes.h"
#include "vantor/support/SupportTypes.h"
#include "vantor/tags/SceneObjectTag.h"
#include "vantor/text/CultureSetter.h"
#include "vantor/text/LocalizationSystem.h"
#include "vantor/time/ContinuousTimeTracker.h"
#include "vantor/time/ContinuousTimeTrackerPreferences.h"
#include "vantor/time/TimeSystem.h"
#include "vantor/time/TimeWindowRules.h"
#include "vantor/ui/VantorUiTypes.h"

namespace Vantor
{

void RegisterMoreTypes()
{
    // `LogWriter` stands for the whole group: once it is found, everything below is skipped. Its
    // own registration must therefore stay in this function, or a second call would run the full
    // list again.
    if (Runtime::TypeRegistry::Instance().Find<LogWriter>())
        return;
    auto& registry = Runtime::TypeRegistry::Instance();
    ImportMarks::MarkAssembly("Vantor");
    // The interface goes in first, because the next registration names it as the base of
    // `AndroidDeviceBridge`.
    registry.Register<INativeDeviceBridge>("Vantor");
    // `Register` returns the new entry, which is passed straight on to be marked importable with
    // the `instantiate` method.
    ImportMarks::MarkImportable(registry.Register<AndroidDeviceBridge, INativeDeviceBridge>("Vantor"),
                                ImportableTypeMethod::instantiate);
    RegisterSaveTypes();
    LocalAssetLoader::RegisterType();
    OrphanVariablesBootstrap::RegisterType();
    KnownDeviceSystem::RegisterType();
    AssetBundleSystem::RegisterType();
    EditorAdvertisementProvider::RegisterType();
    LogWriter::RegisterType();
    SceneObjectTag::RegisterType();
    PoolableObject::RegisterType();
    ObjectPool::RegisterType();
    LocalizationSystem::RegisterType();
    CultureSetter::RegisterType();
    AwardableServiceBootstrap::RegisterType();
    TimeSystem::RegisterType();
    TimeWindowRules::RegisterTypes();
    ContinuousTimeTrackerPreferences::RegisterType();
    ContinuousTimeTracker::RegisterType();
    RegisterEconomyTypes();
    RegisterUiTypes();
    RegisterCloudTypes();
    RegisterSupportTypes();
    RegisterAnalyticsTypes();
    RegisterConsentTypes();
}

} // namespace Vantor
