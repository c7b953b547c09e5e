/*
 * Registers the consent types in one call; GDPRSystem comes before TindleGdprSystem, whose
 * registration names it as its base.
 */
#include "vantor/consent/ConsentTypes.h"

#include "vantor/consent/TindleGdprPrompt.h"
#include "vantor/consent/TindleGdprSystem.h"
#include "vantor/consent/iOSAppTrackingTransparencySystem.h"

namespace Vantor
{

void RegisterConsentTypes()
{
    GDPRSystem::RegisterType();
    TindleGdprSystem::RegisterType();
    TindleGdprPrompt::RegisterType();
    iOSAppTrackingTransparencySystem::RegisterType();
}

} // namespace Vantor
