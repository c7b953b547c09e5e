/*
 * Registers the tracking-permission system and reports it ready within InitializeSystem itself,
 * without asking the player or waiting for anything.
 */
#include "vantor/consent/iOSAppTrackingTransparencySystem.h"

#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void iOSAppTrackingTransparencySystem::RegisterType()
{
    LoadableSystemTypes::Register<iOSAppTrackingTransparencySystem, BaseBehaviour>();
}

void iOSAppTrackingTransparencySystem::InitializeSystem()
{
    SetSystemStatus(SystemStatus::ready);
}

} // namespace Vantor
