/*
 * Registers the system as loadable and completes its initialization within a single call, with no
 * intermediate status.
 */
#include "vantor/analytics/AudienceNetworkApi.h"

#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void AudienceNetworkApi::RegisterType()
{
    LoadableSystemTypes::Register<AudienceNetworkApi, BaseBehaviour>();
}

void AudienceNetworkApi::InitializeSystem()
{
    SetSystemStatus(SystemStatus::ready);
}

} // namespace Vantor
