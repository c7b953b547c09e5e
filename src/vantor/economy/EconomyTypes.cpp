/*
 * Enters the economy's types in the runtime type registry with one call, some directly and some
 * through their own registration functions. The purchase processors share one import mark, and
 * `IPurchaseProcessor` is registered ahead of the processors that name it as a base.
 */
#include "vantor/economy/EconomyTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/economy/CostUIView.h"
#include "vantor/economy/DynamicNumber.h"
#include "vantor/economy/PurchaseProcessors.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/economy/RepeatingAwardablesSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/systems/LoadableSystemTypes.h"
#include "vantor/unlocks/LockedContentSystem.h"

namespace Vantor
{

void RegisterEconomyTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    registry.Register<IPurchaseProcessor>("Vantor");
    PurchaseSystem::RegisterType();
    // Marks a processor to be found in the scene; a new processor should be wrapped in this call
    // as well.
    const auto processor = [&](Runtime::TypeInfo& type) {
        ImportMarks::MarkImportable(type, ImportableTypeMethod::findInScene);
    };
    processor(registry.Register<FreePurchaseProcessor, BaseBehaviour, IPurchaseProcessor>("Vantor"));
    processor(registry.Register<RewardedVideoPurchaseProcessor, BaseBehaviour, IPurchaseProcessor>("Vantor"));
    processor(registry.Register<VirtualCurrencyPurchaseProcessor, BaseBehaviour, IPurchaseProcessor>("Vantor"));
    // Registered through `LoadableSystemTypes` instead of the registry directly, yet it gets the
    // same import mark as the other processors.
    processor(LoadableSystemTypes::Register<StoreIapPurchaseProcessor, BaseBehaviour, IPurchaseProcessor>());
    registry.Register<PlayFabIapRestoreSource, BaseBehaviour>("Vantor");
    registry.Register<CostUIView, BaseBehaviour>("Vantor");
    LockedContentSystem::RegisterType();
    DynamicNumber::RegisterTypes();
    RepeatingAwardablesSystem::RegisterType();
    MailSystem::RegisterType();
}

} // namespace Vantor
