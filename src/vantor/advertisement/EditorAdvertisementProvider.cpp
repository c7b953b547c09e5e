/*
 * Stands in for an ad network while the application runs on the editor platform. InitializeSystem
 * lists the provider and starts the StartUp routine, whose delay ends by setting hasStartedUp, the
 * one flag behind all three availability getters. The show methods repeat the platform check,
 * since a caller can reach them without going through the service.
 */
#include "vantor/advertisement/EditorAdvertisementProvider.h"

#include "runtime/Application.h"
#include "vantor/buildinfo/VantorInfo.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

namespace
{

bool RunsInEditor()
{
    // Exists() comes first so that Current() is not asked for without an application; that case
    // counts as outside the editor.
    return Runtime::Application::Exists() &&
           Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
}

} // namespace

void EditorAdvertisementProvider::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    if (!registry.Find<IRewardedVideoProvider>())
        registry.Register<IRewardedVideoProvider>("Vantor");
    if (!registry.Find<IOfferwallProvider>())
        registry.Register<IOfferwallProvider>("Vantor");
    if (!registry.Find<IInterstitialProvider>())
        registry.Register<IInterstitialProvider>("Vantor");
    LoadableSystemTypes::Register<EditorAdvertisementProvider, BaseBehaviour, IRewardedVideoProvider,
                                  IOfferwallProvider, IInterstitialProvider>();
}

void EditorAdvertisementProvider::InitializeSystem()
{
    // Ready is set before the platform check, so the system also reports ready where it lists
    // nothing. Ready does not mean that ads are available.
    SetSystemStatus(SystemStatus::ready);
    if (!RunsInEditor())
        return;
    AdvertisementService::AddProvider(*this);
    StartRoutine(StartUp());
}

Runtime::Routine EditorAdvertisementProvider::StartUp()
{
    auto delay = Runtime::WaitSeconds(startupDelay);
    co_await delay;
    // Set before the messages go out, so a listener that asks for availability in its handler
    // already gets true.
    hasStartedUp = true;
    Messenger::Dispatch(AdvertisementService::MESSAGE_REWARDED_VIDEO_AVAILABILITY_CHANGED);
    Messenger::Dispatch(AdvertisementService::MESSAGE_OFFERWALL_AVAILABILITY_CHANGED);
}

void EditorAdvertisementProvider::RefuseOutsideEditor()
{
    if (!RunsInEditor())
        throw Base::NotSupportedError("EditorAdvertisementProvider can only be used inside the editor");
}

SdkInfo EditorAdvertisementProvider::sdkInfo() const
{
    return SdkInfo(std::string(SDK_NAME), VantorInfo::vantorVersion);
}

void EditorAdvertisementProvider::ShowRewardedVideo(const std::shared_ptr<RewardedVideoRequest>& request)
{
    RefuseOutsideEditor();
    auto response = std::make_shared<RewardedVideoResponse>(true, request, sdkInfo());
    response->network = std::string(SDK_NAME);
    // Runs before ShowRewardedVideo returns, so the response must be complete by here. A null
    // request or an empty callback is accepted and nobody is told.
    if (request && request->callback)
        request->callback(response);
}

void EditorAdvertisementProvider::ShowInterstitial(const std::shared_ptr<InterstitialRequest>& request)
{
    RefuseOutsideEditor();
    auto response = std::make_shared<InterstitialResponse>(true, request, sdkInfo());
    response->network = std::string(SDK_NAME);
    if (request && request->callback)
        request->callback(response);
}

void EditorAdvertisementProvider::ShowOfferwall(const std::shared_ptr<OfferwallRequest>&)
{
    RefuseOutsideEditor();
}

void EditorAdvertisementProvider::OnOfferwallWindowClosed(int creditsEarned)
{
    Messenger::Dispatch(AdvertisementService::MESSAGE_OFFERWALL_CLOSED);
    m_onOfferwallCreditsEarned.Raise(creditsEarned);
}

} // namespace Vantor
