#pragma once

#include "vantor/advertisement/AdvertisementService.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// Stands in for the ad networks inside the editor: it lists itself with the advertisement service and, after
/// `startupDelay` seconds, reports rewarded videos, offerwalls and interstitials as available; a showing succeeds at
/// once. Outside the editor it lists nothing, never becomes available, and refuses to show.
class EditorAdvertisementProvider : public BehaviourSystem<EditorAdvertisementProvider>,
                                    public IRewardedVideoProvider,
                                    public IOfferwallProvider,
                                    public IInterstitialProvider
{
public:
    static constexpr std::string_view SDK_NAME = "Editor";

    static void RegisterType();

    void InitializeSystem() override;

    bool isRewardedVideoAvailable() const override { return hasStartedUp; }
    bool isOfferwallAvailable() const override { return hasStartedUp; }
    bool isInterstitialAvailable() const override { return hasStartedUp; }
    /// Outside the editor these raise `NotSupportedError`.
    void ShowRewardedVideo(const std::shared_ptr<RewardedVideoRequest>& request) override;
    void ShowInterstitial(const std::shared_ptr<InterstitialRequest>& request) override;
    void ShowOfferwall(const std::shared_ptr<OfferwallRequest>& request) override;
    OfferwallCreditsEarned& onOfferwallCreditsEarned() override { return m_onOfferwallCreditsEarned; }

    /// "vantor:offerwallClosed", then the credits to the provider's own event.
    void OnOfferwallWindowClosed(int creditsEarned);
    SdkInfo sdkInfo() const;

    float startupDelay = 5;
    bool hasStartedUp = false;

private:
    Runtime::Routine StartUp();
    static void RefuseOutsideEditor();

    OfferwallCreditsEarned m_onOfferwallCreditsEarned;

    BOOST_DESCRIBE_CLASS(EditorAdvertisementProvider, (), (startupDelay), (), ())
};

} // namespace Vantor
