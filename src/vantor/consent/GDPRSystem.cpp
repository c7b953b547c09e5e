/*
 * Decides at load time whether the game may go on, from the settings and the player's stored
 * answers. InitializeSystem subscribes to the request to be forgotten and runs CheckGDPR, which
 * reports ready or has the derived class show a pop-up. In the second case the status is left
 * alone until AcceptConsent is called, which the pop-up does on a click.
 */
#include "vantor/consent/GDPRSystem.h"

#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void GDPRSystem::RegisterType()
{
    auto& info = LoadableSystemTypes::Register<GDPRSystem, BaseBehaviour>();
    info.fields.push_back({"gdprService",
                           [](Base::Object& object, const boost::json::value& json) {
                               // A JSON null clears the settings, and the getter below writes null
                               // for none, so an unassigned service survives a round trip.
                               dynamic_cast<GDPRSystem&>(object).gdprService =
                                   json.is_null() ? nullptr : GDPRService::FromJson(json);
                           },
                           [](const Base::Object& object) {
                               const auto& service = dynamic_cast<const GDPRSystem&>(object).gdprService;
                               return service ? service->ToJson() : boost::json::value();
                           }});
}

void GDPRSystem::InitializeSystem()
{
    if (!gdprService)
    {
        // Without its settings the system cannot ask; failing says so instead of holding the loader for ever.
        Runtime::Log::Error("[GDPRSystem] No consent settings are assigned");
        SetSystemStatus(SystemStatus::failed);
        return;
    }
    // Connected before the check, so that a request made from then on is noticed. The lambda holds
    // a bare this, which is why OnDestroy must disconnect it.
    m_askToForgetChanged = gdprService->OnAskToForgetValueChanged.Connect([this](GDPRService& service, auto&) {
        // Withdrawing the request changes nothing on the screen.
        if (service.IsAskedToForget())
            ShowBlockerPopUp();
    });
    CheckGDPR();
}

void GDPRSystem::CheckGDPR()
{
    if (!gdprService)
        return;
    // The request to be forgotten is tested first and so outranks both stored consent and a
    // switched-off check.
    if (gdprService->IsAskedToForget())
        ShowBlockerPopUp();
    else if (!gdprService->checkGDPRAtStart || gdprService->IsConsentAccepted())
        SetSystemStatus(SystemStatus::ready);
    else
        ShowConsentPopUp();
}

void GDPRSystem::AcceptConsent()
{
    if (!gdprService)
        return;
    gdprService->AcceptConsent();
    // A standing request to be forgotten keeps the game blocked, consent or not.
    if (!gdprService->IsAskedToForget())
        SetSystemStatus(SystemStatus::ready);
}

void GDPRSystem::AskToBeForgoten()
{
    // The blocker is not shown here directly: the service stores the answer and raises its event,
    // and the listener connected in InitializeSystem shows it.
    if (gdprService)
        gdprService->AskedToBeForgoten(true);
}

bool GDPRSystem::IsTheGameBlocked()
{
    // Reads the preferences rather than a service's copy, so it works before any system exists.
    // StoreAnswer writes there at once, which keeps the two in step.
    return Runtime::Application::Current().GetPreferences().GetInt(GDPRService::ASKED_TO_FORGET_KEY, 0) == 1;
}

void GDPRSystem::OnDestroy()
{
    // The service is shared and may outlive this system; a connection left open would then call
    // into a destroyed object.
    m_askToForgetChanged.Disconnect();
    BehaviourSystemWithExplicitDependencies<GDPRSystem>::OnDestroy();
}

} // namespace Vantor
