#pragma once

#include "runtime/scene/SceneTemplate.h"
#include "vantor/consent/GDPRSystem.h"

namespace Vantor
{

/// Shows the consent and the blocker pop-ups as copies of two templates of the scene data, at the top of the scene.
/// Every request to be forgotten adds one more blocker.
class TindleGdprSystem : public GDPRSystem
{
public:
    static void RegisterType();

    Runtime::SceneTemplate consentPopupTemplate;
    Runtime::SceneTemplate blockerPopupTemplate;

protected:
    void ShowConsentPopUp() override;
    void ShowBlockerPopUp() override;
};

} // namespace Vantor
