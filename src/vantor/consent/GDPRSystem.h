#pragma once

#include "vantor/consent/GDPRService.h"
#include "vantor/systems/BehaviourSystem.h"

#include <memory>

namespace Vantor
{

/// Holds the framework's loading until the player has accepted the data-privacy terms: it stays initializing while
/// the consent pop-up is shown, and for good once the player asked to be forgotten, behind the blocker pop-up. How
/// the pop-ups are shown is the concrete system's.
class GDPRSystem : public BehaviourSystemWithExplicitDependencies<GDPRSystem>
{
public:
    static void RegisterType();

    /// Without settings the system fails, with an error logged.
    void InitializeSystem() override;
    /// Ready at once when consent is stored; the blocker when the player asked to be forgotten; the consent pop-up
    /// otherwise. With the check switched off it is ready unless the player asked to be forgotten.
    void CheckGDPR();
    /// Stores the consent; ready unless the player asked to be forgotten.
    void AcceptConsent();
    /// For game code.
    void AskToBeForgoten();
    /// The stored request to be forgotten, read without a system.
    static bool IsTheGameBlocked();

    std::shared_ptr<GDPRService> gdprService;

protected:
    void OnDestroy() override;

    virtual void ShowConsentPopUp() = 0;
    virtual void ShowBlockerPopUp() = 0;

private:
    Base::Connection m_askToForgetChanged;
};

} // namespace Vantor
