/*
 * Calls each support class's own RegisterType, so a new scene class in this area needs its call
 * added here to be registered with the rest.
 */
#include "vantor/support/SupportTypes.h"

#include "vantor/support/AccountHistoryService.h"
#include "vantor/support/PlayerSupportSystem.h"
#include "vantor/support/SupportGivers.h"

namespace Vantor
{

void RegisterSupportTypes()
{
    PlayerSupportSystem::RegisterType();
    SupportAwardablesGiver::RegisterType();
    SupportPurchasableGiver::RegisterType();
    SupportMailGiver::RegisterType();
    SupportMessageDispatcher::RegisterType();
    AccountHistoryService::RegisterType();
}

} // namespace Vantor
