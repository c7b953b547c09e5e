/*
 * Fills in the two pop-up hooks of GDPRSystem by instantiating templates in the system's world.
 * The base class decides when to show which; no handle to the copies is kept here, so closing one
 * is up to the pop-up itself.
 */
#include "vantor/consent/TindleGdprSystem.h"

#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void TindleGdprSystem::RegisterType()
{
    auto& info = LoadableSystemTypes::Register<TindleGdprSystem, GDPRSystem>();
    // Both templates are added to the type's field list by hand, which makes them settable by
    // these names.
    info.fields.push_back(
        Runtime::SceneTemplate::Field("consentPopupTemplate", &TindleGdprSystem::consentPopupTemplate));
    info.fields.push_back(
        Runtime::SceneTemplate::Field("blockerPopupTemplate", &TindleGdprSystem::blockerPopupTemplate));
}

void TindleGdprSystem::ShowConsentPopUp()
{
    consentPopupTemplate.Instantiate(GetWorld());
}

void TindleGdprSystem::ShowBlockerPopUp()
{
    blockerPopupTemplate.Instantiate(GetWorld());
}

} // namespace Vantor
